/*
 * Tests isRev only at the moment of enabling, so setting it later starts no wait until the next
 * OnEnable.
 */
#include "game/ads/rect_banner_manager.h"

#include "engine/reflect/register.h"

using namespace rf;

namespace {
constexpr float kWaitSeconds = 0.1f;
}

void RectBannerManager::OnEnable() {
  if (isRev) StartCoroutine(Wait());
}

Routine RectBannerManager::Wait() { co_await WaitForSecondsRealtime(kWaitSeconds); }

RF_COMPONENT(RectBannerManager, Behaviour) {
  t.field("isRev", &RectBannerManager::isRev);
  t.op("ShowBanner", &RectBannerManager::ShowBanner);
  t.op("HideBanner", &RectBannerManager::HideBanner);
}
