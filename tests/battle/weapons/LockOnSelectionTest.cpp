/*
 * Tests which ghosts the lock-on picks and in what order, using plain objects as ghosts around a
 * camera at the origin that looks along +z. Each test adds ghosts in list order, runs the
 * selection and reads the picked ids back from the names.
 */
#include "battle/weapons/LockOnSelection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class LockOnSelectionTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    camera = GameObject::Create("Camera");
  }
  GameObject* Ghost(int id, Vector3 position, bool visible = true) {
    GameObject* g = GameObject::Create("Ghost_" + std::to_string(id));
    g->transform()->SetPosition(position);
    GameObject* model = GameObject::Create("Model", g->transform());
    // Being in view depends on the child's renderer, so a hidden ghost has only its model switched
    // off and stays active itself.
    model->AddComponent<engine::MeshRenderer>()->SetEnabled(visible);
    ghosts.emplace_back(g);
    return g;
  }
  std::vector<int> Select(float angle, float range, int cap, std::function<bool(int)> excluded = {}) {
    LockOnSelection::Settings s{angle, range, cap, std::move(excluded)};
    LockOnSelection::Select(ghosts, *camera->transform(), s, inCamera, inArea);
    std::vector<int> ids;
    for (const auto& g : inArea) ids.push_back(LockOnSelection::GhostIdOf(g->name()));
    return ids;
  }
  GameObject* camera = nullptr;
  std::vector<engine::Ref<GameObject>> ghosts, inCamera, inArea;
};

}  // namespace

// Reading stops at the first character after the number, so a clone's suffix does no harm; -1
// means no number was found.
TEST(LockOnSelectionIds, TheIdFollowsTheFirstUnderscore) {
  EXPECT_EQ(LockOnSelection::GhostIdOf("Ghost_12"), 12);
  EXPECT_EQ(LockOnSelection::GhostIdOf("Ghost_3 (Clone)"), 3);
  EXPECT_EQ(LockOnSelection::GhostIdOf("Ghost"), -1);
  EXPECT_EQ(LockOnSelection::GhostIdOf("Ghost_"), -1);
}

TEST_F(LockOnSelectionTest, TheConesEdgeAndTheRangeAreInside) {
  // The angle is measured from the view axis to the cone's edge, not across the whole cone. Ghost
  // 4 lies 0.01 rad, about 0.57 degrees, outside it.
  const float a = 20.0f * engine::Mathf::Deg2Rad;
  Ghost(1, {100 * std::sin(a), 0, 100 * std::cos(a)});                // on the edge
  Ghost(2, {0, 0, 150});                                               // at the range
  Ghost(3, {0, 0, 150.01f});                                           // beyond it
  Ghost(4, {100 * std::sin(a + 0.01f), 0, 100 * std::cos(a + 0.01f)});  // just outside the cone
  // The allowance covers the rounding of the edge ghost's angle, far below the next ghost's.
  EXPECT_EQ(Select(20.0f + 1e-4f, 150, 10), (std::vector<int>{1, 2}));
}

TEST_F(LockOnSelectionTest, NearestFirstTiesInListOrderCappedAndFiltered) {
  Ghost(1, {0, 0, 50});
  Ghost(2, {3, 0, 40});
  Ghost(3, {-3, 0, 40});  // as near as 2, later in the list
  Ghost(4, {0, 0, 20});
  Ghost(5, {0, 0, 30});
  Ghost(6, {0, 0, 10}, false);  // its model is hidden
  Ghost(7, {0, 0, 15});         // left out by the caller (dead, or the boss)
  EXPECT_EQ(Select(20, 150, 10, [](int id) { return id == 7; }), (std::vector<int>{4, 5, 2, 3, 1}));
  // The caller's filter doesn't touch this list: of seven ghosts only the hidden 6 is missing,
  // while 7 is still in it.
  EXPECT_EQ(inCamera.size(), 6u);
  // The cap cuts the sorted list, so the nearest stay. A cap of 0 picks none; it doesn't mean
  // unlimited.
  EXPECT_EQ(Select(20, 150, 3, [](int id) { return id == 7; }), (std::vector<int>{4, 5, 2}));
  EXPECT_EQ(Select(20, 150, 0), (std::vector<int>{}));
}
