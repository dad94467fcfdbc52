/*
 * Holds the parts of the codecs that need no template: wording for error messages, reading float
 * lists, and turning references to and from JSON. LoadRef resolves a path through the RefResolver
 * and leaves the choice of object or component to the pick callback, which the typed codec
 * supplies. Failures travel back as error values.
 */
#include "engine/reflect/codecs.h"

#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/json_number.h"

namespace rf::codec {

std::string KindOf(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "true/false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a text";
    case Json::value_t::array:
      return "a list of " + std::to_string(j.size());
    case Json::value_t::object:
      return "an object";
    default:
      return "something else";
  }
}

Json Number(double v) { return JsonNumber(v); }

// The caller's out must have room for maxCount floats; the list's own size tells how many were
// filled.
Status ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, const char* what) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return Expected(what, j);
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return Expected(what, j);
    double d = j[i].get<double>();
    // Checked before the cast, since converting a double beyond float's range is undefined; 1e39
    // is refused here.
    if (std::fabs(d) > std::numeric_limits<float>::max()) return Error{"number too large"};
    out[i] = static_cast<float>(d);
  }
  return {};
}

Result<Object*> LoadRef(const Json& j, const std::type_info&, const char*, RefResolver* refs,
                        bool isAsset, Object* (*pick)(GameObject&, const Json&, std::string&)) {
  // Null is a valid value, an empty reference, and needs no resolver.
  if (j.is_null()) return static_cast<Object*>(nullptr);
  const char* key = isAsset ? "asset" : "ref";
  if (!j.is_object() || !j.contains(key) || !j[key].is_string())
    return Error{std::string("expected {\"") + key + "\": \"...\"} or null, got " + KindOf(j)};
  if (!refs) return Error{"references cannot be resolved here"};
  std::string path = j[key].get<std::string>();
  if (isAsset) {
    auto a = refs->FindAsset(path);
    if (!a) return Error{a.error()};
    return static_cast<Object*>(*a);
  }
  auto go = refs->FindObject(path);
  if (!go) return Error{go.error()};
  std::string err;
  // pick also receives the JSON, because the object may name the wanted component; it fills err
  // when it returns null.
  Object* o = pick(**go, j, err);
  if (!o) return Error{err};
  return o;
}

Json DumpRef(const Object* o) {
  if (!o) return nullptr;
  if (auto* go = dynamic_cast<const GameObject*>(o)) return PathOf(*go);
  // A component is written as the path of its object, without its type.
  if (auto* c = dynamic_cast<const Component*>(o)) return PathOf(c->gameObject());
  if (auto* a = dynamic_cast<const Asset*>(o)) return a->assetPath;
  return nullptr;
}

}  // namespace rf::codec

namespace rf {

Status Codec<Quaternion>::Load(const Json& j, Quaternion& out, RefResolver*) {
  float v[4] = {0, 0, 0, 1};
  Status s = codec::ReadFloats(j, v, 3, 4, "Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
  if (!s) return s;
  // Three numbers are angles and four are components; the four are normalised, so [0, 0, 0, 2]
  // loads as [0, 0, 0, 1].
  out = j.size() == 3 ? Quaternion::Euler(v[0], v[1], v[2])
                      : Quaternion{v[0], v[1], v[2], v[3]}.normalized();
  return {};
}

}  // namespace rf
