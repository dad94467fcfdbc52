/*
 * Registers the marker's four settings by name; no behaviour is attached to them here.
 */
#include "game/ads/adscaller_gp.h"

#include "engine/reflect/register.h"

using namespace rf;

RF_COMPONENT(Adscaller_GP, Behaviour) {
  t.field("isMaxAd", &Adscaller_GP::isMaxAd);
  t.field("isLoading", &Adscaller_GP::isLoading);
  t.field("isDelay", &Adscaller_GP::isDelay);
  t.field("delayTime", &Adscaller_GP::delayTime);
}
