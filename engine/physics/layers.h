// Layers 0..31 and masks of them. The built-in names are those of the engine the
// game was designed on; a project may name the free layers (8..31) in its settings.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace rf {

namespace Layers {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
}  // namespace Layers

// Layer names beyond the built-in ones, owned by the physics world.
using LayerNames = std::map<int, std::string>;

struct LayerMask {
  int32_t value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int32_t v) : value(v) {}
  constexpr operator int32_t() const { return value; }
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && (static_cast<uint32_t>(value) >> layer) & 1u;
  }

  static constexpr LayerMask All() { return LayerMask(-1); }
  // Every layer but "Ignore Raycast": what queries use when not told otherwise.
  static constexpr LayerMask DefaultRaycastLayers() {
    return LayerMask(static_cast<int32_t>(~(1u << Layers::IgnoreRaycast)));
  }
  static constexpr LayerMask Only(int layer) {
    return LayerMask(static_cast<int32_t>(1u << static_cast<unsigned>(layer)));
  }

  // -1 for an unknown name, as the commercial engine answers.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  // The mask of the named layers; unknown names are skipped.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

namespace detail {
int NameToLayerIn(const LayerNames& custom, std::string_view name);
std::string LayerToNameIn(const LayerNames& custom, int layer);
}  // namespace detail

}  // namespace rf
