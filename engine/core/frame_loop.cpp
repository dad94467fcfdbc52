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
    RunPhase(&Behaviour::FixedUpdate, Behaviour::kFixedUpdateBit, "FixedUpdate", true);
    for (auto& s : systems_) s->FixedStep(t.fixedDeltaTime);
    routines_->ResumeFixed();
    t.inFixedStep = false;
    RunStarts();
  }

  RunStarts();
  RunPhase(&Behaviour::Update, Behaviour::kUpdateBit, "Update", true);
  routines_->ResumeFrame();
  RunDueCalls();
  for (auto& s : systems_) s->AfterUpdate();
  RunPhase(&Behaviour::LateUpdate, Behaviour::kLateUpdateBit, "LateUpdate", true);

  ApplySceneLoad();

  for (auto& s : systems_) s->Render();
  RunPhase(&Behaviour::OnGUI, Behaviour::kOnGuiBit, "OnGUI", false);
  routines_->ResumeEndOfFrame();
  for (auto& s : systems_) s->EndFrame();

  FlushDestroys();
  prefs_.Flush();  // the frame's preference writes reach the file together
}

// Behaviours created during the pass wait for the next one (the list grows behind n).
// Only behaviours with frame callbacks are walked: colliders, bodies and joints are
// most of a level's behaviours and have none. A callback found empty is not called
// again, and its entry is passed by without reading the behaviour.
void Engine::RunPhase(void (Behaviour::*callback)(), uint8_t bit, const char* name,
                      bool afterStart) {
  auto& list = impl_->frameBehaviours;
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    if (list[i].empty & bit) continue;
    Behaviour* b = list[i].behaviour;
    if (!b || (afterStart && !b->started_) || !b->isActiveAndEnabled()) continue;
    GuardedCall(b, name, [&] { (b->*callback)(); });
    // The list may have grown meanwhile, and b been destroyed (its entry emptied).
    if (list[i].behaviour == b && (b->emptyCallbacks_ & bit)) list[i].empty |= bit;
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
