/*
 * Answers whether the network can be reached by calling the replacement query of the current world
 * when one is set, and otherwise by scanning the machine's network interfaces afresh on each call.
 */
#include "engine/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "engine/World.h"

namespace engine {

namespace {
struct ReachabilityState {
  std::function<bool()> query;
};
ReachabilityState& S() { return detail::Local<ReachabilityState>(); }
}  // namespace

bool Reachability::IsReachable() { return S().query ? S().query() : AnyInterfaceUp(); }

void Reachability::SetQuery(std::function<bool()> query) { S().query = std::move(query); }

bool Reachability::AnyInterfaceUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    // getifaddrs can list an interface that has no address, so the pointer is checked before the
    // family is read.
    if (!a->ifa_addr) continue;
    const int family = a->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    const unsigned flags = a->ifa_flags;
    up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up;
}

}  // namespace engine
