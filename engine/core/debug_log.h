// Log lines from game code: to stderr, the trace and the log listeners.
#pragma once

#include "engine/core/engine.h"

namespace rf::Debug {

inline void Log(const std::string& m) { engine().Log(LogLevel::Info, m); }
inline void LogWarning(const std::string& m) { engine().Log(LogLevel::Warning, m); }
inline void LogError(const std::string& m) { engine().Log(LogLevel::Error, m); }

}  // namespace rf::Debug
