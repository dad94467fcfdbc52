/*
 * Turns engine log calls into a queue of timed lines: Add appends at the back with an expiry time,
 * Update drops expired lines from the front, and OnGUI draws what is left. Each line lasts equally
 * long, so queue order is also expiry order and Update need only look at the front.
 */
#include "app/log_notices.h"

#include "engine/core/game_api.h"
#include "engine/render/screen.h"
#include "engine/ui/gui.h"

namespace rf::app {

namespace {
constexpr Color kWarningColour{1, 0.85f, 0.3f, 1};
constexpr Color kErrorColour{1, 0.45f, 0.4f, 1};
}  // namespace

void LogNotices::Add(LogLevel level, const std::string& message) {
  if (level == LogLevel::Info) return;
  notices_.push_back(
      {message, level == LogLevel::Error, Time::realtimeSinceStartup() + kShownSeconds});
  // One line goes in per call, so dropping one is enough to hold the limit.
  if (notices_.size() > kMostShown) notices_.pop_front();
}

std::vector<std::string> LogNotices::shown() const {
  std::vector<std::string> out;
  for (const Notice& n : notices_) out.push_back(n.text);
  return out;
}

void LogNotices::Update() {
  while (!notices_.empty() && notices_.front().until <= Time::realtimeSinceStartup())
    notices_.pop_front();
}

// One line each, stacked up from the bottom-left corner, the newest lowest.
void LogNotices::OnGUI() {
  const float h = static_cast<float>(Screen::height());
  const float lineHeight = std::max(18.0f, h / 30);
  GUIStyle style;
  style.alignment = TextAnchor::MiddleLeft;
  style.fontSize = static_cast<int>(lineHeight * 0.7f);
  // At a height of 600 a line is 20 high; two notices start at 550 and 570, which leaves half a
  // line free below.
  float y = h - lineHeight * (static_cast<float>(notices_.size()) + 0.5f);
  for (const Notice& n : notices_) {
    style.normal.textColor = n.error ? kErrorColour : kWarningColour;
    GUI::Label({lineHeight * 0.5f, y, static_cast<float>(Screen::width()), lineHeight}, n.text,
               style);
    y += lineHeight;
  }
}

LogNotices& ShowLogNotices(Engine& engine) {
  GameObject& holder = engine.CreateObject("LogNotices");
  engine.DontDestroyOnLoad(holder);
  LogNotices& notices = holder.AddComponent<LogNotices>();
  // The listener is not removed from the engine's list, so it holds a Ref and tests it on every
  // call.
  engine.logListeners.push_back(
      [ref = Ref<LogNotices>(&notices)](LogLevel l, const std::string& m) {
        if (ref) ref->Add(l, m);
      });
  return notices;
}

}  // namespace rf::app
