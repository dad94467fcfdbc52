// Where a run's log lines go: every line to ragfling.log in the data folder
// (the last runs kept as ragfling.1.log and ragfling.2.log), and to the
// console only warnings and errors, unless every line was asked for.
#pragma once

#include <memory>
#include <string>

#include "engine/core/engine.h"

namespace spdlog {
class logger;
}

namespace rf::app {

inline constexpr const char* kLogFileName = "ragfling.log";
inline constexpr int kLogRunsKept = 3;  // this run's file and the two before it

class LogSinks {
 public:
  // A log file that cannot be written is reported on the console; the run
  // goes on with the console alone.
  LogSinks(const std::string& dataDir, bool verbose);
  ~LogSinks();
  LogSinks(const LogSinks&) = delete;
  LogSinks& operator=(const LogSinks&) = delete;

  void Write(LogLevel level, const std::string& message);
  // Adds Write to the engine's log listeners; the sinks must outlive the engine's logging.
  void Attach(Engine& engine);

 private:
  std::shared_ptr<spdlog::logger> logger_;
};

}  // namespace rf::app
