// The two rig tables as the repository's content/rigs files give them, each
// read once per test run; a file that does not load fails the test that asks.
#pragma once

#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/kits/puppet/rig_file.h"

namespace rf::testing {

inline std::string SourceContentDir() {
  const char* dir = std::getenv("RF_SOURCE_DIR");
  return std::string(dir ? dir : ".") + "/content";
}

inline const RigTable& SourceRig(RigStyle style) {
  static std::map<RigStyle, RigTable> loaded;
  if (auto it = loaded.find(style); it != loaded.end()) return it->second;
  auto table = LoadRig(SourceContentDir(), style);
  if (!table) throw std::runtime_error(table.error());
  return loaded.emplace(style, std::move(*table)).first->second;
}

}  // namespace rf::testing
