/*
 * Feeds scenario documents to the parser and checks either the typed header values and steps that
 * come out or the wording of the refusal. No engine is created and no step runs. Parse takes text
 * that is already well-formed JSON, while ParseScenarioText and LoadScenarioFile are called
 * directly for broken text and for a missing file. Refusals are kept in tables of input and
 * expected message, matched as a part of the error, so a new rule usually needs just one more row.
 */
#include <gtest/gtest.h>

#include "app/scenario.h"

using namespace rf;
using namespace rf::app;
using nlohmann::json;

namespace {

// json::parse throws on malformed text before ParseScenario is reached, so only well-formed JSON
// belongs here. The name "s.json" is what the expected messages below start with when they spell
// out the file.
Result<Scenario> Parse(const std::string& text) {
  return ParseScenario(json::parse(text), "s.json");
}

// One document holds all the step forms checked here, and the checks below pick steps by their
// zero-based place in that list. Inserting a step anywhere but at the end shifts those indexes and
// the count of 17.
TEST(ScenarioParse, ReadsEveryStepKindAndTheHeader) {
  auto sc = Parse(R"({
    "prefs": {"CurrentLevel": 4, "volume": 0.5, "name": "x"},
    "sdk": {"backend.fetch": "pending", "backend.latency": 0.5, "remote.isBanner": true},
    "screen": [800, 600], "fps": 30, "level": "sandbox_yard",
    "steps": [
      {"wait": 1.5}, {"frames": 3}, {"press": [10, 20]}, {"move": {"obj": "A/b"}},
      {"release": true},
      {"drag": {"from": {"world": [1, 2, 3]}, "to": [5, 6], "seconds": 0.25}},
      {"click": "HUD/retryBtn"},
      {"call": {"obj": "type:Probe", "op": "Add", "arg": 2}},
      {"call": {"obj": "A", "comp": "Probe", "op": "Bump"}},
      {"set": {"obj": "name:A", "field": "position", "value": [0, 1, 0]}},
      {"set": {"class": "Probe", "field": "gravityScale", "value": 2}},
      {"dump": {"obj": "A", "comp": "Probe", "fields": ["count", "label"]}},
      {"dump": {"class": "Probe", "fields": ["gravityScale"]}},
      {"pause": true}, {"until": {"log": "done"}}, {"until": {"log": "x", "timeout": 2}},
      {"screenshot": "out.png"}
    ]})");
  // The assertion leaves the test on a refused document, so the lines below never reach into a
  // result that holds an error.
  ASSERT_TRUE(sc) << sc.error();
  // std::get throws when the variant holds another type, so these lines check the stored type as
  // well as the value: 4 must be kept as an int32_t and 0.5 as a float.
  EXPECT_EQ(std::get<int32_t>(sc->prefs.at("CurrentLevel")), 4);
  EXPECT_FLOAT_EQ(std::get<float>(sc->prefs.at("volume")), 0.5f);
  EXPECT_EQ(std::get<std::string>(sc->prefs.at("name")), "x");
  EXPECT_EQ(sc->sdk.at("backend.fetch"), "pending");
  // SDK settings are kept as text whatever their JSON type, so the number 0.5 becomes "0.5" and
  // the boolean true becomes "true".
  EXPECT_EQ(sc->sdk.at("backend.latency"), "0.5");
  EXPECT_EQ(sc->sdk.at("remote.isBanner"), "true");
  EXPECT_EQ(sc->screenWidth, 800);
  EXPECT_EQ(sc->screenHeight, 600);
  EXPECT_EQ(sc->fps, 30);
  EXPECT_EQ(sc->level, "sandbox_yard");
  ASSERT_EQ(sc->steps.size(), 17u);
  EXPECT_EQ(std::get<WaitStep>(sc->steps[0].action).seconds, 1.5);
  auto& move = std::get<MoveStep>(sc->steps[3].action);
  // A point has three forms, told apart by kind: an object's path, a world position, and a plain
  // pair of pixels such as the [5, 6] that ends the drag.
  EXPECT_EQ(move.at.kind, ScreenPoint::Kind::Object);
  EXPECT_EQ(move.at.obj, "A/b");
  auto& drag = std::get<DragStep>(sc->steps[5].action);
  EXPECT_EQ(drag.from.kind, ScreenPoint::Kind::World);
  EXPECT_EQ(drag.from.world, Vector3(1, 2, 3));
  EXPECT_EQ(drag.to.pixels, Vector2(5, 6));
  auto& call = std::get<CallStep>(sc->steps[7].action);
  EXPECT_EQ(call.target.obj, "type:Probe");
  // The argument is optional: step 7 passes 2, while step 8 leaves it out and must come back empty
  // rather than as a JSON null.
  EXPECT_EQ(*call.arg, json(2));
  EXPECT_FALSE(std::get<CallStep>(sc->steps[8].action).arg.has_value());
  // A target given by "class" fills klass instead of obj; giving both is refused, as a row of the
  // bad inputs shows.
  EXPECT_EQ(std::get<SetStep>(sc->steps[10].action).target.klass, "Probe");
  EXPECT_EQ(std::get<DumpStep>(sc->steps[11].action).fields,
            (std::vector<std::string>{"count", "label"}));
  // The two until steps differ in the timeout key alone: without it the default applies, with it
  // the given 2 seconds do.
  EXPECT_EQ(std::get<UntilLogStep>(sc->steps[14].action).timeout, kDefaultUntilTimeout);
  EXPECT_EQ(std::get<UntilLogStep>(sc->steps[15].action).timeout, 2);
  EXPECT_EQ(sc->steps[16].kind, "screenshot");
}

