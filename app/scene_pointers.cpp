#include "app/scene_pointers.h"

#include "engine/core/registry.h"

namespace rf::app {

namespace {

// JSON-pointer escaping of one step.
std::string Step(const std::string& key) {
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

ScenePointers::ScenePointers(const nlohmann::json& scene) {
  if (scene.is_object() && scene.contains("objects")) Walk(scene["objects"], "/objects", "");
}

void ScenePointers::Walk(const nlohmann::json& list, const std::string& at,
                         const std::string& parent) {
  if (!list.is_array()) return;
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& node = list[i];
    if (!node.is_object() || !node.contains("name") || !node["name"].is_string()) continue;
    std::string path = parent.empty() ? node["name"].get<std::string>()
                                      : parent + "/" + node["name"].get<std::string>();
    std::string pointer = at + "/" + std::to_string(i);
    Entry entry{pointer, node.contains("prefab"), {}};
    if (node.contains("components") && node["components"].is_array())
      for (const auto& c : node["components"])
        entry.componentTypes.push_back(c.is_object() ? c.value("type", "") : "");
    byPath_.emplace(path, std::move(entry));  // the first of same-named siblings
    if (node.contains("children")) Walk(node["children"], pointer + "/children", path);
  }
}

std::string ScenePointers::Of(const Component& c, const std::string& field) const {
  std::string path = PathOf(c.gameObject());
  for (std::string p = path; !p.empty();) {
    auto it = byPath_.find(p);
    if (it != byPath_.end()) {
      const Entry& entry = it->second;
      if (p != path || entry.prefab) return entry.pointer;
      const TypeInfo* type = TypeOf(c);
      // The same-typed components of the object, in order, match the file's.
      int nth = 0;
      for (const auto& other : c.gameObject().components()) {
        if (other.get() == &c) break;
        if (TypeOf(*other) == type) ++nth;
      }
      for (size_t k = 0; type && k < entry.componentTypes.size(); ++k)
        if (entry.componentTypes[k] == type->name && nth-- == 0)
          return entry.pointer + "/components/" + std::to_string(k) +
                 (field.empty() ? "" : "/fields/" + Step(field));
      return entry.pointer;
    }
    size_t slash = p.rfind('/');
    p = slash == std::string::npos ? "" : p.substr(0, slash);
  }
  return "";
}

}  // namespace rf::app
