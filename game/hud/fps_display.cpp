// FPSDisplay: the small dark overlay; fpsDisplay: the large white one.
#include "game/hud/fps_display.h"

#include <fmt/format.h>

#include "engine/core/game_api.h"
#include "engine/input/input_system.h"
#include "engine/reflect/register.h"
#include "engine/render/screen.h"

using namespace rf;

namespace {
// Real frame time, so a paused game (time scale 0) still shows its frame rate.
float FrameSeconds() { return Time::unscaledDeltaTime(); }

// Works out the layout from the current screen size on each call, so a resized window needs no
// extra handling.
void Draw(float average, float x, float y, int fontDivisor, Color color) {
  frame_time::Label l =
      frame_time::Layout(Screen::width(), Screen::height(), x, y, fontDivisor, color);
  GUI::Label(l.rect, frame_time::Text(average), l.style);
}
}  // namespace

// Moves a tenth of the way to the new frame: an average of 0.016 and a frame of 0.026 give 0.017.
// Starting from 0, it takes about 22 steady frames to cover 90% of the true time.
float frame_time::Smooth(float average, float frameSeconds) {
  return average + (frameSeconds - average) * 0.1f;
}

// The rate is the reciprocal of the smoothed time, not an average of rates: 0.02 s gives 20.0 ms
// and 50 fps.
std::string frame_time::Text(float averageSeconds) {
  return fmt::format("{:.1f} ms ({:.0f} fps)", averageSeconds * 1000.0f, 1.0f / averageSeconds);
}

frame_time::Label frame_time::Layout(int screenWidth, int screenHeight, float x, float y,
                                     int fontDivisor, Color color) {
  Label l;
  // The division is done on integers before the cast, so a height of 1080 gives 21, not 21.6.
  l.rect = {x, y, static_cast<float>(screenWidth), static_cast<float>(screenHeight * 2 / 100)};
  l.style.alignment = TextAnchor::MiddleLeft;
  // At a height of 1080 the two divisors give sizes 54 and 108, both taller than the 21-pixel
  // label, which is why placement goes by text centres.
  l.style.fontSize = screenHeight * 2 / fontDivisor;
  l.style.normal.textColor = color;
  return l;
}

// For a label at y 100, 21 high, with font size 54, the text is 64.8 high and its top lies at
// 78.1, above the label's own.
Rect frame_time::TextBounds(const Label& l, size_t characters) {
  float size = static_cast<float>(l.style.fontSize);
  float height = size * kLineHeight;
  return {l.rect.x, l.rect.y + (l.rect.height - height) * 0.5f,
          size * kCharWidth * static_cast<float>(characters), height};
}

// At a height of 1080 the margin is 21 and the text heights are 64.8 and 129.6, which puts smallY
// at 886.5 and largeY at 983.7.
frame_time::Stack frame_time::LowerLeftStack(int screenHeight) {
  int margin = screenHeight / 50;
  float label = static_cast<float>(screenHeight * 2 / 100);
  float small = static_cast<float>(screenHeight * 2 / kSmallFontDivisor) * kLineHeight;
  float large = static_cast<float>(screenHeight * 2 / kLargeFontDivisor) * kLineHeight;
  // Label tops from text centres: each text is centred in its label.
  float largeCentre = static_cast<float>(screenHeight - margin) - large * 0.5f;
  // Half of each height apart, the two texts touch without overlapping: at 1080 both edges meet at
  // 929.4.
  float smallCentre = largeCentre - (large + small) * 0.5f;
  return {static_cast<float>(margin), smallCentre - label * 0.5f, largeCentre - label * 0.5f};
}

// Runs every frame and overwrites both positions, so values set elsewhere do not last while this
// component is active.
void FrameTimeOverlayLayout::Update() {
  frame_time::Stack s = frame_time::LowerLeftStack(Screen::height());
  gameObject().ForEachComponent<FPSDisplay>([&](FPSDisplay& overlay) {
    overlay.XPosition = s.x;
    overlay.YPosition = s.smallY;
  });
  gameObject().ForEachComponent<fpsDisplay>([&](fpsDisplay& overlay) {
    overlay.XPosition = s.x;
    overlay.YPosition = s.largeY;
  });
}

void FPSDisplay::Update() { deltaTime = frame_time::Smooth(deltaTime, FrameSeconds()); }
void FPSDisplay::OnGUI() {
  Draw(deltaTime, XPosition, YPosition, frame_time::kSmallFontDivisor, Color::black());
}

// Applies to the whole object, so the other components on it survive scene loads too.
void fpsDisplay::Start() { DontDestroyOnLoad(gameObject()); }
void fpsDisplay::Update() { deltaTime = frame_time::Smooth(deltaTime, FrameSeconds()); }
void fpsDisplay::OnGUI() {
  Draw(deltaTime, XPosition, YPosition, frame_time::kLargeFontDivisor, Color::white());
}

// The name is resolved once, so a later change to key has no effect. An unknown name leaves valid_
// false and Update idle.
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
  // Each overlay flips its own state, so the two need not match.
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

RF_COMPONENT(FrameTimeOverlayLayout, Behaviour) {}

RF_COMPONENT(FrameTimeOverlayKey, Behaviour) { t.field("key", &FrameTimeOverlayKey::key); }
