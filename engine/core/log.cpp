// Log lines (trace, listeners) and trace events of the engine.
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace rf {

const char* LogLevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warn";
    case LogLevel::Error:
      return "error";
  }
  // Reached for a value outside the three levels, which then reads as info.
  return "info";
}

// Does nothing while the trace is off; inside a fixed step the event is stamped with the fixed
// time.
void Engine::TraceEvent(const char* kind, const nlohmann::json& fields) {
  if (trace_.enabled())
    trace_.Write(time_.inFixedStep ? time_.fixedTime : time_.time, time_.frameCount, kind, fields);
}

// The trace gets the line before the listeners do.
void Engine::Log(LogLevel level, const std::string& message) {
  TraceEvent("log", {{"lvl", LogLevelName(level)}, {"msg", message}});
  for (size_t i = 0; i < logListeners.size(); ++i) logListeners[i](level, message);
}

}  // namespace rf
