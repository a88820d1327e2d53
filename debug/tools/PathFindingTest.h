#pragma once
// A development scene's path-cost trial over the course nodes under "PassPointGroup": the
// first child is the start, the last the goal; at start it settles the cheapest path and logs
// the goal's cost and the path back from the goal to the start.
#include <vector>

#include "engine/Component.h"

class PassPoint;

class PathFindingTest : public engine::Component {
 public:
  static constexpr const char* GroupName = "PassPointGroup";

  void Start() override;
  // Settles the costs over `nodes` (the first the start) and returns the path text.
  static void Settle(const std::vector<PassPoint*>& nodes);
  static std::string PathText(const PassPoint* goal);
};
