#include "engine/core/prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace rf {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// {"format": 1, "values": {"key": {"int": 3} | {"float": 0.5} | {"text": "..."}}}
Result<std::map<std::string, Preferences::Value>> Parse(const std::string& text) {
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded()) return Error{"not valid JSON"};
  if (!doc.is_object() || !doc.contains("values") || !doc["values"].is_object())
    return Error{"no \"values\" object"};
  std::map<std::string, Preferences::Value> out;
  for (auto& [key, entry] : doc["values"].items()) {
    if (!entry.is_object() || entry.size() != 1) return Error{"entry \"" + key + "\" is malformed"};
    if (entry.contains("int") && entry["int"].is_number_integer()) {
      int64_t v = entry["int"].get<int64_t>();
      if (v < INT32_MIN || v > INT32_MAX) return Error{"entry \"" + key + "\" is out of range"};
      out[key] = static_cast<int32_t>(v);
    } else if (entry.contains("float") && entry["float"].is_number()) {
      out[key] = entry["float"].get<float>();
    } else if (entry.contains("text") && entry["text"].is_string()) {
      out[key] = entry["text"].get<std::string>();
    } else {
      return Error{"entry \"" + key + "\" has no int, float or text value"};
    }
  }
  return out;
}

std::string Serialise(const std::map<std::string, Preferences::Value>& values) {
  Json vals = Json::object();
  for (auto& [key, v] : values) {
    if (auto* i = std::get_if<int32_t>(&v)) vals[key] = {{"int", *i}};
    if (auto* f = std::get_if<float>(&v)) vals[key] = {{"float", *f}};
    if (auto* s = std::get_if<std::string>(&v)) vals[key] = {{"text", *s}};
  }
  return Json{{"format", 1}, {"values", vals}}.dump(1) + "\n";
}

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

void Preferences::Open(const std::string& dir, WarnHook warn) {
  warn_ = std::move(warn);
  values_.clear();
  std::error_code ec;
  fs::create_directories(dir, ec);
  path_ = (fs::path(dir) / "prefs.json").string();
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;  // first run
  std::stringstream buf;
  buf << in.rdbuf();
  auto parsed = Parse(buf.str());
  if (parsed) {
    values_ = std::move(*parsed);
    return;
  }
  std::string aside;
  for (int n = 1;; ++n) {
    aside = path_ + ".corrupt-" + std::to_string(n);
    if (!fs::exists(aside)) break;
  }
  fs::rename(path_, aside, ec);
  if (warn_)
    warn_("preference file " + path_ + " is unreadable (" + parsed.error() + "); kept as " + aside +
          ", starting from defaults");
}

void Preferences::OpenInMemory() {
  values_.clear();
  path_.clear();
}

int32_t Preferences::GetInt(const std::string& key, int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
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
  values_[key] = v;
  Save();
  if (onWrite_) onWrite_(key, &values_[key]);
}

void Preferences::DeleteKey(const std::string& key) {
  if (!values_.erase(key)) return;
  Save();
  if (onWrite_) onWrite_(key, nullptr);
}

void Preferences::DeleteAll() {
  values_.clear();
  Save();
}

void Preferences::Save() {
  if (path_.empty()) return;
  std::string tmp = path_ + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0 && WriteAll(fd, Serialise(values_)) && ::fsync(fd) == 0;
  if (fd >= 0) ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(tmp.c_str(), path_.c_str()) == 0;
  if (!ok) {
    lastError_ = "cannot save preferences to " + path_ + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    if (warn_) warn_(lastError_);
  }
}

}  // namespace rf
