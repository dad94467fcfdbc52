/*
 * Plays one fixed vibration pattern by queueing its pulses with due times on the real-time clock.
 * Play fills the queue, and Pump, run from Play and again at the start of each frame, sends the
 * pulses whose time has come. Init has to come before Play, or nothing is queued.
 */
#include "engine/kits/haptics/haptics.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_api.h"

namespace rf {

namespace {

nlohmann::json PatternJson() {
  nlohmann::json p = nlohmann::json::array();
  for (int ms : kHapticPatternMs) p.push_back(ms);
  return p;
}

constexpr float kStrength = 0.8f;  // of the pad's strongest rumble

}  // namespace

void HapticsSystem::Init() {
  engine().TraceEvent("sdk",
                      {{"sdk", "haptics"}, {"call", "Init"}, {"args", nlohmann::json::object()}});
  initialised_ = true;
}

void HapticsSystem::Play() {
  // Traced before the check below, so a Play that comes too early still leaves its line.
  engine().TraceEvent("sdk", {{"sdk", "haptics"},
                              {"call", "Play"},
                              {"args", {{"pattern", PatternJson()}, {"repeat", -1}}}});
  if (!initialised_) {
    Debug::LogWarning("haptics: Play before Init; nothing vibrates");
    return;
  }
  // Odd steps buzz; even steps are the pauses before them.
  double at = engine().time().realtime;
  // The due time grows by the length of each step: the first buzz is due at once and the second
  // after 0 + 40 + 60 ms, at 0.1 s.
  for (size_t i = 0; i < kHapticPatternMs.size(); ++i) {
    if (i % 2 == 1) pending_.push_back({at, kHapticPatternMs[i]});
    at += kHapticPatternMs[i] / 1000.0;
  }
  Pump();
}

void HapticsSystem::Pump() {
  if (pending_.empty()) return;
  double now = engine().time().realtime;
  std::vector<Pulse> later;
  // A pulse that is late still plays at full length. Without a device, due pulses are simply
  // dropped.
  for (const Pulse& p : pending_) {
    if (p.due > now + 1e-9) {
      later.push_back(p);
      continue;
    }
    if (device_) device_->Rumble(kStrength, p.milliseconds);
  }
  pending_ = std::move(later);
}

// If the system already exists it is returned as it is, and the device passed in goes unused.
HapticsSystem& InstallHaptics(Engine& engine, std::unique_ptr<RumbleDevice> device) {
  if (auto* s = engine.GetSystem<HapticsSystem>()) return *s;
  return engine.AddSystem<HapticsSystem>(device ? std::move(device) : MakeGamepadRumble());
}

namespace Haptics {
void Init() { InstallHaptics(engine()).Init(); }
void Play() { InstallHaptics(engine()).Play(); }
}  // namespace Haptics

}  // namespace rf
