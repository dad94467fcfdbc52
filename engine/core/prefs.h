// The preference store: 32-bit integers, floats and texts by key, kept in one
// JSON file. Every write replaces the file atomically (temporary file, flush,
// rename), so a crash leaves the old or the new file, never half of one.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "engine/core/result.h"

namespace rf {

class Preferences {
 public:
  using Value = std::variant<int32_t, float, std::string>;
  // Called after each write with the key and the value (absent when deleted).
  using WriteHook = std::function<void(const std::string& key, const Value* value)>;
  using WarnHook = std::function<void(const std::string& message)>;

  // Reads `dir`/prefs.json. A file that cannot be read is renamed aside
  // (prefs.json.corrupt-N), the reason goes to `warn`, and the store starts empty.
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
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Stores without calling the hook (a scenario's starting values).
  void Seed(const std::string& key, Value v) {
    values_[key] = std::move(v);
    Save();
  }
  void Flush() { Save(); }
  const std::string& path() const { return path_; }
  const std::string& lastError() const { return lastError_; }

 private:
  void Set(const std::string& key, Value v);
  void Save();
  std::map<std::string, Value> values_;
  std::string path_;
  std::string lastError_;
  WriteHook onWrite_;
  WarnHook warn_;
};

}  // namespace rf
