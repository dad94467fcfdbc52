/*
 * Runs coroutines as game routines. Awaiting something fills the promise's WaitState and suspends;
 * the scheduler's frame, fixed and end-of-frame passes test that state through Ready and resume
 * the routines whose wait is over. Start runs a routine up to its first wait at once. Finished
 * entries stay in the list until the outermost pass ends, so code that starts or stops routines
 * from inside one does not disturb the loop.
 */
#include "engine/core/routine.h"

#include <exception>

#include "engine/core/callback_guard.h"
#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/core/routine_scheduler.h"

namespace rf {

namespace {
constexpr double kTimeSlack = 1e-7;  // float frame times add up with tiny errors

// Clears the previous wait and stamps the current counters, so callers must set until, pred or
// child after this call, not before.
Routine::Suspend Wait(WaitState& w, WaitKind kind) {
  const TimeState& t = Engine::Current().time();
  w = WaitState{};
  w.kind = kind;
  w.sinceFrame = t.frameCount;
  w.sinceFixed = t.fixedStepCount;
  return {false};
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const DeadRefError&) {
    // Kept rather than logged, so that Resume can tidy up first and then throw it to the guard in
    // Step.
    deadRef = std::current_exception();
  } catch (const std::exception& e) {
    Debug::LogError(std::string("routine failed: ") + e.what());
  } catch (...) {
    Debug::LogError("routine failed");
  }
}

Routine::Suspend Routine::promise_type::await_transform(WaitForSeconds w) {
  auto s = Wait(wait, WaitKind::Seconds);
  wait.until = Engine::Current().time().time + w.seconds;
  return s;
}

Routine::Suspend Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  auto s = Wait(wait, WaitKind::Realtime);
  wait.until = Engine::Current().time().realtime + w.seconds;
  return s;
}

Routine::Suspend Routine::promise_type::await_transform(NextFrame) {
  return Wait(wait, WaitKind::NextFrame);
}
Routine::Suspend Routine::promise_type::await_transform(WaitForFixedUpdate) {
  return Wait(wait, WaitKind::Fixed);
}
Routine::Suspend Routine::promise_type::await_transform(WaitForEndOfFrame) {
  return Wait(wait, WaitKind::EndOfFrame);
}

Routine::Suspend Routine::promise_type::await_transform(WaitUntil w) {
  // A condition that already holds costs no frame.
  if (w.pred()) return {true};
  auto s = Wait(wait, WaitKind::Until);
  wait.pred = std::move(w.pred);
  return s;
}

// The child shares this routine's owner, so StopAll on that owner ends both. If it finishes inside
// Start, the parent carries on without suspending.
Routine::Suspend Routine::promise_type::await_transform(Routine r) {
  Coroutine c = Engine::Current().routines().Start(owner, std::move(r));
  return await_transform(c);
}

Routine::Suspend Routine::promise_type::await_transform(Coroutine c) {
  if (!Engine::Current().routines().IsRunning(c)) return {true};
  auto s = Wait(wait, WaitKind::Child);
  wait.child = c.id;
  return s;
}

// --- scheduler

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e->handle) e->handle.destroy();
}

Coroutine RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  // The scheduler owns the coroutine frame from here on and must destroy it.
  Routine::Handle h = routine.release();
  if (!h) return {};
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->handle = h;
  entry->owner = owner;
  entry->ownerLife = owner ? owner->lifeline() : nullptr;
  h.promise().owner = owner;
  Entry& e = *entry;
  entries_.push_back(std::move(entry));
  uint64_t id = e.id;
  // While depth_ is above zero a pass run from inside this step cannot sweep, so e stays valid.
  ++depth_;
  Step(e, nullptr);  // runs up to its first wait at once
  --depth_;
  return {id};
}

RoutineScheduler::Entry* RoutineScheduler::FindEntry(uint64_t id) const {
  for (auto& e : entries_)
    if (e->id == id) return e.get();
  return nullptr;
}

// A swept entry is no longer found, which also means not running.
bool RoutineScheduler::IsRunning(Coroutine c) const {
  Entry* e = c ? FindEntry(c.id) : nullptr;
  return e && !e->finished;
}

size_t RoutineScheduler::runningCount() const {
  size_t n = 0;
  for (auto& e : entries_) n += e->finished ? 0 : 1;
  return n;
}

