/*
 * Registers the panel's operations so that they can be called by name.
 */
#include "game/hud/hud_panel.h"

#include "engine/reflect/register.h"

RF_COMPONENT(HudPanel, rf::Behaviour) {
  t.op("Show", &HudPanel::Show);
  t.op("Hide", &HudPanel::Hide);
  t.op("Toggle", &HudPanel::Toggle);
}
