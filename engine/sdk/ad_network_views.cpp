// The ad-network SDK's ad handles: banners and full-screen ads.
#include "engine/sdk/ad_network.h"

namespace rf::sdk {

BannerView::BannerView(AdNetwork& sdk, int id, std::string adUnit, AdSize size,
                       AdPosition /*position*/)
    : sdk_(sdk), id_(id), adUnit_(std::move(adUnit)), size_(size) {}

// The collapsible request wins over the size: a 300 x 250 banner loaded as collapsible follows the
// collapsible keys.
const char* BannerView::kind() const {
  if (collapsible_) return "collapsible";
  if (size_.width == 300 && size_.height == 250) return "bigbanner";
  return "banner";
}

std::optional<BannerStrip> BannerView::Strip() const {
  if (!visible() || !loaded_) return std::nullopt;
  std::string k = kind();
  std::string label = k == "collapsible" ? "Test ad: collapsible banner"
                      : k == "bigbanner" ? "Test ad: medium rectangle"
                                         : "Test ad: banner";
  // The SDK marks full width with -1, while BannerStrip marks it with 0.
  float width = size_.width == AdSize::kFullWidth ? 0 : static_cast<float>(size_.width);
  return BannerStrip{label, width, static_cast<float>(size_.height), expanded_};
}

nlohmann::json BannerView::Tag() const { return {{"banner", id_}, {"kind", kind()}}; }

void BannerView::LoadAd(const AdRequest& request) {
  auto it = request.extras.find("collapsible");
  // Set before Tag and the fill key are built, because kind() reads it. Each load decides anew, so
  // a request without the extra makes the banner an ordinary one again.
  collapsible_ = it != request.extras.end() && it->second != "";
  nlohmann::json args = Tag();
  args["adUnit"] = IdTail(adUnit_);
  args["extras"] = request.extras;
  sdk_.Call("LoadBanner", args);
  if (destroyed_) return sdk_.Warn("LoadBanner on a destroyed banner: ignored");
  // With two quick loads numbered 1 and 2, the answer to the first finds load_ at 2 and stops,
  // raising nothing and using no fill entry.
  int load = ++load_;
  // Weak, so a load in flight does not keep alive a banner its owner has dropped.
  std::weak_ptr<BannerView> self = weak_from_this();
  std::string key = std::string("adnetwork.") + kind() + ".load";
  sdk_.After(kAdLatency, [self, load, key] {
    auto b = self.lock();
    if (!b || b->destroyed_ || b->load_ != load) return;
    b->Loaded(b->sdk_.Fills(key));
  });
}

void BannerView::Loaded(bool fill) {
  if (!fill) {
    // A failed reload also takes an earlier ad off the screen, since Strip needs loaded_.
    loaded_ = false;
    AdError e{AdErrorCode::NoFill, "No fill."};
    nlohmann::json args = Tag();
    args["code"] = static_cast<int>(e.code);
    args["message"] = e.message;
    sdk_.Callback("OnBannerAdLoadFailed", args);
    OnBannerAdLoadFailed.Raise(e);
    return;
  }
  loaded_ = true;
  // The new creative earns its own impression, even if the one before was counted.
  impressed_ = false;
  sdk_.Notify("OnBannerAdLoaded", Tag(), OnBannerAdLoaded);
  CountImpression();
}

// A loaded creative on screen is one impression, paid; a collapsible banner
// reports it only when the profile says so.
void BannerView::CountImpression() {
  // Reached from both a load and a Show, so a banner loaded while hidden is counted once it is
  // shown. Marking it before the handlers run keeps the same creative from being counted twice.
  if (destroyed_ || !visible_ || !loaded_ || impressed_) return;
  impressed_ = true;
  // The creative stays marked as counted, and the paid notification is skipped along with the
  // impression.
  if (collapsible_ && AdSetting("adnetwork.collapsible.impression") == "no") return;
  sdk_.Notify("OnAdImpressionRecorded", Tag(), OnAdImpressionRecorded);
  sdk_.Paid(Tag(), OnAdPaid);
}

void BannerView::Show() {
  sdk_.Call("ShowBanner", Tag());
  if (destroyed_) return;
  visible_ = true;
  std::weak_ptr<BannerView> self = weak_from_this();
  sdk_.After(0, [self] {
    if (auto b = self.lock()) b->CountImpression();
  });
}

void BannerView::Hide() {
  sdk_.Call("HideBanner", Tag());
  visible_ = false;
}

void BannerView::Destroy() {
  sdk_.Call("DestroyBanner", Tag());
  // Nothing sets this back: later loads and shows are traced but have no effect, and an answer in
  // flight is dropped.
  destroyed_ = true;
  visible_ = expanded_ = false;
}

void BannerView::Expand() {
  if (!collapsible_ || !visible() || !loaded_ || expanded_) return;
  expanded_ = true;
  sdk_.Notify("OnAdFullScreenContentOpened", Tag(), OnAdFullScreenContentOpened);
}

void BannerView::Collapse() {
  // Destroy clears expanded_ as well, so collapsing a destroyed banner raises no closing
  // notification.
  if (!expanded_) return;
  expanded_ = false;
  sdk_.Notify("OnAdFullScreenContentClosed", Tag(), OnAdFullScreenContentClosed);
}

void BannerView::Click() {
  if (visible() && loaded_) sdk_.Notify("OnAdClicked", Tag(), OnAdClicked);
}

FullScreenAd::FullScreenAd(AdNetwork& sdk, int id, FullScreenFormat format, std::string adUnit)
    : sdk_(sdk), id_(id), format_(format), adUnit_(std::move(adUnit)) {}

nlohmann::json FullScreenAd::Tag() const {
  return {{"ad", id_}, {"format", FullScreenFormatName(format_)}};
}

bool FullScreenAd::CanShowAd() {
  // Only this ad's own state counts; Show can still fail with NotReady while another ad is up.
  bool can = !shown_ && !destroyed_;
  nlohmann::json args = Tag();
  args["can"] = can;
  sdk_.Call("CanShowAd", args);
  return can;
}

void FullScreenAd::Show() {
  sdk_.Call(std::string("Show") + FullScreenFormatName(format_) + "Ad", Tag());
  sdk_.Show(*this);
}

void FullScreenAd::Show(std::function<void(Reward)> onUserEarnedReward) {
  // Stored before showing, because AdNetwork::Close reads it when the ad ends.
  onReward_ = std::move(onUserEarnedReward);
  Show();
}

void FullScreenAd::Destroy() {
  sdk_.Call("DestroyAd", Tag());
  destroyed_ = true;
}

}  // namespace rf::sdk
