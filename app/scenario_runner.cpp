/*
 * Plays a list of scenario steps against a running engine and stops at the first one that fails.
 * Run hands each step to RunStep, which picks a handler by the step's type. Handlers that need
 * game time go through Frames or OneFrame, and a pointer change goes through Pointer, which runs
 * the frame that samples it. Frames run here count in framesRun_ against one shared cap, whichever
 * step asked for them.
 */
#include "app/scenario_runner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/scenario_targets.h"
#include "engine/core/registry.h"
#include "engine/reflect/object_fields.h"

namespace rf::app {

namespace {
// Gathers the call operators of several lambdas in one object, so std::visit picks the lambda by
// the step's type. A step type that no lambda accepts fails to compile.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Lets the compiler work out F from the lambdas, whose types have no name to write.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

Error GameQuit() { return Error{"the game has quit"}; }
}  // namespace

// Rounds up: 0.51 s at 60 fps is 30.6, so 31 frames. 0.55 * 100 comes out just above 55 in
// doubles, and without the slack would give 56.
uint64_t FramesFor(double seconds, int fps) {
  // The slack keeps 0.5 s at 60 fps at 30 frames despite rounding.
  double frames = std::ceil(seconds * fps - 1e-6);
  // Zero and negative spans end here too. The test is written as a negation because a comparison
  // with NaN is false.
  if (!(frames > 0)) return 0;  // NaN included
  // 2^64 as a double; a conversion at or past it would be undefined.
  if (frames >= 18446744073709551616.0) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(frames);
}

Status ScenarioRunner::Run(const std::vector<Step>& steps) {
  for (size_t i = 0; i < steps.size(); ++i) {
    // A quit is noticed before the next step starts. If the game quits while step 1 waits, step 1
    // still succeeds and step 2 fails; a quit during the last wait leaves the run successful.
    Status s = engine_.quitRequested() ? Status(GameQuit()) : RunStep(steps[i].action);
    if (!s) return Error{"step " + std::to_string(i) + " (" + steps[i].kind + "): " + s.error()};
  }
  return {};
}

Status ScenarioRunner::RunStep(const StepAction& action) {
  return std::visit(Overloaded{
                        [&](const WaitStep& s) { return Frames(FramesFor(s.seconds, fps_)); },
                        [&](const FramesStep& s) { return Frames(s.frames); },
                        [&](const PressStep& s) {
                          // The point is resolved before the pointer is touched, so a target that
                          // cannot be found costs no input and no frame.
                          auto at = ResolvePoint(engine_, host_, s.at);
                          return at ? Pointer(host_.PointerPress(*at)) : Status(Error{at.error()});
                        },
                        [&](const MoveStep& s) {
                          auto at = ResolvePoint(engine_, host_, s.at);
                          return at ? Pointer(host_.PointerMove(*at)) : Status(Error{at.error()});
                        },
                        [&](const ReleaseStep&) { return Pointer(host_.PointerRelease()); },
                        [&](const DragStep& s) { return Drag(s); },
                        [&](const ClickStep& s) { return Click(s); },
                        [&](const CallStep& s) { return Call(s); },
                        [&](const SetStep& s) { return Set(s); },
                        [&](const DumpStep& s) { return Dump(s); },
                        [&](const PauseStep& s) {
                          // Takes no frame of its own; the steps after it run under the new state.
                          engine_.SetPaused(s.paused);
                          return Status{};
                        },
                        [&](const UntilLogStep& s) { return UntilLog(s); },
                        [&](const InputStep& s) { return Input(s); },
                        [&](const ScreenshotStep& s) {
                          // This frame does not pass through OneFrame, so the cap is checked and
                          // the count raised here. It counts even when the screenshot then fails.
                          if (framesRun_ >= frameCap_) return CapReached();
                          ++framesRun_;  // the host draws one
                          return host_.Screenshot(s.path);
                        },
                    },
                    action);
}

Status ScenarioRunner::CapReached() const { return Error{"stopped at the cap (" + capWhat_ + ")"}; }

Status ScenarioRunner::OneFrame() {
  // Checked before running, so a cap of 100 lets 100 frames through and fails the request for the
  // next one.
  if (framesRun_ >= frameCap_) return CapReached();
  ++framesRun_;
  runFrame_();
  return {};
}

Status ScenarioRunner::Input(const InputStep& s) {
  // Refused before the host gets any input, so a step that cannot be replayed in full changes
  // nothing.
  if (s.dt && !runTimedFrame_) return Error{"this run cannot make frames of a set length"};
  if (Status applied = host_.ApplyInput(s); !applied) return applied;
  // Without a length of its own the step takes one ordinary frame; with one, the frame below still
  // counts toward the same cap.
  if (!s.dt) return Frames(1);
  if (framesRun_ >= frameCap_) return CapReached();
  ++framesRun_;
  runTimedFrame_(*s.dt);
  return {};
}

Status ScenarioRunner::Frames(uint64_t n) {
  // A quit ends the loop early but is no error here; Run reports it if more steps follow. A count
  // of 0 runs nothing.
  for (uint64_t i = 0; i < n && !engine_.quitRequested(); ++i)
    if (Status s = OneFrame(); !s) return s;
  return {};
}

// A pointer change, then the frame that samples it.
Status ScenarioRunner::Pointer(Status applied) {
  // The caller has already made the host call, and its result arrives as the argument. When it
  // failed, no frame is run.
  if (!applied) return applied;
  return Frames(1);
}

// Both ends are fixed before the press, so an object that moves during the drag is not followed.
// Press and release take a frame each on top of the moves: 0.5 s at 60 fps is 30 moves and 32
// frames.
Status ScenarioRunner::Drag(const DragStep& s) {
  auto from = ResolvePoint(engine_, host_, s.from);
  if (!from) return Error{"from: " + from.error()};
  auto to = ResolvePoint(engine_, host_, s.to);
  if (!to) return Error{"to: " + to.error()};
  if (Status p = Pointer(host_.PointerPress(*from)); !p) return p;
  // At least one move, so a drag of zero seconds still reaches its end and the division below
  // never has a zero divisor.
  uint64_t n = std::max<uint64_t>(1, FramesFor(s.seconds, fps_));
  for (uint64_t i = 1; i <= n && !engine_.quitRequested(); ++i) {
    // Counting from 1 makes the last move land on the target: with n = 4, k is 0.25, 0.5, 0.75 and
    // 1.
    float k = static_cast<float>(i) / static_cast<float>(n);
    if (Status m = Pointer(host_.PointerMove(*from + (*to - *from) * k)); !m) return m;
  }
  // Sent even when a quit cut the moves short; Frames then runs no frame for it.
  return Pointer(host_.PointerRelease());
}

// The centre is looked up once, and the press and the release get a frame each, so the game sees
// the button go down before it comes up.
Status ScenarioRunner::Click(const ClickStep& s) {
  auto go = FindTargetObject(engine_, s.obj);
  if (!go) return Error{go.error()};
  auto at = host_.HudElementCentre(**go);
  if (!at) return Error{at.error()};
  if (Status p = Pointer(host_.PointerPress(*at)); !p) return p;
  return Pointer(host_.PointerRelease());
}

Status ScenarioRunner::Call(const CallStep& s) {
  auto go = FindTargetObject(engine_, s.target.obj);
  if (!go) return Error{go.error()};
  auto receiver = FindCallReceiver(**go, s.target.comp);
  if (!receiver) return Error{receiver.error()};
  // A null argument pointer stands for a call without an argument; otherwise it points into the
  // step itself.
  return engine_.CallByName(**receiver, s.op, s.arg ? &*s.arg : nullptr, "scenario");
}

Status ScenarioRunner::Set(const SetStep& s) {
  // A class name takes priority and means a static field, with no object looked up. Failing that,
  // an empty component name means a field of the object itself.
  if (!s.target.klass.empty())
    return SetStaticField(s.target.klass, s.field, s.value, &engine_.sceneResolver());
  auto go = FindTargetObject(engine_, s.target.obj);
  if (!go) return Error{go.error()};
  if (s.target.comp.empty()) return SetObjectField(**go, s.field, s.value);
  auto comp = FindTargetComponent(**go, s.target.comp);
  if (!comp) return Error{comp.error()};
  return SetField(**comp, s.field, s.value, &engine_.sceneResolver());
}

Status ScenarioRunner::Dump(const DumpStep& s) {
  nlohmann::json line;
  // Starts as an empty object, so a dump that asks for no fields writes {} and not null.
  nlohmann::json fields = nlohmann::json::object();
  // One loop for the three sources below, each passing in its own way to read a field by name. It
  // stops at the first field that cannot be read.
  auto readAll = [&](auto read) -> Status {
    for (const std::string& f : s.fields) {
      Result<Json> v = read(f);
      if (!v) return Error{v.error()};
      fields[f] = *v;
    }
    return {};
  };
  Status read;
  if (!s.target.klass.empty()) {
    line["class"] = s.target.klass;
    read = readAll([&](const std::string& f) { return GetStaticField(s.target.klass, f); });
  } else {
    auto go = FindTargetObject(engine_, s.target.obj);
    if (!go) return Error{go.error()};
    // Writes the path of the object found, so a target given as "type:T" shows which object it
    // matched.
    line["obj"] = PathOf(**go);
    if (s.target.comp.empty()) {
      read = readAll([&](const std::string& f) { return GetObjectField(**go, f); });
    } else {
      auto comp = FindTargetComponent(**go, s.target.comp);
      if (!comp) return Error{comp.error()};
      line["comp"] = s.target.comp;
      read = readAll([&](const std::string& f) { return GetField(**comp, f); });
    }
  }
  // Leaves before the trace event, so a dump is written with all its fields or not at all.
  if (!read) return read;
  line["fields"] = std::move(fields);
  engine_.TraceEvent("dump", line);
  return {};
}

Status ScenarioRunner::UntilLog(const UntilLogStep& s) {
  // The log is read in order: this step reads on from where the last one
  // stopped, up to and including the first line with the text.
  auto seen = [&] {
    // New lines are moved to unread_ first, so those after a match stay there for the next such
    // step.
    for (std::string& line : logs_.TakeNewLines()) unread_.push_back(std::move(line));
    // Compares whole lines; a line that merely contains the text does not match.
    auto it = std::find(unread_.begin(), unread_.end(), s.text);
    if (it == unread_.end()) return false;
    // Drops the match and all before it. With A, B, C, B unread, waiting for B leaves C, B, and a
    // second wait for B succeeds at once.
    unread_.erase(unread_.begin(), it + 1);
    return true;
  };
  // Lines already logged are tried before any frame runs, so a timeout of 0 checks just those.
  if (seen()) return {};
  uint64_t limit = FramesFor(s.timeout, fps_);
  for (uint64_t i = 0; i < limit; ++i) {
    // Unlike in Frames, a quit is an error here, because the awaited line has not appeared.
    if (engine_.quitRequested()) return GameQuit();
    if (Status f = OneFrame(); !f) return f;
    if (seen()) return {};
  }
  return Error{"no log line \"" + s.text + "\" within " + fmt::format("{:g} s", s.timeout)};
}

}  // namespace rf::app
