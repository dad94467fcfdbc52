// Where a loaded scene's objects and components stand in their scene file, as
// JSON pointers, so a checker line leads a designer to the place to edit. An
// object that comes from a prefab points at the prefab instance's entry.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace rf::app {

class ScenePointers {
 public:
  // `contentDir` names the unnamed prefab instances: they take their prefab root's name.
  ScenePointers(const nlohmann::json& scene, const std::string& contentDir);

  // "/objects/3/components/1/fields/particle2"; the field is left out when
  // empty, the component when the object is a prefab's.
  std::string Of(const Component& c, const std::string& field) const;
  // "/objects/3/children/0": the object's entry, or its prefab instance's.
  std::string Of(const GameObject& go) const;

 private:
  struct Entry {
    std::string pointer;
    bool prefab = false;                      // a prefab instance's entry
    std::vector<std::string> componentTypes;  // in file order
  };
  void Walk(const nlohmann::json& list, const std::string& at, const std::string& parent);
  std::string NameOf(const nlohmann::json& node);
  // The entry of the object or of its nearest listed ancestor; null when none.
  const Entry* Nearest(const std::string& path, bool& exact) const;

  std::string contentDir_;
  std::map<std::string, std::string> prefabNames_;  // prefab to its root's name
  std::map<std::string, Entry> byPath_;             // object path ("A/B") to its entry
};

}  // namespace rf::app