// A recording's frames: every part is optional, the key names are those of
// the key codes, and the header's seed is a whole number.
TEST(ScenarioParse, ReadsRecordedInputAndTheSeed) {
  auto sc = Parse(R"({"seed": 7, "steps": [
      {"input": {"pointer": [12.5, 40], "down": [0], "keys_down": ["P", "Escape"]}},
      {"input": {"up": [0, 1], "keys_up": ["P"], "dt": 0.02}},
      {"input": {}}]})");
  ASSERT_TRUE(sc) << sc.error();
  EXPECT_EQ(sc->seed, 7u);
  auto& first = std::get<InputStep>(sc->steps[0].action);
  // The pointer is an optional, so it is asserted before it is read; the second frame has none and
  // must leave it empty.
  ASSERT_TRUE(first.pointer);
  EXPECT_EQ(first.pointer->x, 12.5f);
  EXPECT_EQ(first.buttonsDown, std::vector<int>{0});
  EXPECT_EQ(first.keysDown, (std::vector<KeyCode>{KeyCode::P, KeyCode::Escape}));
  // A frame without "dt" leaves the optional empty, which stays distinct from any given length; a
  // length of 0 is refused elsewhere in these tests.
  EXPECT_FALSE(first.dt);
  auto& second = std::get<InputStep>(sc->steps[1].action);
  EXPECT_FALSE(second.pointer);
  EXPECT_EQ(second.buttonsUp, (std::vector<int>{0, 1}));
  EXPECT_EQ(second.dt, 0.02);
  auto& empty = std::get<InputStep>(sc->steps[2].action);
  EXPECT_TRUE(empty.buttonsDown.empty() && empty.keysUp.empty() && !empty.dt);
}

// "steps" may be an empty list but not absent, since {} is refused below. The screen size gets
// default numbers, whereas fps stays unset so that the caller can tell that the document chose
// none.
TEST(ScenarioParse, DefaultsWithOnlySteps) {
  auto sc = Parse(R"({"steps": []})");
  ASSERT_TRUE(sc) << sc.error();
  EXPECT_EQ(sc->screenWidth, 1280);
  EXPECT_EQ(sc->screenHeight, 720);
  EXPECT_FALSE(sc->fps.has_value());
}

