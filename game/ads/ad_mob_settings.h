// The ad network's build settings from content/settings/adnetwork.json: the
// app id, the six ad units and the test devices. Identifiers stay out of the
// code and out of the log (the SDK's trace shows their last four characters).
#pragma once

#include <string>
#include <vector>

#include "engine/core/result.h"

struct AdNetworkSettings {
  std::string appId;
  std::string collapsBannerID, bannerID, BigBannerID;
  std::string interstitialID, rewardedID, appOpenID;
  std::vector<std::string> testDeviceIds;  // each 32 uppercase hexadecimal digits
};

// Why not, naming the file and the key.
rf::Result<AdNetworkSettings> LoadAdNetworkSettings();
// The same checks on a parsed document; `where` names it in messages.
rf::Result<AdNetworkSettings> ReadAdNetworkSettings(const std::string& text,
                                                    const std::string& where);
