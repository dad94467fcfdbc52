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
  explicit ScenePointers(const nlohmann::json& scene);

  // "/objects/3/components/1/fields/particle2"; the field is left out when
  // empty, the component when the object is a prefab's.
  std::string Of(const Component& c, const std::string& field) const;

 private:
  struct Entry {
    std::string pointer;
    bool prefab = false;                      // a prefab instance's entry
    std::vector<std::string> componentTypes;  // in file order
  };
  void Walk(const nlohmann::json& list, const std::string& at, const std::string& parent);
  std::map<std::string, Entry> byPath_;  // object path ("A/B") to its entry
};

}  // namespace rf::app
