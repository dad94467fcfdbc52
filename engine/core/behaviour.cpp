/*
 * Passes a behaviour's enabling, delayed calls and coroutines on to the current engine, which does
 * the scheduling. Apart from setting the enabled flag, each call here needs a current engine.
 */
#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/core/routine_scheduler.h"

namespace rf {

void Behaviour::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  Engine& e = Engine::Current();
  // The flag is already stored, so a behaviour that is inactive or not yet awoken just keeps the
  // new value and gets no enable or disable call from here.
  if (!gameObject().activeInHierarchy() || !awoken_) return;
  if (on)
    e.EnableBehaviour(*this);
  else
    e.DisableBehaviour(*this);
}

void Behaviour::Invoke(std::string_view op, float seconds) {
  // A repeat rate of 0 marks a call that runs once.
  Engine::Current().Invoke(*this, op, seconds, 0);
}
void Behaviour::InvokeRepeating(std::string_view op, float seconds, float repeatRate) {
  Engine::Current().Invoke(*this, op, seconds, repeatRate);
}
void Behaviour::CancelInvoke() { Engine::Current().CancelInvoke(*this, ""); }
void Behaviour::CancelInvoke(std::string_view op) { Engine::Current().CancelInvoke(*this, op); }
bool Behaviour::IsInvoking() const { return Engine::Current().IsInvoking(*this, ""); }
bool Behaviour::IsInvoking(std::string_view op) const {
  return Engine::Current().IsInvoking(*this, op);
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
  if (!gameObject().activeInHierarchy()) {
    Debug::LogError("Coroutine couldn't be started because the game object '" + gameObject().name +
                    "' is inactive!");
    // The routine is dropped unstarted and the caller gets an empty Coroutine.
    return {};
  }
  return Engine::Current().routines().Start(this, std::move(routine));
}
void Behaviour::StopCoroutine(Coroutine c) { Engine::Current().routines().Stop(c); }
void Behaviour::StopAllCoroutines() { Engine::Current().routines().StopAll(this); }

}  // namespace rf
