/*
 * Records a play session as a scenario that can be run again: a header with the starting
 * conditions, then steps. AfterFrame has to be called after each frame; it compares a new sample
 * with the last one and writes the differences as steps. Frames without changes gather in
 * idleFrames_ until another step needs writing. Saving adds that pending run to a copy, so
 * recording can go on afterwards.
 */
#include "app/session_recorder.h"

#include <filesystem>

#include "engine/core/replace_file.h"
#include "engine/input/input_system.h"

namespace rf::app {

using nlohmann::json;

namespace {

json PrefJson(const Preferences::Value& v) {
  return std::visit([](const auto& x) { return json(x); }, v);
}

json KeyNames(const std::vector<KeyCode>& keys) {
  json out = json::array();
  for (KeyCode k : keys) out.push_back(KeyCodeName(k));
  return out;
}

}  // namespace

json ScenarioHeader(const Scenario& sc) {
  json doc = json::object();
  json prefs = json::object();
  for (auto& [key, value] : sc.prefs) prefs[key] = PrefJson(value);
  doc["prefs"] = std::move(prefs);
  doc["sdk"] = sc.sdk;
  doc["screen"] = {sc.screenWidth, sc.screenHeight};
  // Rate, level and seed are left out when the scenario does not set them.
  if (sc.fps) doc["fps"] = *sc.fps;
  if (!sc.level.empty()) doc["level"] = sc.level;
  if (sc.seed) doc["seed"] = *sc.seed;
  return doc;
}

// The first sample is the baseline, so keys or buttons already held at the start produce no step.
SessionRecorder::SessionRecorder(Engine& engine, const Scenario& start, int fps)
    : engine_(engine), header_(ScenarioHeader(start)), fps_(fps), last_(Take()) {
  // Replaces any rate from the starting scenario, since ordinary frames are stored without a
  // length and need the rate they were recorded at.
  header_["fps"] = fps;
}

SessionRecorder::Sample SessionRecorder::Take() const {
  Sample s;
  s.paused = engine_.paused();
  auto* input = engine_.GetSystem<InputSystem>();
  // Without an input system only the pause state is sampled; the rest keeps its defaults.
  if (!input) return s;
  s.pointer = {input->mousePosition().x, input->mousePosition().y};
  for (size_t b = 0; b < s.buttons.size(); ++b) s.buttons[b] = input->button(int(b)).held;
  // Starts at 1, as the comparison in AfterFrame does, so entry 0 is never recorded.
  for (size_t k = 1; k < s.keys.size(); ++k) s.keys[k] = input->GetKey(static_cast<KeyCode>(k));
  return s;
}

// Has to come before any other step is added, or the idle frames would end up after it in the
// recording.
void SessionRecorder::FlushIdle() {
  if (idleFrames_ > 0) steps_.push_back(json{{"frames", idleFrames_}}.dump());
  idleFrames_ = 0;
}

// What the frame just run saw, against the frame before: the changes become
// one input step; a frame with none at the usual length joins a run of frames.
void SessionRecorder::AfterFrame(double dt) {
  Sample now = Take();
  InputStep step;
  if (now.pointer.x != last_.pointer.x || now.pointer.y != last_.pointer.y)
    step.pointer = now.pointer;
  for (size_t b = 0; b < now.buttons.size(); ++b)
    if (now.buttons[b] != last_.buttons[b])
      (now.buttons[b] ? step.buttonsDown : step.buttonsUp).push_back(int(b));
  for (size_t k = 1; k < now.keys.size(); ++k)
    if (now.keys[k] != last_.keys[k])
      (now.keys[k] ? step.keysDown : step.keysUp).push_back(static_cast<KeyCode>(k));
  // An exact comparison: any other length, however close, is written out as "dt".
  bool plain = dt == 1.0 / fps_;
  bool idle = !step.pointer && step.buttonsDown.empty() && step.buttonsUp.empty() &&
              step.keysDown.empty() && step.keysUp.empty();
  // The pause step goes between the idle frames before it and this frame's own input. After 3 idle
  // frames, an idle frame that finds the game paused gives "frames" 3, then "pause", and starts a
  // new idle count at 1.
  if (now.paused != last_.paused) {
    FlushIdle();
    steps_.push_back(json{{"pause", now.paused}}.dump());
  }
  last_ = now;
  if (idle && plain) {
    ++idleFrames_;
    return;
  }
  // One input step stands for one frame. An idle frame of unusual length also comes here, with
  // nothing but its "dt".
  FlushIdle();
  json in = json::object();
  if (step.pointer) in["pointer"] = {step.pointer->x, step.pointer->y};
  if (!step.buttonsDown.empty()) in["down"] = step.buttonsDown;
  if (!step.buttonsUp.empty()) in["up"] = step.buttonsUp;
  if (!step.keysDown.empty()) in["keys_down"] = KeyNames(step.keysDown);
  if (!step.keysUp.empty()) in["keys_up"] = KeyNames(step.keysUp);
  if (!plain) in["dt"] = dt;
  steps_.push_back(json{{"input", std::move(in)}}.dump());
}

// The steps so far, the idle frames at the end included.
std::vector<std::string> SessionRecorder::StepTexts() const {
  std::vector<std::string> steps = steps_;
  if (idleFrames_ > 0) steps.push_back(json{{"frames", idleFrames_}}.dump());
  return steps;
}

json SessionRecorder::Document() const {
  json doc = header_;
  doc["steps"] = json::array();
  // Steps are kept as text, so they are parsed back to become JSON values and not strings.
  for (const std::string& step : StepTexts()) doc["steps"].push_back(json::parse(step));
  return doc;
}

// One step a line, so a recording reads and diffs line by line.
Status SessionRecorder::Save(const std::string& path) const {
  std::string text = header_.dump();
  // The header always has entries, so a comma can follow once the brace is off: {"fps":60}
  // continues as {"fps":60, "steps": [ and is closed again at the end.
  text.pop_back();  // the closing brace
  text += ",\n\"steps\": [\n";
  std::vector<std::string> steps = StepTexts();
  for (size_t i = 0; i < steps.size(); ++i)
    text += steps[i] + (i + 1 < steps.size() ? ",\n" : "\n");
  text += "]}\n";
  if (!ReplaceFile(path, text)) return Error{"cannot write " + path};
  return {};
}

Result<std::string> RecordingSystem::SaveReplay() {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(dataDir_) / "replays";
  std::error_code ec;
  fs::create_directories(dir, ec);
  // A directory that already exists is not an error.
  if (ec) return Error{"cannot make " + dir.string() + ": " + ec.message()};
  std::string scene = engine_.GetActiveScene().name;
  // Takes the lowest free number: with 1 and 3 present the next replay is 2, so numbers need not
  // follow the order of saving.
  for (int n = 1; n < 100000; ++n) {
    fs::path file = dir / ("replay-" + scene + "-" + std::to_string(n) + ".json");
    if (fs::exists(file, ec)) continue;
    if (Status s = recorder_.Save(file.string()); !s) return Error{s.error()};
    return file.string();
  }
  return Error{"no free replay name left in " + dir.string()};
}

}  // namespace rf::app
