// The backend SDK's hand-over to the main thread. Each task is announced when
// it is started with the real time it is due (now + the SDK's latency); once
// that time has come, at a frame start, the dispatch waits for the worker to
// have finished it and runs its continuations, in the order the tasks were
// started. Arrival therefore depends on time, never on thread timing, and the
// same run gives the same trace.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/sdk/task.h"

namespace rf::sdk {

class MainThreadDispatch {
 public:
  // `announce` runs on the main thread just before the continuations.
  void Expect(std::shared_ptr<TaskCore> core, double due, uint64_t frame,
              std::function<void()> announce);
  // Continuations attached to a task that was already delivered: next Run.
  void Later(std::function<void()> fn);
  // Delivers every task due at `now` and started before `frame`.
  void Run(double now, uint64_t frame);
  bool idle() const { return expected_.empty() && later_.empty(); }

 private:
  struct Expected {
    std::shared_ptr<TaskCore> core;
    double due;
    uint64_t frame;
    std::function<void()> announce;
  };
  std::vector<Expected> expected_;
  std::vector<std::function<void()>> later_;
};

}  // namespace rf::sdk
