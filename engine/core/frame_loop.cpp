// One frame in the order of engine.h; each call into a behaviour is guarded.
#include <algorithm>

#include "engine/core/callback_guard.h"
#include "engine/core/engine.h"
#include "engine/core/engine_impl.h"
#include "engine/core/routine_scheduler.h"

namespace rf {

void Engine::RunFrame(double realDelta) {
  TimeState& t = time_;
  t.frameCount++;
  t.unscaledDeltaTime = static_cast<float>(realDelta);
  t.realtime += realDelta;
  double clamped = std::min(realDelta, static_cast<double>(t.maximumDeltaTime));
  t.unscaledTime += clamped;
  double advance = GameSecondsThisFrame(t, clamped);
  t.deltaTime = static_cast<float>(advance);
  t.time += advance;

  RunPosted();
  for (auto& s : systems_) s->BeginFrame();

  // Fixed steps catch up with game time.
  RunStarts();
  while (t.fixedTime + t.fixedDeltaTime <= t.time + kTimeSlack) {
    t.fixedTime += t.fixedDeltaTime;
    t.fixedStepCount++;
    t.inFixedStep = true;
    RunPhase(&Behaviour::FixedUpdate, "FixedUpdate", true);
    for (auto& s : systems_) s->FixedStep(t.fixedDeltaTime);
    routines_->ResumeFixed();
    t.inFixedStep = false;
    RunStarts();
  }

  RunStarts();
  RunPhase(&Behaviour::Update, "Update", true);
  routines_->ResumeFrame();
  RunDueCalls();
  for (auto& s : systems_) s->AfterUpdate();
  RunPhase(&Behaviour::LateUpdate, "LateUpdate", true);

  ApplySceneLoad();

  for (auto& s : systems_) s->Render();
  RunPhase(&Behaviour::OnGUI, "OnGUI", false);
  routines_->ResumeEndOfFrame();
  for (auto& s : systems_) s->EndFrame();

  FlushDestroys();
  prefs_.Flush();  // the frame's preference writes reach the file together
}

// Behaviours created during the pass wait for the next one (the list grows behind n).
// Only behaviours with frame callbacks are walked: colliders, bodies and joints are
// most of a level's behaviours and have none.
void Engine::RunPhase(void (Behaviour::*callback)(), const char* name, bool afterStart) {
  size_t n = impl_->frameBehaviours.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = impl_->frameBehaviours[i];
    if (b && (b->started_ || !afterStart) && b->isActiveAndEnabled())
      GuardedCall(b, name, [&] { (b->*callback)(); });
  }
}

void Engine::RunStarts() {
  while (!impl_->pendingStart.empty()) {
    std::vector<Behaviour*> batch;
    batch.swap(impl_->pendingStart);
    for (Behaviour* b : batch) {
      b->pendingStart_ = false;
      if (b->started_ || !b->isActiveAndEnabled()) continue;
      b->started_ = true;
      GuardedCall(b, "Start", [&] { b->Start(); });
    }
  }
}

void Engine::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  size_t n = impl_->behaviours.size();
  for (size_t i = 0; i < n; ++i)
    if (Behaviour* b = impl_->behaviours[i]; b && b->isActiveAndEnabled())
      GuardedCall(b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
}

}  // namespace rf
