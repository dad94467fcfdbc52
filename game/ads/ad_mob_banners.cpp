// The ad-network manager's three bottom banners: collapsible, standard and
// medium rectangle ("big banner").
#include <fmt/format.h>

#include "engine/core/game_api.h"
#include "game/ads/ad_mob.h"
#include "game/ads/ad_mob_handlers.h"
#include "game/ads/ad_mob_revenue.h"
#include "game/ads/ads_manager_calls.h"
#include "game/analytics/firebasecall.h"
#include "game/flow/global_constant.h"

using namespace rf;
using ads::BackendReady;
using ads::IfAlive;

namespace {

// The standard and collapsible requests and the Adaptive case of SdkSizeOf share this size, so a
// change here reaches all three.
sdk::AdSize FullWidthAdaptive() { return sdk::AdSize::AnchoredAdaptive(sdk::AdSize::kFullWidth); }

void ReportBannerPaid(const sdk::AdValue& value, const char* adType,
                      AppmetricaAnalytics::AdFormat format, const char* adUnit) {
  // The amount is logged in micros, unscaled: 2500 with USD prints "Banner view paid 2500 USD."
  // and means 0.0025 dollars.
  Debug::Log(fmt::format("Banner view paid {} {}.", value.valueMicros, value.currencyCode));
  ReportAdNetworkRevenue(value, adType, format, adUnit);
}

}  // namespace

sdk::AdSize SdkSizeOf(BannerSize size) {
  switch (size) {
    case BannerSize::Banner:
      return sdk::AdSize::Banner();
    case BannerSize::SmartBanner:
      return sdk::AdSize::SmartBanner();
    case BannerSize::MediumRectangle:
      return sdk::AdSize::MediumRectangle();
    case BannerSize::IABBanner:
      return sdk::AdSize::IABBanner();
    case BannerSize::Leaderboard:
      return sdk::AdSize::Leaderboard();
    case BannerSize::Adaptive:
      return FullWidthAdaptive();
  }
  // Reached only by a value outside the enumerators above. Leaving out a default case lets the
  // compiler warn when a new size is not handled.
  return sdk::AdSize::Banner();
}

// ---------------------------------------------------------------- collapsible

void AdMob::RequestCollapsibleBannerAd() {
  if (!GlobalConstant::IsBannerCollap || !settingsLoaded_) return;
  // The old banner is hidden and destroyed before its pointer is dropped, as the manager has no
  // other handle to take it off the screen with.
  if (collapsibleBannerView) {
    collapsibleBannerView->Hide();
    collapsibleBannerView->Destroy();
  }
  collapsibleBannerView.reset();
  adSize = FullWidthAdaptive();
  collapsibleBannerView =
      sdk::AdNetworkSdk().CreateBanner(collapsBannerID, adSize, sdk::AdPosition::Bottom);
  // The flags go to "requested" before LoadAd is called, so the result of a quick load or failure
  // is not overwritten by this reset.
  isCollapsibleBannerRequested = true;
  isCollapsibleBannerLoaded = false;
  isCollapsibleBannerOpened = false;
  AddCollapsibleHandlers(*collapsibleBannerView);
  // The extra parameter asks for a collapsible ad whose expanded part lines up with the bottom
  // edge, which matches the Bottom position given to CreateBanner.
  collapsibleBannerView->LoadAd(sdk::AdRequest{{{"collapsible", "bottom"}}});
  // The banner loads out of sight; ShowCollapsibleBanner is what puts it on the screen.
  HideCollapsBanner();
}

