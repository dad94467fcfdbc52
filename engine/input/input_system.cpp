/*
 * Collects input events in a queue and turns them into the state that game code reads during a
 * frame. Press, KeyDown, TouchMove and the like only queue; nothing a reader sees changes until
 * BeginFrame. That call first ages last frame's edges, then polls, applies the queue and moves the
 * smoothed axes, and it has to run once per frame before game code reads input. The functions in
 * Input forward to the current engine's system.
 */
#include "engine/input/input_system.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace rf {

namespace {
constexpr float kAxisSensitivity = 3;  // units per second towards the key
constexpr float kAxisGravity = 3;      // units per second back to rest
// Returned by reference for a button number out of range, so it needs static lifetime.
const ButtonState kNoButton{};
}  // namespace

void InputSystem::Press(Vector2 p, int b) {
  // The separate Move updates the pointer even when the press itself is ignored because the button
  // is already held.
  queue_.push_back({Event::Move, p, 0});
  queue_.push_back({Event::ButtonDown, p, b});
}
void InputSystem::Move(Vector2 p) { queue_.push_back({Event::Move, p, 0}); }
void InputSystem::Release(int b) { queue_.push_back({Event::ButtonUp, {}, b}); }
void InputSystem::KeyDown(KeyCode k) {
  queue_.push_back({Event::KeyDown, {}, static_cast<int>(k)});
}
void InputSystem::KeyUp(KeyCode k) { queue_.push_back({Event::KeyUp, {}, static_cast<int>(k)}); }
void InputSystem::TouchDown(int id, Vector2 p) { queue_.push_back({Event::TouchDown, p, id}); }
void InputSystem::TouchMove(int id, Vector2 p) { queue_.push_back({Event::TouchMove, p, id}); }
void InputSystem::TouchUp(int id) { queue_.push_back({Event::TouchUp, {}, id}); }

void InputSystem::AddEventListener(std::function<void(const SDL_Event&)> l) {
  listeners_.push_back(std::move(l));
}

const ButtonState& InputSystem::button(int i) const {
  return i >= 0 && i < static_cast<int>(buttons_.size()) ? buttons_[i] : kNoButton;
}

// Counts mouse buttons as keys, but not touches.
bool InputSystem::anyKey() const {
  return std::any_of(keys_.begin(), keys_.end(), [](auto& k) { return k.held; }) ||
         std::any_of(buttons_.begin(), buttons_.end(), [](auto& b) { return b.held; });
}

bool InputSystem::anyKeyDown() const {
  return std::any_of(keys_.begin(), keys_.end(), [](auto& k) { return k.down; }) ||
         std::any_of(buttons_.begin(), buttons_.end(), [](auto& b) { return b.down; });
}

float InputSystem::GetAxis(std::string_view name) const {
  if (name == "Horizontal") return horizontal_.value;
  if (name == "Vertical") return vertical_.value;
  return 0;
}

float InputSystem::GetAxisRaw(std::string_view name) const {
  if (name == "Horizontal") return horizontal_.raw;
  if (name == "Vertical") return vertical_.raw;
  return 0;
}

void InputSystem::BeginFrame() {
  AgeFrameState();
  // Polling comes before ApplyQueue so that events it queues can count in this same frame.
  PollSdl();
  ApplyQueue();
  // Unscaled time keeps the axes moving while the game's time scale is 0.
  UpdateAxes(engine().time().unscaledDeltaTime);
}

// Ends the one-frame facts: down and up edges are cleared, and touches that ended are removed now,
// after game code has had a frame to see them. The rest become Stationary until a move arrives.
void InputSystem::AgeFrameState() {
  for (auto& b : buttons_) b.down = b.up = false;
  for (auto& k : keys_) k.down = k.up = false;
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
}

// Applies events in order until one would change the same button, key or touch a second time. If
// button 0 goes down and up between two frames, the down applies now and the up next frame, so a
// quick click shows both edges.
void InputSystem::ApplyQueue() {
  // What changed this frame; a second change of the same thing waits a frame.
  std::vector<std::pair<int, int>> changed;  // (kind group, index)
  while (!queue_.empty()) {
    // A reference into the queue, so the event is popped only after Apply has finished with it.
    const Event& e = queue_.front();
    // Moves get -1 and are never what stops the loop; several in one frame simply add up.
    int group = e.kind == Event::ButtonDown || e.kind == Event::ButtonUp ? 0
                : e.kind == Event::KeyDown || e.kind == Event::KeyUp     ? 1
                : e.kind == Event::TouchDown || e.kind == Event::TouchUp ? 2
                                                                         : -1;
    if (group >= 0) {
      std::pair<int, int> what{group, e.index};
      // Leaves this event and everything behind it queued, which keeps the order of events across
      // frames.
      if (std::find(changed.begin(), changed.end(), what) != changed.end()) break;
      changed.push_back(what);
    }
    Apply(e);
    queue_.pop_front();
  }
}

