#pragma once
// Whether the network can be reached: some interface other than the loopback is up and
// running with an address. Tests (and a run that must not depend on the machine) replace the
// query, per world.
#include <functional>

namespace engine {

class Reachability {
 public:
  static bool IsReachable();
  // nullptr: the interfaces of the machine again.
  static void SetQuery(std::function<bool()> query);
  // The machine's own answer, whatever query is set.
  static bool AnyInterfaceUp();
};

}  // namespace engine
