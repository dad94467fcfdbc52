// One background thread that runs jobs in the order they were given. Jobs
// still waiting when it is destroyed are dropped; the running one finishes.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace rf::sdk {

class WorkerThread {
 public:
  WorkerThread();
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  void Post(std::function<void()> job);
  // Blocks until every job given so far has run.
  void WaitIdle();

 private:
  void Loop();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::condition_variable idle_;
  size_t unfinished_ = 0;  // given and not yet run
  bool stopping_ = false;
  std::thread thread_;  // last: starts once the rest is ready
};

}  // namespace rf::sdk
