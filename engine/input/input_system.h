// Input, sampled once at the start of every frame: the primary pointer (the
// mouse, or the first touch on a phone), touches, keys and the axes
// "Horizontal" and "Vertical". Events come from SDL when there is a window and
// from a scenario or test through Press / Move / Release and the key and touch
// calls; either way they take effect at the next frame start, and one button,
// key or finger changes at most once per frame, so a press and its release
// never fall into the same frame.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input_state.h"

union SDL_Event;
struct _SDL_GameController;

namespace rf {

class Window;

class InputSystem : public EngineSystem {
 public:
  // With a window that is not headless, SDL's events are read every frame.
  explicit InputSystem(Window* window = nullptr);
  ~InputSystem() override;
  void BeginFrame() override;

  // --- driving it (scenarios, tests); screen pixels, bottom-left origin
  void Press(Vector2 screen, int button = 0);
  void Move(Vector2 screen);
  void Release(int button = 0);
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  void TouchDown(int fingerId, Vector2 screen);
  void TouchMove(int fingerId, Vector2 screen);
  void TouchUp(int fingerId);
  // Every SDL event, before this system reads it (the HUD's ImGui needs them).
  void AddEventListener(std::function<void(const SDL_Event&)> listener);
  // Whether a tool window drawn over the game covers a point in window pixels
  // (top-left origin): a mouse press from the window there is the tool's, not the game's.
  void SetPointerClaim(std::function<bool(float x, float y)> claimed) {
    pointerClaimed_ = std::move(claimed);
  }

  // --- reading it
  Vector3 mousePosition() const { return {pointer_.x, pointer_.y, 0}; }
  const ButtonState& button(int index) const;
  bool GetKey(KeyCode k) const { return keys_[Index(k)].held; }
  bool GetKeyDown(KeyCode k) const { return keys_[Index(k)].down; }
  bool GetKeyUp(KeyCode k) const { return keys_[Index(k)].up; }
  bool anyKey() const;
  bool anyKeyDown() const;
  // "Horizontal" or "Vertical": -1..1, eased towards the keys as the commercial
  // engine does (3 units a second, snapping through 0 on a reversal); 0 for other names.
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;
  const std::vector<Touch>& touches() const { return touches_; }
  bool pendingEvents() const { return !queue_.empty(); }

 private:
  struct Event {
    enum Kind { Move, ButtonDown, ButtonUp, KeyDown, KeyUp, TouchDown, TouchMove, TouchUp } kind;
    Vector2 position;
    int index = 0;  // button, key or finger
  };
  static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
  void PollSdl();
  void Translate(const SDL_Event& e);
  Vector2 ToScreen(float windowX, float windowY) const;
  void AgeFrameState();
  void ApplyQueue();
  void Apply(const Event& e);
  void UpdateAxes(float dt);

  Window* window_;
  std::vector<std::function<void(const SDL_Event&)>> listeners_;
  std::function<bool(float, float)> pointerClaimed_;
  std::deque<Event> queue_;
  Vector2 pointer_;
  std::array<ButtonState, 3> buttons_{};
  std::array<ButtonState, static_cast<size_t>(KeyCode::Count)> keys_{};
  std::vector<Touch> touches_;
  struct Axis {
    float raw = 0, value = 0;
  };
  Axis horizontal_, vertical_;
  float stickX_ = 0, stickY_ = 0;
  _SDL_GameController* pad_ = nullptr;
};

// The game's view of input: free functions over the current engine's InputSystem.
// With no InputSystem everything reads as untouched.
namespace Input {
Vector3 mousePosition();
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
float GetAxis(std::string_view name);
float GetAxisRaw(std::string_view name);
bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
bool anyKey();
bool anyKeyDown();
int touchCount();
Touch GetTouch(int index);  // asserts 0 <= index < touchCount()
}  // namespace Input

}  // namespace rf
