/*
 * Indexes a scene file's objects by their name path and answers where a live object or component
 * stands in that file. The constructor walks the scene once and keeps copies of what it needs, not
 * the document. Each lookup turns the object into its path and asks Nearest, which climbs to a
 * listed ancestor when the object has no entry, as with the inner objects of a prefab.
 */
#include "app/scene_pointers.h"

#include <fstream>

#include "engine/core/registry.h"

namespace rf::app {

namespace {

// JSON-pointer escaping of one step.
std::string PointerStep(const std::string& key) {
  // Built in one pass, so the '~' of an escape is not escaped again: "a/b~c" becomes "a~1b~0c".
  std::string out;
  for (char ch : key) {
    if (ch == '~')
      out += "~0";
    else if (ch == '/')
      out += "~1";
    else
      out += ch;
  }
  return out;
}

}  // namespace

ScenePointers::ScenePointers(const nlohmann::json& scene, const std::string& contentDir)
    : contentDir_(contentDir) {
  // Without an object list the index stays empty and lookups give an empty pointer.
  if (scene.is_object() && scene.contains("objects")) Walk(scene["objects"], "/objects", "");
}

// The name the object gets when built: its own, or its prefab root's.
std::string ScenePointers::NameOf(const nlohmann::json& node) {
  if (node.contains("name") && node["name"].is_string()) return node["name"];
  if (!node.contains("prefab") || !node["prefab"].is_string()) return "";
  std::string prefab = node["prefab"];
  auto known = prefabNames_.find(prefab);
  if (known != prefabNames_.end()) return known->second;
  std::ifstream in(contentDir_ + "/prefabs/" + prefab + ".json");
  // With exceptions off, a missing or malformed file gives a value that is not an object, so the
  // name stays empty.
  auto doc = nlohmann::json::parse(in, nullptr, false);  // built already: its errors are listed
  std::string name;
  if (doc.is_object() && doc.contains("root") && doc["root"].is_object())
    name = doc["root"].value("name", "");
  // Empty names are remembered too, so each prefab file is read at most once.
  return prefabNames_[prefab] = name;
}

void ScenePointers::Walk(const nlohmann::json& list, const std::string& at,
                         const std::string& parent) {
  if (!list.is_array()) return;
  // Skipped entries still advance i, so the pointer keeps the position in the file.
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& node = list[i];
    if (!node.is_object()) continue;
    std::string name = NameOf(node);
    // Its children are skipped with it; Nearest then leads them to the closest named ancestor.
    if (name.empty()) continue;
    std::string path = parent.empty() ? name : parent + "/" + name;
    std::string pointer = at + "/" + std::to_string(i);
    Entry entry{pointer, node.contains("prefab"), {}};
    // An entry that is not an object still takes a slot, as an empty type, so a slot's index is
    // also its index in the file.
    if (node.contains("components") && node["components"].is_array())
      for (const auto& c : node["components"])
        entry.componentTypes.push_back(c.is_object() ? c.value("type", "") : "");
    byPath_.emplace(path, std::move(entry));  // the first of same-named siblings
    if (node.contains("children")) Walk(node["children"], pointer + "/children", path);
  }
}

const ScenePointers::Entry* ScenePointers::Nearest(const std::string& path, bool& exact) const {
  // "A/B/C" is tried as such, then as "A/B", then as "A". The flag exact is set only when an entry
  // is found.
  for (std::string p = path; !p.empty();) {
    auto it = byPath_.find(p);
    if (it != byPath_.end()) {
      exact = p == path;
      return &it->second;
    }
    size_t slash = p.rfind('/');
    p = slash == std::string::npos ? "" : p.substr(0, slash);
  }
  return nullptr;
}

std::string ScenePointers::Of(const GameObject& go) const {
  bool exact = false;
  const Entry* entry = Nearest(PathOf(go), exact);
  return entry ? entry->pointer : "";
}

std::string ScenePointers::Of(const Component& c, const std::string& field) const {
  bool exact = false;
  const Entry* entry = Nearest(PathOf(c.gameObject()), exact);
  if (!entry) return "";
  // An ancestor's component list is not this object's, and a prefab instance is pointed at as a
  // whole.
  if (!exact || entry->prefab) return entry->pointer;
  const TypeInfo* type = TypeOf(c);
  // The same-typed components of the object, in order, match the file's.
  int nth = 0;
  for (const auto& other : c.gameObject().components()) {
    if (other.get() == &c) break;
    if (TypeOf(*other) == type) ++nth;
  }
  // The count drops only on a type match. For types A, B, A and the second A, nth starts at 1,
  // falls to 0 at slot 0 and matches at slot 2, giving "/components/2". With no match the object's
  // entry is returned.
  for (size_t k = 0; type && k < entry->componentTypes.size(); ++k)
    if (entry->componentTypes[k] == type->name && nth-- == 0)
      return entry->pointer + "/components/" + std::to_string(k) +
             (field.empty() ? "" : "/fields/" + PointerStep(field));
  return entry->pointer;
}

}  // namespace rf::app
