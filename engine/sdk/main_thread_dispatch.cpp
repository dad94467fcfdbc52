/*
 * Carries finished tasks from the worker to the main thread. Finish sets the outcome under the
 * task's mutex and wakes Wait; Run picks the tasks that are due, waits for each and runs its
 * continuations. Then and Run share `delivered` and `continuations` without the mutex, so both
 * belong on the main thread.
 */
#include "engine/sdk/main_thread_dispatch.h"

namespace rf::sdk {

void TaskCore::Finish(TaskStatus how, std::string why) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    status = how;
    error = std::move(why);
  }
  finished.notify_all();
}

TaskStatus TaskCore::Wait() {
  std::unique_lock<std::mutex> lock(mutex);
  // The predicate covers a task that finished before the wait began, as well as spurious wake-ups.
  finished.wait(lock, [this] { return status != TaskStatus::Running; });
  return status;
}

TaskStatus TaskCore::Status() {
  std::lock_guard<std::mutex> lock(mutex);
  return status;
}

void TaskCore::Then(std::function<void()> fn) {
  if (!delivered) {
    continuations.push_back(std::move(fn));
    return;
  }
  // If the dispatch is already gone, `fn` is dropped.
  if (auto d = dispatch.lock()) d->Later(std::move(fn));
}

void MainThreadDispatch::Expect(std::shared_ptr<TaskCore> core, double due, uint64_t frame,
                                std::function<void()> announce) {
  expected_.push_back({std::move(core), due, frame, std::move(announce)});
}

void MainThreadDispatch::Later(std::function<void()> fn) { later_.push_back(std::move(fn)); }

void MainThreadDispatch::Run(double now, uint64_t frame) {
  // Taken out first, so a Later call made by one of these waits for the next Run.
  auto later = std::move(later_);
  later_.clear();
  for (auto& fn : later) fn();
  // Continuations may start further tasks, which join the end of the list.
  for (size_t i = 0; i < expected_.size();) {
    // A task started in frame 10 is held until frame 11 even if its due time has passed.
    if (expected_[i].due > now || expected_[i].frame >= frame) {
      ++i;
      continue;
    }
    // Moved out and erased before its continuations run, since they may add to expected_ and
    // reallocate it.
    Expected e = std::move(expected_[i]);
    expected_.erase(expected_.begin() + static_cast<std::ptrdiff_t>(i));
    e.core->Wait();
    if (e.announce) e.announce();
    // Set before the continuations run: a Then made inside one goes to Later, not into a list
    // nobody will read again.
    e.core->delivered = true;
    auto waiting = std::move(e.core->continuations);
    e.core->continuations.clear();
    for (auto& fn : waiting) fn();
  }
}

}  // namespace rf::sdk
