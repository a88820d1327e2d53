/*
 * Exercises the points that hold a ring of item boxes, mostly through the manager that finds,
 * links and deploys them. A test first adds points and pass points, then calls SetUpItems, and
 * from there takes boxes, claims them with GetItem or lets time pass. Two states of a slot are
 * followed throughout: whether it holds a box and whether that box has been claimed. A taken box
 * empties its slot but keeps the claim until the refill, which brings an unclaimed box after five
 * seconds of game time.
 */
#include "race/items/ItemGeneratePoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/Random.h"
#include "engine/Time.h"
#include "race/course/PassPoint.h"
#include "race/items/ItemGenerateManager.h"
#include "race/items/ItemLotService.h"
#include "race/items/ItemsFixture.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;

namespace {

// Holds the named parent objects for boxes and points, and the pass points gathered so far. Tests
// add their points before SetUpItems, since that is when the manager receives the list and
// deploys.
class ItemGeneratePointTest : public items_test::ItemsFixture {
 protected:
  void SetUp() override {
    ItemsFixture::SetUp();
    StartMagicScene();
    items = GameObject::Create(ItemGeneratePoint::kItemParentName);
    points = GameObject::Create(ItemGenerateManager::kPointParentName);
    manager = GameObject::Create(ItemGenerateManager::kObjectName)->AddComponent<ItemGenerateManager>();
  }

  // Places and turns the object before the component is added. With marker false the point lacks
  // the child it would otherwise hide, which one test uses to provoke a log line.
  ItemGeneratePoint* AddPoint(const std::string& name, Vector3 at, Vector3 euler = {}, bool marker = true) {
    GameObject* go = GameObject::Create(name, points->transform());
    go->transform()->SetPosition(at);
    go->transform()->SetEulerAngles(euler);
    if (marker) GameObject::Create(ItemGeneratePoint::kRendererObjectName, go->transform());
    return go->AddComponent<ItemGeneratePoint>();
  }
  PassPoint* AddPassPoint(const std::string& name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* p = go->AddComponent<PassPoint>();
    // Call order is kept because it decides which of two equally near pass points wins.
    passPoints.emplace_back(p);
    return p;
  }
  // The race's item step: the manager gets the pass points and deploys every box.
  void SetUpItems() {
    manager->Init(passPoints);
    manager->DeployItem();
  }
  // The slot must hold a box, as the reference is followed unchecked. Each caller runs a frame
  // afterwards before it relies on the slot being empty.
  static void Take(ItemGeneratePoint::ItemClass& slot) { engine::Object::Destroy(slot.item->gameObject()); }

