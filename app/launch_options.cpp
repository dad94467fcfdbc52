#include "app/launch_options.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <vector>

namespace rf::app {

namespace {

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
    size_t eq = p.find('=');
    if (eq == std::string::npos || eq == 0) return "--sdk: expected KEY=VALUE, got '" + p + "'";
    out[p.substr(0, eq)] = p.substr(eq + 1);
  }
  return "";
}

const CLI::Validator kPositive(
    [](std::string& v) {
      double d = 0;
      return CLI::detail::lexical_cast(v, d) && d > 0 ? std::string()
                                                      : "expected a number above 0, got " + v;
    },
    "");
const CLI::Validator kNotNegative(
    [](std::string& v) {
      int64_t i = 0;
      return CLI::detail::lexical_cast(v, i) && i >= 0
                 ? std::string()
                 : "expected a whole number, 0 or more, got " + v;
    },
    "");
const CLI::Validator kFrameRate(
    [](std::string& v) {
      int i = 0;
      return CLI::detail::lexical_cast(v, i) && i >= 1 && i <= 1000
                 ? std::string()
                 : "expected whole frames per second, 1 to 1000, got " + v;
    },
    "");

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
  LaunchOptions o;
  CLI::App cli{"ragfling: drag a ragdoll around small physical levels until it breaks."};
  cli.set_version_flag("--version", std::string("ragfling ") + RF_VERSION);
  // A later value wins, so wrapper scripts can set defaults that callers override.
  cli.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

  cli.add_flag("--headless", o.headless,
               "Run without a window, with fixed frame times, as fast as it goes");
  cli.add_option("--scenario", o.scenarioPath, "Drive a headless run with this scenario file")
      ->type_name("FILE")
      ->check(CLI::Validator(CLI::ExistingFile).description(""));
  cli.add_option("--trace", o.tracePath, "Write observable events to FILE as JSON Lines")
      ->type_name("FILE");
  cli.add_option("--data-dir", o.dataDir, "Keep preferences and outboxes in DIR")->type_name("DIR");
  cli.add_option("--content", o.contentDir, "Read scenes and prefabs from DIR")
      ->type_name("DIR")
      ->check(CLI::Validator(CLI::ExistingDirectory).description(""));
  cli.add_option("--level", o.level, "Start at this scene instead of the boot scene")
      ->type_name("NAME");
  int64_t frames = 0;
  double seconds = 0;
  int fps = 60;
  int64_t seed = 0;
  auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames")
                        ->type_name("N")
                        ->check(kNotNegative);
  auto* secondsOpt = cli.add_option("--seconds", seconds, "Stop after S game seconds")
                         ->type_name("S")
                         ->check(kPositive);
  auto* fpsOpt =
      cli.add_option("--fps", fps,
                     "Frames per second (default 60); headless, each frame is 1/N game seconds")
          ->type_name("N")
          ->check(kFrameRate);
  auto* seedOpt = cli.add_option("--seed", seed, "Seed for the game's random numbers")
                      ->type_name("N")
                      ->check(kNotNegative);
  std::vector<std::string> sdkPairs;
  cli.add_option("--sdk", sdkPairs, "SDK stand-in setting (repeatable)")
      ->type_name("KEY=VALUE")
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  cli.add_flag("--progress", o.progress, "Headless: print a status line every game second");
  cli.add_flag("--autoplay", o.autoplay,
               "Headless: a bot plays level after level, one line per level");
  cli.add_option("--levels", o.levels, "With --autoplay: stop after N levels")
      ->check(CLI::Range(1, 100000));
  cli.add_option("--screenshot", o.screenshotPath,
                 "Save frame N (--frames, default 1) as a PNG, then exit");
  std::string window;
  cli.add_option("--window", window, "Window size, WxH (default 1280x720)")
      ->check([](const std::string& v) -> std::string {
        int w = 0, h = 0;
        char x = 0;
        if (std::sscanf(v.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 64 || h < 64 ||
            w > 16384 || h > 16384)
          return "expected WIDTHxHEIGHT, such as 1280x720, got " + v;
        return "";
      });
  cli.add_flag("--fullscreen", o.fullscreen, "Desktop full screen");
  cli.add_flag("--check-levels", o.checkLevels,
               "Load every scene of the build list and list every problem (exit 1 if any)");
  auto* scenarioOpt = cli.get_option("--scenario");
  framesOpt->excludes(scenarioOpt);
  secondsOpt->excludes(scenarioOpt);
  framesOpt->excludes(secondsOpt);

  try {
    cli.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help, --version
    return {std::nullopt, cli.exit(e)};
  } catch (const CLI::ParseError& e) {
    return {std::nullopt, BadValue(e.what())};
  }

  if (framesOpt->count()) o.frames = static_cast<uint64_t>(frames);
  if (secondsOpt->count()) {
    if (!std::isfinite(seconds)) return {std::nullopt, BadValue("--seconds: must be finite")};
    o.seconds = seconds;
  }
  if (fpsOpt->count()) o.fps = fps;
  if (seedOpt->count()) o.seed = static_cast<uint64_t>(seed);
  if (o.level.empty() && cli.get_option("--level")->count())
    return {std::nullopt, BadValue("--level: needs a scene name")};
  if (std::string err = ReadSdkPairs(sdkPairs, o.sdk); !err.empty())
    return {std::nullopt, BadValue(err)};
  if (!o.scenarioPath.empty()) o.headless = true;
  if (!window.empty()) {
    int w = 0, h = 0;
    std::sscanf(window.c_str(), "%dx%d", &w, &h);
    o.windowSize = std::pair{w, h};
  }
  return {std::move(o), 0};
}

}  // namespace rf::app
