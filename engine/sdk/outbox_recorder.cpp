/*
 * Queues entries in waiting_ and moves them to the SQLite outbox, which is opened at construction
 * and again whenever it was dropped. Record queues a call and, while writes succeed, flushes at
 * once; after a failure troubled_ stops that and EndFrame retries instead. A flush sends the whole
 * queue in one transaction and clears it only on success, so a failed try leaves it whole and in
 * order for the next.
 */
#include "engine/sdk/outbox_recorder.h"

#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace rf::sdk {

namespace {

// Past this many waiting entries the oldest go, so a file that never comes
// back cannot fill the memory.
constexpr size_t kMostWaiting = 100000;
// In real seconds; retries are spaced out because each one may hold up the frame while it waits
// for a lock.
constexpr double kRetrySeconds = 0.5;

constexpr std::array<const char*, 4> kKeptServices = {"backend", "gamestats", "attribution",
                                                      "revenue"};

// For outbox.sqlite this gives outbox.sqlite.corrupt-1, or -2 if that is taken. symlink_status
// does not follow links, so a dangling link counts as taken too.
std::string FreeAsideName(const std::string& path) {
  std::error_code ec;
  for (int n = 1;; ++n) {
    std::string aside = path + ".corrupt-" + std::to_string(n);
    if (!fs::exists(fs::symlink_status(aside, ec))) return aside;
  }
}

}  // namespace

OutboxRecorder::OutboxRecorder(std::string path) : path_(std::move(path)) { EnsureOpen(); }

OutboxRecorder::~OutboxRecorder() {
  // One last try, whatever nextTry_ says.
  if (!waiting_.empty()) Flush();
  if (!waiting_.empty())
    engine().Log(LogLevel::Warning, "outbox " + path_ + ": " + std::to_string(waiting_.size()) +
                                        " entries could not be stored before the game ended");
}

bool OutboxRecorder::Keeps(const std::string& service) {
  for (const char* s : kKeptServices)
    if (service == s) return true;
  return false;
}

void OutboxRecorder::Record(const std::string& service, const std::string& name,
                            const nlohmann::json& payload) {
  if (!Keeps(service)) return;
  if (waiting_.size() >= kMostWaiting) {
    if (!warnedFull_)
      engine().Log(LogLevel::Warning, "outbox " + path_ + ": more than " +
                                          std::to_string(kMostWaiting) +
                                          " entries waiting; dropping the oldest");
    warnedFull_ = true;
    waiting_.erase(waiting_.begin());
  }
  // The id stays 0, as the table numbers the row. The time is that of the call, however long the
  // entry then waits.
  waiting_.push_back({0, OutboxTimeNow(), service, name, payload.dump()});
  // While the file is in trouble, retries come from EndFrame, so a locked file
  // does not make every call wait for its lock.
  if (!troubled_) Flush();
}

void OutboxRecorder::EndFrame() {
  if (waiting_.empty()) return;
  double now = engine().time().realtime;
  if (now < nextTry_) return;
  // Set before the outcome is known: a try at 10.0 s puts the next at 10.5 s or later.
  nextTry_ = now + kRetrySeconds;
  Flush();
}

bool OutboxRecorder::EnsureOpen() {
  if (outbox_) return true;
  OutboxTrouble why = OutboxTrouble::None;
  auto opened = Outbox::Open(path_, true, &why);
  // Only a broken file is moved aside; a locked one stays where it is and is tried again later.
  if (!opened && why == OutboxTrouble::Broken) {
    KeepAsideAndRestart(opened.error());
    opened = Outbox::Open(path_, true, &why);
  }
  if (!opened) {
    Troubled(opened.error());
    return false;
  }
  outbox_ = std::move(*opened);
  return true;
}

void OutboxRecorder::Flush() {
  if (waiting_.empty() || !EnsureOpen()) return;
  Status s = outbox_->Append(waiting_);
  if (!s && outbox_->lastTrouble() == OutboxTrouble::Broken) {
    // The connection is closed before its file is renamed, and EnsureOpen opens a new file only
    // when outbox_ is empty.
    outbox_.reset();
    KeepAsideAndRestart(s.error());
    if (!EnsureOpen()) return;
    s = outbox_->Append(waiting_);
  }
  if (!s) {
    // A file that went away or changed under us is opened afresh next time.
    if (outbox_->lastTrouble() != OutboxTrouble::Busy) outbox_.reset();
    Troubled(s.error());
    return;
  }
  if (troubled_)
    engine().Log(LogLevel::Info, "outbox " + path_ + ": stored again (" +
                                     std::to_string(waiting_.size()) + " entries that waited)");
  troubled_ = false;
  warnedFull_ = false;
  waiting_.clear();
}

void OutboxRecorder::KeepAsideAndRestart(const std::string& why) {
  std::string aside = FreeAsideName(path_);
  std::error_code ec;
  fs::rename(path_, aside, ec);
  if (ec) {
    Troubled(why + "; and it cannot be moved aside: " + ec.message());
    return;
  }
  // The log of changes and the shared index belong to the old file.
  fs::rename(path_ + "-wal", aside + "-wal", ec);
  // SQLite can rebuild the shared index from the log, so it is removed, not kept. A missing side
  // file is no error here.
  fs::remove(path_ + "-shm", ec);
  engine().Log(LogLevel::Warning, why + "; kept it as " + aside + " and started a new outbox");
}

void OutboxRecorder::Troubled(const std::string& message) {
  // One warning for each stretch of trouble, as only a successful flush clears troubled_.
  if (!troubled_)
    engine().Log(LogLevel::Warning,
                 message + "; entries wait in memory until the outbox can be written");
  troubled_ = true;
}

OutboxRecorder& InstallOutbox(Engine& engine, const std::string& dataDir) {
  return engine.AddSystem<OutboxRecorder>(OutboxPath(dataDir));
}

}  // namespace rf::sdk
