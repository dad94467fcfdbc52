// A scenario file, read and checked before anything runs: starting
// preferences, SDK settings, screen size, frame rate and the steps.
// docs/scenarios.md describes the format.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/prefs.h"
#include "engine/core/result.h"
#include "engine/input/input_state.h"

namespace rf::app {

// What a step points at: an object (by path, "name:X" or "type:T") and
// optionally one of its components, or a class with class-level fields.
struct Target {
  std::string obj;
  std::string comp;   // empty: the object itself (or its first behaviour, for calls)
  std::string klass;  // set instead of obj for class-level fields
};

// A screen point (pixels, origin bottom-left), an object seen through the main
// camera, or a world point (metres) seen through it.
struct ScreenPoint {
  enum class Kind { Pixels, Object, World } kind = Kind::Pixels;
  Vector2 pixels;
  std::string obj;
  Vector3 world;
};

struct WaitStep {
  double seconds;
};
struct FramesStep {
  uint64_t frames;
};
struct PressStep {
  ScreenPoint at;
};
struct MoveStep {
  ScreenPoint at;
};
struct ReleaseStep {};
struct DragStep {
  ScreenPoint from, to;
  double seconds;
};
struct ClickStep {
  std::string obj;
};
struct CallStep {
  Target target;
  std::string op;
  std::optional<nlohmann::json> arg;
};
struct SetStep {
  Target target;
  std::string field;
  nlohmann::json value;
};
struct DumpStep {
  Target target;
  std::vector<std::string> fields;
};
struct PauseStep {
  bool paused;
};
struct UntilLogStep {
  std::string text;
  double timeout;
};
struct ScreenshotStep {
  std::string path;
};
// One frame's input as a recording writes it: the pointer's new place,
// buttons and keys going down or up, then one frame, `dt` long when the
// recorded frame was not 1/fps (a window's frames follow the clock).
struct InputStep {
  std::optional<Vector2> pointer;
  std::vector<int> buttonsDown, buttonsUp;
  std::vector<KeyCode> keysDown, keysUp;
  std::optional<double> dt;
};

using StepAction =
    std::variant<WaitStep, FramesStep, PressStep, MoveStep, ReleaseStep, DragStep, ClickStep,
                 CallStep, SetStep, DumpStep, PauseStep, UntilLogStep, ScreenshotStep, InputStep>;

struct Step {
  std::string kind;  // the step's key, for messages
  StepAction action;
};

struct Scenario {
  std::map<std::string, Preferences::Value> prefs;
  std::map<std::string, std::string> sdk;
  int screenWidth = 1280, screenHeight = 720;
  std::optional<int> fps;
  std::string level;             // the scene opened in place of the stored level, as --level
  std::optional<uint64_t> seed;  // as --seed
  std::vector<Step> steps;
};

inline constexpr double kDefaultUntilTimeout = 10;  // game seconds
// The longest span a step may take: one game day, or that many frames at the
// highest frame rate. Longer ones are typos (1e15) or would not fit a count.
inline constexpr double kMaxScenarioSeconds = 86400;
inline constexpr uint64_t kMaxScenarioFrames = 86400ull * 1000;

// Reads a scenario; the message names the file and the JSON path of the fault.
// Needs no engine: any JSON text gives a scenario or a message.
Result<Scenario> ParseScenario(const nlohmann::json& doc, const std::string& file);
Result<Scenario> ParseScenarioText(std::string_view text, const std::string& file);
Result<Scenario> LoadScenarioFile(const std::string& path);

}  // namespace rf::app
