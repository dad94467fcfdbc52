// Delayed calls of operations by name (Invoke, InvokeRepeating) and calls by name
// from buttons, animation events, scene events and scenarios.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/callback_guard.h"
#include "engine/core/engine.h"
#include "engine/core/engine_impl.h"

namespace rf {

void Engine::Invoke(Behaviour& b, std::string_view op, float delay, float repeat) {
  impl_->calls.push_back({&b, b.lifeline(), std::string(op), time_.time + std::max(0.0f, delay),
                          repeat, impl_->nextCallSeq++});
}

void Engine::CancelInvoke(Behaviour& b, std::string_view op) {
  for (auto& c : impl_->calls)
    if (c.target == &b && (op.empty() || c.op == op)) c.cancelled = true;
}

bool Engine::IsInvoking(const Behaviour& b, std::string_view op) const {
  for (auto& c : impl_->calls)
    if (c.target == &b && !c.cancelled && c.life->alive && (op.empty() || c.op == op)) return true;
  return false;
}

// The calls that fell due, in due order (then in the order they were asked for).
void Engine::RunDueCalls() {
  std::vector<size_t> due;
  for (size_t i = 0; i < impl_->calls.size(); ++i) {
    auto& c = impl_->calls[i];
    if (!c.cancelled && time_.time + kTimeSlack >= c.due) due.push_back(i);
  }
  std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
    auto& ca = impl_->calls[a];
    auto& cb = impl_->calls[b];
    return ca.due != cb.due ? ca.due < cb.due : ca.seq < cb.seq;
  });
  std::vector<Impl::DelayedCall> toRun;
  for (size_t i : due) {
    auto& c = impl_->calls[i];
    toRun.push_back(c);
    if (c.repeat > 0)
      c.due += c.repeat;
    else
      c.cancelled = true;
  }
  for (auto& c : toRun) {
    if (!c.life->alive) continue;
    // A CancelInvoke by an earlier call of this batch wins.
    bool stillWanted = c.repeat > 0 ? IsInvoking(*c.target, c.op) : true;
    if (stillWanted) CallByName(*c.target, c.op, nullptr, "invoke");
  }
  std::erase_if(impl_->calls,
                [](const Impl::DelayedCall& c) { return c.cancelled || !c.life->alive; });
}

Status Engine::CallByName(Component& c, std::string_view op, const nlohmann::json* arg,
                          const char* via) {
  const TypeInfo* t = TypeOf(c);
  TraceEvent("call", {{"obj", PathOf(c.gameObject())}, {"comp", t ? t->name : "?"}, {"op", op}});
  Status s;
  std::string callback = std::string(via) + " " + std::string(op);
  if (!GuardedCall(&c, callback, [&] { s = CallOperation(c, op, arg, &sceneResolver()); }))
    return Error{callback + " ended on a dead reference"};
  if (!s) Log(LogLevel::Error, std::string(via) + ": " + s.error());
  return s;
}

}  // namespace rf
