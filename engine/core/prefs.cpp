/*
 * Keeps typed values in memory and mirrors them to prefs.json in the given directory. Open loads
 * the file, writes mark the store dirty, and Flush saves it if needed. A file that could not be
 * read, or not be set aside, raises keepFile_, and Flush then leaves the disk alone until the next
 * open.
 */
#include "engine/core/prefs.h"

#include <filesystem>

#include "engine/core/prefs_file.h"
#include "engine/core/replace_file.h"

namespace rf {

namespace fs = std::filesystem;

namespace {

constexpr size_t kDroppedListed = 5;  // a long list of bad entries is cut short

// Seven entries give the first five, followed by " and 2 more".
std::string DroppedList(const std::vector<std::string>& dropped) {
  std::string out;
  for (size_t i = 0; i < dropped.size() && i < kDroppedListed; ++i)
    out += (i ? ", " : "") + dropped[i];
  if (dropped.size() > kDroppedListed)
    out += " and " + std::to_string(dropped.size() - kDroppedListed) + " more";
  return out;
}

const char* kLeftAlone = "it is left as it is, nothing will be saved this run";

}  // namespace

void Preferences::Open(const std::string& dir, WarnHook warn) {
  // Must come before path_ and warn_ change, so the old values go to the old file and a failure to
  // the old hook.
  Flush();  // whatever the previous file is still owed
  warn_ = std::move(warn);
  values_.clear();
  dirty_ = false;
  keepFile_ = false;
  lastError_.clear();
  std::error_code ec;
  fs::create_directories(dir, ec);
  path_ = (fs::path(dir) / "prefs.json").string();
  Load();
}

void Preferences::Load() {
  PrefsFileRead file = ReadPrefsFile(path_);
  switch (file.state) {
    case PrefsFileRead::State::Missing:
      return;  // first run
    case PrefsFileRead::State::Unreadable:
      // The content may be good even though it cannot be read now, so it must not be overwritten
      // with defaults.
      keepFile_ = true;
      Warn("preference file " + path_ + " cannot be read (" + file.reason + "); " + kLeftAlone +
           "; starting from defaults");
      return;
    case PrefsFileRead::State::Damaged:
      MoveAside(file.reason);
      return;
    case PrefsFileRead::State::Read:
      values_ = std::move(file.parsed.values);
      if (!file.parsed.dropped.empty()) CopyAside(file.parsed.dropped);
      return;
  }
}

void Preferences::MoveAside(const std::string& reason) {
  std::string aside = FreeAsideName(path_);
  std::error_code ec;
  // After the rename the path is free, and the next save creates a fresh file there.
  fs::rename(path_, aside, ec);
  if (!ec) {
    Warn("preference file " + path_ + " is unreadable (" + reason + "); kept as " + aside +
         ", starting from defaults");
    return;
  }
  // The damaged file is still the only copy, so saving over it is blocked.
  keepFile_ = true;
  Warn("preference file " + path_ + " is unreadable (" + reason + ") and cannot be moved to " +
       aside + " (" + ec.message() + "); " + kLeftAlone + "; starting from defaults");
}

// The good entries stay; the file as it was goes aside before it is rewritten.
void Preferences::CopyAside(const std::vector<std::string>& dropped) {
  std::string aside = FreeAsideName(path_);
  std::error_code ec;
  fs::copy_file(path_, aside, ec);
  std::string what = "preference file " + path_ + ": dropped " + DroppedList(dropped);
  if (ec) {
    // Without a copy aside, a save would lose the dropped entries for good.
    keepFile_ = true;
    Warn(what + "; the original cannot be copied to " + aside + " (" + ec.message() + "), so " +
         kLeftAlone);
    return;
  }
  Warn(what + "; the other entries are kept, the original file as " + aside);
  dirty_ = true;  // saved without the bad entries at the next flush
}

void Preferences::OpenInMemory() {
  // Saves what is due to the file in use; the cleared path then keeps later flushes off the disk.
  Flush();
  values_.clear();
  path_.clear();
  dirty_ = false;
  keepFile_ = false;
  lastError_.clear();
}

int32_t Preferences::GetInt(const std::string& key, int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // No conversion between types: a key stored as the float 5 gives the fallback here.
  auto* v = std::get_if<int32_t>(&it->second);
  return v ? *v : fallback;
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  auto* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : fallback;
}

void Preferences::Set(const std::string& key, Value v) {
  Value& stored = values_[key];
  stored = std::move(v);
  dirty_ = true;
  // The hook gets a pointer to the stored value; DeleteKey passes null to signal removal.
  if (onWrite_) onWrite_(key, &stored);
}

// Like Set, but without telling the write hook.
void Preferences::Seed(const std::string& key, Value v) {
  values_[key] = std::move(v);
  dirty_ = true;
}

void Preferences::DeleteKey(const std::string& key) {
  // An absent key neither marks the store dirty nor reaches the hook.
  if (!values_.erase(key)) return;
  dirty_ = true;
  if (onWrite_) onWrite_(key, nullptr);
}

// The write hook is not called for the keys removed here.
void Preferences::DeleteAll() {
  values_.clear();
  dirty_ = true;
}

void Preferences::Flush() {
  if (!dirty_) return;
  // Cleared before the attempt, so a failed save is not tried again until something else is
  // written. The values stay in memory.
  dirty_ = false;
  if (path_.empty() || keepFile_) return;
  std::string bytes = SerialisePrefs(values_);
  if (bytes.size() > kPrefsFileLimit) {
    // No byte count: the same trouble on the next frame is the same line.
    Fail("cannot save preferences to " + path_ + ": they would be over the " + kPrefsFileLimitText +
         " limit; the file keeps what was saved last");
    return;
  }
  if (Status s = ReplaceFile(path_, bytes); !s) {
    Fail("cannot save preferences: " + s.error());
    return;
  }
  // After a good save the same failure counts as new and is reported again.
  lastError_.clear();
}

void Preferences::Warn(const std::string& message) {
  // The hook may be unset, in which case the message is dropped.
  if (warn_) warn_(message);
}

// The same failure again (every frame with a write) is not repeated.
void Preferences::Fail(const std::string& message) {
  if (message == lastError_) return;
  lastError_ = message;
  Warn(message);
}

}  // namespace rf
