/*
 * Resolves slash-separated object paths inside one file's scope. FindInScope uses the first
 * segment to pick a root and hands the rest to FindBelow, which walks down by child name; both
 * fail on a missing or repeated name and say where. ScopeResolver offers this through the
 * RefResolver interface and needs SetScope before FindObject, while its asset look-ups go to the
 * engine. Calling IndexRoots first is optional: with byName empty, the roots are scanned instead.
 */
#include "engine/io/file_scope.h"

#include <cassert>

#include "engine/core/engine.h"
#include "engine/io/diagnostics.h"

namespace rf::io {

namespace {

// Splits off the first segment of a path.
std::string_view NextSegment(std::string_view& path) {
  size_t slash = path.find('/');
  std::string_view seg = path.substr(0, slash);
  path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  return seg;
}

}  // namespace

Result<GameObject*> FindBelow(GameObject& from, std::string_view fromName, std::string_view path) {
  GameObject* cur = &from;
  std::string walked(fromName);
  while (!path.empty()) {
    std::string_view seg = NextSegment(path);
    // A doubled slash gives an empty segment: "a//b" fails here after 'a'.
    if (seg.empty()) return Error{"empty name in the path after " + Quote(walked)};
    GameObject* next = nullptr;
    int matches = 0;
    for (Transform* c : cur->transform().children())
      if (c->gameObject().name == seg) {
        // The loop goes on after the first match so that the error can give the full count.
        if (!next) next = &c->gameObject();
        ++matches;
      }
    if (matches == 0) return Error{Quote(walked) + " has no child " + Quote(seg)};
    if (matches > 1)
      return Error{Quote(walked) + " has " + std::to_string(matches) + " children named " +
                   Quote(seg) + ", so the path is ambiguous"};
    walked += "/";
    walked += seg;
    cur = next;
  }
  return cur;
}

Result<GameObject*> FindInScope(const FileScope& scope, std::string_view path) {
  std::string_view rest = path;
  std::string_view first = NextSegment(rest);
  const FileScope::Root* root = nullptr;
  int matches = 0;
  if (auto it = scope.byName.find(first); it != scope.byName.end()) {
    root = it->second.first;
    matches = it->second.count;
  } else if (scope.byName.empty()) {
    for (auto& r : scope.roots)
      if (r.name == first) {
        if (!root) root = &r;
        ++matches;
      }
  }
  std::string what = "cannot find " + Quote(path) + " in " + scope.label;
  // Tested before the match count, or an empty path would be reported as a missing object with an
  // empty name.
  if (path.empty()) return Error{what + ": an empty path names no object"};
  if (matches == 0) {
    if (scope.prefab && scope.roots.size() == 1)
      return Error{what + ": its root is " + Quote(scope.roots.front().name)};
    return Error{what + ": no top-level object " + Quote(first)};
  }
  if (matches > 1)
    return Error{what + ": " + std::to_string(matches) + " top-level objects are named " +
                 Quote(first) + ", so the path is ambiguous"};
  auto found = FindBelow(*root->go, root->name, rest);
  if (!found) return Error{what + ": " + found.error()};
  return found;
}

// Must be run again after roots changes: the keys and pointers in byName refer into that vector,
// and a stale index that is not empty also turns off FindInScope's scan.
void FileScope::IndexRoots() {
  byName.clear();
  for (auto& r : roots) {
    auto [it, fresh] = byName.try_emplace(r.name, Named{&r, 0});
    it->second.count++;
  }
}

Result<GameObject*> ScopeResolver::FindObject(const std::string& path) {
  assert(scope_);
  return FindInScope(*scope_, path);
}

Result<Asset*> ScopeResolver::FindAsset(const std::string& path) { return engine_.FindAsset(path); }

}  // namespace rf::io
