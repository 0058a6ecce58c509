#pragma once

namespace Engine {

// How the device could reach the internet right now, as the phone platforms report it.
enum class NetworkReachability : int {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

// The device's internet reachability, asked at each call (nothing is polled or cached). It says whether a
// network is there, not whether a given server answers.
class IInternetReachability {
public:
    virtual ~IInternetReachability() = default;
    virtual NetworkReachability Reachability() const = 0;
};

}  // namespace Engine
