// The device's internet reachability, as the phone reports it. Offline it
// comes from the SDK profile's network.reachable: wifi (local network),
// carrier (mobile data) or none.
#pragma once

namespace rf::Application {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

NetworkReachability internetReachability();

}  // namespace rf::Application