void InputSystem::Apply(const Event& e) {
  switch (e.kind) {
    case Event::Move:
      pointer_ = e.position;
      return;
    case Event::ButtonDown:
    case Event::ButtonUp: {
      if (e.index < 0 || e.index >= static_cast<int>(buttons_.size())) return;
      ButtonState& b = buttons_[e.index];
      bool down = e.kind == Event::ButtonDown;
      // A repeated press or release is no change and sets no edge.
      if (b.held == down) return;
      if (down) pointer_ = e.position;
      b.held = down;
      (down ? b.down : b.up) = true;
      return;
    }
    case Event::KeyDown:
    case Event::KeyUp: {
      // Index 0 is KeyCode::None, which is not a key.
      if (e.index <= 0 || e.index >= static_cast<int>(KeyCode::Count)) return;
      ButtonState& k = keys_[e.index];
      bool down = e.kind == Event::KeyDown;
      if (k.held == down) return;  // key repeat
      k.held = down;
      (down ? k.down : k.up) = true;
      return;
    }
    case Event::TouchDown:
      // A finger id has at most one entry, so a leftover touch with this id is replaced.
      std::erase_if(touches_, [&](const Touch& t) { return t.fingerId == e.index; });
      touches_.push_back({e.index, e.position, {0, 0}, TouchPhase::Began, 1});
      return;
    case Event::TouchMove:
      for (auto& t : touches_)
        if (t.fingerId == e.index) {
          // Summed over the frame: moves from x 10 to 14 and then to 15 give a delta of 5. Each
          // move adds its own difference before the position is overwritten.
          t.deltaPosition = t.deltaPosition + (e.position - t.position);
          t.position = e.position;
          // A touch that began this frame keeps Began even if it has moved, so game code does not
          // miss its start.
          if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
        }
      return;
    case Event::TouchUp:
      // The touch stays in the list for the rest of this frame; AgeFrameState drops it in the
      // next.
      for (auto& t : touches_)
        if (t.fingerId == e.index) t.phase = TouchPhase::Ended;
      return;
  }
}

// Sets raw from keys or stick at once, then lets value follow it at a limited rate.
void InputSystem::UpdateAxes(float dt) {
  auto keyAxis = [&](KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2, float stick) {
    float v = 0;
    if (GetKey(pos1) || GetKey(pos2)) v += 1;
    if (GetKey(neg1) || GetKey(neg2)) v -= 1;
    // Keys win over the stick. With none held, or with opposite keys cancelling out, the stick
    // value is used.
    return v != 0 ? v : stick;
  };
  horizontal_.raw =
      keyAxis(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D, stickX_);
  vertical_.raw = keyAxis(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W, stickY_);
  for (Axis* a : {&horizontal_, &vertical_}) {
    float target = a->raw;
    // With value 0.6 and target -1, value drops to 0 and then moves to -0.3 in a frame of 0.1 s,
    // instead of first sliding back through 0.3.
    if (target != 0 && a->value * target < 0) a->value = 0;  // reversal snaps through 0
    float rate = target == 0 ? kAxisGravity : kAxisSensitivity;
    // At 3 units per second a held key takes a third of a second to go from 0 to 1; MoveTowards
    // stops at the target without overshooting.
    a->value = Mathf::MoveTowards(a->value, target, rate * dt);
  }
}

// ---------------------------------------------------------------- facade

namespace Input {
namespace {
// Null when no engine is current or it has no input system. The queries below then answer with
// zero or false, so they can be called without an engine.
InputSystem* System() { return Engine::HasCurrent() ? engine().GetSystem<InputSystem>() : nullptr; }
}  // namespace

Vector3 mousePosition() {
  auto* s = System();
  return s ? s->mousePosition() : Vector3::zero();
}
bool GetMouseButton(int b) {
  auto* s = System();
  return s && s->button(b).held;
}
bool GetMouseButtonDown(int b) {
  auto* s = System();
  return s && s->button(b).down;
}
bool GetMouseButtonUp(int b) {
  auto* s = System();
  return s && s->button(b).up;
}
float GetAxis(std::string_view name) {
  auto* s = System();
  return s ? s->GetAxis(name) : 0.0f;
}
float GetAxisRaw(std::string_view name) {
  auto* s = System();
  return s ? s->GetAxisRaw(name) : 0.0f;
}
bool GetKey(KeyCode k) {
  auto* s = System();
  return s && s->GetKey(k);
}
bool GetKeyDown(KeyCode k) {
  auto* s = System();
  return s && s->GetKeyDown(k);
}
bool GetKeyUp(KeyCode k) {
  auto* s = System();
  return s && s->GetKeyUp(k);
}
bool anyKey() {
  auto* s = System();
  return s && s->anyKey();
}
bool anyKeyDown() {
  auto* s = System();
  return s && s->anyKeyDown();
}
int touchCount() {
  auto* s = System();
  return s ? static_cast<int>(s->touches().size()) : 0;
}
// Has no neutral answer, unlike the other queries: the caller must keep i between 0 and
// touchCount() - 1. The result is a copy, so it stays as it was when later frames change the
// touch.
Touch GetTouch(int i) {
  auto* s = System();
  assert(s && i >= 0 && i < touchCount() && "GetTouch index out of range");
  return s->touches()[i];
}
}  // namespace Input

}  // namespace rf
