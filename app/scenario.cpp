/*
 * Turns JSON text into a checked Scenario and stops at the first fault. A file's text is parsed to
 * a JSON document, then the header's settings are read, then the steps in order, each sent by its
 * single key to the reader for that kind. Readers share no state: they return a value or an Error,
 * and each caller puts its own place in front of the message, so the final text leads from the
 * file down to the fault. Names of objects, components and fields are only checked to be non-empty
 * texts here, not looked up.
 */
#include "app/scenario.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/reflect/codecs.h"
#include "engine/sdk/profile_keys.h"

namespace rf::app {

using nlohmann::json;

namespace {

Error Expected(const std::string& what, const json& got) {
  return Error{"expected " + what + ", got " + codec::KindOf(got)};
}

Result<std::string> ReadText(const json& j, const char* what) {
  if (!j.is_string() || j.get<std::string>().empty()) return Expected(what, j);
  return j.get<std::string>();
}

// Zero is accepted, and so is exactly kMaxScenarioSeconds. The type test has to come first, since
// get<double>() throws on a value that is not a number.
Result<double> ReadSeconds(const json& j) {
  if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < 0)
    return Expected("seconds (a number, 0 or more)", j);
  if (j.get<double>() > kMaxScenarioSeconds)
    return Error{"at most " + fmt::format("{:g}", kMaxScenarioSeconds) + " s (one game day), got " +
                 j.dump()};
  return j.get<double>();
}

Result<Vector2> ReadPixels(const json& j) {
  Vector2 v;
  // ReadFloats gets a pointer to x and a count of 2, so Vector2 must keep y right after x.
  // ReadPoint relies on the same layout for the three floats of a world point.
  Status s = codec::ReadFloats(j, &v.x, 2, 2, "[x, y]");
  if (!s) return Error{s.error()};
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) return Error{"screen points must be finite"};
  return v;
}

