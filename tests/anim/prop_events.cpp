/*
 * Registers each recording method under the name that clip events use; an event naming an
 * operation no component type registers fails to load.
 */
#include "tests/anim/prop_events.h"

#include "engine/reflect/register.h"

using rf::Behaviour;
using rf::testing::PropEvents;

RF_COMPONENT(PropEvents, Behaviour) {
  t.op("detonaterCalled", &PropEvents::detonaterCalled);
  t.op("CompleteCookAnimation", &PropEvents::CompleteCookAnimation);
  t.op("ProcessAfterAnimation", &PropEvents::ProcessAfterAnimation);
  t.op("freeInAnim", &PropEvents::freeInAnim);
  t.op("exploded", &PropEvents::exploded);
  t.op("Nudge", &PropEvents::Nudge);
}
