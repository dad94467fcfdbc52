#include <SDL.h>

#include "engine/core/game_api.h"
#include "engine/kits/haptics/haptics.h"

namespace rf {

namespace {

class GamepadRumble final : public RumbleDevice {
 public:
  GamepadRumble() {
    ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!ready_) Debug::Log(std::string("haptics: no gamepad support: ") + SDL_GetError());
  }
  ~GamepadRumble() override {
    // The window may have shut SDL down first, taking the pad with it.
    if (!ready_ || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    if (pad_) SDL_GameControllerClose(pad_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  bool Rumble(float strength, int milliseconds) override {
    if (!Open()) return false;
    auto level = static_cast<Uint16>(Mathf::Clamp01(strength) * 0xFFFF);
    return SDL_GameControllerRumble(pad_, level, level, static_cast<Uint32>(milliseconds)) == 0;
  }

 private:
  // The first game controller; looked for again once the open one is unplugged.
  bool Open() {
    if (!ready_) return false;
    if (pad_ && SDL_GameControllerGetAttached(pad_)) return true;
    if (pad_) SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    SDL_GameControllerUpdate();
    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
      if (SDL_IsGameController(i)) pad_ = SDL_GameControllerOpen(i);
    return pad_ != nullptr;
  }

  bool ready_ = false;
  SDL_GameController* pad_ = nullptr;
};

}  // namespace

std::unique_ptr<RumbleDevice> MakeGamepadRumble() { return std::make_unique<GamepadRumble>(); }

}  // namespace rf
