// The sun and the look of the world around the scene: ambient light, a
// gradient sky, fog and how far shadows reach.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/enum_codec.h"

namespace rf {

enum class LightType { Directional };
enum class LightShadows { None, Hard, Soft };
template <>
struct EnumNames<LightType> {
  static constexpr std::pair<LightType, const char*> values[] = {
      {LightType::Directional, "Directional"}};
};
template <>
struct Codec<LightType> : NamedEnumCodec<LightType> {};
template <>
struct EnumNames<LightShadows> {
  static constexpr std::pair<LightShadows, const char*> values[] = {
      {LightShadows::None, "None"}, {LightShadows::Hard, "Hard"}, {LightShadows::Soft, "Soft"}};
};
template <>
struct Codec<LightShadows> : NamedEnumCodec<LightShadows> {};

// Shines along its transform's forward axis. The first enabled one lights the scene.
class Light : public Behaviour {
 public:
  LightType type = LightType::Directional;
  Color color{1, 0.96f, 0.89f, 1};
  float intensity = 0.85f;
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 0.8f;  // 0..1
};

// One per scene, optional; the first active one counts.
class RenderSettings : public Behaviour {
 public:
  Color ambientSkyColor{0.40f, 0.45f, 0.52f, 1};
  Color ambientGroundColor{0.22f, 0.21f, 0.20f, 1};
  Color skyTopColor{0.26f, 0.47f, 0.80f, 1};
  Color skyHorizonColor{0.78f, 0.86f, 0.93f, 1};
  Color skyGroundColor{0.36f, 0.34f, 0.32f, 1};
  bool fog = false;
  Color fogColor{0.78f, 0.86f, 0.93f, 1};
  float fogStartDistance = 30;  // metres
  float fogEndDistance = 120;   // metres
  float shadowDistance = 25;    // metres from the camera
  // Anti-aliased edges by a pass over the part of the picture where objects stand:
  // two or three milliseconds a frame at 1280 x 720 on a software rasteriser, next to
  // nothing on a graphics card.
  bool smoothEdges = true;
};

}  // namespace rf
