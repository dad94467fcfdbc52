/*
 * Turns layer names into numbers, numbers into names, and lists of names into masks. The static
 * functions of LayerMask fetch the current world's custom names and hand them to the detail
 * functions, which take the map as an argument and need no engine.
 */
#include "engine/physics/layers.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

namespace rf {

namespace {

constexpr std::pair<int, const char*> kBuiltIn[] = {{Layers::Default, "Default"},
                                                    {Layers::TransparentFX, "TransparentFX"},
                                                    {Layers::IgnoreRaycast, "Ignore Raycast"},
                                                    {Layers::Water, "Water"},
                                                    {Layers::UI, "UI"}};

const LayerNames& CustomNames() {
  static const LayerNames none;
  // With no engine or no physics world the shared empty map is returned, so the built-in names
  // still resolve.
  if (!Engine::HasCurrent()) return none;
  PhysicsWorld* w = engine().GetSystem<PhysicsWorld>();
  return w ? w->settings().layerNames : none;
}

}  // namespace

namespace detail {

int NameToLayerIn(const LayerNames& custom, std::string_view name) {
  // Built-in names win: a custom layer 9 called Water is not found by name, since Water gives 4.
  for (auto& [layer, n] : kBuiltIn)
    if (name == n) return layer;
  for (auto& [layer, n] : custom)
    if (name == n) return layer;
  return -1;
}

std::string LayerToNameIn(const LayerNames& custom, int layer) {
  for (auto& [l, n] : kBuiltIn)
    if (l == layer) return n;
  auto it = custom.find(layer);
  return it == custom.end() ? std::string() : it->second;
}

}  // namespace detail

int LayerMask::NameToLayer(std::string_view name) {
  return detail::NameToLayerIn(CustomNames(), name);
}

std::string LayerMask::LayerToName(int layer) {
  return detail::LayerToNameIn(CustomNames(), layer);
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int32_t mask = 0;
  // Default and Water set bits 0 and 4, a mask of 17. The unsigned shift lets layer 31 reach the
  // sign bit.
  for (auto n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= static_cast<int32_t>(1u << l);
  return LayerMask(mask);
}

}  // namespace rf
