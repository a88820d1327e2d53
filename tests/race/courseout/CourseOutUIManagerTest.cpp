// The course-out arrows (built from the shipped template) and the trigger-volume judge.
#include "race/courseout/CourseOutUIManager.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Prefab.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "race/courseout/CourseOutColliderDitecter.h"
#include "race/courseout/CourseOutManager.h"
#include "race/courseout/UnitColliderManager.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Checks how the off-course flag of CourseOutManager reaches the player's view, and how trigger
// volumes set that same flag. The arrow tests write the flag by hand, call the arrows'
// RaceSceneUpdate and read back angles, visibility and parents, so the manager's own judging plays
// no part. The volume test goes the other way: contacts are reported to the volumes, a frame runs,
// and the flag is read. In both, Init must come before the behaviour under test.
class CourseOutUIManagerTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::SceneManager::CreateScene("MS_SinglePlayer_Gameplay_ja_JP", 1);
    head = GameObject::Create("CenterEyeAnchor");
    head->SetTag("MainCamera");
    head->AddComponent<engine::Camera>();
    head->transform()->SetPosition({0, 1.5f, 0});
    broom = GameObject::Create("DummyBroom");
    broom->SetTag("Broom/DummyBroom");
    // Nothing here hands the judge, the camera or the broom to the arrows, which find them on
    // their own; all three must therefore exist before the arrows are set up.
    judge = GameObject::Create(CourseOutManager::kObjectName)->AddComponent<CourseOutManager>();
    const engine::Prefab* prefab = engine::Prefab::Load("templates/race/PF_CourseOutUIManager");
    // A failed ASSERT in SetUp also keeps the test body from running, so the tests can use ui
    // without checking it.
    ASSERT_NE(prefab, nullptr);
    ui = engine::Instantiate(*prefab)->GetComponent<CourseOutUIManager>();
    ASSERT_NE(ui, nullptr);
    target = GameObject::Create("NextRing");
    RunFrames(1);
    ui->Init();
    ui->SetNextTarget(target);
  }

  GameObject* head = nullptr;
  GameObject* broom = nullptr;
  GameObject* target = nullptr;
  CourseOutManager* judge = nullptr;
  CourseOutUIManager* ui = nullptr;
};

TEST_F(CourseOutUIManagerTest, SetUpPutsTheFlatArrowBeforeTheEyesAndTheOtherOnTheBroom) {
  EXPECT_EQ(ui->courseOutManager.get(), judge);
  ASSERT_TRUE(ui->courseOutUI_canvasObject);
  EXPECT_EQ(ui->courseOutUI_canvasObject->transform()->parent(), head->transform());
  EXPECT_EQ(ui->courseOutUI_canvasObject->transform()->localPosition(), (Vector3{0, 0, 5}));
  EXPECT_EQ(ui->courseOutUI_3D->transform()->parent(), broom->transform());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << ::testing::PrintToString(log.Texts());
}

// The flat arrow: 0 is straight up on the view, growing clockwise; the arrow turns to 90 - angle.
TEST_F(CourseOutUIManagerTest, TheFlatArrowPointsAtTheNextRing) {
  struct Case {
    Vector3 offset;
    float angle, arrowZ;
  };
  // Offsets are taken from the eyes, with the head unturned. To the left, for example, the angle
  // is 270 and the arrow turns to 90 - 270 = -180.
  const Case cases[] = {
      {{0, 10, 0}, 0.0f, 90.0f},     // above
      {{10, 0, 0}, 90.0f, 0.0f},     // to the right
      {{-10, 0, 0}, 270.0f, -180.0f}, // to the left
      {{0, 0, 10}, 0.0f, 90.0f},     // straight ahead counts as above
      {{0, -10, 0}, 180.0f, -90.0f}, // below
  };
  judge->isCourseOut = true;
  for (const Case& c : cases) {
    target->transform()->SetPosition(head->transform()->position() + c.offset);
    ui->RaceSceneUpdate();
    EXPECT_NEAR(ui->toNextLeyRingAngle, c.angle, 1e-3f);
    const Quaternion expected = Quaternion::Euler(0, 0, c.arrowZ);
    // Comparing turned up vectors avoids comparing raw angles, where -180 and 180 are the same
    // turn but different numbers.
    EXPECT_LT(Vector3::Angle(ui->courseOutUI_2D->transform()->localRotation() * Vector3::up(), expected * Vector3::up()),
              0.1f)
        << c.offset.x << " " << c.offset.y << " " << c.offset.z;
    EXPECT_TRUE(ui->courseOutUI_2D->activeSelf());
  }
  // The head turned right: a target straight ahead in the world is now to the left.
  head->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  // A yaw of 90 makes the head face +x, which leaves +z on its left. The angle must be 270 as in
  // the left-hand row above, which shows that it is measured in the view and not in the world.
  target->transform()->SetPosition(head->transform()->position() + Vector3{0, 0, 10});
  ui->RaceSceneUpdate();
  EXPECT_NEAR(ui->toNextLeyRingAngle, 270.0f, 1e-3f);
}

