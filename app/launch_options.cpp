/*
 * Turns the command line into LaunchOptions, or into an exit code when the program should end at
 * once. Numbers and the window size are read as text, checked by validators during the parse and
 * converted after it, which gives every bad value a plain message. The SDK pairs are checked once
 * the parse is over. Bad input ends in one line on stderr and code 2.
 */
#include "app/launch_options.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "engine/sdk/profile_keys.h"

namespace rf::app {

namespace {

constexpr uint64_t kMaxWhole = std::numeric_limits<uint64_t>::max();
// The help and the message of --levels spell this number out, so a change here has to be made
// there too.
constexpr int kMaxLevels = 100000;
constexpr int kMinWindowSide = 64, kMaxWindowSide = 16384;

// Makes a message of several lines fit one: "a", a line break, "b" and a last line break become "a
// b".
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

int BadValue(const std::string& message) {
  std::fprintf(stderr, "ragfling: %s (see --help)\n", OneLine(message).c_str());
  return 2;
}

// KEY=VALUE pairs into the map; the message names the first bad one.
std::string ReadSdkPairs(const std::vector<std::string>& pairs,
                         std::map<std::string, std::string>& out) {
  for (const std::string& p : pairs) {
    // Splits at the first '=', so the value may hold more of them: "a=b=c" gives key "a" and value
    // "b=c". "=b" is refused for its empty key, while "a=" goes on to the profile check with an
    // empty value.
    size_t eq = p.find('=');
    if (eq == std::string::npos || eq == 0) return "--sdk: expected KEY=VALUE, got '" + p + "'";
    std::string key = p.substr(0, eq), value = p.substr(eq + 1);
    if (Status s = sdk::CheckProfileEntry(key, value); !s) return "--sdk: " + s.error();
    // A key given twice keeps its last value.
    out[key] = value;
  }
  return "";
}

// Digits only, the whole text: "12" but not "+12", "1e3", "12junk" or a
// number past 64 bits.
std::optional<uint64_t> ParseWhole(const std::string& v) {
  uint64_t n = 0;
  // from_chars stops without an error at the first character it cannot use, so only comparing end
  // with the end of the text reveals leftovers.
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (v.empty() || ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
  return n;
}

// Tells a number too big for 64 bits from a text that is no number, as ParseWhole returns nothing
// for both.
bool AllDigits(const std::string& v) {
  return !v.empty() && v.find_first_not_of("0123456789") == std::string::npos;
}

// A validator with its own plain message and nothing added to --help.
CLI::Validator Check(std::function<std::string(const std::string&)> check) {
  // CLI11 takes an empty text from a validator as a pass and any other text as the error.
  return CLI::Validator([check](std::string& v) { return check(v); }, "");
}

CLI::Validator WholeNumber(uint64_t min, uint64_t max, const std::string& what) {
  // Captures by value, since the validator is used after this function has returned.
  return Check([=](const std::string& v) -> std::string {
    auto n = ParseWhole(v);
    // For --fps, 99999999999999999999 does not fit 64 bits and is called too large (at most 1000);
    // 2000 does fit and gets the "expected" message below.
    if (!n && AllDigits(v)) return fmt::format("{} is too large (at most {})", v, max);
    if (!n || *n < min || *n > max) return "expected " + what + ", got " + v;
    return "";
  });
}

// Takes signs, exponents, "inf" and "nan" as well, so the caller has to test the range and
// finiteness.
std::optional<double> ParseNumber(const std::string& v) {
  double d = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
  if (v.empty() || ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
  return d;
}

// A number written out whole that a double cannot hold, such as 1e309.
bool PastDoubleRange(const std::string& v) {
  double d = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
  // Even when out of range, end points past the whole number, so "1e309" counts and "1e309x" does
  // not.
  return ec == std::errc::result_out_of_range && end == v.data() + v.size();
}

const CLI::Validator kPositiveSeconds = Check([](const std::string& v) -> std::string {
  auto d = ParseNumber(v);
  // Has to come before the test against 0: a NaN compares false with everything and would pass it.
  if (d && !std::isfinite(*d)) return "must be finite";
  // Also covers numbers too close to 0 for a double, such as 1e-400.
  if (!d && PastDoubleRange(v)) return v + " is too large or too small to be a number of seconds";
  if (!d || *d <= 0) return "expected a number above 0, got " + v;
  return "";
});

CLI::Validator NotEmpty(const std::string& what) {
  return Check([=](const std::string& v) -> std::string {
    return v.empty() ? "expected " + what + ", got an empty text" : "";
  });
}

// "1280x720": two whole numbers of pixels and nothing else.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& v) {
  // Splits at the first 'x'. "1280x720x2" leaves "720x2" for the height, which ParseWhole refuses.
  size_t x = v.find('x');
  if (x == std::string::npos) return std::nullopt;
  auto w = ParseWhole(v.substr(0, x)), h = ParseWhole(v.substr(x + 1));
  if (!w || !h || *w < kMinWindowSide || *h < kMinWindowSide || *w > kMaxWindowSide ||
      *h > kMaxWindowSide)
    return std::nullopt;
  return std::pair{static_cast<int>(*w), static_cast<int>(*h)};
}

const CLI::Validator kWindowSize = Check([](const std::string& v) -> std::string {
  if (ParseWindowSize(v)) return "";
  return fmt::format("expected WIDTHxHEIGHT in pixels, {} to {} each, such as 1280x720, got {}",
                     kMinWindowSide, kMaxWindowSide, v);
});

// Help text without parser jargon: the option, its value's name, what it does.
class PlainHelp : public CLI::Formatter {
 public:
  PlainHelp() { column_width(26); }
  std::string make_option_opts(const CLI::Option* opt) const override {
    // A flag takes no value and has type size 0, so nothing is printed after its name.
    return opt->get_type_size() == 0 ? "" : " " + opt->get_type_name();
  }
};

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
  LaunchOptions o;
  CLI::App cli{"ragfling: drag a ragdoll around small physical levels until it breaks."};
  cli.formatter(std::make_shared<PlainHelp>());
  cli.set_help_flag("--help", "Show this help and exit");
  cli.set_version_flag("--version", std::string("ragfling ") + RF_VERSION, "Show the version");
  // A later value wins, so wrapper scripts can set defaults that callers override.
  cli.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

  // Options copy the defaults when they are added, so the take-last policy above must stay ahead
  // of them.
  cli.add_flag("--headless", o.headless,
               "Run without a window, with fixed frame times, as fast as it goes");
  auto* scenarioOpt =
      cli.add_option("--scenario", o.scenarioPath, "Drive a headless run with this scenario file")
          ->type_name("FILE")
          ->check(CLI::Validator(CLI::ExistingFile).description(""));
  cli.add_option("--trace", o.tracePath, "Write observable events to FILE as JSON Lines")
      ->type_name("FILE")
      ->check(NotEmpty("a file name"));
  cli.add_option("--data-dir", o.dataDir, "Keep preferences, outboxes and the log in DIR")
      ->type_name("DIR")
      ->check(NotEmpty("a folder"));
  cli.add_option("--content", o.contentDir, "Read scenes and prefabs from DIR")
      ->type_name("DIR")
      ->check(CLI::Validator(CLI::ExistingDirectory).description(""));
  cli.add_option("--level", o.level,
                 "Start at this scene (through the start-up scene, like any start)")
      ->type_name("NAME")
      ->check(NotEmpty("a scene name"));
  // An empty text means the option was not given, since the validators refuse an empty value; the
  // default in LaunchOptions then stands.
  std::string frames, seconds, fps, seed, levels, window;
  auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames")
                        ->type_name("N")
                        ->check(WholeNumber(0, kMaxWhole, "a whole number, 0 or more"));
  auto* secondsOpt = cli.add_option("--seconds", seconds, "Stop after S game seconds")
                         ->type_name("S")
                         ->check(kPositiveSeconds);
  cli.add_option("--fps", fps,
                 "Frames per second, 1 to 1000 (default 60); headless, each frame is 1/N game "
                 "seconds")
      ->type_name("N")
      ->check(WholeNumber(1, 1000, "whole frames per second, 1 to 1000"));
  cli.add_option("--seed", seed, "Seed for the game's random numbers")
      ->type_name("N")
      ->check(WholeNumber(0, kMaxWhole, "a whole number, 0 or more"));
  std::vector<std::string> sdkPairs;
  // Take-all replaces the take-last default, so "--sdk a=1 --sdk b=2" keeps both pairs. Each --sdk
  // takes a single value and leaves the argument after it alone.
  cli.add_option("--sdk", sdkPairs, "A setting for the SDK stand-ins (repeatable)")
      ->type_name("KEY=VALUE")
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  cli.add_flag("--progress", o.progress, "Headless: print a status line every game second");
  auto* autoplayOpt = cli.add_flag(
      "--autoplay", o.autoplay,
      "A bot plays level after level, one line per level (in the window, if there is one)");
  cli.add_option("--levels", levels, "With --autoplay: stop after N levels, 1 to 100000")
      ->type_name("N")
      ->check(WholeNumber(1, kMaxLevels, "a whole number of levels, 1 to 100000"));
  auto* screenshotOpt =
      cli.add_option("--screenshot", o.screenshotPath,
                     "Save frame N (--frames, default 1) as a PNG file, then exit")
          ->type_name("FILE")
          ->check(NotEmpty("a file name"));
  cli.add_option("--window", window, "Window size in pixels (default 1280x720)")
      ->type_name("WxH")
      ->check(kWindowSize);
  cli.add_flag("--fullscreen", o.fullscreen, "Desktop full screen");
  auto* checkOpt =
      cli.add_flag("--check-levels", o.checkLevels,
                   "Load every scene of the build list and list every problem (exit 1 if any)");
  auto* recordOpt =
      cli.add_option("--record", o.recordPath,
                     "Write the session's input as a scenario file that --scenario plays back")
          ->type_name("FILE")
          ->check(NotEmpty("a file name"));
  cli.add_flag("--pose-hash", o.poseHash,
               "At the end, print a hash of every rigid body's place and turn");
  auto* replayPosesOpt =
      cli.add_option("--replay-poses", o.replayPosesPath,
                     "With --scenario: write every rigid body's pose over the last 4 game "
                     "seconds (the window's instant replay re-runs a level this way)")
          ->type_name("FILE")
          ->check(NotEmpty("a file name"));
  cli.add_flag("--verbose", o.verbose, "Show every log line, not only warnings and errors");
  auto* outboxOpt = cli.add_flag("--outbox", o.showOutbox,
                                 "Print the last 50 entries the SDK stand-ins queued, then exit");
  auto* clearOutboxOpt =
      cli.add_flag("--outbox-clear", o.clearOutbox, "Empty the SDK stand-ins' outbox, then exit");
  // CLI11 applies an exclusion both ways, so each pair is named once.
  framesOpt->excludes(secondsOpt);
  autoplayOpt->excludes(scenarioOpt);
  autoplayOpt->excludes(checkOpt);
  autoplayOpt->excludes(screenshotOpt);
  outboxOpt->excludes(clearOutboxOpt);
  recordOpt->excludes(checkOpt);
  recordOpt->excludes(screenshotOpt);
  // Unlike an exclusion this holds one way: --scenario also runs without --replay-poses.
  replayPosesOpt->needs(scenarioOpt);

  // CLI::Success derives from ParseError, so its handler must come first, or --help would be
  // reported as a bad value.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help, --version
    // Prints the help or version text and passes on the library's exit code.
    return {std::nullopt, cli.exit(e)};
  } catch (const CLI::ParseError& e) {
    return {std::nullopt, BadValue(e.what())};
  }

  // The validators have checked every text below.
  if (!frames.empty()) o.frames = *ParseWhole(frames);
  if (!seconds.empty()) o.seconds = *ParseNumber(seconds);
  // Fits an int, as the validator allows only 1 to 1000.
  if (!fps.empty()) o.fps = static_cast<int>(*ParseWhole(fps));
  if (!seed.empty()) o.seed = *ParseWhole(seed);
  if (!levels.empty()) o.levels = static_cast<int>(*ParseWhole(levels));
  if (!window.empty()) o.windowSize = *ParseWindowSize(window);
  if (std::string err = ReadSdkPairs(sdkPairs, o.sdk); !err.empty())
    return {std::nullopt, BadValue(err)};
  // A scenario drives a headless run, so naming one is enough without --headless.
  if (!o.scenarioPath.empty()) o.headless = true;
  return {std::move(o), 0};
}

}  // namespace rf::app
