// The haptics kit: Haptics::Init() once, then Haptics::Play() plays the kit's one
// short vibration pattern once (four steps: off, on, off, on, in milliseconds).
// Every call writes an "sdk" trace line. On the desktop the pulses rumble the
// first connected gamepad through SDL, on real time, so they also play while
// the game is paused or at a time scale of 0.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine.h"

namespace rf {

// Off 0 ms, on 40 ms, off 60 ms, on 40 ms.
inline constexpr std::array<int, 4> kHapticPatternMs = {0, 40, 60, 40};

// Something that can buzz: a gamepad, or a recorder in tests.
class RumbleDevice {
 public:
  virtual ~RumbleDevice() = default;
  // Strength 0..1 for the given milliseconds; false when nothing could buzz.
  virtual bool Rumble(float strength, int milliseconds) = 0;
};

// SDL's first game controller, opened on demand and again after a replug.
std::unique_ptr<RumbleDevice> MakeGamepadRumble();

class HapticsSystem final : public EngineSystem {
 public:
  explicit HapticsSystem(std::unique_ptr<RumbleDevice> device) : device_(std::move(device)) {}
  void Init();
  void Play();
  bool initialised() const { return initialised_; }
  void BeginFrame() override { Pump(); }

 private:
  struct Pulse {
    double due;  // real seconds since start
    int milliseconds;
  };
  void Pump();

  std::unique_ptr<RumbleDevice> device_;
  std::vector<Pulse> pending_;
  bool initialised_ = false;
};

// Adds the haptics system (with the gamepad, or the given device). Call at
// start-up, outside the frame loop; Haptics::Init adds it when it is missing.
HapticsSystem& InstallHaptics(Engine& engine, std::unique_ptr<RumbleDevice> device = nullptr);

namespace Haptics {
void Init();
void Play();
}  // namespace Haptics

}  // namespace rf
