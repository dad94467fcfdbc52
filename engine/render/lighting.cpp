/*
 * Binds text names to the fields of the light and of the scene's look, so the reflection layer can
 * reach those members by name.
 */
#include "engine/render/lighting.h"

#include "engine/reflect/register.h"

namespace rf {

RF_COMPONENT(Light, Behaviour) {
  // The enum fields, here and in "shadows", take their value names from EnumNames in lighting.h,
  // so a new enumerator needs an entry there.
  t.field("type", &Light::type);
  t.field("color", &Light::color);
  t.field("intensity", &Light::intensity);
  t.field("shadows", &Light::shadows);
  t.field("shadowStrength", &Light::shadowStrength);
}

RF_COMPONENT(RenderSettings, Behaviour) {
  t.field("ambientSkyColor", &RenderSettings::ambientSkyColor);
  t.field("ambientGroundColor", &RenderSettings::ambientGroundColor);
  t.field("skyTopColor", &RenderSettings::skyTopColor);
  t.field("skyHorizonColor", &RenderSettings::skyHorizonColor);
  t.field("skyGroundColor", &RenderSettings::skyGroundColor);
  t.field("fog", &RenderSettings::fog);
  t.field("fogColor", &RenderSettings::fogColor);
  t.field("fogStartDistance", &RenderSettings::fogStartDistance);
  t.field("fogEndDistance", &RenderSettings::fogEndDistance);
  t.field("shadowDistance", &RenderSettings::shadowDistance);
  t.field("smoothEdges", &RenderSettings::smoothEdges);
}

}  // namespace rf
