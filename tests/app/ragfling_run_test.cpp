// The built executables run on small scenario files and checked by their
// exit codes, messages and traces. ragfling_probe is ragfling plus the Probe
// test component.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/app/run_process.h"
#include "tests/app/test_files.h"
#include "tests/app/trace_expect.h"

using namespace rf;
using namespace rf::testing;
namespace fs = std::filesystem;

namespace {

const std::string kScenarios = RF_SCENARIOS_DIR;
// Mesa's GL driver leaks a little at exit and is unloaded before the leak
// check, so its frames cannot be suppressed by name: no leak check for GL runs.
const std::string kNoDriverLeakCheck = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0";

// Keeps the folder together with the result, so a test holds the Run for as long as it reads the
// trace inside.
struct Run {
  TempDir dir;
  ProcessResult result;
  std::string trace() const { return dir / "trace.jsonl"; }
};

// A run with its own data folder and trace.
std::unique_ptr<Run> Launch(const std::string& exe, const std::string& contentDir,
                            std::vector<std::string> args) {
  auto run = std::make_unique<Run>();
  // The exit code is not checked here, since many callers expect the run to fail.
  args.insert(args.end(),
              {"--content", contentDir, "--data-dir", run->dir / "data", "--trace", run->trace()});
  run->result = RunProcess(exe, args);
  return run;
}

// The plain content has two scenes that the tests rely on: yard, the start-up scene with index 0,
// and shed, with index 1.
std::unique_ptr<Run> LaunchPlain(std::vector<std::string> args) {
  return Launch(RF_RAGFLING, kScenarios + "/plain/content", std::move(args));
}

std::string WriteFile(const TempDir& dir, const std::string& name, const std::string& text) {
  // The temporary stream is closed at the end of the statement, so the text is on disk before a
  // child process looks for it. It creates no folders: a name with a subfolder needs that folder
  // made first.
  std::ofstream(dir / name) << text;
  return dir / name;
}

// Each case must be refused with exit code 2 and a single line that starts with the program's name
// and contains the case's message.
TEST(RagflingCommandLine, BadValuesGiveOneLineAndExitCode2) {
  TempDir dir;
  std::string badJson = WriteFile(dir, "bad.json", "{\"steps\": [");
  // The first step is valid and the second is misspelled, so the expected "step 1" also pins down
  // that steps count from 0.
  std::string badStep = WriteFile(dir, "step.json", R"({"steps": [{"wait": 1}, {"wiat": 1}]})");
  // A plain file, so that a data folder below it cannot be created.
  std::string notAFolder = WriteFile(dir, "file", "x");
  std::string badSdk = WriteFile(dir, "sdk.json", R"({"sdk": {"ads.fill": "none"}, "steps": []})");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Messages are looked for inside the output, so a case may give just the part that matters and
  // leave out, say, the temporary path.
  const std::vector<Case> cases = {
      {{"--fps", "0"}, "--fps: expected whole frames per second, 1 to 1000, got 0"},
      {{"--fps", "sixty"}, "--fps: expected whole frames per second"},
      {{"--frames", "-1"}, "--frames: expected a whole number, 0 or more, got -1"},
      {{"--frames", "ten"}, "--frames: expected a whole number"},
      {{"--seconds", "0"}, "--seconds: expected a number above 0, got 0"},
      {{"--seconds", "inf"}, "--seconds: must be finite"},
      {{"--seconds", "1e309"}, "--seconds: 1e309 is too large or too small to be a number"},
      {{"--seed", "x"}, "--seed: expected a whole number"},
      {{"--sdk", "novalue"}, "--sdk: expected KEY=VALUE, got 'novalue'"},
      {{"--sdk", "backend.fecth=error"}, "--sdk: unknown SDK setting 'backend.fecth'"},
      {{"--sdk", "remote.=1"}, "--sdk: unknown SDK setting 'remote.'"},
      {{"--sdk", "backend.fetch=maybe"},
       "--sdk: backend.fetch: expected one of success, throttled, error, pending, cancelled, "
       "faulted, failed-invalid, got 'maybe'"},
      {{"--sdk", "backend.latency=-1"}, "--sdk: backend.latency: expected seconds (0 or more)"},
      {{"--sdk", "backend.clock=yesterday"}, "--sdk: backend.clock: expected real or a UTC time"},
      {{"--scenario", badSdk}, "sdk.json: sdk: unknown SDK setting 'ads.fill'"},
      {{"--frames", "1", "--seconds", "1"}, "--frames excludes --seconds"},
      {{"--frobnicate"}, "--frobnicate"},
      {{"--scenario", dir / "missing.json"}, "--scenario: File does not exist"},
      {{"--scenario", badJson}, "bad.json: not valid JSON"},
      {{"--scenario", badStep}, "step.json: step 1: unknown step \"wiat\""},
      {{"--level", "attic"}, "--level: no scene 'attic'"},
      {{"--data-dir", notAFolder + "/sub"}, "--data-dir: cannot use data folder"},
      {{"--trace", dir / "no/such/trace.jsonl"}, "--trace: cannot write trace file"},
      {{"--frames", "99999999999999999999999"}, "--frames: 99999999999999999999999 is too large"},
      {{"--frames", "12junk"}, "--frames: expected a whole number"},
      {{"--seed", "99999999999999999999999"}, "--seed: 99999999999999999999999 is too large"},
      {{"--window", "640x480junk"}, "--window: expected WIDTHxHEIGHT in pixels"},
      {{"--window", "640x"}, "--window: expected WIDTHxHEIGHT in pixels"},
      {{"--data-dir", ""}, "--data-dir: expected a folder, got an empty text"},
      {{"--trace", ""}, "--trace: expected a file name, got an empty text"},
      {{"--levels", "0"}, "--levels: expected a whole number of levels, 1 to 100000, got 0"},
      {{"--autoplay", "--scenario", badStep}, "--scenario excludes --autoplay"},
      {{"--autoplay", "--check-levels"}, "--autoplay excludes --check-levels"},
      {{"--level", "../boot"}, "--level: '../boot' is not a scene name"},
  };
  for (const Case& c : cases) {
    // Looks at the case's own options, not at the copy that the defaults are added to.
    auto has = [&](const char* flag) {
      return std::find(c.args.begin(), c.args.end(), flag) != c.args.end();
    };
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--headless", "--content", kScenarios + "/plain/content"});
    // A case about --data-dir keeps its own value, or the default would hide the error it is
    // after.
    if (!has("--data-dir")) args.insert(args.end(), {"--data-dir", dir / "data"});
    // Gives the run a length when the case has none. Adding --frames to a --seconds case would
    // bring up the "excludes" message instead of the one expected, and a scenario ends by itself.
    if (!has("--frames") && !has("--seconds") && !has("--scenario"))
      args.insert(args.end(), {"--frames", "1"});
    ProcessResult r = RunProcess(RF_RAGFLING, args);
    EXPECT_EQ(r.exitCode, 2) << c.args[0] << ": " << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << "gave: " << r.output;
    // One newline in the whole output means one finished line and nothing after it but, at most,
    // an unfinished one.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix check.
    EXPECT_EQ(r.output.rfind("ragfling: ", 0), 0u) << r.output;
  }
}

// Every line of the trace fails to reach a full disk: the run says so and fails.
TEST(RagflingCommandLine, ATraceThatCannotBeWrittenFailsTheRun) {
  // Linux's /dev/full opens normally and fails every write with "No space left on device"; other
  // systems may not have it.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  TempDir dir;
  ProcessResult r = RunProcess(
      RF_RAGFLING, {"--headless", "--frames", "5", "--content", kScenarios + "/plain/content",
                    "--data-dir", dir / "data", "--trace", "/dev/full"});
  // The file opened, so the command line was good and the failure belongs to the run: 1, not the 2
  // given for a trace path that cannot be opened.
  EXPECT_EQ(r.exitCode, 1) << r.output;
  // Compared whole, so that the message must come once and not again for every line that fails.
  EXPECT_EQ(r.output,
            "ragfling: cannot write trace file /dev/full: No space left on device; the trace "
            "stops there\n");
}

TEST(RagflingCommandLine, AWindowWithoutADisplayIsABadRequest) {
  TempDir dir;
  // No --headless here, so a window is needed. SDL_VIDEODRIVER is removed with the display
  // variables, because a value such as "offscreen" would provide a window without a display.
  ProcessResult r = RunProcess(RF_RAGFLING, {"--frames", "1", "--data-dir", dir / "data"},
                               "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_EQ(r.output.rfind("ragfling: ", 0), 0u) << r.output;
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

TEST(RagflingCommandLine, AHeadlessScreenshotSaysWhatFailedAndWhere) {
  TempDir dir;
  // Taking a screenshot needs something to draw on even when headless, so with no display the
  // request is refused.
  ProcessResult r = RunProcess(
      RF_RAGFLING, {"--headless", "--screenshot", dir / "shot.png", "--data-dir", dir / "data"},
      "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(r.exitCode, 2) << r.output;
  // The line has to name the option, the file and the cause, in that order, right from its start.
  EXPECT_EQ(r.output.rfind("ragfling: --screenshot " + (dir / "shot.png").string() + ": no display", 0), 0u)
      << r.output;
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

TEST(RagflingCommandLine, HelpAndVersionExitZero) {
  ProcessResult help = RunProcess(RF_RAGFLING, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  // An option added to the program is not checked until it is added here.
  for (const char* opt :
       {"--headless", "--scenario", "--trace", "--data-dir", "--level", "--frames", "--seconds",
        "--fps", "--seed", "--sdk", "--version", "--autoplay", "--levels", "--screenshot",
        "--window", "--fullscreen", "--check-levels", "--verbose"})
    EXPECT_NE(help.output.find(opt), std::string::npos) << opt;
  // Plain words only: no parser type names, ranges or cross-references.
  for (const char* jargon : {"INT", "TEXT", "[1 - 100000]", "Excludes", "Needs"})
    EXPECT_EQ(help.output.find(jargon), std::string::npos) << jargon << " in\n" << help.output;
  ProcessResult version = RunProcess(RF_RAGFLING, {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // The trailing space asks for something after the name, without fixing the version itself.
  EXPECT_EQ(version.output.rfind("ragfling ", 0), 0u) << version.output;
}

TEST(RagflingHeadless, RunsFixedFramesOfGameTime) {
  // A later value wins, as play.sh relies on.
  auto run =
      LaunchPlain({"--headless", "--seconds", "30", "--seconds", "2", "--fps", "10", "--progress"});
  // At 10 frames a second, 2 seconds are 20 frames, with a progress line for each game second:
  // frame 10 at 1.0 s and frame 20 at 2.0 s.
  ASSERT_EQ(run->result.exitCode, 0) << run->result.output;
  EXPECT_NE(run->result.output.find("1.0 s  frame 10  scene yard"), std::string::npos)
      << run->result.output;
  EXPECT_NE(run->result.output.find("2.0 s  frame 20  scene yard"), std::string::npos);
  EXPECT_EQ(run->result.output.find("frame 21"), std::string::npos);
  // The trace must also show the start-up scene becoming active, by name and index.
  ASSERT_TRUE(CheckTrace(ReadTrace(run->trace()),
                         {{{"k", "scene"}, {"op", "active"}, {"name", "yard"}, {"index", 0}}}));
}

TEST(RagflingHeadless, LevelPicksTheStartSceneAfterTheStartUpScene) {
  // This content's start-up scene has no game manager, so the app loads the level itself.
  auto run = LaunchPlain({"--headless", "--frames", "1", "--level", "shed"});
  ASSERT_EQ(run->result.exitCode, 0) << run->result.output;
  auto scenes = OfKind(ReadTrace(run->trace()), "scene");
  // The start-up scene still loads first; --level adds a second load and does not replace the
  // first.
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0]["name"], "yard");
  EXPECT_EQ(scenes[1]["name"], "shed");
  EXPECT_EQ(scenes[1]["index"], 1);
}

TEST(RagflingScenario, AFailingStepExits1NamingItsIndex) {
  TempDir dir;
  struct Case {
    const char* scenario;
    const char* message;
  };
  // Each case fails in another way: an object that is not there, a field that cannot be written,
  // and a wait that runs out. In the first, steps 0 and 1 pass, so the failure must be put down to
  // step 2.
  const Case cases[] = {
      {R"({"steps": [{"frames": 1}, {"wait": 0.1}, {"dump": {"obj": "Crate/Nope", "fields": ["name"]}}]})",
       "step 2 (dump): no object 'Crate/Nope' in the loaded scenes"},
      {R"({"steps": [{"set": {"obj": "Crate", "field": "activeInHierarchy", "value": false}}]})",
       "step 0 (set): activeInHierarchy is read-only"},
      {R"({"steps": [{"until": {"log": "never", "timeout": 0.5}}]})",
       "step 0 (until): no log line \"never\" within 0.5 s"},
  };
  for (const Case& c : cases) {
    // The same file name serves each case, as opening it for writing discards the previous text.
    std::string file = WriteFile(dir, "s.json", c.scenario);
    auto run = LaunchPlain({"--scenario", file});
    // A scenario that loads but fails while running gives 1; one that cannot be understood gives
    // 2, as in the command-line cases.
    EXPECT_EQ(run->result.exitCode, 1) << run->result.output;
    EXPECT_NE(run->result.output.find(file + ": " + c.message), std::string::npos)
        << "gave: " << run->result.output << "\nwant: " << c.message;
  }
}

// Each launch has a data folder of its own, so nothing saved by the first run can reach the
// second.
TEST(RagflingScenario, SameScenarioSameTrace) {
  std::string scenario = kScenarios + "/probe/tour.json";
  auto first = Launch(RF_RAGFLING_PROBE, kScenarios + "/probe/content", {"--scenario", scenario});
  auto second = Launch(RF_RAGFLING_PROBE, kScenarios + "/probe/content", {"--scenario", scenario});
  ASSERT_EQ(first->result.exitCode, 0) << first->result.output;
  ASSERT_EQ(second->result.exitCode, 0) << second->result.output;
  // Whole traces are compared, so anything that differs between runs, such as a wall-clock time or
  // a temporary path, would fail this once it got into the trace.
  EXPECT_EQ(ReadTrace(first->trace()), ReadTrace(second->trace()));
}

// content/settings/sdk.json, then the scenario's "sdk", then --sdk, key by key.
TEST(RagflingScenario, SdkSettingsReachTheStandInsAndTheCommandLineWins) {
  TempDir dir;
  // Works on a copy, so the added settings file never lands in the shared scenario content.
  fs::copy(kScenarios + "/probe/content", dir / "content", fs::copy_options::recursive);
  // Makes the folder if the copied content has none, and does nothing if it is there.
  fs::create_directories(dir / "content/settings");
  WriteFile(dir, "content/settings/sdk.json",
            R"({"backend.fetch": "pending", "backend.latency": 1, "network.reachable": "none",
                "remote.x": true})");
  // Each key shows one layer at work. backend.fetch and remote.x are set only in the content file,
  // backend.latency goes from 1 to 0.5 here, and network.reachable goes from none to carrier here
  // and then to wifi on the command line.
  std::string file = WriteFile(dir, "s.json", R"({
    "sdk": {"backend.latency": 0.5, "network.reachable": "carrier"},
    "steps": [
      {"call": {"obj": "Probe", "op": "ReadSdk", "arg": "backend.fetch"}},
      {"call": {"obj": "Probe", "op": "ReadSdk", "arg": "backend.latency"}},
      {"call": {"obj": "Probe", "op": "ReadSdk", "arg": "network.reachable"}},
      {"call": {"obj": "Probe", "op": "ReadSdk", "arg": "remote.x"}}
    ]})");
  auto run = Launch(RF_RAGFLING_PROBE, dir / "content",
                    {"--scenario", file, "--sdk", "network.reachable=wifi"});
  ASSERT_EQ(run->result.exitCode, 0) << run->result.output;
  // ReadSdk logs "key=value", so these lines show what the running game sees and not just what was
  // parsed.
  Status s = CheckTrace(ReadTrace(run->trace()), {{{"k", "log"}, {"msg", "backend.fetch=pending"}},
                                                  {{"k", "log"}, {"msg", "backend.latency=0.5"}},
                                                  {{"k", "log"}, {"msg", "network.reachable=wifi"}},
                                                  {{"k", "log"}, {"msg", "remote.x=true"}}});
  EXPECT_TRUE(s) << s.error();
}

TEST(RagflingScenario, ABadShippedSdkFileStopsTheRunNamingTheFile) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The cases cover an unknown key, a value outside the allowed words, a value of the wrong JSON
  // type and text that is not JSON at all.
  const Case cases[] = {
      {R"({"ads.fill": "none"})", "settings/sdk.json: unknown SDK setting 'ads.fill'"},
      {R"({"network.reachable": "cable"})",
       "settings/sdk.json: network.reachable: expected one of wifi, carrier, none, got 'cable'"},
      {R"({"backend.fetch": ["error"]})",
       "settings/sdk.json: backend.fetch: expected a text, number or boolean"},
      {"{", "settings/sdk.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    fs::copy(kScenarios + "/plain/content", dir / "content", fs::copy_options::recursive);
    fs::create_directories(dir / "content/settings");
    WriteFile(dir, "content/settings/sdk.json", c.text);
    auto run = Launch(RF_RAGFLING, dir / "content", {"--headless", "--frames", "1"});
    // Bad shipped settings are treated like a bad command line: exit code 2 and one line.
    EXPECT_EQ(run->result.exitCode, 2) << run->result.output;
    EXPECT_NE(run->result.output.find(c.message), std::string::npos) << run->result.output;
    EXPECT_EQ(std::count(run->result.output.begin(), run->result.output.end(), '\n'), 1)
        << run->result.output;
  }
}

TEST(RagflingScenario, FramesAndSecondsCapAScenario) {
  TempDir dir;
  // The first step alone waits 100 game seconds, far beyond either small cap, so both runs must
  // stop inside step 0.
  std::string file = WriteFile(dir, "s.json", R"({"steps": [{"wait": 100}, {"frames": 1}]})");
  struct Case {
    std::vector<std::string> cap;
    const char* message;
  };
  const Case cases[] = {
      {{"--frames", "30"}, "step 0 (wait): stopped at the cap (--frames 30)"},
      {{"--seconds", "0.5"}, "step 0 (wait): stopped at the cap (--seconds 0.5)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--scenario", file};
    args.insert(args.end(), c.cap.begin(), c.cap.end());
    auto run = LaunchPlain(args);
    // Reaching the cap with steps left counts as a failed scenario, not as a normal end.
    EXPECT_EQ(run->result.exitCode, 1) << run->result.output;
    EXPECT_NE(run->result.output.find(file + ": " + c.message), std::string::npos)
        << run->result.output;
  }
  // A cap above what the scenario needs changes nothing: both steps finish and the run succeeds.
  auto uncapped = LaunchPlain({"--scenario", file, "--frames", "100000"});
  EXPECT_EQ(uncapped->result.exitCode, 0) << uncapped->result.output;
}

// A PNG's size, from its header.
std::pair<int, int> PngSize(const std::string& path) {
  // A PNG starts with an 8-byte signature, then the IHDR chunk's 4-byte length and 4-byte type.
  // That puts the width at byte 16 and the height at byte 20, so 24 bytes are enough.
  std::ifstream in(path, std::ios::binary);
  // Zeroed first, so a missing file gives a size of 0 by 0, which fails the comparison. The bytes
  // are unsigned to keep values above 127 from turning negative in the shifts.
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  // PNG numbers have their highest byte first: bytes 0, 0, 1, 64 give 256 + 64 = 320.
  auto be = [&](int at) {
    return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3];
  };
  return {be(16), be(20)};
}

TEST(RagflingScenario, ScreenshotsDrawOffScreenAtTheScenarioScreenSize) {
  TempDir dir;
  // The size differs from a square and from common window sizes, so swapped sides or an ignored
  // "screen" would show. The dump comes last to record the frame the run had reached.
  std::string file = WriteFile(dir, "s.json", R"({"screen": [320, 200], "steps": [
    {"frames": 2}, {"screenshot": "shot.png"}, {"dump": {"obj": "Crate", "fields": ["name"]}}]})");
  // Relative screenshot paths are taken from the working folder.
  ProcessResult r = RunProcess(RF_RAGFLING,
                               {"--scenario", file, "--content", kScenarios + "/plain/content",
                                "--data-dir", dir / "data", "--trace", dir / "trace.jsonl"},
                               "cd " + ShellQuote(dir.path.string()) +
                                   " && SDL_VIDEODRIVER=offscreen " + kNoDriverLeakCheck);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(PngSize(dir / "shot.png"), std::make_pair(320, 200));
  auto dumps = OfKind(ReadTrace(dir / "trace.jsonl"), "dump");
  ASSERT_EQ(dumps.size(), 1u);
  // Two frames from the first step and one for the screenshot put the dump in frame 3.
  EXPECT_EQ(dumps[0]["f"], 3) << "the screenshot took one frame";
}

// Every tests/scenarios/FOLDER/NAME.json with a NAME.expect.jsonl beside it,
// run on FOLDER/content (the game's content/ when there is none): "probe"
// with ragfling_probe, the others with ragfling.
std::vector<std::string> ScenarioFiles() {
  std::vector<std::string> out;
  for (auto& entry : fs::recursive_directory_iterator(kScenarios)) {
    fs::path p = entry.path();
    // JSON files directly in a "scenes" folder are content, not scenarios. The .expect.jsonl files
    // drop out here too, as their extension is .jsonl.
    if (p.extension() != ".json" || p.parent_path().filename() == "scenes") continue;
    fs::path expect = p;
    // Only the last extension is replaced: tour.json becomes tour.expect.jsonl.
    expect.replace_extension(".expect.jsonl");
    // A scenario without an expectation file is left out silently. The path is kept relative, such
    // as probe/tour.json, because it also becomes the test's name.
    if (fs::exists(expect)) out.push_back(fs::relative(p, kScenarios).string());
  }
  // Folder iteration has no fixed order; sorting keeps the tests in the same order everywhere.
  std::sort(out.begin(), out.end());
  return out;
}

// The parameter is a scenario's path relative to kScenarios, as ScenarioFiles returns it.
class ScenarioFile : public ::testing::TestWithParam<std::string> {};

TEST_P(ScenarioFile, TraceHasTheExpectedLines) {
  fs::path scenario = fs::path(kScenarios) / GetParam();
  fs::path folder = scenario.parent_path();
  // Only the name of the folder directly around the scenario decides this, so a scenario that uses
  // the Probe component must lie right in "probe".
  std::string exe = folder.filename() == "probe" ? RF_RAGFLING_PROBE : RF_RAGFLING;
  fs::path content =
      fs::exists(folder / "content") ? folder / "content" : fs::path(RF_GAME_CONTENT_DIR);
  auto run = Launch(exe, content.string(), {"--scenario", scenario.string()});
  // Checked before the trace, so a failed step is reported with the program's own message and not
  // as a missing trace line.
  ASSERT_EQ(run->result.exitCode, 0) << run->result.output;
  fs::path expect = scenario;
  expect.replace_extension(".expect.jsonl");
  Status s = CheckTrace(ReadTrace(run->trace()), ReadJsonLines(expect.string()));
  EXPECT_TRUE(s) << s.error();
}

// The list is built when the test program runs, so a new pair of files becomes a test without a
// change here.
INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioFile, ::testing::ValuesIn(ScenarioFiles()),
                         [](const auto& info) {
                           std::string name = info.param;
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so probe/tour.json becomes probe_tour_json. Names must also be
                           // unique: two paths that differ only in punctuation would clash.
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
