// The backend SDK's asynchronous results. The work behind a task runs on the
// SDK's worker thread; ContinueWithOnMainThread runs game code once the task
// has finished, on the main thread, at a frame start (never inside the call
// that attached it), the way the real SDK's main-thread continuations do.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace rf::sdk {

enum class TaskStatus { Running, RanToCompletion, Canceled, Faulted };
struct Unit {};

class MainThreadDispatch;

// Shared between the worker that finishes the task and the main thread.
struct TaskCore {
  std::mutex mutex;
  std::condition_variable finished;
  TaskStatus status = TaskStatus::Running;  // guarded by mutex
  std::string error;                        // guarded by mutex

  // Main thread only.
  std::vector<std::function<void()>> continuations;
  bool delivered = false;  // the continuations have been run
  std::weak_ptr<MainThreadDispatch> dispatch;

  void Finish(TaskStatus how, std::string why = "");
  TaskStatus Wait();  // blocks until the worker has finished
  TaskStatus Status();
  void Then(std::function<void()> fn);  // main thread: run after delivery
};

template <class T>
class Task {
 public:
  Task() = default;
  Task(std::shared_ptr<TaskCore> core, std::shared_ptr<T> result)
      : core_(std::move(core)), result_(std::move(result)) {}
  bool valid() const { return core_ != nullptr; }
  TaskStatus status() const { return core_->Status(); }
  bool IsCompleted() const { return status() != TaskStatus::Running; }
  bool IsCanceled() const { return status() == TaskStatus::Canceled; }
  bool IsFaulted() const { return status() == TaskStatus::Faulted; }
  // The value of a task that ran to completion; the type's default otherwise.
  const T& Result() const {
    core_->Wait();
    return *result_;
  }
  std::shared_ptr<TaskCore> core() const { return core_; }

  // `fn(task)` on the main thread once this task has finished; the returned
  // task finishes when `fn` has run.
  Task<Unit> ContinueWithOnMainThread(std::function<void(const Task<T>&)> fn) const {
    auto next = std::make_shared<TaskCore>();
    next->dispatch = core_->dispatch;
    // The core runs this itself, so a weak hold is enough, and a task never
    // delivered (the game ended first) does not keep itself alive.
    std::weak_ptr<TaskCore> core = core_;
    core_->Then([core, result = result_, fn = std::move(fn), next] {
      fn(Task<T>(core.lock(), result));
      next->Finish(TaskStatus::RanToCompletion);
      next->delivered = true;
      auto waiting = std::move(next->continuations);
      for (auto& c : waiting) c();
    });
    return Task<Unit>(next, std::make_shared<Unit>());
  }

 private:
  std::shared_ptr<TaskCore> core_;
  std::shared_ptr<T> result_;
};

}  // namespace rf::sdk
