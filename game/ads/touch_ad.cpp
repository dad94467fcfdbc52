/*
 * Accumulates frame time in Update and spends it in InterShowForABTest, which either shows an
 * interstitial and zeroes the counter or asks the GameManager to load the next scene.
 */
#include "game/ads/touch_ad.h"

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"
#include "game/ads/ads_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/global_constant.h"

using namespace rf;

void TouchAd::Awake() {
  if (!Instance) Instance = this;
}

void TouchAd::Update() { AdCountAB += Time::deltaTime(); }

void TouchAd::InterShowForABTest(const std::string& placement) {
  // Readiness is asked only once the time test has passed.
  bool show = AdCountAB > static_cast<float>(GlobalConstant::interstitialLevelTime);
  AdsManager* ads = show ? AdsManager::Insatance.get() : nullptr;
  if (show && !ads) Debug::LogWarning("interstitial gate: no AdsManager; the level moves on");
  if (ads && ads->CheckInterstitialAdReady()) {
    IsABTime = true;
    ads->ShowInterstitial(placement);
    // Zeroed only when an ad is asked for, so a call that finds none ready keeps its time and the
    // next one passes the time test at once.
    AdCountAB = 0;
    return;
  }
  if (GameManager* gm = GameManager::Instance()) gm->NewLoadScene();
}

RF_COMPONENT(TouchAd, Behaviour) {
  t.staticField("Instance", &TouchAd::Instance);
  t.field("AdCountAB", &TouchAd::AdCountAB);
  t.field("LoseCounter", &TouchAd::LoseCounter);
  t.field("IsABTime", &TouchAd::IsABTime);
  t.op("InterShowForABTest", &TouchAd::InterShowForABTest);
}
