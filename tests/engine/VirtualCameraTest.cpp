// The camera rig's brain follows the live virtual camera (highest priority, the latest on a
// tie) and blends when it changes; a blend list holds its shots in turn and keeps the last.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/vcam/VirtualCamera.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vector3;

class VirtualCameraTest : public testing_support::EngineFixture {
 protected:
  engine::VirtualCamera* Camera(const char* name, Vector3 at, int priority, engine::Transform* parent = nullptr) {
    auto* go = engine::GameObject::Create(name, parent);
    // Set in world space after parenting, so the given place holds under any parent.
    go->transform()->SetPosition(at);
    auto* c = go->AddComponent<engine::VirtualCamera>();
    c->priority = priority;
    return c;
  }
  // With a blend of 0 the rig jumps to a new live camera, so one frame is enough before its
  // position is compared.
  engine::Transform* Rig(float blend = 0) {
    auto* rig = engine::GameObject::Create("Rig");
    rig->AddComponent<engine::VirtualCameraBrain>()->defaultBlend = blend;
    return rig->transform();
  }
};

TEST_F(VirtualCameraTest, TheHighestPriorityIsLiveAndTheLatestWinsATie) {
  engine::Transform* rig = Rig();
  Camera("Low", {1, 0, 0}, 5);
  engine::VirtualCamera* high = Camera("High", {2, 0, 0}, 20);
  RunFrames(1);
  EXPECT_EQ(rig->position(), Vector3(2, 0, 0));
  // Ties with High at 20 and wins because it was made later.
  engine::VirtualCamera* same = Camera("Same", {3, 0, 0}, 20);
  RunFrames(1);
  EXPECT_EQ(rig->position(), Vector3(3, 0, 0));
  // Two ways to drop out, a disabled component and an inactive object; Low is all that is left.
  same->SetEnabled(false);
  high->gameObject()->SetActive(false);
  RunFrames(1);
  EXPECT_EQ(rig->position(), Vector3(1, 0, 0));
}

TEST_F(VirtualCameraTest, AChangeOfLiveCameraBlendsOverTheBrainsBlendTime) {
  engine::Transform* rig = Rig(1.0f);
  Camera("A", {0, 0, 0}, 10);
  RunFrames(1);
  EXPECT_EQ(rig->position(), Vector3(0, 0, 0)) << "the first camera is taken at once";
  Camera("B", {10, 0, 0}, 11);
  RunSeconds(0.5);
  // Halfway through the 1 s blend. The wide bounds ask only that the rig is on its way, not for a
  // certain curve.
  EXPECT_GT(rig->position().x, 1.0f);
  EXPECT_LT(rig->position().x, 9.0f);
  RunSeconds(0.6);
  // 1.1 s have passed, more than the blend, and the rig must be exactly at the target.
  EXPECT_EQ(rig->position(), Vector3(10, 0, 0));
}

TEST_F(VirtualCameraTest, ABlendListHoldsEachShotAndKeepsTheLast) {
  engine::Transform* rig = Rig();
  auto* listObject = engine::GameObject::Create("List");
  auto* list = listObject->AddComponent<engine::BlendListCamera>();
  // The list outranks its own shots, which stay at 0, so the brain follows the list and not a shot
  // directly.
  list->priority = 30;
  list->cameras = {Camera("Shot1", {1, 0, 0}, 0, listObject->transform()),
                   Camera("Shot2", {2, 0, 0}, 0, listObject->transform())};
  // The first number of each pair is the hold: the first shot still shows at 1 s, the second at
  // 2.5 s.
  list->instructions = {{2.0f, 0.0f}, {2.0f, 0.0f}};
  struct Case {
    double at;
    float x;
  };
  double now = 0;
  // At 10 s both holds are long over, and the list must neither wrap round to the first shot nor
  // run past index 1.
  for (const Case& c : {Case{1.0, 1}, Case{2.5, 2}, Case{10.0, 2}}) {
    RunSeconds(c.at - now);
    now = c.at;
    EXPECT_EQ(rig->position().x, c.x) << c.at;
    EXPECT_EQ(list->CurrentInstruction(), c.x == 1 ? 0 : 1) << c.at;
  }
}

}  // namespace
