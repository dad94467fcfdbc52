/*
 * Forwards plain function calls to the registered AdMob, so callers need only the small header and
 * not the class. The acting functions look the instance up on every call, while the two flag
 * readers use class-level values and need no instance.
 */
#include "game/ads/ad_mob_calls.h"

#include "game/ads/ad_mob.h"

namespace ads {

namespace {
AdMob* Registered() { return AdMob::Instance.get(); }
}  // namespace

bool AdMobRegistered() { return Registered() != nullptr; }
bool IsCollapsibleBannerOpened() { return AdMob::isCollapsibleBannerOpened; }
bool IsCollapsibleBannerRequested() { return AdMob::isCollapsibleBannerRequested; }

void HideStandardBanner() {
  if (AdMob* m = Registered(); m && m->bannerView) m->bannerView->Hide();
}

void HideCollapsBanner() {
  if (AdMob* m = Registered()) m->HideCollapsBanner();
}

void ShowCollapsibleBanner() {
  if (AdMob* m = Registered()) m->ShowCollapsibleBanner();
}

void RequestCollapsibleBannerAd() {
  if (AdMob* m = Registered()) m->RequestCollapsibleBannerAd();
}

void ShowAppOpenAd() {
  if (AdMob* m = Registered()) m->ShowAppOpenAd();
}

}  // namespace ads
