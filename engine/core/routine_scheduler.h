// Keeps the running routines and resumes each at the frame-order point its
// wait belongs to. Owned by the Engine; behaviours use their StartCoroutine.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace rf {

class Engine;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(Engine& engine) : engine_(engine) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  Coroutine Start(Behaviour* owner, Routine routine);
  void Stop(Coroutine c);
  void StopAll(const Behaviour* owner);
  bool IsRunning(Coroutine c) const;
  size_t runningCount() const;

  void ResumeFrame();       // next frame, game and real time, conditions, awaited routines
  void ResumeFixed();       // after a physics step
  void ResumeEndOfFrame();  // after rendering

 private:
  struct Entry {
    uint64_t id = 0;
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    std::shared_ptr<Lifeline> ownerLife;
    uint64_t sinceEndOfFramePass = 0;
    bool running = false;
    bool finished = false;
  };
  enum class Pass { Frame, Fixed, EndOfFrame };
  bool Ready(const Entry& e, Pass pass) const;
  void Step(Entry& e, const Pass* pass);  // pass null: resume now
  void Resume(Entry& e);
  void Finish(Entry& e);
  void RunPass(Pass pass);
  void Sweep();
  Entry* FindEntry(uint64_t id) const;

  Engine& engine_;
  std::vector<std::unique_ptr<Entry>> entries_;
  uint64_t nextId_ = 1;
  uint64_t endOfFramePasses_ = 0;
  int depth_ = 0;  // nested passes (a routine starting another); sweep only at the outermost
};

}  // namespace rf
