// The plain values the ad-network SDK takes and gives: requests, sizes,
// positions, errors, its request configuration and start-up status.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace rf::sdk {

enum class AppState { Background, Foreground };
const char* AppStateName(AppState state);  // "Background", "Foreground"

struct AdRequest {
  std::map<std::string, std::string> extras;  // "collapsible" = "bottom", ...
};

// Density-independent pixels; a width of kFullWidth spans the screen.
struct AdSize {
  static constexpr int kFullWidth = -1;
  int width = 320;
  int height = 50;
  bool adaptive = false;
  static AdSize Banner() { return {320, 50}; }
  static AdSize MediumRectangle() { return {300, 250}; }
  static AdSize IABBanner() { return {468, 60}; }
  static AdSize Leaderboard() { return {728, 90}; }
  static AdSize SmartBanner() { return {kFullWidth, 50}; }
  // The anchored adaptive size for the current orientation: the height a
  // phone-sized landscape screen gets for the width.
  static AdSize AnchoredAdaptive(int width) { return {width, 50, true}; }
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// The SDK's error codes, with the numbers it reports.
enum class AdErrorCode : int32_t {
  InternalError = 0,
  InvalidRequest = 1,
  NoFill = 3,
  AdAlreadyUsed = 19,
  NotReady = 21,
  AppNotInForeground = 22,
};

struct AdError {
  AdErrorCode code = AdErrorCode::InternalError;
  std::string message;
  std::string domain = "adnetwork";
};

struct RequestConfiguration {
  enum class ChildDirected { Unspecified = -1, False = 0, True = 1 };
  ChildDirected tagForChildDirectedTreatment = ChildDirected::Unspecified;
  std::vector<std::string> testDeviceIds;
};

struct InitializationStatus {
  std::map<std::string, bool> adapters;  // adapter name -> ready
};

struct Reward {
  std::string type;
  double amount = 0;
};

}  // namespace rf::sdk
