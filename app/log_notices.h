// Warnings and errors shown at the bottom of the window for a few seconds,
// so a player without a console sees what went wrong: an address nothing
// could open, a level that did not load.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace rf::app {

class LogNotices : public Behaviour {
 public:
  static constexpr double kShownSeconds = 6;  // real seconds
  static constexpr size_t kMostShown = 3;

  void Add(LogLevel level, const std::string& message);
  // The texts on screen now, oldest first.
  std::vector<std::string> shown() const;
  void Update() override;
  void OnGUI() override;

 private:
  struct Notice {
    std::string text;
    bool error = false;
    double until = 0;  // real time
  };
  std::deque<Notice> notices_;
};

// Puts the notices on an object that survives scene loads and feeds them the
// engine's warnings and errors.
LogNotices& ShowLogNotices(Engine& engine);

}  // namespace rf::app
