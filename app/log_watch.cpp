#include "app/log_watch.h"

#include <nlohmann/json.hpp>

namespace rf::app {

std::vector<std::string> TraceFileLogWatch::TakeNewLines() {
  std::vector<std::string> out;
  if (!in_.is_open()) return out;
  in_.clear();  // an earlier poll stopped at the end of the file
  std::string chunk;
  while (std::getline(in_, chunk)) {
    if (in_.eof()) {  // no newline yet: the rest of this line comes later
      partial_ += chunk;
      break;
    }
    std::string line = partial_ + chunk;
    partial_.clear();
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.value("k", "") == "log" && j.contains("msg") && j["msg"].is_string())
      out.push_back(j["msg"].get<std::string>());
  }
  return out;
}

}  // namespace rf::app
