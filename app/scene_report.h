// The level checker's lines about one loaded scene, each leading to the place
// in the file: "FILE: /objects/9: object 'Ground': what" for an object,
// "FILE: /objects: what" for what the whole scene lacks.
#pragma once

#include <string>
#include <vector>

#include "app/scene_pointers.h"
#include "engine/core/registry.h"

namespace rf::app {

class SceneReport {
 public:
  SceneReport(std::string file, const ScenePointers& where, std::vector<std::string>& out)
      : file_(std::move(file)), where_(where), out_(out) {}

  void Add(const GameObject& go, const std::string& what) {
    std::string pointer = where_.Of(go);
    out_.push_back(file_ + ": " + (pointer.empty() ? "" : pointer + ": ") + "object '" +
                   PathOf(go) + "': " + what);
  }
  // "FILE: /objects/3/components/1/fields/bomb: object 'PATH', TYPE.FIELD: what".
  void Add(const Component& c, const std::string& field, const std::string& what) {
    std::string pointer = where_.Of(c, field);
    const TypeInfo* type = TypeOf(c);
    out_.push_back(file_ + ": " + (pointer.empty() ? "" : pointer + ": ") + "object '" +
                   PathOf(c.gameObject()) + "', " + (type ? type->name : "component") +
                   (field.empty() ? "" : "." + field) + ": " + what);
  }
  void AddScene(const std::string& what) { out_.push_back(file_ + ": /objects: " + what); }

 private:
  std::string file_;
  const ScenePointers& where_;
  std::vector<std::string>& out_;
};

}  // namespace rf::app
