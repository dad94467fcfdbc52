// The trace: one JSON object per line for every observable event, stamped
// with game time "t", frame "f" and kind "k". Off unless a file is given.
#pragma once

#include <cstdio>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/result.h"

namespace rf {

class Trace {
 public:
  Trace() = default;
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  Status Open(const std::string& path);
  void Close();
  bool enabled() const { return file_ != nullptr; }
  // Writes {"t", "f", "k", ...fields}; fields must be a JSON object.
  void Write(double time, uint64_t frame, const char* kind, const nlohmann::json& fields);
  // Why the trace stopped short (a full disk), empty while every line got
  // through; nothing is written after the first line that did not.
  const std::string& error() const { return error_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string error_;
};

}  // namespace rf