TEST_F(CourseOutUIManagerTest, ArrowsShowOnlyOffCourseAndNotAfterTheRace) {
  ui->RaceSceneUpdate();
  EXPECT_FALSE(ui->courseOutUI_2D->activeSelf());
  judge->isCourseOut = true;
  ui->RaceSceneUpdate();
  EXPECT_TRUE(ui->courseOutUI_2D->activeSelf());
  // The mode was not set, so this also pins the flat arrow as the default.
  EXPECT_FALSE(ui->courseOutUI_3D->activeSelf()) << "only the arrow of the mode";
  judge->isCourseOut = false;
  ui->RaceSceneUpdate();
  EXPECT_FALSE(ui->courseOutUI_2D->activeSelf());
  judge->isCourseOut = true;
  // The off-course flag stays raised through the end of the race, so the hidden arrows below
  // result from FinishRace alone.
  ui->FinishRace();
  ui->RaceSceneUpdate();
  EXPECT_FALSE(ui->courseOutUI_2D->activeSelf());
  EXPECT_FALSE(ui->courseOutUI_3D->activeSelf());
}

TEST_F(CourseOutUIManagerTest, TheArrowOnTheBroomSpinsFasterTheFartherTheTarget) {
  ui->uiMode = CourseOutUIManager::UI_MODE::DIRECTION_3D;
  judge->isCourseOut = true;
  // The head is 1.5 above the origin; adding the offset to its position makes the distance from
  // the eyes exactly 100.
  target->transform()->SetPosition(head->transform()->position() + Vector3{0, 0, 100});
  ui->RaceSceneUpdate();
  EXPECT_TRUE(ui->courseOutUI_3D->activeSelf());
  EXPECT_NEAR(ui->directionRotateAngle, 10.0f, 1e-3f) << "0.001 × 100² per frame";
  EXPECT_NEAR(ui->courseOutUI_3D->transform()->localEulerAngles().z, 10.0f, 1e-2f);
  // The arrow looks at the target.
  const Vector3 toTarget = (target->transform()->position() - ui->courseOutUI_3D->transform()->position()).normalized();
  // The spin is about the arrow's own forward axis, so it does not disturb the aim.
  EXPECT_LT(Vector3::Angle(ui->courseOutUI_3D->transform()->forward(), toTarget), 0.5f);
  // Past 360 the spin starts again at 0.
  target->transform()->SetPosition(head->transform()->position() + Vector3{0, 0, 600});
  // This step is 0.001 × 600² = 360 on top of the 10 already turned. The sum of 370 is dropped to
  // 0, not wrapped to the remainder of 10.
  ui->RaceSceneUpdate();
  EXPECT_FLOAT_EQ(ui->directionRotateAngle, 0.0f);
}

TEST_F(CourseOutUIManagerTest, TheCanvasGoesWithTheArrow) {
  // The canvas hangs under the camera, so destroying the arrow's object does not take it along as
  // a child would be. The Ref turns false once the canvas itself is destroyed.
  engine::Ref<GameObject> canvas(ui->courseOutUI_canvasObject.get());
  engine::Object::Destroy(ui->gameObject());
  RunFrames(1);
  EXPECT_FALSE(canvas);
}

// The trigger-volume judge: inside any but the last volume is on course, outside the last
// is off course.
using UnitColliderManagerTest = testing_support::EngineFixture;

TEST_F(UnitColliderManagerTest, VolumesJudgeInTheirOrder) {
  engine::SceneManager::CreateScene("MS_SinglePlayer_Gameplay_ja_JP", 1);
  auto* judge = GameObject::Create(CourseOutManager::kObjectName)->AddComponent<CourseOutManager>();
  // The volumes must be children of this object before Init, which counts them and numbers them
  // from 0; the order of creation makes the third one the last, with ID 2.
  auto* volumes = GameObject::Create("UnitColliders")->AddComponent<UnitColliderManager>();
  std::vector<CourseOutColliderDitecter*> ditecters;
  for (int i = 0; i < 3; ++i)
    ditecters.push_back(GameObject::Create("Volume", volumes->transform())->AddComponent<CourseOutColliderDitecter>());
  auto* player = GameObject::Create("Player");
  player->SetTag("Player");
  auto* body = player->AddComponent<engine::SphereCollider>();
  // This collider's object has no Player tag, so its contacts must not count.
  auto* stranger = GameObject::Create("Racer")->AddComponent<engine::SphereCollider>();

  // Before Init the volumes ignore contacts.
  ditecters[0]->OnTriggerStay(*body);
  RunFrames(1);
  EXPECT_TRUE(volumes->ditecterReactionArray.empty());

  volumes->Init();
  EXPECT_EQ(volumes->ditecterCount, 3);
  EXPECT_EQ(ditecters[2]->ditecterID, 2);
  // All outside: off course.
  RunFrames(1);
  // The early contact with volume 0 was not kept: had it been, the player would be on course here.
  EXPECT_TRUE(judge->isCourseOut);
  // Inside the middle volume: on course.
  ditecters[1]->OnTriggerStay(*body);
  // A reported contact holds until the matching exit, which is why the middle volume has to be
  // left explicitly before the last one is tried.
  RunFrames(1);
  EXPECT_FALSE(judge->isCourseOut);
  // Only inside the last one: the flag stays as it was, either way.
  ditecters[1]->OnTriggerExit(*body);
  ditecters[2]->OnTriggerStay(*body);
  RunFrames(1);
  EXPECT_FALSE(judge->isCourseOut);
  // The flag was false from the step before. Raising it by hand tests the other value, since a
  // judge that always wrote false would have passed the first check.
  judge->isCourseOut = true;
  RunFrames(1);
  EXPECT_TRUE(judge->isCourseOut);
  // Only the player counts.
  ditecters[2]->OnTriggerExit(*body);
  ditecters[0]->OnTriggerStay(*stranger);
  // Clearing the flag first means that the true below must come from this frame's judging, with
  // the player outside every volume.
  judge->isCourseOut = false;
  RunFrames(1);
  EXPECT_TRUE(judge->isCourseOut);
}

}  // namespace
