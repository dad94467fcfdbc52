// The preference store: 32-bit integers, floats and texts by key, kept in one
// JSON file. Writes are gathered and reach the file together at the next
// Flush (the engine flushes at the end of every frame and when it shuts down),
// in one atomic replacement: values written together are saved together.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/prefs_format.h"

namespace rf {

class Preferences {
 public:
  using Value = PrefValue;
  // Called at each write with the key and the value (absent when deleted).
  using WriteHook = std::function<void(const std::string& key, const Value* value)>;
  using WarnHook = std::function<void(const std::string& message)>;

  Preferences() = default;
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;
  ~Preferences() { Flush(); }

  // Reads `dir`/prefs.json; trouble goes to `warn` and nothing already saved
  // is lost. A damaged file is moved aside (prefs.json.corrupt-N) and the
  // store starts empty; bad entries are dropped alone (the original is copied
  // aside); a file that cannot be read, or moved aside, is left untouched and
  // not written for the rest of the run.
  void Open(const std::string& dir, WarnHook warn);
  // Keeps everything in memory only (tests, tools).
  void OpenInMemory();
  void SetWriteHook(WriteHook hook) { onWrite_ = std::move(hook); }

  int32_t GetInt(const std::string& key, int32_t fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetInt(const std::string& key, int32_t v) { Set(key, v); }
  void SetFloat(const std::string& key, float v) { Set(key, v); }
  void SetString(const std::string& key, const std::string& v) { Set(key, v); }
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  const PrefValues& values() const { return values_; }
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Stores without calling the hook (a scenario's starting values).
  void Seed(const std::string& key, Value v);
  // Saves the writes made since the last flush, if any.
  void Flush();
  bool dirty() const { return dirty_; }
  // True when the file found at Open is being left as it is.
  bool keepingFile() const { return keepFile_; }
  const std::string& path() const { return path_; }
  const std::string& lastError() const { return lastError_; }

 private:
  void Set(const std::string& key, Value v);
  void Load();
  void MoveAside(const std::string& reason);
  void CopyAside(const std::vector<std::string>& dropped);
  void Warn(const std::string& message);
  void Fail(const std::string& message);
  PrefValues values_;
  std::string path_;
  std::string lastError_;
  bool dirty_ = false;
  bool keepFile_ = false;
  WriteHook onWrite_;
  WarnHook warn_;
};

}  // namespace rf
