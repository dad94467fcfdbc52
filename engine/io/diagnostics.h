// Where in which file: a tree of JSON-pointer steps, turned into text only when
// an error is reported, so a good load builds no path strings. Messages read
// "FILE: /json/pointer: what was expected" (the pointer is left out at the top).
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace rf::io {

// 'name': a name inside a message.
inline std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

using Where = int;  // a step in the tree; -1: no file (the message says it all)

class Diagnostics {
 public:
  Where File(std::string fileName);
  Where Key(Where parent, std::string_view key);
  Where Index(Where parent, size_t index);

  // Adds a message at a place; a message seen before is dropped (one prefab
  // instanced twice has its own faults reported once).
  void Error(Where at, std::string_view what);
  bool ok() const { return errors_.empty(); }
  const std::vector<std::string>& errors() const { return errors_; }
  // The first error, and how many more there are.
  std::string Summary() const;
  std::string Pointer(Where at) const;  // "/objects/3/name", JSON-pointer escaped

 private:
  struct Step {
    Where parent;
    std::string_view key;  // file name at a root
    long index;            // >= 0: a list index
  };
  std::vector<Step> steps_;
  std::deque<std::string> fileNames_;
  std::vector<std::string> errors_;
  std::unordered_set<std::string> seen_;
};

}  // namespace rf::io
