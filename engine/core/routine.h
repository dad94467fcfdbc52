// Routines: C++20 coroutines that a behaviour starts and the engine resumes.
//
//   Routine Blink() {
//     co_await WaitForSeconds(0.5f);     // game time; stops while the time scale is 0
//     co_await WaitForSecondsRealtime(1); // real time; goes on at time scale 0
//     co_await NextFrame{};
//     co_await WaitUntil([this] { return ready; });
//     co_await Other();                   // runs Other to its end first
//   }
//   StartCoroutine(Blink());
//
// A routine runs at once up to its first wait. Member-function routines may use
// `this`: the engine stops them before their behaviour is deactivated or destroyed.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace rf {

class Behaviour;

struct Coroutine {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const Coroutine&) const = default;
};

struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
};
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
};
struct NextFrame {};
struct WaitForFixedUpdate {};
struct WaitForEndOfFrame {};
struct WaitUntil {
  // g++ 12 gets the lifetime of a closure in a co_await wrong: one that owns
  // something (a captured shared_ptr, a string) releases it once too often.
  // Capture pointers and plain values.
  template <class F>
  explicit WaitUntil(F p) : pred(std::move(p)) {
    static_assert(std::is_trivially_destructible_v<F>,
                  "a wait condition may capture only pointers and plain values");
  }
  std::function<bool()> pred;
};

enum class WaitKind { None, NextFrame, Seconds, Realtime, Fixed, EndOfFrame, Until, Child };

struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0;            // Seconds: game time; Realtime: real time
  uint64_t sinceFrame = 0;     // the frame the wait began in
  uint64_t sinceFixed = 0;     // the fixed step count when the wait began
  std::function<bool()> pred;  // Until
  uint64_t child = 0;          // Child: the routine waited for
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct Suspend {
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };

  struct promise_type {
    WaitState wait;
    Behaviour* owner = nullptr;
    std::exception_ptr deadRef;  // the step ended on a dead reference; the scheduler reports it
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    Suspend await_transform(WaitForSeconds w);
    Suspend await_transform(WaitForSecondsRealtime w);
    Suspend await_transform(NextFrame);
    Suspend await_transform(WaitForFixedUpdate);
    Suspend await_transform(WaitForEndOfFrame);
    Suspend await_transform(WaitUntil w);
    Suspend await_transform(Routine r);
    Suspend await_transform(Coroutine c);
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

}  // namespace rf