// The handlers belong to one banner: a newer request's banner has its own.
void AdMob::AddCollapsibleHandlers(sdk::BannerView& view) {
  // The handlers are stored in the view itself, so a shared_ptr captured here would keep the view
  // alive through its own handlers. The view must already be owned by a shared_ptr, or
  // weak_from_this gives an empty pointer.
  std::weak_ptr<sdk::BannerView> mine = view.weak_from_this();
  auto current = [mine](AdMob& m) { return m.collapsibleBannerView == mine.lock(); };
  view.OnBannerAdLoaded += IfAlive(this, [current](AdMob& m) {
    if (!current(m)) return;
    isCollapsibleBannerRequested = false;
    isCollapsibleBannerLoaded = true;
    isCollapsibleBannerOpened = false;
    // The loaded banner is not shown directly: the mediation manager is asked, and it decides
    // which banner goes up.
    if (ads::AdsManagerRegistered()) ads::ShowBanner();
  });
  view.OnBannerAdLoadFailed += IfAlive(this, [current](AdMob& m, const sdk::AdError&) {
    if (!current(m)) return;
    isCollapsibleBannerRequested = isCollapsibleBannerLoaded = isCollapsibleBannerOpened = false;
    // A failed load is not retried here; the mediation banner steps in if it has one.
    if (ads::IsMaxBannerAvailable()) ads::ShowBanner();
  });
  view.OnAdImpressionRecorded += IfAlive(this, [current](AdMob& m) {
    // An impression counts as opened too, and while this flag is set ShowAppOpenAd returns without
    // showing anything.
    if (current(m)) isCollapsibleBannerOpened = true;
  });
  view.OnAdFullScreenContentOpened += IfAlive(this, [current](AdMob& m) {
    if (current(m)) isCollapsibleBannerOpened = true;
  });
  view.OnAdFullScreenContentClosed += IfAlive(this, [current](AdMob& m) {
    if (current(m)) isCollapsibleBannerOpened = false;
  });
  // There is no check for the current banner here, so revenue from a banner that has since been
  // replaced is still reported.
  view.OnAdPaid += [](const sdk::AdValue& v) {
    ReportBannerPaid(v, "Collap_Banner", AppmetricaAnalytics::Banner, "Collap_Banner");
  };
}

// The loaded flag is left alone, so ShowCollapsibleBanner can bring the same banner back without a
// new request.
void AdMob::HideCollapsBanner() {
  if (!collapsibleBannerView) return;
  collapsibleBannerView->Hide();
  isCollapsibleBannerOpened = false;
}

void AdMob::ShowCollapsibleBanner() {
  Debug::Log("ShowCollapsibleBanner");
  if (GlobalConstant::IsBannerCollap) {
    if (collapsibleBannerView && isCollapsibleBannerLoaded) {
      Debug::Log("Collapsible banner loaded: showing it");
      // The mediation banner is hidden before the collapsible one appears, so that the two do not
      // share the bottom of the screen.
      if (ads::AdsManagerRegistered()) ads::HideBanner();
      collapsibleBannerView->Show();
      isCollapsibleBannerOpened = true;
      return;
    }
    // Nothing is ready to show, so a new banner is requested and the call below lets the mediation
    // manager fill the gap. When the request loads, its handler calls ads::ShowBanner again.
    RequestCollapsibleBannerAd();
  } else if (collapsibleBannerView) {
    // The switch went off after a collapsible banner had come: it is ended
    // here, or the arbitration would hand the request back for ever.
    EndCollapsibleBanner();
  }
  if (ads::AdsManagerRegistered()) ads::ShowBanner();
}

// The caller must have checked that collapsibleBannerView is set, as it is used here without a
// test. Clearing all three flags also lifts the hold that an opened collapsible banner puts on
// app-open ads.
void AdMob::EndCollapsibleBanner() {
  Debug::Log("Collapsible banners are switched off: the collapsible banner is removed");
  collapsibleBannerView->Hide();
  collapsibleBannerView->Destroy();
  collapsibleBannerView.reset();
  isCollapsibleBannerRequested = isCollapsibleBannerLoaded = isCollapsibleBannerOpened = false;
}

// ---------------------------------------------------------------- standard

void AdMob::RequestBannerAd() {
  if (!settingsLoaded_) return;
  if (bannerView) bannerView->Destroy();
  IsAdmobBannerShowing = false;
  bannerView.reset();
  adSize = FullWidthAdaptive();
  bannerView = sdk::AdNetworkSdk().CreateBanner(bannerID, adSize, sdk::AdPosition::Bottom);
  AddStandardHandlers(*bannerView);
  bannerView->LoadAd(sdk::AdRequest{});
  // The banner stays hidden while it loads; the loaded handler shows it, unless the mediation
  // banner is up.
  bannerView->Hide();
}

