/*
 * Compares a trace with expectations in one forward pass. CheckTrace keeps a position just past
 * the last matched line and asks MatchesLine about each line from there, so two ordered
 * expectations never share a line.
 */
#include "tests/app/trace_expect.h"

#include <fstream>

namespace rf::testing {

using nlohmann::json;

// Only objects match partially: {"a": 1} matches {"a": 1, "b": 2}, but the array [1] does not
// match [1, 2].
bool MatchesLine(const json& line, const json& expected) {
  if (!expected.is_object()) return line == expected;
  if (!line.is_object()) return false;
  for (auto& [key, value] : expected.items()) {
    auto it = line.find(key);
    if (it == line.end() || !MatchesLine(*it, value)) return false;
  }
  return true;
}

Status CheckTrace(const std::vector<json>& trace, const std::vector<json>& expected) {
  size_t next = 0;  // the first trace line the next expectation may match
  for (size_t e = 0; e < expected.size(); ++e) {
    const json& want = expected[e];
    // An absence is checked against the whole trace and leaves the position alone, so its place in
    // the list does not matter.
    if (want.is_object() && want.size() == 1 && want.contains("absent")) {
      for (size_t i = 0; i < trace.size(); ++i)
        if (MatchesLine(trace[i], want["absent"]))
          return Error{"expectation " + std::to_string(e) + ": trace line " + std::to_string(i) +
                       " should not be there: " + trace[i].dump()};
      continue;
    }
    size_t i = next;
    while (i < trace.size() && !MatchesLine(trace[i], want)) ++i;
    if (i == trace.size())
      return Error{"expectation " + std::to_string(e) + " " + want.dump() +
                   " matches no trace line after line " + std::to_string(next)};
    // Taking the earliest match leaves the most lines for later expectations.
    next = i + 1;
  }
  return {};
}

std::vector<json> ReadJsonLines(const std::string& path) {
  std::vector<json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    out.push_back(json::parse(line));
  }
  return out;
}

}  // namespace rf::testing