  GameObject* items = nullptr;
  GameObject* points = nullptr;
  ItemGenerateManager* manager = nullptr;
  std::vector<Ref<PassPoint>> passPoints;
};

TEST_F(ItemGeneratePointTest, FiveBoxesOnARingOfFourInThePointsOwnPlane) {
  const Vector3 at{10, 20, 30};
  const Vector3 euler{0, 90, 30};
  ItemGeneratePoint* point = AddPoint("Point", at, euler);
  SetUpItems();
  ASSERT_EQ(point->itemList.size(), 5u);
  // Five slots are 360 / 5 = 72 degrees apart and start at 20, so slot 4 stands at 20 + 4 * 72 =
  // 308. With radius 4, slot 0 lies near (3.76, 1.37) in the point's own axes.
  const float expected[] = {20, 92, 164, 236, 308};
  for (size_t i = 0; i < 5; ++i) {
    const auto& slot = point->itemList[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(slot.id, static_cast<int>(i));
    const float a = expected[i] * engine::Mathf::Deg2Rad;
    EXPECT_NEAR(slot.localPosition.x, 4 * std::cos(a), 1e-4f);
    EXPECT_NEAR(slot.localPosition.y, 4 * std::sin(a), 1e-4f);
    EXPECT_EQ(slot.localPosition.z, 0.0f);
    ASSERT_TRUE(slot.item);
    engine::Transform* box = slot.item->transform();
    EXPECT_EQ(box->parent(), items->transform());
    // The point is turned by 90 and 30 degrees, so adding the local offset to its position would
    // miss. The ring has to follow the point's rotation.
    const Vector3 world = point->transform()->TransformPoint(slot.localPosition);
    EXPECT_LT(Vector3::Distance(box->position(), world), 1e-3f);
    EXPECT_LT(Quaternion::Angle(box->rotation(), point->transform()->rotation()), 0.01f);
    EXPECT_FALSE(slot.item->isTargetedByCPU);
  }
  EXPECT_FALSE(point->rendererObject->activeSelf());
}

TEST_F(ItemGeneratePointTest, ATakenBoxComesBackInItsSlotAfterFiveSecondsOfGameTime) {
  ItemGeneratePoint* point = AddPoint("Point", {0, 0, 100});
  SetUpItems();
  auto& slot = point->itemList[2];
  Take(slot);
  RunFrames(1);
  EXPECT_FALSE(slot.item);  // a taken box reads as empty
  // Read rather than assumed, since the frame just run may already have counted. Both the pause
  // check and the expected frame count start from it.
  const float takenFor = slot.elapsedTimeToItemRegenerate;

  // A paused race does not count towards the refill.
  engine::Time::SetTimeScale(0.0f);
  // Twice the refill time in frames, but at time scale 0 none of it is game time.
  RunSeconds(10);
  EXPECT_FALSE(slot.item);
  EXPECT_FLOAT_EQ(slot.elapsedTimeToItemRegenerate, takenFor);
  engine::Time::SetTimeScale(1.0f);

  int frames = 0;
  // The cap of 720 frames ends the loop if the box never returns; the assertion after it then
  // reports the failure.
  while (!slot.item && frames < 72 * 10) {
    RunFrames(1);
    ++frames;
  }
  ASSERT_TRUE(slot.item);
  // Back at the first frame at which the frame times summed since the box went reach 5 s.
  float summed = takenFor;
  int expectedFrames = 0;
  // Repeats the additions in float instead of using 5 * 72, because rounding in the running sum
  // can move the refill by a frame.
  while (summed < ItemGeneratePoint::TIME_TO_REGENERATE) {
    summed += static_cast<float>(kFrame);
    ++expectedFrames;
  }
  EXPECT_EQ(frames, expectedFrames);
  // The timer is back at 0, so the next time this box is taken the wait is a full five seconds
  // again.
  EXPECT_EQ(slot.elapsedTimeToItemRegenerate, 0.0f);
  EXPECT_LT(Vector3::Distance(slot.item->transform()->position(), point->transform()->TransformPoint(slot.localPosition)),
            1e-3f);
  EXPECT_EQ(slot.item->transform()->parent(), items->transform());
  EXPECT_FALSE(slot.item->isTargetedByCPU);
}

TEST_F(ItemGeneratePointTest, RacersGetDifferentBoxesUntilAllAreClaimedAndTakenBoxesStayClaimed) {
  // A fixed seed makes any random choice of boxes the same on every run.
  engine::Random::InitState(11);
  ItemGeneratePoint* point = AddPoint("Point", {0, 0, 100});
  SetUpItems();
  std::set<ItemLotService*> handed;
  for (int i = 0; i < 5; ++i) {
    ItemLotService* box = point->GetItem();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTargetedByCPU);
    EXPECT_TRUE(handed.insert(box).second) << "box handed out twice";
  }
  EXPECT_EQ(point->GetItem(), nullptr);

  // A claimed box that is taken still counts as claimed until its slot is refilled; the
  // refilled box carries no claim.
  ItemGeneratePoint::ItemClass* taken = &point->itemList[0];
  const int takenId = taken->id;
  Take(*taken);
  RunFrames(1);
  EXPECT_EQ(point->GetItem(), nullptr);
  // Slightly more than the five-second refill, so slot 0 has its new box by now. The other four
  // are still claimed, which leaves that box as the only one to hand out.
  RunSeconds(5.1);
  ItemLotService* fresh = point->GetItem();
  ASSERT_NE(fresh, nullptr);
  // The slot is found by its id, so the check does not depend on the order of itemList.
  for (const auto& slot : point->itemList)
    if (slot.id == takenId) { EXPECT_EQ(slot.item.get(), fresh); }
}

TEST_F(ItemGeneratePointTest, ATakenBoxComesBackFromTheRingsPoolAsANewBox) {
  engine::Random::InitState(5);
  ItemGeneratePoint* point = AddPoint("Point", {0, 0, 100});
  SetUpItems();
  // Claims all five, so slot 3 is claimed whatever order they are handed out in.
  for (int i = 0; i < 5; ++i) ASSERT_NE(point->GetItem(), nullptr);
  ItemGeneratePoint::ItemClass& slot = point->itemList[3];
  // The raw pointer is kept only to compare addresses after the refill. The two Refs below stand
  // for outside holders and have to read as empty once the box is taken.
  ItemLotService* box = slot.item.get();
  ASSERT_TRUE(box->isTargetedByCPU);
  const Ref<ItemLotService> claim(box);
  const Ref<GameObject> boxObject(box->gameObject());
  box->DestroyThis();
  RunFrames(1);
  EXPECT_FALSE(claim) << "a racer's claim on a taken box reads as empty";
  EXPECT_FALSE(boxObject);
  EXPECT_FALSE(slot.item);
  RunSeconds(5.1);
  ASSERT_TRUE(slot.item);
  // The same address is in use again while the old Ref still reads as empty. Reuse from the pool
  // must therefore not revive references to the box's earlier life.
  EXPECT_EQ(slot.item.get(), box) << "the taken box is used again";
  EXPECT_FALSE(claim) << "and stays gone to what held it before";
  EXPECT_FALSE(slot.item->isTargetedByCPU) << "the box back from the pool carries no claim";
  EXPECT_EQ(slot.item->transform()->parent(), items->transform());
  EXPECT_LT(Vector3::Distance(slot.item->transform()->position(), point->transform()->TransformPoint(slot.localPosition)),
            1e-3f);
}

TEST_F(ItemGeneratePointTest, AnUnclaimedTakenBoxIsClaimedAsGone) {
  engine::Random::InitState(2);
  ItemGeneratePoint* point = AddPoint("Point", {0, 0, 100});
  // Set before SetUpItems, because the number of slots is fixed when the boxes are deployed.
  point->itemDeployNum = 1;
  SetUpItems();
  Take(point->itemList[0]);
  RunFrames(1);
  // The slot is unclaimed but empty, so the call returns null and still marks it as claimed. The
  // second call finds nothing left to claim.
  EXPECT_EQ(point->GetItem(), nullptr);
  EXPECT_TRUE(point->itemList[0].isTargetedByCPU);
  EXPECT_EQ(point->GetItem(), nullptr);
}

TEST_F(ItemGeneratePointTest, NoSlotsMeansNoBoxesAndNoneToHandOut) {
  ItemGeneratePoint* zero = AddPoint("Zero", {0, 0, 100});
  zero->itemDeployNum = 0;
  ItemGeneratePoint* negative = AddPoint("Negative", {0, 0, 200});
  negative->itemDeployNum = -3;
  SetUpItems();
  EXPECT_TRUE(zero->itemList.empty());
  EXPECT_TRUE(negative->itemList.empty());
  EXPECT_EQ(zero->GetItem(), nullptr);
  EXPECT_EQ(items->transform()->childCount(), 0);
}

TEST_F(ItemGeneratePointTest, PointsLinkToTheirNearestPassPoint) {
  PassPoint* a = AddPassPoint("A", {0, 0, 0});
  PassPoint* b = AddPassPoint("B", {0, 0, 10});
  PassPoint* c = AddPassPoint("C", {0, 0, 20});
  // NearB is about 1.4 from B and 9.1 from A. AlsoNearB is just as near to B, so B is contested by
  // two points.
  ItemGeneratePoint* nearB = AddPoint("NearB", {1, 0, 9});
  ItemGeneratePoint* tie = AddPoint("Tie", {0, 0, 5});  // as far from A as from B: the earlier wins
  ItemGeneratePoint* alsoNearB = AddPoint("AlsoNearB", {0, 1, 11});
  // A child without the component must be skipped, which is why the list below has three entries
  // and not four.
  GameObject::Create("NotAPoint", points->transform());
  SetUpItems();

  ASSERT_EQ(manager->allItemGeneratePointList.size(), 3u);
  EXPECT_EQ(manager->allItemGeneratePointList[0].get(), nearB);
  EXPECT_EQ(manager->allItemGeneratePointList[1].get(), tie);
  EXPECT_EQ(manager->allItemGeneratePointList[2].get(), alsoNearB);
  EXPECT_EQ(nearB->closestPassPoint.get(), b);
  EXPECT_EQ(tie->closestPassPoint.get(), a);
  EXPECT_EQ(alsoNearB->closestPassPoint.get(), b);
  EXPECT_EQ(a->itemGeneratePoint.get(), tie);
  // Two points on one pass point: the later one keeps the pass point's link.
  EXPECT_EQ(b->itemGeneratePoint.get(), alsoNearB);
  EXPECT_FALSE(c->itemGeneratePoint);
}

TEST_F(ItemGeneratePointTest, BrokenStagesDegradeWithALogLine) {
  // No pass points: nothing is linked, boxes still stand.
  ItemGeneratePoint* unmarked = AddPoint("Unmarked", {0, 0, 100}, {}, false);
  SetUpItems();
  EXPECT_FALSE(unmarked->closestPassPoint);
  EXPECT_EQ(unmarked->itemList.size(), 5u);
  EXPECT_TRUE(log.ContainsSubstring("Unmarked has no \"RendererObject\""));

  // No "ItemGeneratePoint" object: no points.
  engine::Object::DestroyImmediate(points);
  manager->GetAllItemGeneratePoint();
  EXPECT_TRUE(manager->allItemGeneratePointList.empty());
  EXPECT_TRUE(log.ContainsSubstring("no \"ItemGeneratePoint\""));
}

}  // namespace