TEST(ScenarioParse, BadInputsAreNamedWithWhereAndWhat) {
  struct Case {
    const char* doc;
    const char* message;
  };
  // Step numbers in the messages count from zero, so the bad second step in the "jump" row is
  // reported as step 1. The value 3000000000 is refused because a signed 32-bit integer ends at
  // 2147483647. Several rows leave out the file name and step, which the substring match allows.
  const Case cases[] = {
      {R"([1])", "s.json: expected an object, got a list of 1"},
      {R"({})", "s.json: steps: expected a list of steps"},
      {R"({"steps": [], "step": []})", "s.json: unknown key \"step\""},
      {R"({"prefs": {"big": 3000000000}, "steps": []})", "prefs.big: integers are 32-bit"},
      {R"({"prefs": {"b": true}, "steps": []})",
       "prefs.b: expected a whole number, a number or a text"},
      {R"({"sdk": {"a": [1]}, "steps": []})", "sdk.a: expected a text, number or boolean"},
      {R"({"sdk": {"ads.fill": "none"}, "steps": []})",
       "s.json: sdk: unknown SDK setting 'ads.fill' (docs/sdk.md lists them)"},
      {R"({"sdk": {"backend.latency": "soon"}, "steps": []})",
       "s.json: sdk: backend.latency: expected seconds (0 or more), got 'soon'"},
      {R"({"screen": [0, 10], "steps": []})", "screen: expected [width, height]"},
      {R"({"fps": 0, "steps": []})", "fps: expected whole frames per second"},
      {R"({"level": 3, "steps": []})", "level: expected a scene name"},
      {R"({"steps": [{"wait": 1}, {"jump": 1}]})", "s.json: step 1: unknown step \"jump\""},
      {R"({"steps": [{"wait": 1, "frames": 2}]})", "step 0: expected an object with one key"},
      {R"({"steps": [{"wait": -1}]})", "step 0: wait: expected seconds"},
      {R"({"steps": [{"frames": 1.5}]})", "step 0: frames: expected a frame count"},
      {R"({"steps": [{"press": [1]}]})", "step 0: press: expected [x, y], got a list of 1"},
      {R"({"steps": [{"press": {"at": [1, 2]}}]})", "step 0: press: expected a point"},
      {R"({"steps": [{"move": {"world": [1, 2]}}]})", "step 0: move: world: expected [x, y, z]"},
      {R"({"steps": [{"release": false}]})", "step 0: release: expected true"},
      {R"({"steps": [{"drag": {"from": [0, 0], "to": [1, 1]}}]})",
       "drag: needs \"from\", \"to\" and \"seconds\""},
      {R"({"steps": [{"click": ""}]})", "click: expected the path of a HUD element"},
      {R"({"steps": [{"call": {"obj": "A"}}]})", "step 0: call: needs \"op\""},
      {R"({"steps": [{"call": {"obj": "A", "op": "B", "args": 1}}]})",
       "call: unknown key \"args\""},
      {R"({"steps": [{"call": {"class": "A", "op": "B"}}]})", "call: unknown key \"class\""},
      {R"({"steps": [{"set": {"obj": "A", "field": "x"}}]})", "set: needs \"field\" and \"value\""},
      {R"({"steps": [{"set": {"class": "A", "obj": "B", "field": "x", "value": 1}}]})",
       "give \"class\" or \"obj\", not both"},
      {R"({"steps": [{"dump": {"obj": "A", "fields": []}}]})",
       "dump: fields: expected a list of field names"},
      {R"({"steps": [{"dump": {"obj": "A", "fields": ["a", 2]}}]})",
       "dump: fields[1]: expected a field name"},
      {R"({"steps": [{"pause": 1}]})", "pause: expected true or false"},
      {R"({"steps": [{"until": {"log": "x", "timeout": "soon"}}]})",
       "until: timeout: expected seconds"},
      {R"({"steps": [{"until": {"text": "x"}}]})", "until: unknown key \"text\""},
      {R"({"seed": -1, "steps": []})", "seed: expected a whole number, 0 or more"},
      {R"({"steps": [{"input": [1, 2]}]})", "step 0: input: expected {\"pointer\""},
      {R"({"steps": [{"input": {"pointer": [1]}}]})", "input: pointer: expected [x, y]"},
      {R"({"steps": [{"input": {"down": [3]}}]})", "input: down[0]: expected a button number"},
      {R"({"steps": [{"input": {"up": 0}}]})", "input: up: expected a list of button numbers"},
      {R"({"steps": [{"input": {"keys_down": ["Spacebar"]}}]})",
       "input: keys_down[0]: expected a key name"},
      {R"({"steps": [{"input": {"dt": 0}}]})", "input: dt: a frame's length in seconds"},
      {R"({"steps": [{"input": {"key": "A"}}]})", "input: unknown key \"key\""},
  };
  for (const Case& c : cases) {
    auto sc = Parse(c.doc);
    ASSERT_FALSE(sc) << c.doc;
    // Searching for a part of the error lets a row state just the piece it is about; the output on
    // failure shows the document, the error given and the text wanted.
    EXPECT_NE(sc.error().find(c.message), std::string::npos)
        << c.doc << "\n  gave: " << sc.error() << "\n  want: " << c.message;
  }
}

