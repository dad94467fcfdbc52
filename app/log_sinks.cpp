/*
 * Sends log lines through one spdlog logger to stderr and to a rotating file. The constructor
 * builds the sinks, and Attach then subscribes Write to an engine. A line is filtered twice: the
 * logger passes info and above, then each sink applies its own level, which is how the file can
 * hold more than the console.
 */
#include "app/log_sinks.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <cstdio>
#include <filesystem>

namespace rf::app {

namespace {

// A run's log is rotated away when it grows past this; a run that logs more
// than this is a fault of its own.
constexpr size_t kMaxLogBytes = 32u << 20;

spdlog::level::level_enum SpdLevel(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
  }
  // A value that matches no case counts as an error, so neither sink filters it out.
  return spdlog::level::err;
}

}  // namespace

LogSinks::LogSinks(const std::string& dataDir, bool verbose) {
  auto console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
  console->set_pattern("%v");
  console->set_level(verbose ? spdlog::level::info : spdlog::level::warn);
  std::vector<spdlog::sink_ptr> sinks{console};
  std::string path = (std::filesystem::path(dataDir) / kLogFileName).string();
  try {
    // spdlog counts only the rotated files, not the current one, hence the minus one: 3 runs kept
    // means 2 rotated files. The final `true` rotates on opening, so each run starts a fresh file.
    auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, kMaxLogBytes,
                                                                       kLogRunsKept - 1, true);
    file->set_pattern("%Y-%m-%d %H:%M:%S.%e %v");
    file->set_level(spdlog::level::info);
    sinks.push_back(file);
  } catch (const spdlog::spdlog_ex& e) {
    std::fprintf(stderr, "ragfling: no log file: %s\n", e.what());
  }
  logger_ = std::make_shared<spdlog::logger>("ragfling", sinks.begin(), sinks.end());
  logger_->set_level(spdlog::level::info);
  logger_->flush_on(spdlog::level::info);  // a crash keeps every line before it
}

LogSinks::~LogSinks() { logger_->flush(); }

void LogSinks::Write(LogLevel level, const std::string& message) {
  // The level name is part of the text because the console pattern prints the bare message.
  logger_->log(SpdLevel(level), "[{}] {}", LogLevelName(level), message);
}

void LogSinks::Attach(Engine& engine) {
  engine.logListeners.push_back(
      [this](LogLevel level, const std::string& message) { Write(level, message); });
}

}  // namespace rf::app
