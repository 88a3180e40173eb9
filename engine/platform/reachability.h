// Internet reachability as the platform reports it. The desktop build reports a
// local-area connection unless told otherwise (--offline, tests).
#pragma once

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Reachability {
  public:
    NetworkReachability current() const { return value_; }
    void Set(NetworkReachability value) { value_ = value; }
    bool reachable() const { return value_ != NetworkReachability::NotReachable; }

  private:
    NetworkReachability value_ = NetworkReachability::ReachableViaLocalAreaNetwork;
};

}  // namespace engine
