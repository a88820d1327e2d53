/*
 * Runs Dijkstra's algorithm over the pass points below the group object and logs the result. Start
 * collects the nodes in child order, Settle writes cost, done and previousNode into the pass
 * points themselves, and PathText then walks the previousNode links back from the goal. A negative
 * cost means that a node has not been reached, so the nodes must come in with negative costs and
 * done unset; nothing here resets them.
 */
#include "debug/tools/PathFindingTest.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "race/course/PassPoint.h"

ENGINE_REGISTER_COMPONENT(PathFindingTest)

void PathFindingTest::Settle(const std::vector<PassPoint*>& nodes) {
  if (nodes.empty()) return;
  nodes.front()->cost = 0.0f;
  // Each round scans the whole list for the cheapest reached node that is not yet settled, so the
  // work grows with the square of the node count.
  for (;;) {
    PassPoint* next = nullptr;
    // Strictly lower only: on a tie the node listed first is settled first.
    for (PassPoint* n : nodes)
      if (!n->done && n->cost >= 0.0f && (!next || n->cost < next->cost)) next = n;
    // Nothing reachable is left. Nodes without a way from the start keep their negative cost.
    if (!next) return;
    // A settled node is not expanded again, which is right only as long as no link cost is
    // negative.
    next->done = true;
    size_t links = std::min(next->edgesTo.size(), next->edgesCost.size());
    if (links != next->edgesTo.size() || links != next->edgesCost.size())
      engine::Debug::LogWarning("PathFindingTest: " + next->gameObject()->name() + " has " +
                                std::to_string(next->edgesTo.size()) + " links and " +
                                std::to_string(next->edgesCost.size()) + " costs; the first " + std::to_string(links) +
                                " count");
    for (size_t i = 0; i < links; ++i) {
      PassPoint* to = next->edgesTo[i].get();
      if (!to) continue;
      const float cost = next->cost + next->edgesCost[i];
      // Takes the first way found or a cheaper one. If the start links to A at 4 and to B at 1,
      // and B links to A at 2, then A is first given 4 and drops to 3 with B as its previous node.
      if (to->cost < 0.0f || to->cost > cost) {
        to->cost = cost;
        to->previousNode = engine::Ref<PassPoint>(next);
      }
    }
  }
}

// Begins at the goal's previous node, so the goal's own name is left out. For a path A, B, C with
// C as the goal it lists B, then A. A null or unreached goal gives no names.
std::string PathFindingTest::PathText(const PassPoint* goal) {
  std::string text = "Goal -> ";
  // Bounded by the nodes there are, should the links ever make a loop.
  int guard = 100000;
  for (const PassPoint* n = goal ? goal->previousNode.get() : nullptr; n && guard-- > 0; n = n->previousNode.get())
    text += n->gameObject()->name() + " -> ";
  return text + " Start";
}

void PathFindingTest::Start() {
  engine::GameObject* group = engine::GameObject::Find(GroupName);
  if (!group) {
    engine::Debug::LogError("PathFindingTest: no \"PassPointGroup\" in the scene");
    return;
  }
  std::vector<PassPoint*> nodes;
  for (engine::Transform* child : group->transform()->children()) {
    PassPoint* p = child->gameObject()->GetComponent<PassPoint>();
    // Children without a pass point are skipped, so start and goal are the first and last children
    // that have one.
    if (!p) continue;
    engine::Debug::Log(child->gameObject()->name());
    nodes.push_back(p);
  }
  if (nodes.empty()) {
    engine::Debug::LogError("PathFindingTest: \"PassPointGroup\" holds no pass points");
    return;
  }
  Settle(nodes);
  // With a single node the start is also the goal, at cost 0. If the goal can't be reached, the
  // cost logged below is negative.
  PassPoint* goal = nodes.back();
  engine::Debug::Log("Has been done to search path.(パスを検索するために行われました。)");
  engine::Debug::Log(std::to_string(nodes.size()));
  engine::Debug::Log("ゴールノードの名前：" + goal->gameObject()->name());
  engine::Debug::Log("Shoten cost is " + engine::ToText(goal->cost));
  engine::Debug::Log("Shoten path");
  engine::Debug::Log("=====================");
  engine::Debug::Log(PathText(goal));
  engine::Debug::Log("=====================");
}
