/*
 * Enables the component that GMnger refers to, or does nothing when none is set.
 */
#include "game/flow/enable_gp.h"

#include "engine/reflect/register.h"

void EnableGP::EnableGManager() {
  if (GMnger) GMnger->setEnabled(true);
}

RF_COMPONENT(EnableGP, rf::Behaviour) {
  t.field("GMnger", &EnableGP::GMnger);
  t.op("EnableGManager", &EnableGP::EnableGManager);
}
