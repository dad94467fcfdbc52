// Enum fields written by name in scene files ("ease": "outQuad"); an unknown name
// is a load error that lists the known ones.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/codecs.h"

namespace rf {

template <class E>
struct EnumByNameCodec : PlainCopy<E> {
  static constexpr const char* name = "enum";
  // Declared and defined per enum, next to it.
  static const std::vector<std::pair<E, const char*>>& Names();
  static Json Dump(E v) {
    for (auto& [e, n] : Names())
      if (e == v) return n;
    return static_cast<int>(v);
  }
  static Status Load(const Json& j, E& out, RefResolver*) {
    if (j.is_string())
      for (auto& [e, n] : Names())
        if (j.get<std::string>() == n) return out = e, Status{};
    std::string known;
    for (auto& [e, n] : Names()) known += (known.empty() ? "" : ", ") + std::string(n);
    return Error{"expected one of " + known + ", got " +
                 (j.is_string() ? "'" + j.get<std::string>() + "'" : codec::KindOf(j))};
  }
};

}  // namespace rf
