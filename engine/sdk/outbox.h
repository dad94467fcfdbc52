// The SDK stand-ins' outbox: what the analytics services were sent, kept in
// SQLite in the data folder, as real analytics SDKs queue events offline.
// One table, events(id, time, service, name, payload); write-ahead logging
// with a normal sync, so a committed entry survives a crash or a kill of the game.
// `sqlite3 outbox.sqlite 'SELECT * FROM events'` reads it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/result.h"

struct sqlite3;

namespace rf::sdk {

struct OutboxEntry {
  int64_t id = 0;       // set by the outbox, in order of arrival
  std::string time;     // UTC, ISO 8601 with milliseconds
  std::string service;  // "backend", "gamestats", ...
  std::string name;     // the call: "LogEvent", "DesignEvent", ...
  std::string payload;  // the call's arguments as JSON text
};

// What went wrong, so the caller can tell a broken file from a busy one.
enum class OutboxTrouble { None, Busy, Broken, Other };

class Outbox {
 public:
  // Opens the file, creating it and its table when `create` is set; on
  // failure `why` (when given) tells what kind of trouble it was.
  static Result<std::unique_ptr<Outbox>> Open(const std::string& path, bool create = true,
                                              OutboxTrouble* why = nullptr);
  ~Outbox();
  Outbox(const Outbox&) = delete;
  Outbox& operator=(const Outbox&) = delete;

  // Stores the entries in one transaction: all of them or none.
  Status Append(const std::vector<OutboxEntry>& entries);
  // The last `count` entries, oldest first.
  Result<std::vector<OutboxEntry>> Last(int count) const;
  Result<int64_t> Count() const;
  // Removes every entry; how many there were.
  Result<int64_t> Clear();

  const std::string& path() const { return path_; }
  // The kind of the last failure (None after a success).
  OutboxTrouble lastTrouble() const { return lastTrouble_; }

 private:
  Outbox(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
  Status Fail(const std::string& doing, int code) const;
  Status Exec(const char* sql) const;

  sqlite3* db_;
  std::string path_;
  mutable OutboxTrouble lastTrouble_ = OutboxTrouble::None;
};

// The outbox file of a data folder.
std::string OutboxPath(const std::string& dataDir);
// Now, as the outbox writes times.
std::string OutboxTimeNow();

}  // namespace rf::sdk
