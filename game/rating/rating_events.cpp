/*
 * Passes a button's suffix to whichever live component is registered as the analytics facade,
 * looking it up afresh on every send so that no pointer outlives it.
 */
#include "game/rating/rating_events.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/registry.h"

using namespace rf;

namespace {

constexpr std::string_view kFacade = "AnalyticsManager";

// The facade registers itself first-come; the first live one is that one.
Component* FindFacade() {
  // Components without registered type information give a null TypeOf and are passed over.
  for (GameObject* go : engine().LiveObjects(false))
    for (Component* c : go->GetComponents<Component>())
      if (const TypeInfo* t = TypeOf(*c); t && t->name == kFacade) return c;
  return nullptr;
}

}  // namespace

void SendRatingButtonEvent(const std::string& suffix, RatingEventServices to) {
  Component* facade = FindFacade();
  if (!facade) return;
  const nlohmann::json arg = suffix;
  const char* op = to == RatingEventServices::Both ? "CustomBtnEvent" : "FB_CustomBtnEvent";
  (void)engine().CallByName(*facade, op, &arg, "RateUsPanelEventListener");
}
