/*
 * Stores entries in one SQLite table and reads them back. Open hands out an Outbox only once the
 * connection is set up and the table exists, so the other methods work on a ready database.
 * Append, Last, Count and Clear reset lastTrouble_ first; on failure Fail sorts the SQLite code
 * into an OutboxTrouble and builds the message, so a caller can choose between waiting and
 * replacing the file.
 */
#include "engine/sdk/outbox.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>

namespace rf::sdk {

namespace {

// How long a write waits for another program's lock before it gives up; short,
// as the game's frame waits with it.
constexpr int kBusyMilliseconds = 50;

// SQLite gives each new row an id one above the highest in the table, so after Clear the numbering
// starts again at 1.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events ("
    " id INTEGER PRIMARY KEY,"
    " time TEXT NOT NULL,"
    " service TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " payload TEXT NOT NULL)";

// The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, masks to 5,
// SQLITE_BUSY, and so counts as Busy.
OutboxTrouble TroubleOf(int code) {
  switch (code & 0xff) {
    case SQLITE_OK:
      return OutboxTrouble::None;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return OutboxTrouble::Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return OutboxTrouble::Broken;
    default:
      return OutboxTrouble::Other;
  }
}

// A prepared statement that finalises itself.
class Statement {
 public:
  // A failed prepare leaves st_ null, which sqlite3_finalize accepts; callers learn of it from
  // code().
  Statement(sqlite3* db, const char* sql) {
    code_ = sqlite3_prepare_v2(db, sql, -1, &st_, nullptr);
  }
  ~Statement() { sqlite3_finalize(st_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  int code() const { return code_; }
  sqlite3_stmt* get() const { return st_; }
  // Valid only while the statement stands on a row; a NULL column reads as an empty text.
  std::string Text(int column) const {
    const unsigned char* t = sqlite3_column_text(st_, column);
    return t ? reinterpret_cast<const char*>(t) : "";
  }

 private:
  sqlite3_stmt* st_ = nullptr;
  int code_ = SQLITE_OK;
};

// Indexes count from 1. SQLITE_TRANSIENT makes SQLite copy the text, so it need not outlive the
// call.
void Bind(const Statement& st, int index, const std::string& text) {
  sqlite3_bind_text(st.get(), index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

std::string OutboxPath(const std::string& dataDir) {
  return (std::filesystem::path(dataDir) / "outbox.sqlite").string();
}

std::string OutboxTimeNow() {
  using namespace std::chrono;
  // Seconds and milliseconds come from one clock reading; 1007 ms after the epoch gives
  // 1970-01-01T00:00:01.007Z.
  auto now = system_clock::now();
  std::time_t secs = system_clock::to_time_t(now);
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&secs, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
  return fmt::format("{}.{:03d}Z", buf, static_cast<int>(ms));
}

Result<std::unique_ptr<Outbox>> Outbox::Open(const std::string& path, bool create,
                                             OutboxTrouble* why) {
  // sqlite3_open_v2 can hand back a connection even when it fails, so the message is read from it
  // before it is closed; closing a null one does nothing.
  auto fail = [&](sqlite3* db, const std::string& doing, int code) -> Error {
    if (why) *why = TroubleOf(code);
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    sqlite3_close(db);
    return Error{"outbox " + path + ": " + doing + ": " + message};
  };
  if (why) *why = OutboxTrouble::None;
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) return fail(db, "cannot open it", rc);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyMilliseconds);
  // The schema is read first, so a file that is not a database says so here.
  // In write-ahead mode a normal sync keeps every commit through a crash or a kill of
  // the game; only a power cut can lose the last ones. A full sync waited for the
  // disk at every commit, a frame's worth of time on a slow one.
  const char* setup[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", kSchema};
  for (const char* sql : setup) {
    rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(db, "cannot set it up", rc);
  }
  return std::unique_ptr<Outbox>(new Outbox(db, path));
}

Outbox::~Outbox() { sqlite3_close(db_); }

// Call it before anything else uses db_, since sqlite3_errmsg describes the latest call.
Status Outbox::Fail(const std::string& doing, int code) const {
  lastTrouble_ = TroubleOf(code);
  return Error{"outbox " + path_ + ": " + doing + ": " + sqlite3_errmsg(db_)};
}

Status Outbox::Exec(const char* sql) const {
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Fail(sql, rc);
  return {};
}

Status Outbox::Append(const std::vector<OutboxEntry>& entries) {
  lastTrouble_ = OutboxTrouble::None;
  if (entries.empty()) return {};
  // IMMEDIATE takes the write lock here, so another writer shows up as Busy before any row is
  // inserted.
  if (Status s = Exec("BEGIN IMMEDIATE"); !s) return s;
  Statement st(db_, "INSERT INTO events (time, service, name, payload) VALUES (?, ?, ?, ?)");
  int rc = st.code();
  // rc carries the first failure, a failed prepare included, past the remaining entries and the
  // COMMIT to the rollback.
  for (size_t i = 0; rc == SQLITE_OK && i < entries.size(); ++i) {
    const OutboxEntry& e = entries[i];
    Bind(st, 1, e.time);
    Bind(st, 2, e.service);
    Bind(st, 3, e.name);
    Bind(st, 4, e.payload);
    rc = sqlite3_step(st.get());
    // The insert is reset so that the next entry can be bound to it.
    rc = rc == SQLITE_DONE ? sqlite3_reset(st.get()) : rc;
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return {};
  // The error text is taken before ROLLBACK, which would replace it.
  Status failed = Fail("cannot store an entry", rc);
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return failed;
}

// The inner query takes the newest rows and the outer one turns them round: from ids 1 to 5, a
// count of 2 picks 5 and 4 and returns 4, 5. A negative count means no limit.
Result<std::vector<OutboxEntry>> Outbox::Last(int count) const {
  lastTrouble_ = OutboxTrouble::None;
  Statement st(db_,
               "SELECT id, time, service, name, payload FROM"
               " (SELECT * FROM events ORDER BY id DESC LIMIT ?) ORDER BY id");
  if (st.code() != SQLITE_OK) return Error{Fail("cannot read it", st.code()).error()};
  sqlite3_bind_int(st.get(), 1, count);
  std::vector<OutboxEntry> out;
  int rc;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
    out.push_back(
        {sqlite3_column_int64(st.get(), 0), st.Text(1), st.Text(2), st.Text(3), st.Text(4)});
  if (rc != SQLITE_DONE) return Error{Fail("cannot read it", rc).error()};
  return out;
}

Result<int64_t> Outbox::Count() const {
  lastTrouble_ = OutboxTrouble::None;
  Statement st(db_, "SELECT COUNT(*) FROM events");
  // COUNT(*) gives a row even for an empty table, so anything but SQLITE_ROW is a failure.
  int rc = st.code() == SQLITE_OK ? sqlite3_step(st.get()) : st.code();
  if (rc != SQLITE_ROW) return Error{Fail("cannot read it", rc).error()};
  return static_cast<int64_t>(sqlite3_column_int64(st.get(), 0));
}

Result<int64_t> Outbox::Clear() {
  lastTrouble_ = OutboxTrouble::None;
  if (Status s = Exec("DELETE FROM events"); !s) return Error{s.error()};
  // This counts the rows of the latest change on the connection, so no other write may come
  // between.
  return static_cast<int64_t>(sqlite3_changes64(db_));
}

}  // namespace rf::sdk