void AdMob::AddStandardHandlers(sdk::BannerView& view) {
  std::weak_ptr<sdk::BannerView> mine = view.weak_from_this();
  auto current = [mine](AdMob& m) { return m.bannerView == mine.lock(); };
  view.OnBannerAdLoaded += IfAlive(this, [current](AdMob& m) {
    if (!current(m)) return;
    // The hidden banner is kept, so a later ShowBanner can show it without another load.
    if (ads::IsMaxBannerShowing()) {
      Debug::Log("Banner loaded; the mediation banner has been shown, so it stays hidden");
      return;
    }
    m.bannerView->Show();
    m.IsAdmobBannerShowing = true;
  });
  view.OnBannerAdLoadFailed += IfAlive(this, [current](AdMob& m, const sdk::AdError&) {
    if (!current(m)) return;
    if (ads::IsMaxBannerAvailable()) ads::ShowBanner();
    // This puts a new view in m.bannerView, so later events of the failed one no longer match and
    // are ignored.
    m.RequestBannerAd();
  });
  view.OnAdPaid += [](const sdk::AdValue& v) {
    ReportBannerPaid(v, "Banner", AppmetricaAnalytics::Banner, "small_banner");
  };
}

// With no banner yet, this call only starts the request, and the loaded handler does the showing.
// With one in place it is shown at once.
void AdMob::ShowBanner() {
  if (!bannerView) {
    RequestBannerAd();
    return;
  }
  ShowWithoutRequestBanner();
}

void AdMob::ShowWithoutRequestBanner() {
  if (!bannerView) return;
  Debug::Log("Show banner");
  bannerView->Show();
  IsAdmobBannerShowing = true;
}

void AdMob::HideBanner() {
  if (bannerView) bannerView->Hide();
}

// ---------------------------------------------------------------- big banner

void AdMob::RequestBigBanner() {
  // Each gate returns before the present banner is touched, so a refused request leaves the old
  // one as it was.
  if (!BackendReady()) {
    Debug::Log("big banner: the backend is not initialised yet");
    return;
  }
  if (!GlobalConstant::isBigBanner) {
    Debug::Log("return  bigbanner");
    return;
  }
  if (!settingsLoaded_) return;
  if (bigBannerView) bigBannerView->Destroy();
  bigBannerView = sdk::AdNetworkSdk().CreateBanner(BigBannerID, sdk::AdSize::MediumRectangle(),
                                                   sdk::AdPosition::Bottom);
  AddBigBannerHandlers(*bigBannerView);
  bigBannerView->LoadAd(sdk::AdRequest{});  // CreateAdRequestBigBanner: a plain request
  // Unlike the standard banner, this one does not appear by itself: its loaded handler only sets
  // BigBannerLoaded, and ShowBigbanner has to be called.
  bigBannerView->Hide();
}

void AdMob::AddBigBannerHandlers(sdk::BannerView& view) {
  std::weak_ptr<sdk::BannerView> mine = view.weak_from_this();
  auto current = [mine](AdMob& m) { return m.bigBannerView == mine.lock(); };
  view.OnBannerAdLoaded += IfAlive(this, [current](AdMob& m) {
    if (current(m)) m.BigBannerLoaded = true;
  });
  view.OnBannerAdLoadFailed += IfAlive(this, [current](AdMob& m, const sdk::AdError&) {
    if (!current(m)) return;
    m.BigBannerLoaded = false;
    m.RequestBigBanner();
  });
  view.OnAdPaid += [](const sdk::AdValue& v) {
    ReportBannerPaid(v, "BigBanner", AppmetricaAnalytics::MREC, "Big_Banner");
  };
}

void AdMob::ShowBigbanner() {
  Debug::Log(fmt::format("big banner : {}", GlobalConstant::isBigBanner));
  if (!BackendReady()) return;
  Debug::Log(fmt::format("big banner loaded : {}", BigBannerLoaded));
  if (!GlobalConstant::isBigBanner && !BigBannerLoaded) return;
  Debug::Log("big banner : showing");
  // No request is made from here, so RequestBigBanner must have created the view beforehand.
  if (!bigBannerView) return;
  bigBannerView->Show();
  // The interstitial's close handler reads this flag to decide whether there is a big banner to
  // hide.
  IsBigBannerEnable = true;
}

// The flag is cleared even when there is no view, so a closing interstitial finds nothing left to
// hide.
void AdMob::HideBigBanner(bool /*isCallfromAppOpen*/) {
  if (bigBannerView) bigBannerView->Hide();
  IsBigBannerEnable = false;
}

// Turns the two size settings into SDK sizes. The result in adSize lasts only until the next
// standard or collapsible request, which writes the full-width adaptive size over it.
void AdMob::BannerSpecs() {
  adSizeRect = SdkSizeOf(RectbannerSize);
  adSize = SdkSizeOf(bannerSize);
  if (bannerSize == BannerSize::Adaptive) Debug::Log("Adaptive on ..");
}
