/*
 * Keeps a running average of real frame time and draws it as text. Two overlay components share
 * the smoothing, layout and drawing code; they differ in color, in font divisor and in one asking
 * to outlive scene loads. Update folds the newest frame into deltaTime, and OnGUI draws whatever
 * average is there. A separate key component flips the overlays on its own object.
 */
#include "game/fps_display.h"

#include <fmt/format.h>

#include "engine/core/game_api.h"
#include "engine/input/input_system.h"
#include "engine/reflect/register.h"
#include "engine/render/screen.h"

using namespace rf;

namespace {
constexpr int kBlackFontDivisor = 40;
constexpr int kWhiteFontDivisor = 20;

// Real frame time, so a paused game (time scale 0) still shows its frame rate.
float FrameSeconds() { return Time::unscaledDeltaTime(); }

void Draw(float average, float x, float y, int fontDivisor, Color color) {
  frame_time::Label l =
      frame_time::Layout(Screen::width(), Screen::height(), x, y, fontDivisor, color);
  GUI::Label(l.rect, frame_time::Text(average), l.style);
}
}  // namespace

// Closes a tenth of the gap per call: an average of 0.020 and a frame of 0.030 give 0.021, so a
// single slow frame barely moves the reading.
float frame_time::Smooth(float average, float frameSeconds) {
  return average + (frameSeconds - average) * 0.1f;
}

std::string frame_time::Text(float averageSeconds) {
  // An average of 0.02 s reads "20.0 ms (50 fps)".
  return fmt::format("{:.1f} ms ({:.0f} fps)", averageSeconds * 1000.0f, 1.0f / averageSeconds);
}

frame_time::Label frame_time::Layout(int screenWidth, int screenHeight, float x, float y,
                                     int fontDivisor, Color color) {
  Label l;
  l.rect = {x, y, static_cast<float>(screenWidth), static_cast<float>(screenHeight * 2 / 100)};
  l.style.alignment = TextAnchor::MiddleLeft;
  // Integer arithmetic: on a screen 1080 high, divisor 40 gives size 54 and divisor 20 gives 108.
  l.style.fontSize = screenHeight * 2 / fontDivisor;
  l.style.normal.textColor = color;
  return l;
}

void FPSDisplay::Update() { deltaTime = frame_time::Smooth(deltaTime, FrameSeconds()); }
void FPSDisplay::OnGUI() {
  Draw(deltaTime, XPosition, YPosition, kBlackFontDivisor, Color::black());
}

void fpsDisplay::Start() { DontDestroyOnLoad(gameObject()); }
void fpsDisplay::Update() { deltaTime = frame_time::Smooth(deltaTime, FrameSeconds()); }
void fpsDisplay::OnGUI() {
  Draw(deltaTime, XPosition, YPosition, kWhiteFontDivisor, Color::white());
}

// Resolves the name once; an unknown key is logged here and leaves valid_ false, which makes
// Update return at once.
void FrameTimeOverlayKey::Start() {
  std::optional<KeyCode> k = KeyCodeFromName(key);
  valid_ = k.has_value();
  if (valid_)
    code_ = *k;
  else
    Debug::LogError("FrameTimeOverlayKey on '" + PathOf(gameObject()) + "': unknown key '" + key +
                    "'");
}

void FrameTimeOverlayKey::Update() {
  if (!valid_ || !Input::GetKeyDown(code_)) return;
  // Each overlay flips its own state, so two that start out opposite stay opposite.
  for (auto* overlay : gameObject().GetComponents<FPSDisplay>())
    overlay->setEnabled(!overlay->enabled());
  for (auto* overlay : gameObject().GetComponents<fpsDisplay>())
    overlay->setEnabled(!overlay->enabled());
}

RF_COMPONENT(FPSDisplay, Behaviour) {
  t.field("deltaTime", &FPSDisplay::deltaTime);
  t.field("XPosition", &FPSDisplay::XPosition);
  t.field("YPosition", &FPSDisplay::YPosition);
}

RF_COMPONENT(fpsDisplay, Behaviour) {
  t.field("deltaTime", &fpsDisplay::deltaTime);
  t.field("XPosition", &fpsDisplay::XPosition);
  t.field("YPosition", &fpsDisplay::YPosition);
}

RF_COMPONENT(FrameTimeOverlayKey, Behaviour) { t.field("key", &FrameTimeOverlayKey::key); }
