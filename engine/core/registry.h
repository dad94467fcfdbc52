// The component registry: type names, public fields and public operations by
// name, and class-level fields. Scene files, delayed calls, buttons, animation
// events and scenarios reach game code only through this table. Types are
// described with engine/reflect/register.h, whose codecs fill the entries.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/result.h"

namespace rf {

using Json = nlohmann::json;
class Object;
class Component;
class GameObject;
class Asset;

// Resolves what a file or a scenario names: object paths and shared assets.
class RefResolver {
 public:
  virtual ~RefResolver() = default;
  virtual Result<GameObject*> FindObject(const std::string& path) = 0;
  virtual Result<Asset*> FindAsset(const std::string& path) = 0;
};

// Original -> copy, for re-pointing references inside an Instantiate'd tree.
using CloneMap = std::map<const Object*, Object*>;

struct FieldInfo {
  std::string name;
  std::string typeName;
  std::function<Json(const void* self)> get;
  std::function<Status(void* self, const Json& value, RefResolver* refs)> set;
  std::function<void(void* dst, const void* src, const CloneMap& map)> copy;  // null: not copied
};

struct OpInfo {
  std::string name;
  int arity = 0;  // 0 or 1
  std::string argType;
  std::function<Status(void* self, const Json* arg, RefResolver* refs)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::type_index baseType = typeid(void);
  // Adds a fresh instance to an object; null for classes that only have class-level fields.
  std::function<Component*(GameObject&)> add;
  // Casts a Component* of this exact type to the void* its fields expect.
  std::function<void*(Component*)> fromComponent;
  std::vector<FieldInfo> fields;
  std::vector<FieldInfo> staticFields;  // self is ignored
  std::vector<OpInfo> ops;

  const TypeInfo* base() const;
  // Searches this type, then its bases.
  const FieldInfo* FindField(std::string_view n) const;
  const FieldInfo* FindStaticField(std::string_view n) const;
  const OpInfo* FindOp(std::string_view n) const;
  bool IsA(const TypeInfo& other) const;
  std::vector<const FieldInfo*> AllFields() const;  // base fields first
};

class Registry {
 public:
  static Registry& Get();
  TypeInfo& Add(const std::string& name, std::type_index type, std::type_index base);
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  std::vector<const TypeInfo*> All() const;

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  std::map<std::type_index, TypeInfo*> byType_;
};

// The registered type of a live component (its most derived registered class).
const TypeInfo* TypeOf(const Component& c);

// Field access and operation calls by name, with messages fit for a log line.
Result<Json> GetField(Component& c, std::string_view field);
Status SetField(Component& c, std::string_view field, const Json& value, RefResolver* refs);
Status CallOperation(Component& c, std::string_view op, const Json* arg, RefResolver* refs);
Result<Json> GetStaticField(std::string_view type, std::string_view field);
Status SetStaticField(std::string_view type, std::string_view field, const Json& value,
                      RefResolver* refs);

}  // namespace rf