// The pointer leads into obj and is good only while obj lives. A key whose value is JSON null
// still gives a pointer; nullptr means the key is absent.
const json* Member(const json& obj, const char* key) {
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

// Fails when obj has keys other than the allowed ones (typos would go unnoticed).
Status OnlyKeys(const json& obj, std::initializer_list<const char*> allowed) {
  for (auto& [key, value] : obj.items()) {
    bool known = false;
    for (const char* a : allowed) known = known || key == a;
    if (!known) return Error{"unknown key \"" + key + "\""};
  }
  return {};
}

// The form of the value picks the kind: an array is pixels, which is ScreenPoint's default kind
// and so is not set. An object must have exactly one key, so one with both "obj" and "world"
// matches neither branch and ends in the error.
Result<ScreenPoint> ReadPoint(const json& j) {
  ScreenPoint p;
  if (j.is_array()) {
    auto px = ReadPixels(j);
    if (!px) return Error{px.error()};
    p.pixels = *px;
    return p;
  }
  if (j.is_object() && j.size() == 1 && j.contains("obj")) {
    auto obj = ReadText(j["obj"], "an object path");
    if (!obj) return Error{"obj: " + obj.error()};
    p.kind = ScreenPoint::Kind::Object;
    p.obj = *obj;
    return p;
  }
  if (j.is_object() && j.size() == 1 && j.contains("world")) {
    Status s = codec::ReadFloats(j["world"], &p.world.x, 3, 3, "[x, y, z]");
    if (!s) return Error{"world: " + s.error()};
    p.kind = ScreenPoint::Kind::World;
    return p;
  }
  return Expected("a point: [x, y], {\"obj\": OBJ} or {\"world\": [x, y, z]}", j);
}

// {"obj": OBJ, "comp": TYPE} or, where classes are allowed, {"class": NAME}.
Result<Target> ReadTarget(const json& j, bool allowClass) {
  Target t;
  // "class" excludes "obj" and "comp", so a Target has either klass or obj filled, never both.
  // Where classes are not allowed the key is not looked at here; ReadCall has already refused it
  // through OnlyKeys.
  if (allowClass && j.contains("class")) {
    if (j.contains("obj") || j.contains("comp"))
      return Error{"give \"class\" or \"obj\", not both"};
    auto k = ReadText(j["class"], "a class name");
    if (!k) return Error{"class: " + k.error()};
    t.klass = *k;
    return t;
  }
  const json* obj = Member(j, "obj");
  if (!obj) return Error{allowClass ? "needs \"obj\" or \"class\"" : "needs \"obj\""};
  auto o = ReadText(*obj, "an object path");
  if (!o) return Error{"obj: " + o.error()};
  t.obj = *o;
  if (const json* comp = Member(j, "comp")) {
    auto c = ReadText(*comp, "a component type name");
    if (!c) return Error{"comp: " + c.error()};
    t.comp = *c;
  }
  return t;
}

Result<StepAction> ReadPointStep(const json& v, bool press) {
  auto p = ReadPoint(v);
  if (!p) return Error{p.error()};
  if (press) return StepAction(PressStep{*p});
  return StepAction(MoveStep{*p});
}

Result<StepAction> ReadDrag(const json& v) {
  if (!v.is_object()) return Expected("{\"from\": POINT, \"to\": POINT, \"seconds\": S}", v);
  if (Status s = OnlyKeys(v, {"from", "to", "seconds"}); !s) return Error{s.error()};
  // This test must stay ahead of the reads below: operator[] on a const json may not be given a
  // missing key.
  if (!v.contains("from") || !v.contains("to") || !v.contains("seconds"))
    return Error{"needs \"from\", \"to\" and \"seconds\""};
  auto from = ReadPoint(v["from"]);
  if (!from) return Error{"from: " + from.error()};
  auto to = ReadPoint(v["to"]);
  if (!to) return Error{"to: " + to.error()};
  auto secs = ReadSeconds(v["seconds"]);
  if (!secs) return Error{"seconds: " + secs.error()};
  return StepAction(DragStep{*from, *to, *secs});
}

Result<StepAction> ReadCall(const json& v) {
  if (!v.is_object()) return Expected("{\"obj\": OBJ, \"op\": NAME}", v);
  if (Status s = OnlyKeys(v, {"obj", "comp", "op", "arg"}); !s) return Error{s.error()};
  auto target = ReadTarget(v, false);
  if (!target) return Error{target.error()};
  if (!v.contains("op")) return Error{"needs \"op\""};
  auto op = ReadText(v["op"], "an operation name");
  if (!op) return Error{"op: " + op.error()};
  CallStep step{*target, *op, std::nullopt};
  // The argument is kept as raw JSON, and its presence is what counts: an "arg" of null is passed
  // on as null, while a missing one leaves the optional empty.
  if (v.contains("arg")) step.arg = v["arg"];
  return StepAction(std::move(step));
}

Result<StepAction> ReadSet(const json& v) {
  if (!v.is_object()) return Expected("{\"obj\": OBJ, \"field\": NAME, \"value\": VALUE}", v);
  if (Status s = OnlyKeys(v, {"obj", "comp", "class", "field", "value"}); !s)
    return Error{s.error()};
  auto target = ReadTarget(v, true);
  if (!target) return Error{target.error()};
  if (!v.contains("field") || !v.contains("value")) return Error{"needs \"field\" and \"value\""};
  auto field = ReadText(v["field"], "a field name");
  if (!field) return Error{"field: " + field.error()};
  // The value is taken as any JSON, null included, because the field's type is not known while
  // parsing.
  return StepAction(SetStep{*target, *field, v["value"]});
}

Result<StepAction> ReadDump(const json& v) {
  if (!v.is_object()) return Expected("{\"obj\": OBJ, \"fields\": [NAMES]}", v);
  if (Status s = OnlyKeys(v, {"obj", "comp", "class", "fields"}); !s) return Error{s.error()};
  auto target = ReadTarget(v, true);
  if (!target) return Error{target.error()};
  const json* fields = Member(v, "fields");
  // An empty list is refused too, so a DumpStep names at least one field.
  if (!fields || !fields->is_array() || fields->empty())
    return Error{"fields: expected a list of field names"};
  DumpStep step{*target, {}};
  for (size_t i = 0; i < fields->size(); ++i) {
    auto f = ReadText((*fields)[i], "a field name");
    if (!f) return Error{"fields[" + std::to_string(i) + "]: " + f.error()};
    step.fields.push_back(*f);
  }
  return StepAction(std::move(step));
}

Result<StepAction> ReadUntil(const json& v) {
  if (!v.is_object()) return Expected("{\"log\": TEXT, \"timeout\": S}", v);
  if (Status s = OnlyKeys(v, {"log", "timeout"}); !s) return Error{s.error()};
  const json* log = Member(v, "log");
  if (!log || !log->is_string()) return Error{"log: expected the text of a log line"};
  // Kept when no "timeout" is given. A given one follows the rules of ReadSeconds, so 0 is
  // allowed.
  double timeout = kDefaultUntilTimeout;
  if (const json* t = Member(v, "timeout")) {
    auto secs = ReadSeconds(*t);
    if (!secs) return Error{"timeout: " + secs.error()};
    timeout = *secs;
  }
  return StepAction(UntilLogStep{log->get<std::string>(), timeout});
}

// A missing list is fine and leaves `out` as it was. On a fault `out` may already hold the earlier
// entries; ReadInput then drops the whole step, so they go no further.
Status ReadButtons(const json& v, const char* key, std::vector<int>& out) {
  const json* list = Member(v, key);
  if (!list) return {};
  if (!list->is_array()) return Error{std::string(key) + ": expected a list of button numbers"};
  for (size_t i = 0; i < list->size(); ++i) {
    const json& b = (*list)[i];
    // Huge unsigned numbers fail here as well: 18446744073709551615 read as int64_t is -1, below
    // 0.
    if (!b.is_number_integer() || b.get<int64_t>() < 0 || b.get<int64_t>() > 2)
      return Error{std::string(key) + "[" + std::to_string(i) +
                   "]: " + Expected("a button number, 0 to 2", b).message};
    out.push_back(b.get<int>());
  }
  return {};
}

Status ReadKeys(const json& v, const char* key, std::vector<KeyCode>& out) {
  const json* list = Member(v, key);
  if (!list) return {};
  if (!list->is_array()) return Error{std::string(key) + ": expected a list of key names"};
  for (size_t i = 0; i < list->size(); ++i) {
    const json& k = (*list)[i];
    // A value that is not a string becomes nullopt like an unknown name, so both end in the one
    // error below.
    std::optional<KeyCode> code =
        k.is_string() ? KeyCodeFromName(k.get<std::string>()) : std::nullopt;
    if (!code)
      return Error{std::string(key) + "[" + std::to_string(i) + "]: " +
                   Expected("a key name (\"Escape\", \"A\", \"LeftArrow\", ...)", k).message};
    out.push_back(*code);
  }
  return {};
}

// Every key is optional, so an empty object is valid and stands for one frame with no change of
// input.
Result<StepAction> ReadInput(const json& v) {
  if (!v.is_object()) return Expected("{\"pointer\": [x, y], \"down\": [0], ...}", v);
  if (Status s = OnlyKeys(v, {"pointer", "down", "up", "keys_down", "keys_up", "dt"}); !s)
    return Error{s.error()};
  InputStep step;
  if (const json* p = Member(v, "pointer")) {
    auto px = ReadPixels(*p);
    if (!px) return Error{"pointer: " + px.error()};
    step.pointer = *px;
  }
  if (Status s = ReadButtons(v, "down", step.buttonsDown); !s) return Error{s.error()};
  if (Status s = ReadButtons(v, "up", step.buttonsUp); !s) return Error{s.error()};
  if (Status s = ReadKeys(v, "keys_down", step.keysDown); !s) return Error{s.error()};
  if (Status s = ReadKeys(v, "keys_up", step.keysUp); !s) return Error{s.error()};
  if (const json* dt = Member(v, "dt")) {
    auto secs = ReadSeconds(*dt);
    // ReadSeconds lets 0 through, but a frame must have some length, hence the second test.
    if (!secs || *secs <= 0) return Error{"dt: a frame's length in seconds, more than 0"};
    step.dt = *secs;
  }
  return StepAction(std::move(step));
}

Result<StepAction> ReadAction(const std::string& kind, const json& v) {
  if (kind == "wait") {
    auto secs = ReadSeconds(v);
    if (!secs) return Error{secs.error()};
    return StepAction(WaitStep{*secs});
  }
  if (kind == "frames") {
    // is_number_integer() holds for signed and unsigned values alike. The negative test is made
    // only on signed ones, as a large unsigned count would wrap below 0 in int64_t; such a count
    // goes on to the limit below and gets the message about the maximum.
    if (!v.is_number_integer() || (!v.is_number_unsigned() && v.get<int64_t>() < 0))
      return Expected("a frame count", v);
    if (v.get<uint64_t>() > kMaxScenarioFrames)
      return Error{"at most " + std::to_string(kMaxScenarioFrames) +
                   " frames (one game day at 1000 fps), got " + v.dump()};
    return StepAction(FramesStep{v.get<uint64_t>()});
  }
  if (kind == "press") return ReadPointStep(v, true);
  if (kind == "move") return ReadPointStep(v, false);
  if (kind == "release") {
    // A release carries no data, so the value must be exactly true; false and 1 are refused.
    if (v != json(true)) return Expected("true", v);
    return StepAction(ReleaseStep{});
  }
  if (kind == "drag") return ReadDrag(v);
  if (kind == "click") {
    auto obj = ReadText(v, "the path of a HUD element");
    if (!obj) return Error{obj.error()};
    return StepAction(ClickStep{*obj});
  }
  if (kind == "call") return ReadCall(v);
  if (kind == "set") return ReadSet(v);
  if (kind == "dump") return ReadDump(v);
  if (kind == "pause") {
    if (!v.is_boolean()) return Expected("true or false", v);
    return StepAction(PauseStep{v.get<bool>()});
  }
  if (kind == "until") return ReadUntil(v);
  if (kind == "screenshot") {
    auto path = ReadText(v, "a file name");
    if (!path) return Error{path.error()};
    return StepAction(ScreenshotStep{*path});
  }
  if (kind == "input") return ReadInput(v);
  // The message must begin with "unknown step": ReadStep recognises it by those words.
  return Error{"unknown step \"" + kind +
               "\" (wait, frames, press, move, release, drag, click, call, set, dump, pause, "
               "until, screenshot, input)"};
}

Result<Step> ReadStep(const json& j) {
  if (!j.is_object() || j.size() != 1) return Expected("an object with one key, the step", j);
  auto it = j.begin();
  auto action = ReadAction(it.key(), it.value());
  // An unknown step's message already names the key, so it gets no prefix. Others do: {"wait": -1}
  // as the first step reads "FILE: step 0: wait: expected seconds ..." once ParseScenario has
  // added its part.
  if (!action && action.error().starts_with("unknown step")) return Error{action.error()};
  if (!action) return Error{it.key() + ": " + action.error()};
  return Step{it.key(), std::move(*action)};
}

// The way the number is written decides the stored type: 3 becomes a 32-bit integer, 3.0 a float.
// Booleans, null, lists and objects are refused.
Result<Preferences::Value> ReadPrefValue(const json& v) {
  if (v.is_number_integer()) {
    // Unsigned values are capped at the int64_t maximum before the cast. Without that
    // 18446744073709551615 would turn into -1 and pass the 32-bit test; capped, it stays too large
    // and fails.
    int64_t i = v.is_number_unsigned()
                    ? static_cast<int64_t>(std::min<uint64_t>(v.get<uint64_t>(),
                                                              std::numeric_limits<int64_t>::max()))
                    : v.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
      return Error{"integers are 32-bit, got " + v.dump()};
    return Preferences::Value(static_cast<int32_t>(i));
  }
  if (v.is_number_float()) {
    // Tested after narrowing: 1e39 is finite as a double but infinite as a float.
    if (!std::isfinite(v.get<float>())) return Error{"floats are 32-bit, got " + v.dump()};
    return Preferences::Value(v.get<float>());
  }
  if (v.is_string()) return Preferences::Value(v.get<std::string>());
  return Expected("a whole number, a number or a text", v);
}

// A missing key leaves the Scenario's default. "steps" is in the list so that it is not refused as
// unknown; ParseScenario reads it afterwards. `doc` must already be known to be an object.
Status ReadHeader(const json& doc, Scenario& sc) {
  if (Status s = OnlyKeys(doc, {"prefs", "sdk", "screen", "fps", "level", "seed", "steps"}); !s)
    return s;
  if (const json* prefs = Member(doc, "prefs")) {
    if (!prefs->is_object()) return Error{"prefs: " + Expected("an object", *prefs).message};
    for (auto& [key, value] : prefs->items()) {
      auto v = ReadPrefValue(value);
      if (!v) return Error{"prefs." + key + ": " + v.error()};
      sc.prefs[key] = *v;
    }
  }
  if (const json* sdk = Member(doc, "sdk")) {
    if (!sdk->is_object()) return Error{"sdk: " + Expected("an object", *sdk).message};
    for (auto& [key, value] : sdk->items()) {
      if (value.is_object() || value.is_array() || value.is_null())
        return Error{"sdk." + key + ": " + Expected("a text, number or boolean", value).message};
      // Settings are stored as text: true becomes "true" and 5 becomes "5". A string is taken with
      // get, since dump() would add quotes around it. The check below then sees the text as
      // stored.
      sc.sdk[key] = value.is_string() ? value.get<std::string>() : value.dump();
      if (Status s = sdk::CheckProfileEntry(key, sc.sdk[key]); !s)
        return Error{"sdk: " + s.error()};
    }
  }
  if (const json* screen = Member(doc, "screen")) {
    // The order matters: the array and its size are tested before indexing, and each entry's type
    // before get. Both sides must be 1 to 16384.
    if (!screen->is_array() || screen->size() != 2 || !(*screen)[0].is_number_integer() ||
        !(*screen)[1].is_number_integer() || (*screen)[0].get<int64_t>() < 1 ||
        (*screen)[1].get<int64_t>() < 1 || (*screen)[0].get<int64_t>() > 16384 ||
        (*screen)[1].get<int64_t>() > 16384)
      return Error{"screen: " + Expected("[width, height] in pixels", *screen).message};
    sc.screenWidth = (*screen)[0].get<int>();
    sc.screenHeight = (*screen)[1].get<int>();
  }
  if (const json* fps = Member(doc, "fps")) {
    if (!fps->is_number_integer() || fps->get<int64_t>() < 1 || fps->get<int64_t>() > 1000)
      return Error{"fps: " + Expected("whole frames per second, 1 to 1000", *fps).message};
    sc.fps = fps->get<int>();
  }
  if (const json* level = Member(doc, "level")) {
    if (!level->is_string() || level->get<std::string>().empty())
      return Error{"level: " + Expected("a scene name", *level).message};
    sc.level = level->get<std::string>();
  }
  if (const json* seed = Member(doc, "seed")) {
    // The parser stores whole numbers without a minus sign as unsigned, so this one test also
    // refuses negatives and keeps the full 64-bit range. A document built in code must hold the
    // seed in an unsigned type; a plain int is refused.
    if (!seed->is_number_unsigned())
      return Error{"seed: " + Expected("a whole number, 0 or more", *seed).message};
    sc.seed = seed->get<uint64_t>();
  }
  return {};
}

}  // namespace

