/*
 * Looks the setting up on each call, traces it as given and maps it; a text other than none or
 * carrier counts as the local network.
 */
#include "engine/platform/reachability.h"

#include "engine/sdk/profile.h"

namespace rf::Application {

NetworkReachability internetReachability() {
  std::string setting = sdk::Profile().Get("network.reachable", "wifi");
  sdk::TraceCall("device", "internetReachability", {{"status", setting}});
  if (setting == "none") return NetworkReachability::NotReachable;
  if (setting == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
  return NetworkReachability::ReachableViaLocalAreaNetwork;
}

}  // namespace rf::Application
