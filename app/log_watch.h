// Log lines as a scenario's `until` step sees them. The engine has no log
// listener, so this reads them back from the trace file the run writes; the
// trace is flushed after every line, so each poll sees every line so far.
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace rf::app {

class LogWatch {
 public:
  virtual ~LogWatch() = default;
  // The texts of the log lines written since the previous call.
  virtual std::vector<std::string> TakeNewLines() = 0;
};

class TraceFileLogWatch : public LogWatch {
 public:
  explicit TraceFileLogWatch(const std::string& tracePath) : in_(tracePath) {}
  std::vector<std::string> TakeNewLines() override;

 private:
  std::ifstream in_;
  std::string partial_;  // a line not yet ended by a newline
};

}  // namespace rf::app
