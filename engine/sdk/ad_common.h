// What the two ad SDK stand-ins share: multicast notifications, fill lists
// taken one load at a time, calls due at a real time, the on-screen state a
// window draws, and ad unit identifiers shortened for the trace.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rf::sdk {

// Real seconds from a load, show or initialisation to its notification.
constexpr double kAdLatency = 0.3;

// A notification that several handlers join, raised to them in joining order.
template <class... A>
class SdkEvent {
 public:
  void operator+=(std::function<void(A...)> handler) { handlers_.push_back(std::move(handler)); }
  void Raise(const A&... args) const {
    auto handlers = handlers_;  // a handler may join more
    for (auto& h : handlers) h(args...);
  }
  bool empty() const { return handlers_.empty(); }

 private:
  std::vector<std::function<void(A...)>> handlers_;
};

// "fill", "nofill" or "nofill,nofill,fill": one entry per load, the last
// repeating. A changed value starts again from its first entry.
class FillPlan {
 public:
  bool Next(const std::string& value);

 private:
  std::string value_;
  size_t next_ = 0;
};

// Work due at a real time, run at a frame start in the order it was added;
// work added while running waits for the next run.
class DueCalls {
 public:
  void At(double due, std::function<void()> fn);
  void Run(double now);
  bool empty() const { return due_.empty(); }

 private:
  struct Due {
    double at;
    std::function<void()> fn;
  };
  std::vector<Due> due_;
};

// A banner on screen, as a window draws it: sizes in density-independent
// pixels (the 1280 x 720 reference), at the bottom edge.
struct BannerStrip {
  std::string label;  // "Test ad: mediation banner"
  float width = 0;    // 0: the full width
  float height = 0;
  bool expanded = false;  // a collapsible banner opened over the game
};

// A full-screen ad on screen: who shows it and when the player may close it.
struct FullScreenView {
  std::string label;  // "Test ad: interstitial"
  double shownAt = 0;
  double closeAfter = 0;  // real seconds of countdown
  bool rewarded = false;
};

// The profile's value for a known key, or the key's default.
std::string AdSetting(const std::string& key);
double AdSettingNumber(const std::string& key);
// The last four characters behind "...": ad unit ids and keys in the trace.
std::string IdTail(const std::string& id);

}  // namespace rf::sdk
