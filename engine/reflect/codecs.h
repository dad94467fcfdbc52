// JSON <-> field value conversions. Add a specialisation of Codec<T> to make a
// new field type usable from scene files, scenarios and dumps.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"

namespace rf {

namespace codec {
std::string KindOf(const Json& j);  // "a number", "a text", ... for messages
// Pairs what was wanted with what was found, as in "expected [x, y], got a list of 3".
inline Error Expected(const char* what, const Json& got) {
  return Error{std::string("expected ") + what + ", got " + KindOf(got)};
}
Json Number(double v);  // non-finite values as "inf", "-inf", "nan"
Status ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, const char* what);
}  // namespace codec

// Left undefined, so a field type without a codec fails to compile. Enable is the slot in which
// the enable_if specialisations below select whole families of types. A codec supplies name, Dump,
// Load and Copy.
template <class T, class Enable = void>
struct Codec;

// Gives a codec its Copy when the value holds no references, so the clone map has nothing to
// replace.
template <class T>
struct PlainCopy {
  static void Copy(T& dst, const T& src, const CloneMap&) { dst = src; }
};

template <>
struct Codec<bool> : PlainCopy<bool> {
  static constexpr const char* name = "bool";
  static Json Dump(bool v) { return v; }
  static Status Load(const Json& j, bool& out, RefResolver*) {
    // The comma assigns first and then yields a default Status, which means success; the other
    // codecs use the same form.
    if (j.is_boolean()) return out = j.get<bool>(), Status{};
    // The numbers 0 and 1 are accepted as well; 2 falls through to the error.
    if (j.is_number_integer() && (j.get<int64_t>() == 0 || j.get<int64_t>() == 1))
      return out = j.get<int64_t>() != 0, Status{};
    return codec::Expected("true or false", j);
  }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    : PlainCopy<T> {
  // Integers narrower than 8 bytes share the name "int", whatever their width or sign.
  static constexpr const char* name = sizeof(T) == 8 ? "int64" : "int";
  static Json Dump(T v) { return v; }
  static Status Load(const Json& j, T& out, RefResolver*) {
    if (j.is_number_integer()) {
      // Wider values keep their low bits, as a cast to the field's width does.
      out = static_cast<T>(j.is_number_unsigned() ? static_cast<int64_t>(j.get<uint64_t>())
                                                  : j.get<int64_t>());
      return {};
    }
    // A number written with a point or exponent passes if it has no fraction: 3.0 and 1e3 load,
    // 3.5 gets the error below.
    if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
      double d = j.get<double>();
      // The bound lies just under the int64_t limit of about 9.22e18, because casting a double
      // outside that range is undefined.
      if (d < -9.2e18 || d > 9.2e18) return Error{"number too large for a whole-number field"};
      return out = static_cast<T>(static_cast<int64_t>(d)), Status{};
    }
    return codec::Expected("a whole number", j);
  }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCopy<T> {
  static constexpr const char* name = "float";
  static Json Dump(T v) { return codec::Number(v); }
  static Status Load(const Json& j, T& out, RefResolver*) {
    if (j.is_number()) {
      double d = j.get<double>();
      // The limit is that of T, so 1e39 is refused for a float field but fits a double.
      if (std::fabs(d) > std::numeric_limits<T>::max()) return Error{"number too large"};
      return out = static_cast<T>(d), Status{};
    }
    // JSON has no literal for non-finite numbers, so they come in as the same three texts that
    // codec::Number writes.
    if (j.is_string()) {
      auto s = j.get<std::string>();
      if (s == "inf") return out = INFINITY, Status{};
      if (s == "-inf") return out = -INFINITY, Status{};
      if (s == "nan") return out = NAN, Status{};
    }
    return codec::Expected("a number", j);
  }
};

// Enums travel as their number unless a full Codec specialisation, such as one built on
// NamedEnumCodec, takes precedence.
template <class T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> : PlainCopy<T> {
  static constexpr const char* name = "enum";
  static Json Dump(T v) { return static_cast<int64_t>(v); }
  static Status Load(const Json& j, T& out, RefResolver*) {
    // A whole number written as a float, such as 2.0, is refused here, unlike in the integer
    // codec.
    if (!j.is_number_integer()) return codec::Expected("a whole number (enum)", j);
    return out = static_cast<T>(j.get<int64_t>()), Status{};
  }
};

template <>
struct Codec<std::string> : PlainCopy<std::string> {
  static constexpr const char* name = "text";
  static Json Dump(const std::string& v) { return v; }
  static Status Load(const Json& j, std::string& out, RefResolver*) {
    if (!j.is_string()) return codec::Expected("a text", j);
    return out = j.get<std::string>(), Status{};
  }
};

template <>
struct Codec<Vector2> : PlainCopy<Vector2> {
  static constexpr const char* name = "Vector2";
  static Json Dump(Vector2 v) { return Json::array({codec::Number(v.x), codec::Number(v.y)}); }
  static Status Load(const Json& j, Vector2& out, RefResolver*) {
    // ReadFloats writes two floats starting at x, so x and y must stay adjacent and in this order.
    return codec::ReadFloats(j, &out.x, 2, 2, "[x, y]");
  }
};

template <>
struct Codec<Vector3> : PlainCopy<Vector3> {
  static constexpr const char* name = "Vector3";
  static Json Dump(Vector3 v) {
    return Json::array({codec::Number(v.x), codec::Number(v.y), codec::Number(v.z)});
  }
  static Status Load(const Json& j, Vector3& out, RefResolver*) {
    // This relies on x, y and z lying next to each other in this order.
    return codec::ReadFloats(j, &out.x, 3, 3, "[x, y, z]");
  }
};

// [x, y, z] is Euler degrees; [x, y, z, w] a quaternion.
template <>
struct Codec<Quaternion> : PlainCopy<Quaternion> {
  static constexpr const char* name = "Quaternion";
  static Json Dump(Quaternion q) {
    return Json::array(
        {codec::Number(q.x), codec::Number(q.y), codec::Number(q.z), codec::Number(q.w)});
  }
  static Status Load(const Json& j, Quaternion& out, RefResolver*);
};

template <>
struct Codec<Color> : PlainCopy<Color> {
  static constexpr const char* name = "Color";
  static Json Dump(Color c) {
    return Json::array(
        {codec::Number(c.r), codec::Number(c.g), codec::Number(c.b), codec::Number(c.a)});
  }
  static Status Load(const Json& j, Color& out, RefResolver*) {
    // The fourth value stays 1 when the list has three, so [1, 0, 0] loads as an opaque red.
    float v[4] = {1, 1, 1, 1};
    Status s = codec::ReadFloats(j, v, 3, 4, "[r, g, b] or [r, g, b, a]");
    // The local array keeps a list that fails halfway from changing the colour.
    if (s) out = {v[0], v[1], v[2], v[3]};
    return s;
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static constexpr const char* name = "list";
  static Json Dump(const std::vector<T>& v) {
    Json a = Json::array();
    for (auto& e : v) a.push_back(Codec<T>::Dump(e));
    return a;
  }
  static Status Load(const Json& j, std::vector<T>& out, RefResolver* refs) {
    if (!j.is_array()) return codec::Expected("a list", j);
    // The elements load into a temporary, so one bad element leaves the field's old list whole.
    std::vector<T> tmp(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      Status s = Codec<T>::Load(j[i], tmp[i], refs);
      // The index leads the message; a text in second place of a float list gives "[1]: expected a
      // number, got a text", and nested lists chain their indexes.
      if (!s) return Error{"[" + std::to_string(i) + "]: " + s.error()};
    }
    out = std::move(tmp);
    return {};
  }
  // Copies one element at a time through the element's codec, so that references inside a list are
  // redirected to the clones too.
  static void Copy(std::vector<T>& dst, const std::vector<T>& src, const CloneMap& map) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) Codec<T>::Copy(dst[i], src[i], map);
  }
};

