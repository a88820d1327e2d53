// Components of the development test scenes: the path-cost trial over course nodes, the
// keyboard readers of a hand-driven racer, and the perpendicular's foot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debug/tools/PathFindingTest.h"
#include "debug/tools/PlayerInput.h"
#include "debug/tools/TestIntersectionWithThePerpendicular.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/input/Keyboard.h"
#include "race/course/PassPoint.h"
#include "support/EngineFixture.h"

namespace {

using engine::KeyCode;
using engine::Keyboard;
using Arrow = SingleRaceCPUKeys::PlayerInput::ArrowKeyInput;

// Each test builds its graph with Nodes, may alter it through the returned pointers, and then
// calls RunTrial. Results are read back from the log and from the nodes' own cost and previousNode
// fields.
class TestScenesTest : public testing_support::EngineFixture {
 protected:
  // Nodes under "PassPointGroup" in this order; links as (from, to, cost).
  std::vector<PassPoint*> Nodes(const std::vector<std::string>& names, const std::vector<std::tuple<int, int, float>>& links) {
    engine::GameObject* group = engine::GameObject::Create(PathFindingTest::GroupName);
    std::vector<PassPoint*> nodes;
    for (const auto& n : names) nodes.push_back(engine::GameObject::Create(n, group->transform())->AddComponent<PassPoint>());
    // The two lists run in parallel: entry i of edgesCost is the price of entry i of edgesTo, so
    // both grow together here. The indices are not checked and must lie within names.
    for (auto [from, to, cost] : links) {
      nodes[static_cast<size_t>(from)]->edgesTo.emplace_back(nodes[static_cast<size_t>(to)]);
      nodes[static_cast<size_t>(from)]->edgesCost.push_back(cost);
    }
    return nodes;
  }
  // The trial component is given no reference to the nodes, so the group and its links must stand
  // before this call. One frame is enough for the whole search and its log lines.
  void RunTrial() {
    engine::GameObject::Create("Trial")->AddComponent<PathFindingTest>();
    RunFrames(1);
  }
};

// A costs less than B and is settled first, which offers G a cost of 1 + 5 = 6. B must then lower
// it to 2 + 1 = 3 and become G's predecessor.
TEST_F(TestScenesTest, TheCheapestPathIsLoggedFromTheGoalBack) {
  // S -> A (1) -> G (5); S -> B (2) -> G (1): the path through B costs 3.
  Nodes({"S", "A", "B", "G"}, {{0, 1, 1}, {0, 2, 2}, {1, 3, 5}, {2, 3, 1}});
  RunTrial();
  EXPECT_TRUE(log.Contains("ゴールノードの名前：G"));
  EXPECT_TRUE(log.Contains("Shoten cost is 3"));
  EXPECT_TRUE(log.Contains("Goal -> B -> S ->  Start"));
  EXPECT_TRUE(log.Contains("4"));
}

TEST_F(TestScenesTest, NodesWithoutLinksLeaveTheGoalUnreached) {
  auto nodes = Nodes({"S", "A", "G"}, {});
  RunTrial();
  // The start costs 0 even without links, while -1 marks a node that was never reached. The goal's
  // -1 goes into the log as it is, and the logged path holds the goal alone.
  EXPECT_EQ(nodes[0]->cost, 0.0f);
  EXPECT_EQ(nodes[1]->cost, -1.0f);
  EXPECT_TRUE(log.Contains("Shoten cost is -1"));
  EXPECT_TRUE(log.Contains("Goal ->  Start"));
}

TEST_F(TestScenesTest, OnATieTheNodeListedFirstIsSettledFirst) {
  // A and B both cost 1; A, settled first, gives G the cost 2 and B's equal offer is no better.
  auto nodes = Nodes({"S", "A", "B", "G"}, {{0, 1, 1}, {0, 2, 1}, {1, 3, 1}, {2, 3, 1}});
  RunTrial();
  // Both routes cost 1 + 1 = 2. If an equal offer replaced the earlier one, the predecessor would
  // be B.
  EXPECT_EQ(nodes[3]->previousNode.get(), nodes[1]);
  EXPECT_TRUE(log.Contains("Goal -> A -> S ->  Start"));
}

TEST_F(TestScenesTest, LinksAndCostsOfDifferentLengthsTakeTheShorter) {
  auto nodes = Nodes({"S", "A", "G"}, {{0, 1, 2}, {1, 2, 2}});
  nodes[0]->edgesTo.emplace_back(nodes[2]);  // a link without a cost
  RunTrial();
  // S -> A -> G costs 2 + 2 = 4. The direct link S -> G has no cost entry and is left out; counted
  // as free, it would bring G below 4.
  EXPECT_EQ(nodes[2]->cost, 4.0f);
  EXPECT_TRUE(log.ContainsSubstring("S has 2 links and 1 costs; the first 1 count"));
}

TEST_F(TestScenesTest, ArrowKeysAnswerTheFirstMatchAndNothingInARelease) {
  struct Case {
    std::vector<KeyCode> held;
    Arrow answer;
  };
  // Diagonals go before single directions, and up goes before down: Up, Down and Right together
  // give UP_RIGHT, and Up with Down gives UP.
  const Case cases[] = {
      {{}, Arrow::NONE},
      {{KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::RightArrow}, Arrow::UP_RIGHT},
      {{KeyCode::DownArrow, KeyCode::LeftArrow}, Arrow::DOWN_LEFT},
      {{KeyCode::UpArrow, KeyCode::DownArrow}, Arrow::UP},
      {{KeyCode::LeftArrow}, Arrow::LEFT},
  };
  for (const Case& c : cases) {
    for (KeyCode k : c.held) Keyboard::Press(k);
    RunFrames(1);
    EXPECT_EQ(SingleRaceCPUKeys::PlayerInput::arrowKeyInput(), c.answer) << engine::EnumName(c.answer);
    // Keys stay held until released, so without this and the extra frame one case's keys would
    // count in the next.
    Keyboard::ReleaseAll();
    RunFrames(1);
  }
  Keyboard::Press(KeyCode::UpArrow);
  Keyboard::Press(KeyCode::X);
  RunFrames(1);
  EXPECT_TRUE(SingleRaceCPUKeys::PlayerInput::attackKeyInput());
  EXPECT_EQ(SingleRaceCPUKeys::PlayerInput::cameraKeyInput(), SingleRaceCPUKeys::PlayerInput::CameraKeyInput::FRONT);
  // Up and X are still held here, so the empty answers below come from the build flag and not from
  // missing input.
  engine::Application::SetDebugBuild(false);
  EXPECT_EQ(SingleRaceCPUKeys::PlayerInput::arrowKeyInput(), Arrow::NONE);
  EXPECT_FALSE(SingleRaceCPUKeys::PlayerInput::attackKeyInput());
  // The flag is set through a static call and would otherwise stay off for whatever runs after
  // this test.
  engine::Application::SetDebugBuild(true);
}

TEST(PerpendicularFoot, LiesOnTheLineBelowThePoint) {
  using engine::Vector3;
  EXPECT_EQ(TestIntersectionWithThePerpendicular::Foot({0, 0, 0}, {10, 0, 0}, {3, 4, 0}), (Vector3{3, 0, 0}));
  // The foot lies at -0.2 of the way from the first point to the second, and the fraction is not
  // clamped to the segment.
  EXPECT_EQ(TestIntersectionWithThePerpendicular::Foot({0, 0, 0}, {10, 0, 0}, {-2, 0, 5}), (Vector3{-2, 0, 0}))
      << "beyond the ends the line goes on";
  // Two equal points give no direction to project on, so the answer is that point itself.
  EXPECT_EQ(TestIntersectionWithThePerpendicular::Foot({1, 1, 1}, {1, 1, 1}, {5, 5, 5}), (Vector3{1, 1, 1}));
}

}  // namespace