// A routine that stops itself is still executing, so its frame cannot be destroyed yet. Only the
// flag is set, and Resume calls this again once control is back.
void RoutineScheduler::Finish(Entry& e) {
  e.finished = true;
  if (!e.running && e.handle) {
    e.handle.destroy();
    e.handle = {};
  }
}

void RoutineScheduler::Stop(Coroutine c) {
  if (Entry* e = c ? FindEntry(c.id) : nullptr) Finish(*e);
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
  for (auto& e : entries_)
    if (e->owner == owner && !e->finished) Finish(*e);
}

// One guarded step: the wait's condition (game code too) and the resume. A dead
// reference in either ends the routine with one error line naming its owner.
void RoutineScheduler::Step(Entry& e, const Pass* pass) {
  bool ok = GuardedCall(e.owner, "routine", [&] {
    if (pass && !Ready(e, *pass)) return;
    Resume(e);
  });
  if (!ok) Finish(e);
}

void RoutineScheduler::Resume(Entry& e) {
  e.running = true;
  e.handle.resume();
  e.running = false;
  // Taken out before Finish, which destroys the promise holding it.
  std::exception_ptr deadRef = std::exchange(e.handle.promise().deadRef, nullptr);
  if (e.handle.done() || e.finished) Finish(e);
  // Testing finished first also keeps this from touching a promise that Finish has just destroyed.
  if (!e.finished && e.handle.promise().wait.kind == WaitKind::EndOfFrame)
    e.sinceEndOfFramePass = endOfFramePasses_;
  if (deadRef) std::rethrow_exception(deadRef);
}

bool RoutineScheduler::Ready(const Entry& e, Pass pass) const {
  const WaitState& w = e.handle.promise().wait;
  const TimeState& t = engine_.time();
  switch (pass) {
    case Pass::Fixed:
      return w.kind == WaitKind::Fixed && t.fixedStepCount > w.sinceFixed;
    case Pass::EndOfFrame:
      // A routine that begins this wait during pass 4 records 4 and is not ready until pass 5; one
      // that begins it between the two also records 4 and resumes in pass 5.
      return w.kind == WaitKind::EndOfFrame && endOfFramePasses_ > e.sinceEndOfFramePass;
    case Pass::Frame:
      break;
  }
  // A wait begun in frame 10 is first looked at in frame 11, even if its time is already up.
  if (t.frameCount <= w.sinceFrame) return false;
  switch (w.kind) {
    case WaitKind::NextFrame:
      return true;
    case WaitKind::Seconds:
      // With until at 1.5, a time of 1.49999995 counts as reached instead of costing another
      // frame.
      return t.time + kTimeSlack >= w.until;
    case WaitKind::Realtime:
      return t.realtime + kTimeSlack >= w.until;
    case WaitKind::Until:
      return w.pred();
    case WaitKind::Child:
      // A child started by awaiting it sits after its parent in entries_, so when it ends in its
      // own turn of this pass the parent resumes in the next.
      return !IsRunning(Coroutine{w.child});
    default:
      return false;
  }
}

void RoutineScheduler::RunPass(Pass pass) {
  ++depth_;
  // Routines started during the pass land beyond n; they have already run their first step.
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    // The running ones are further up the call stack, and resuming a coroutine that is not
    // suspended is undefined.
    if (e.finished || e.running) continue;
    if (e.ownerLife && !e.ownerLife->alive) {
      Finish(e);
      continue;
    }
    Step(e, &pass);
  }
  --depth_;
  // Sweeping in a nested pass would shift the indexes the outer loop is using.
  if (depth_ == 0) Sweep();
}

void RoutineScheduler::Sweep() {
  std::erase_if(entries_,
                [](const std::unique_ptr<Entry>& e) { return e->finished && !e->running; });
}

void RoutineScheduler::ResumeFrame() { RunPass(Pass::Frame); }
void RoutineScheduler::ResumeFixed() { RunPass(Pass::Fixed); }
void RoutineScheduler::ResumeEndOfFrame() {
  // Counted before the pass, so waits recorded earlier compare as older.
  ++endOfFramePasses_;
  RunPass(Pass::EndOfFrame);
}

}  // namespace rf
