// Registers a field read and written through accessors whose setter may refuse
// a value (a negative size, a mass of 0): the refusal becomes the load error of
// the scene file. References are re-pointed on Instantiate like plain fields.
#pragma once

#include <type_traits>
#include <utility>

#include "engine/reflect/register.h"

namespace rf {

namespace detail {
TypeInfo& MutableTypeInfo(std::type_index type);
}  // namespace detail

template <class T, class M, class R>
void CheckedProperty(TypeBuilder<T>&, const char* name, M (T::*getter)() const, R (T::*setter)(M)) {
  using V = std::decay_t<M>;
  FieldInfo f;
  f.name = name;
  f.typeName = Codec<V>::name;
  f.get = [getter](const void* self) {
    return Codec<V>::Dump((static_cast<const T*>(self)->*getter)());
  };
  f.set = [setter](void* self, const Json& j, RefResolver* refs) -> Status {
    V v{};
    Status s = Codec<V>::Load(j, v, refs);
    if (!s) return s;
    if constexpr (std::is_same_v<R, Status>) {
      return (static_cast<T*>(self)->*setter)(std::move(v));
    } else {
      (static_cast<T*>(self)->*setter)(std::move(v));
      return {};
    }
  };
  f.copy = [getter, setter](void* dst, const void* src, const CloneMap& map) {
    V v{};
    Codec<V>::Copy(v, (static_cast<const T*>(src)->*getter)(), map);
    (static_cast<T*>(dst)->*setter)(std::move(v));
  };
  detail::MutableTypeInfo(typeid(T)).fields.push_back(std::move(f));
}

// A value computed by the engine, readable by name (dumps, scenarios), never set from files.
template <class T, class M>
void ReadOnlyProperty(TypeBuilder<T>&, const char* name, M (T::*getter)() const) {
  using V = std::decay_t<M>;
  FieldInfo f;
  f.name = name;
  f.typeName = Codec<V>::name;
  f.get = [getter](const void* self) {
    return Codec<V>::Dump((static_cast<const T*>(self)->*getter)());
  };
  detail::MutableTypeInfo(typeid(T)).fields.push_back(std::move(f));
}

}  // namespace rf
