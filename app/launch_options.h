// What the command line asks for. Later options (autoplay, level checks,
// window size, screenshots) add fields here and lines in launch_options.cpp.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace rf::app {

struct LaunchOptions {
  bool headless = false;
  std::string scenarioPath;  // empty: no scenario
  std::string tracePath;     // empty: no trace
  std::string dataDir;       // empty: the platform's per-user folder
  std::string contentDir;    // empty: the content folder this build was made from
  std::string level;         // empty: the first scene of the build list
  std::optional<uint64_t> frames;
  std::optional<double> seconds;  // game seconds
  std::optional<int> fps;         // frames per second of a headless run
  std::optional<uint64_t> seed;
  std::map<std::string, std::string> sdk;         // --sdk KEY=VALUE
  bool progress = false;                          // a status line per game second
  bool autoplay = false;                          // the bot plays level after level (headless)
  std::optional<int> levels;                      // with --autoplay: stop after this many levels
  bool checkLevels = false;                       // list what is wrong with the scenes, then exit
  std::string screenshotPath;                     // a PNG of frame --frames (default 1), then exit
  std::optional<std::pair<int, int>> windowSize;  // --window WxH
  bool fullscreen = false;
  std::string recordPath;       // empty: no recording
  bool poseHash = false;        // print the hash of every body's pose at the end
  std::string replayPosesPath;  // with --scenario: the last seconds' poses, for the instant replay
  bool verbose = false;         // every log line on the console, not only warnings and errors
  bool showOutbox = false;      // print the last entries of the SDK outbox, then exit
  bool clearOutbox = false;     // empty the SDK outbox, then exit
};

// The outcome of parsing: options to run with, or an exit code (0 after
// --help or --version, 2 after a bad value, with its one-line message printed).
struct ParsedCommandLine {
  std::optional<LaunchOptions> options;
  int exitCode = 0;
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace rf::app