namespace codec {
// Compiled once for all reference types; what depends on T reaches it as the isAsset flag and the
// pick function.
Result<Object*> LoadRef(const Json& j, const std::type_info& want, const char* wantName,
                        RefResolver* refs, bool isAsset,
                        Object* (*pick)(GameObject&, const Json&, std::string&));
Json DumpRef(const Object* o);
}  // namespace codec

// References to objects, components (by type on the named object) and assets.
template <class T>
struct Codec<Ref<T>> {
  static constexpr const char* name = "reference";
  static Json Dump(const Ref<T>& r) { return codec::DumpRef(r.get()); }
  static Status Load(const Json& j, Ref<T>& out, RefResolver* refs) {
    // Whether T derives from Asset decides the key: {"asset": "..."} for an asset, {"ref": "..."}
    // for an object or component.
    auto r =
        codec::LoadRef(j, typeid(T), typeid(T).name(), refs, std::is_base_of_v<Asset, T>, &Pick);
    if (!r) return Error{r.error()};
    // A JSON null arrives as a null pointer and so clears the reference.
    out = Ref<T>(dynamic_cast<T*>(*r));
    return {};
  }
  static void Copy(Ref<T>& dst, const Ref<T>& src, const CloneMap& map) {
    // A target found in the map is replaced by its mapped counterpart; one that is not, such as an
    // object outside the cloned set, stays shared with the source.
    auto it = map.find(src.get());
    dst = it == map.end() ? src : Ref<T>(dynamic_cast<T*>(it->second));
  }
  // The object itself, or its component of type T; the error names what is missing.
  static Object* Pick(GameObject& go, const Json& j, std::string& err) {
    // if constexpr discards the other branches, so GetComponent<T> is not instantiated for a T
    // that is no component.
    if constexpr (std::is_same_v<T, GameObject>) {
      return &go;
    } else if constexpr (std::is_base_of_v<Component, T>) {
      T* c = nullptr;
      // The optional "component" entry names the component to take; without it the lookup goes by
      // the field's type.
      if (j.contains("component") && j["component"].is_string()) {
        Component* named = go.GetComponent(j["component"].get<std::string>());
        // The cast gives null both for a missing component and for one of another type, so a
        // single message covers the two cases.
        c = dynamic_cast<T*>(named);
        if (!c)
          err = "object '" + go.name + "' has no component " + j["component"].get<std::string>() +
                " of the field's type";
      } else {
        c = go.GetComponent<T>();
        if (!c) err = "object '" + go.name + "' has no component of the field's type";
      }
      return c;
    } else {
      // LoadRef returns assets before it calls pick, so this is for a T that is neither asset,
      // GameObject nor component.
      err = "not an object reference";
      return nullptr;
    }
  }
};

}  // namespace rf
