/*
 * Runs posted jobs one at a time on a single thread, with one mutex guarding the queue, the count
 * and the stop flag.
 */
#include "engine/sdk/worker_thread.h"

namespace rf::sdk {

WorkerThread::WorkerThread() : thread_([this] { Loop(); }) {}

WorkerThread::~WorkerThread() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void WorkerThread::Post(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
    ++unfinished_;
  }
  wake_.notify_one();
}

void WorkerThread::WaitIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return unfinished_ == 0; });
}

void WorkerThread::Loop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs without the lock, so a job can post another.
    job();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Lowered only after the job returns, so WaitIdle also waits for a running job, not just for
      // an empty queue.
      --unfinished_;
    }
    idle_.notify_all();
  }
}

}  // namespace rf::sdk
