/*
 * Registers the ad switches, the gate thresholds and two shared constants for access by name. The
 * switches are passed by address, so the registry refers to the variables themselves and not to
 * copies.
 */
#include "game/flow/global_constant.h"

#include "engine/reflect/register.h"
#include "game/flow/utils.h"

namespace {
std::string ScenePrefix() { return utils::scenePrefix; }
float SpringForce() { return utils::springForce; }
}  // namespace

RF_CLASS(GlobalConstant) {
  t.staticField("interstitialLevelTime", &GlobalConstant::interstitialLevelTime);
  t.staticField("ram_value", &GlobalConstant::ram_value);
  t.staticField("isAppOpen", &GlobalConstant::isAppOpen);
  t.staticField("isBanner", &GlobalConstant::isBanner);
  t.staticField("isMaxBanner", &GlobalConstant::isMaxBanner);
  t.staticField("isBigBanner", &GlobalConstant::isBigBanner);
  t.staticField("isInterstitial", &GlobalConstant::isInterstitial);
  t.staticField("isRewarded", &GlobalConstant::isRewarded);
  t.staticField("IsAb", &GlobalConstant::IsAb);
  t.staticField("IsBannerCollap", &GlobalConstant::IsBannerCollap);
}

RF_CLASS(utils) {
  // Both constants go through getter functions, and the null setter leaves them without a way to
  // be written.
  t.staticProperty<std::string>("scenePrefix", &ScenePrefix, nullptr);
  t.staticProperty<float>("springForce", &SpringForce, nullptr);
}
