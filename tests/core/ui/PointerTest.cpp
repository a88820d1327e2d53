/*
 * Drives the hand pointer frame by frame and checks its hover and trigger events, the pose of its
 * marker and laser, and which handlers still run after a reset, a removal or the death of their
 * owner. A typical test places box colliders, aims the hand, runs frames and compares the event
 * texts that Record collects. Hover events need EnableUpdateRaycasting(true) first, while a
 * trigger press casts by itself. The last tests cover the gray scale, the canvas event system and
 * the raycast filter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui/CanvasEventSystem.h"
#include "core/ui/IgnoreUiRaycastWhenInactive.h"
#include "core/sceneflow/BaseInGameDebugManager.h"
#include "core/ui/UiTestScene.h"

namespace {

// The handlers added by Record capture the fixture and append to its events, so clearing that list
// between steps drops the past texts but leaves the handlers registered.
class PointerTest : public ui_test::UiTestScene {
 protected:
  void Record(UIRaycaster* p) {
    // A trigger press that hits nothing passes a null object, which is written as "none".
    auto name = [](engine::GameObject* go) { return go ? go->name() : std::string("none"); };
    p->AddOnRaycastEnterEvent([this, name](engine::GameObject* go) { events.push_back("enter " + name(go)); });
    p->AddOnRaycastStayEvent([this, name](engine::GameObject* go) { events.push_back("stay " + name(go)); });
    p->AddOnRaycastExitEvent([this, name](engine::GameObject* go) { events.push_back("exit " + name(go)); });
    p->AddOnTriggerDownEvent([this, name](engine::GameObject* go) { events.push_back("trigger " + name(go)); });
  }
  // Points the hand (and so the dominant pointer) at a world point.
  void PointAt(engine::Vector3 target) { hand->transform()->LookAt(target); }
  std::vector<std::string> events;
};

TEST_F(PointerTest, InitFindsBothPointersAndParentsThem) {
  ASSERT_EQ(pointers->DominantHandRaycaster.get(), handPointer);
  ASSERT_EQ(pointers->HeadRaycaster.get(), headPointer);
  EXPECT_EQ(handPointer->transform()->parent(), hand->transform());
  EXPECT_EQ(headPointer->transform()->parent(), camera->transform());
  EXPECT_FALSE(handPointer->EnableUpdateRaycasting());
  EXPECT_FALSE(handPointer->laserObject->activeSelf());
  EXPECT_FALSE(handPointer->hitPointObject->activeSelf());
  // 32 is 1 << 5, the bit of the fixture's kUiLayer, on which MakeButton puts its objects.
  EXPECT_EQ(handPointer->LayerMask, 32);
  EXPECT_EQ(handPointer->rayCreater.get(), handPointer->transform());
}

TEST_F(PointerTest, MovingBetweenButtonsRaisesExitEnterStayInOrder) {
  MakeButton("A", {0, 0, 2});
  MakeButton("B", {1, 0, 2});
  Record(handPointer);
  handPointer->EnableUpdateRaycasting(true);
  EXPECT_TRUE(handPointer->laserObject->activeSelf());
  PointAt({0, 0, 2});
  RunFrames(2);
  // The first frame on an object raises both enter and stay, so two frames give one enter and two
  // stays.
  EXPECT_EQ(events, (std::vector<std::string>{"enter A", "stay A", "stay A"}));
  events.clear();
  PointAt({1, 0, 2});
  RunFrames(1);
  // Both changes happen within one frame, and the old object's exit must come before the new one's
  // enter.
  EXPECT_EQ(events, (std::vector<std::string>{"exit A", "enter B", "stay B"}));
  events.clear();
  // The ray passes well above the buttons, whose boxes reach only 0.25 up from their centres. The
  // second frame shows that exit is raised once, not on every frame of a miss.
  PointAt({0, 5, 2});
  RunFrames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"exit B"}));
}

TEST_F(PointerTest, MarkerAndLaserOnHitAndMiss) {
  MakeButton("A", {0, 0, 2});
  handPointer->EnableUpdateRaycasting(true);
  engine::Transform* marker = handPointer->HitPointObject();
  engine::Transform* laser = handPointer->LaserObject();
  // The hand has not been aimed: its initial pose already looks along +z at A.
  RunFrames(1);
  // The box's face is 0.05 before its centre.
  EXPECT_NEAR(marker->position().z, 1.95f, 1e-4f);
  EXPECT_EQ(marker->localScale(), engine::Vector3(1.5f, 1.5f, 1.5f));
  EXPECT_FLOAT_EQ(laser->localScale().x, 0.25f);
  EXPECT_FLOAT_EQ(laser->localScale().y, 0.25f);
  // The laser's z scale is the hit distance times -1.66, here 1.95 * -1.66, about -3.24.
  EXPECT_NEAR(laser->localScale().z, 1.95f * -1.66f, 1e-4f);
  EXPECT_NEAR(handPointer->GetRaycastHitPosition().z, 1.95f, 1e-4f);

  PointAt({0, 5, 2});
  RunFrames(1);
  // On a miss the marker rests 4 units ahead in local space and its scale drops from 1.5 to 1. The
  // laser takes the same distance, 4 * -1.66 = -6.64, and thins from 0.25 to 0.1.
  EXPECT_EQ(marker->localPosition(), engine::Vector3(0, 0, 4));
  EXPECT_EQ(marker->localScale(), engine::Vector3::one());
  EXPECT_FLOAT_EQ(laser->localScale().x, 0.1f);
  EXPECT_NEAR(laser->localScale().z, 4 * -1.66f, 1e-4f);
}

TEST_F(PointerTest, LayerMaskDecidesWhatTheRaySees) {
  auto* other = MakeButton("OtherLayer", {0, 0, 1});
  // This box is nearer than A on the same ray, so entering A first proves that the mask skips it
  // rather than that distance decides.
  other->SetLayer(0);
  MakeButton("A", {0, 0, 2});
  Record(handPointer);
  handPointer->EnableUpdateRaycasting(true);
  RunFrames(1);
  EXPECT_EQ(events.front(), "enter A");
  events.clear();
  handPointer->LayerMask = 1;  // layer 0 only
  RunFrames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"exit A", "enter OtherLayer", "stay OtherLayer"}));
}

TEST_F(PointerTest, TriggerCastsEvenWithTheRayOffAndReportsMisses) {
  MakeButton("A", {0, 0, 2});
  Record(handPointer);
  PressTrigger();
  EXPECT_EQ(events, (std::vector<std::string>{"trigger A"}));
  PointAt({0, 5, 2});
  // Set by hand because PressTrigger only works the dominant trigger; the hand pointer reports a
  // press of either.
  input->nonDominantTriggerDown = true;
  RunFrames(1);
  input->nonDominantTriggerDown = false;
  EXPECT_EQ(events, (std::vector<std::string>{"trigger A", "trigger none"}));
  RunFrames(2);
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(PointerTest, NothingHappensWithoutFocus) {
  MakeButton("A", {0, 0, 2});
  Record(handPointer);
  handPointer->EnableUpdateRaycasting(true);
  // Focus and pause are blocked in turn, so each must silence the pointer on its own.
  engine::Engine::SetApplicationFocus(false);
  PressTrigger();
  EXPECT_TRUE(events.empty());
  engine::Engine::SetApplicationFocus(true);
  engine::Engine::SetApplicationPaused(true);
  PressTrigger();
  EXPECT_TRUE(events.empty());
  engine::Engine::SetApplicationPaused(false);
  PressTrigger();
  // The blocked presses are not kept for later: the first free frame raises hover events and then
  // one trigger, for its own press.
  EXPECT_EQ(events, (std::vector<std::string>{"enter A", "stay A", "trigger A"}));
}

TEST_F(PointerTest, ResetClearsEveryHandlerAndSwitchesTheRayOff) {
  MakeButton("A", {0, 0, 2});
  auto* persistent = engine::GameObject::Create("Persistent");
  int calls = 0;
  // The second argument is the handler's owner. The reset must drop this handler too, although its
  // owner is still alive.
  handPointer->AddOnTriggerDownEvent([&](engine::GameObject*) { ++calls; }, persistent);
  Record(handPointer);
  handPointer->EnableUpdateRaycasting(true);
  RunFrames(1);
  pointers->ResetRaycastEvent();
  EXPECT_EQ(handPointer->HandlerCount(), 0u);
  EXPECT_FALSE(handPointer->EnableUpdateRaycasting());
  // The remembered hit has to be forgotten as well, or A would still count as hovered and raise no
  // enter once the ray is back on.
  EXPECT_EQ(handPointer->preHitObject.get(), nullptr);
  events.clear();
  PressTrigger();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(events.empty());
  // Re-enabled after the reset: the same object enters again.
  Record(handPointer);
  handPointer->EnableUpdateRaycasting(true);
  RunFrames(1);
  EXPECT_EQ(events.front(), "enter A");
}

TEST_F(PointerTest, HandlersOfDestroyedOwnersAndRemovedHandlersAreSkipped) {
  MakeButton("A", {0, 0, 2});
  auto* owner = engine::GameObject::Create("SceneObject");
  int ownerCalls = 0, removedCalls = 0, kept = 0;
  handPointer->AddOnTriggerDownEvent([&](engine::GameObject*) { ++ownerCalls; }, owner);
  int id = handPointer->AddOnTriggerDownEvent([&](engine::GameObject*) { ++removedCalls; });
  handPointer->AddOnTriggerDownEvent([&](engine::GameObject*) { ++kept; });
  handPointer->RemoveOnTriggerDownEvent(id);
  // The owner has to be gone before the press, since its handler was never removed by id and only
  // the owner's death silences it.
  engine::Object::DestroyImmediate(owner);
  PressTrigger();
  EXPECT_EQ(ownerCalls, 0);
  EXPECT_EQ(removedCalls, 0);
  EXPECT_EQ(kept, 1);
}

TEST_F(PointerTest, AHandlerThatClearsThePointerStopsTheRest) {
  MakeButton("A", {0, 0, 2});
  int later = 0;
  // The reset empties the handler list during the dispatch of this very event, so the loop must
  // cope with the list changing under it.
  handPointer->AddOnTriggerDownEvent([&](engine::GameObject*) { pointers->ResetRaycastEvent(); });
  handPointer->AddOnTriggerDownEvent([&](engine::GameObject*) { ++later; });
  PressTrigger();
  EXPECT_EQ(later, 0);
}

TEST_F(PointerTest, RayCreaterReparentsKeepingTheLocalPose) {
  auto* other = engine::GameObject::Create("Wand");
  other->transform()->SetPosition({5, 0, 0});
  handPointer->transform()->SetLocalPosition({0, 0.1f, 0});
  // The local offset is kept, not the world position: under the wand at x 5 the pointer moves to
  // (5, 0.1, 0).
  handPointer->RayCreater(other->transform());
  EXPECT_EQ(handPointer->transform()->parent(), other->transform());
  EXPECT_EQ(handPointer->transform()->localPosition(), engine::Vector3(0, 0.1f, 0));
  // A new dominant hand after a scene change.
  auto* left = engine::GameObject::Create("LeftHandAnchor");
  // Must be set before MasterSceneInit, which reads it to choose the pointer's new parent.
  input->dominantTrandform = left->transform();
  pointers->MasterSceneInit();
  EXPECT_EQ(handPointer->transform()->parent(), left->transform());
}

TEST_F(PointerTest, GrayScaleGoesToEveryRenderersMaterial) {
  auto* r1 = engine::GameObject::Create("R1")->AddComponent<engine::MeshRenderer>();
  auto* r2 = engine::GameObject::Create("R2")->AddComponent<engine::MeshRenderer>();
  handPointer->renderers = {r1, r2};
  handPointer->SetGrayScale(0.7f);
  EXPECT_FLOAT_EQ(r1->material()->GetFloat("_GrayScale"), 0.7f);
  EXPECT_FLOAT_EQ(r2->material()->GetFloat("_GrayScale"), 0.7f);
}

// Only the component's presence in the scene matters here, so Init does nothing.
class FakeDebugManager : public BaseInGameDebugManager {
 public:
  void Init() override {}
};

TEST_F(PointerTest, CanvasEventSystemStepsAsideForTheDebugConsoleAndTheFilterFollowsActivity) {
  auto* events1 = engine::GameObject::Create("EventSystem");
  events1->AddComponent<CanvasEventSystem>();
  // Without a debug manager the event system must survive the same two frames that remove the
  // second one below.
  RunFrames(2);
  EXPECT_TRUE(events1->IsAlive());
  engine::GameObject::Create("Debug")->AddComponent<FakeDebugManager>();
  auto* events2 = engine::GameObject::Create("EventSystem2");
  events2->AddComponent<CanvasEventSystem>();
  // The object is expected to be destroyed, after which the raw pointer would dangle; the Ref
  // tests false instead.
  engine::Ref<engine::GameObject> ref(events2);
  RunFrames(2);
  EXPECT_FALSE(ref);

  auto* parent = engine::GameObject::Create("Canvas");
  auto* filter = engine::GameObject::Create("Image", parent->transform())->AddComponent<IgnoreUiRaycastWhenInactive>();
  EXPECT_TRUE(filter->IsRaycastLocationValid({0, 0}));
  // Only the parent is switched off, so the filter must go by activity in the hierarchy, not by
  // its own object's flag.
  parent->SetActive(false);
  EXPECT_FALSE(filter->IsRaycastLocationValid({0, 0}));
}

}  // namespace
