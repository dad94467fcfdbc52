// Enum fields read and written by name in scene files ("Directional", "outQuad").
// Specialise EnumNames<E> with a `values` table, then derive Codec<E> from
// NamedEnumCodec<E>; an unknown name is a load error listing the known ones.
#pragma once

#include <string>
#include <utility>

#include "engine/reflect/codecs.h"

namespace rf {

template <class E>
struct EnumNames;  // static constexpr std::pair<E, const char*> values[] = {...};

template <class E>
const char* EnumName(E v) {
  for (auto& [value, name] : EnumNames<E>::values)
    if (value == v) return name;
  return "?";
}

template <class E>
struct NamedEnumCodec : PlainCopy<E> {
  static constexpr const char* name = "enum";
  static Json Dump(E v) { return EnumName(v); }
  static Status Load(const Json& j, E& out, RefResolver*) {
    std::string all;
    for (auto& [value, n] : EnumNames<E>::values) {
      if (j.is_string() && j.get<std::string>() == n) return out = value, Status{};
      all += all.empty() ? n : std::string(", ") + n;
    }
    if (j.is_string())
      return Error{"expected one of " + all + ", got '" + j.get<std::string>() + "'"};
    return codec::Expected(("one of " + all).c_str(), j);
  }
};

}  // namespace rf
