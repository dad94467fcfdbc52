/*
 * Appends events to a text file as single JSON lines. Open starts a fresh file, Write formats and
 * flushes one line at a time, and the first failed write closes the file. From then on the null
 * file pointer makes Write return at once, while the error text stays until an Open succeeds.
 */
#include "engine/core/trace.h"

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

namespace rf {

Trace::~Trace() { Close(); }

Status Trace::Open(const std::string& path) {
  Close();
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) return Error{"cannot write trace file " + path + ": " + std::strerror(errno)};
  path_ = path;
  error_.clear();
  return {};
}

void Trace::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void Trace::Write(double time, uint64_t frame, const char* kind, const nlohmann::json& fields) {
  if (!file_) return;
  nlohmann::ordered_json line;
  // Microsecond precision keeps lines short and identical across runs.
  line["t"] = std::round(time * 1e6) / 1e6;
  line["f"] = frame;
  line["k"] = kind;
  // A field named "t", "f" or "k" would overwrite the stamp set above.
  for (auto& [key, value] : fields.items()) line[key] = value;
  // Invalid UTF-8 in a string is replaced; the default handler would throw.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  text.push_back('\n');
  bool written = std::fwrite(text.data(), 1, text.size(), file_) == text.size();
  // Flushing each line makes a full disk show up at the line it hits, not at some later one.
  if (std::fflush(file_) == 0 && written) return;
  error_ = "cannot write trace file " + path_ + ": " + std::strerror(errno);
  Close();
}

}  // namespace rf
