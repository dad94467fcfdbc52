// Reading SDL's events into the input queue, and the window events that pause
// or quit the game.
#include <SDL.h>

#include "engine/input/input_system.h"
#include "engine/render/window.h"

namespace rf {

namespace {

// Applied after scaling, so raw readings up to 6225 of 32767 count as centred.
constexpr float kStickDeadZone = 0.19f;

// Letters, digits and F1 to F12 map by offset, which needs those runs of KeyCode to be contiguous
// and in SDL's order: SDLK_c is 2 past SDLK_a, so it gives KeyCode::A + 2. Keys without an entry,
// such as the keypad digits, give None, which Translate drops.
KeyCode FromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    default:
      return KeyCode::None;
  }
}

// SDL numbers the buttons left 1, middle 2, right 3, while the game has right at 1 and middle at
// 2. The -1 for side buttons keeps them out of the three-element buttons_ array.
int ButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

// Readings past the dead zone are not rescaled: 6000 gives 0, 16384 gives about 0.5. The clamp is
// for -32768, which divides to slightly below -1.
float Stick(Sint16 raw) {
  float v = raw / 32767.0f;
  if (std::fabs(v) < kStickDeadZone) return 0;
  return Mathf::Clamp(v, -1.0f, 1.0f);
}

}  // namespace

InputSystem::InputSystem(Window* window) : window_(window) {
  if (window_ && !window_->headless()) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The pad has to be closed while the controller subsystem is still up. The window must outlive
// this object, because headless() is asked again here to pair the quit with the constructor's
// init.
InputSystem::~InputSystem() {
  if (pad_) SDL_GameControllerClose(pad_);
  if (window_ && !window_->headless()) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Scales from SDL's window units to width() and height(), then flips y. With an 800x600 SDL window
// and a size of 1600x1200, (100, 50) becomes (200, 1100).
Vector2 InputSystem::ToScreen(float x, float y) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_->sdlWindow(), &ww, &wh);
  float sx = static_cast<float>(window_->width()) / std::max(1, ww);
  float sy = static_cast<float>(window_->height()) / std::max(1, wh);
  return {x * sx, window_->height() - y * sy};
}

void InputSystem::PollSdl() {
  if (!window_ || window_->headless()) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    for (auto& l : listeners_) l(e);
    Translate(e);
  }
  // Read after the events, so a pad removed in this batch is already gone.
  if (pad_) {
    stickX_ = Stick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX));
    stickY_ = -Stick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY));  // SDL: down is +
  }
}

void InputSystem::Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      engine().RequestQuit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine().SetPaused(true);
      if (e.window.event == SDL_WINDOWEVENT_RESTORED) engine().SetPaused(false);
      break;
    case SDL_MOUSEMOTION:
      Move(ToScreen(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Its release then finds no press of the game's to end.
      if (pointerClaimed_ &&
          pointerClaimed_(static_cast<float>(e.button.x), static_cast<float>(e.button.y)))
        break;
      if (int b = ButtonIndex(e.button.button); b >= 0) Press(ToScreen(e.button.x, e.button.y), b);
      break;
    case SDL_MOUSEBUTTONUP:
      if (int b = ButtonIndex(e.button.button); b >= 0) Release(b);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (KeyCode k = FromSdl(e.key.keysym.sym); k != KeyCode::None)
        e.type == SDL_KEYDOWN ? KeyDown(k) : KeyUp(k);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions from the top left: (0.25, 0.25) in 800x600 is
      // (200, 450).
      Vector2 p{e.tfinger.x * window_->width(), (1 - e.tfinger.y) * window_->height()};
      int id = static_cast<int>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) TouchDown(id, p);
      if (e.type == SDL_FINGERMOTION) TouchMove(id, p);
      if (e.type == SDL_FINGERUP) TouchUp(id);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // The id in this event is a device index, but on removal it is an instance id, hence the
      // look-up there. Pads added while one is open are ignored.
      if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (pad_ && SDL_GameControllerFromInstanceID(e.cdevice.which) == pad_) {
        SDL_GameControllerClose(pad_);
        pad_ = nullptr;
        // PollSdl stops writing these once pad_ is null, so the last tilt would otherwise persist.
        stickX_ = stickY_ = 0;
      }
      break;
    default:
      break;
  }
}

}  // namespace rf