// Spans past one game day are refused before any frame runs; the longest
// allowed still parse. (1e300 s once overflowed to 0 frames.)
TEST(ScenarioParse, DurationsHaveAStatedLimit) {
  struct Case {
    const char* step;
    const char* message;  // empty: accepted
  };
  // The limits are tested from both sides: 86400 seconds and 86400000 frames (86400 s times 1000
  // fps) pass, larger values do not. 18446744073709551615 is the largest unsigned 64-bit integer,
  // so it would turn negative if it were read as a signed count before the limit is checked.
  const Case cases[] = {
      {R"({"wait": 1e300})", "wait: at most 86400 s (one game day), got 1e+300"},
      {R"({"wait": 1e15})", "wait: at most 86400 s (one game day)"},
      {R"({"wait": 86400})", ""},
      {R"({"until": {"log": "x", "timeout": 1e300}})", "until: timeout: at most 86400 s"},
      {R"({"drag": {"from": [0, 0], "to": [1, 1], "seconds": 1e300}})",
       "drag: seconds: at most 86400 s"},
      {R"({"frames": 2000000000})", "frames: at most 86400000 frames (one game day at 1000 fps)"},
      {R"({"frames": 18446744073709551615})", "frames: at most 86400000 frames"},
      {R"({"frames": 86400000})", ""},
  };
  for (const Case& c : cases) {
    // A row holds one step, and this wraps it into a whole document, for example {"steps":
    // [{"wait": 86400}]}.
    auto sc = Parse(std::string(R"({"steps": [)") + c.step + "]}");
    // An accepted row has no error to look at, so it must skip the refusal checks that follow.
    if (!*c.message) {
      EXPECT_TRUE(sc) << c.step << ": " << sc.error();
      continue;
    }
    ASSERT_FALSE(sc) << c.step;
    EXPECT_NE(sc.error().find(c.message), std::string::npos)
        << c.step << "\n  gave: " << sc.error() << "\n  want: " << c.message;
  }
}

// The parser takes any text without an engine (the fuzzing entry point).
TEST(ScenarioParse, AnyTextGivesAScenarioOrAMessage) {
  // The third row is half of a surrogate pair, a character that cannot stand alone; its row asks
  // just for an error that starts with the file name. In the last row 1e300 is a valid JSON number
  // but far above the largest 32-bit float, about 3.4e38.
  const std::pair<const char*, const char*> cases[] = {
      {"", "t.json: not valid JSON"},
      {"{\"steps\": [", "t.json: not valid JSON"},
      {"\"\\ud800\"", "t.json: "},
      {"[[[[]]]]", "t.json: expected an object"},
      {R"({"prefs": {"f": 1e300}, "steps": []})", "prefs.f: floats are 32-bit"},
  };
  for (auto [text, message] : cases) {
    auto sc = ParseScenarioText(text, "t.json");
    ASSERT_FALSE(sc) << text;
    EXPECT_NE(sc.error().find(message), std::string::npos) << text << "\n  gave: " << sc.error();
  }
  // The same entry point must also accept a good document, or a parser that refused everything
  // would pass the rows above.
  EXPECT_TRUE(ParseScenarioText(R"({"steps": [{"wait": 1}]})", "t.json"));
}

// The error has to carry the path that was asked for, whatever reason is given with it.
TEST(ScenarioParse, UnreadableFilesNameTheFile) {
  auto missing = LoadScenarioFile("/nonexistent/s.json");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("/nonexistent/s.json"), std::string::npos);
}

}  // namespace
