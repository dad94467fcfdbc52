// A world with the ad-network manager: the gates' world with its class-level
// state reset, and a backend that counts as up (or not) without fetching.
#pragma once

#include <algorithm>
#include <tuple>

#include "engine/core/game_api.h"
#include "engine/sdk/ad_network.h"
#include "engine/sdk/stand_ins.h"
#include "game/ads/ad_mob.h"
#include "tests/ads/gates_fixture.h"

namespace rf::testing {

struct AdMobWorld : GatesWorld {
  AdMobWorld() {
    AdMob::Instance.reset();
    AdMob::isCollapsibleBannerRequested = false;
    AdMob::isCollapsibleBannerLoaded = false;
    AdMob::isCollapsibleBannerOpened = false;
  }
  // The profile first (the stand-ins read it once they start), then the
  // backend's state and the manager, started by one frame.
  AdMob& Start(const std::map<std::string, std::string>& profile = {}, bool backendUp = true) {
    auto values = profile;
    values.emplace("backend.dependencies", "unavailable-other");  // no fetch: switches stay
    SetProfile(values);
    sdk::InstallStandIns(e);  // as the game does: none is added inside a frame
    if (backendUp) Bootstrap().firebaseInitialized = true;
    AdMob& m = e.CreateObject("AdMob").AddComponent<AdMob>();
    Frames(1);
    return m;
  }
  sdk::AdNetwork& Net() { return sdk::AdNetworkSdk(); }
  // requested, loaded, opened
  static std::tuple<bool, bool, bool> Flags() {
    return {AdMob::isCollapsibleBannerRequested, AdMob::isCollapsibleBannerLoaded,
            AdMob::isCollapsibleBannerOpened};
  }
  std::vector<std::string> VisibleLabels() {
    std::vector<std::string> out;
    for (auto& s : Net().VisibleBanners()) out.push_back(s.label);
    return out;
  }
  void Background() {
    e.SetPaused(true);
    Frames(2);
  }
  // The notification, its hand-over, then what the handler started.
  void Foreground() {
    e.SetPaused(false);
    Frames(3);
  }
  size_t Logged(const std::string& line) const {
    return static_cast<size_t>(std::count(logs.begin(), logs.end(), line));
  }
};

}  // namespace rf::testing
