/*
 * Builds error locations as a tree of steps linked by parent index, and renders them to text when
 * a message is added. A caller takes a root from File, descends with Key and Index, and passes the
 * resulting Where to Error, which walks the parents back up. Steps are appended and not removed,
 * so a Where stays valid for the life of the object.
 */
#include "engine/io/diagnostics.h"

#include <algorithm>
#include <cassert>

namespace rf::io {

// The root's key views the string inside fileNames_; that is a deque because push_back there
// leaves earlier strings in place.
Where Diagnostics::File(std::string fileName) {
  fileNames_.push_back(std::move(fileName));
  steps_.push_back({-1, fileNames_.back(), -1});
  return static_cast<Where>(steps_.size() - 1);
}

// Only a view of the key is kept, so its characters must stay alive as long as errors may be
// reported below this step.
Where Diagnostics::Key(Where parent, std::string_view key) {
  if (parent < 0) return parent;
  steps_.push_back({parent, key, -1});
  return static_cast<Where>(steps_.size() - 1);
}

Where Diagnostics::Index(Where parent, size_t index) {
  if (parent < 0) return parent;
  steps_.push_back({parent, {}, static_cast<long>(index)});
  return static_cast<Where>(steps_.size() - 1);
}

// Steps are collected from the leaf upwards and then reversed; the file root is left out. Key
// "a/b" under index 3 of "objects" gives "/objects/3/a~1b".
std::string Diagnostics::Pointer(Where at) const {
  std::vector<const Step*> chain;
  for (Where w = at; w >= 0 && steps_[w].parent >= 0; w = steps_[w].parent)
    chain.push_back(&steps_[w]);
  std::reverse(chain.begin(), chain.end());
  std::string out;
  for (const Step* s : chain) {
    out += '/';
    if (s->index >= 0) {
      out += std::to_string(s->index);
      continue;
    }
    for (char c : s->key) {
      if (c == '~')
        out += "~0";
      else if (c == '/')
        out += "~1";
      else
        out += c;
    }
  }
  return out;
}

void Diagnostics::Error(Where at, std::string_view what) {
  std::string msg;
  if (at >= 0) {
    Where root = at;
    while (steps_[root].parent >= 0) root = steps_[root].parent;
    msg = std::string(steps_[root].key) + ": ";
    if (root != at) msg += Pointer(at) + ": ";
  }
  msg += what;
  if (seen_.insert(msg).second) errors_.push_back(std::move(msg));
}

std::string Diagnostics::Summary() const {
  assert(!errors_.empty());
  std::string s = errors_.front();
  if (errors_.size() == 2) s += " (and 1 more error)";
  if (errors_.size() > 2) s += " (and " + std::to_string(errors_.size() - 1) + " more errors)";
  return s;
}

}  // namespace rf::io
