// The mediation SDK key and ad unit identifiers of the build, from
// content/settings/mediation.json. A missing or malformed value is logged as
// an error naming the file and the setting (never the value) and left empty.
#pragma once

#include <string>

struct MediationSettings {
  std::string sdkKey;  // 86 letters, digits, '-' or '_'
  // 16 lowercase hexadecimal digits each.
  std::string interstitialAdUnitId, rewardedAdUnitId, bannerAdUnitId, mrecAdUnitId, appOpenAdUnitId;
};

MediationSettings LoadMediationSettings();

bool IsMediationSdkKey(const std::string& text);
bool IsMediationAdUnitId(const std::string& text);
