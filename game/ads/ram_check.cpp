/*
 * Applies the shared free-memory measurement to a per-component threshold: at the default of 200,
 * a reading of 200 MB fails and 201 passes.
 */
#include "game/ads/ram_check.h"

#include "engine/reflect/register.h"
#include "game/ads/memory_checker.h"

bool RamCheck::isRamAvailable() {
  availMemory = MeasureAvailableMemoryMB();
  return availMemory > MinMemoryToShowAd;
}

RF_COMPONENT(RamCheck, rf::Behaviour) {
  t.field("availMemory", &RamCheck::availMemory);
  t.field("MinMemoryToShowAd", &RamCheck::MinMemoryToShowAd);
  t.op("isRamAvailable", &RamCheck::isRamAvailable);
}