// `file` only labels the messages; nothing is opened here. "steps" is required but may be an empty
// list, and steps are counted from 0 in messages.
Result<Scenario> ParseScenario(const json& doc, const std::string& file) {
  if (!doc.is_object()) return Error{file + ": " + Expected("an object", doc).message};
  Scenario sc;
  if (Status s = ReadHeader(doc, sc); !s) return Error{file + ": " + s.error()};
  const json* steps = Member(doc, "steps");
  if (!steps || !steps->is_array()) return Error{file + ": steps: expected a list of steps"};
  for (size_t i = 0; i < steps->size(); ++i) {
    auto step = ReadStep((*steps)[i]);
    if (!step) return Error{file + ": step " + std::to_string(i) + ": " + step.error()};
    sc.steps.push_back(std::move(*step));
  }
  return sc;
}

Result<Scenario> ParseScenarioText(std::string_view text, const std::string& file) {
  // With exceptions off, bad text gives a discarded value instead of a throw.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    // Parse again with exceptions on, only for the message with its position.
    try {
      doc = json::parse(text);
    } catch (const json::exception& e) {
      return Error{file + ": not valid JSON: " + e.what()};
    }
  }
  return ParseScenario(doc, file);
}

// The path doubles as the label in messages. An empty file can be read but is not valid JSON, so
// it fails in the parser.
Result<Scenario> LoadScenarioFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return Error{"cannot read scenario " + path};
  std::stringstream text;
  text << in.rdbuf();
  return ParseScenarioText(text.str(), path);
}

}  // namespace rf::app
