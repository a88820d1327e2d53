// The countdown board: placed before the player, its animation's events drive the signals and
// the end of the count, and the start dash is judged once within its window.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "flight/move/MagicBroomMove.h"
#include "flight/respawn/PlayerStatus.h"
#include "race/opening/SingleRaceStartManager.h"
#include "race/rings/LeyRIngComboUIManager.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Steps the start manager once per frame, as the race scene's update list does.
struct Driver : engine::Component {
  engine::Ref<SingleRaceStartManager> manager;
  void Update() override {
    if (manager.get()) manager->RaceSceneUpdate();
  }
};

class StartManagerTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    player = GameObject::Create("Player");
    player->transform()->SetPosition(Vector3(10, 50, 0));
    player->transform()->SetRotation(engine::Quaternion::Euler(15, 90, 0));
    head = GameObject::Create("Head");
    head->transform()->SetParent(player->transform(), false);
    head->transform()->SetLocalPosition(Vector3(0, 1.6f, 0));
    auto* status = player->AddComponent<PlayerStatus>();
    status->headTransform = head->transform();
    move = player->AddComponent<MagicBroomMove>();
    move->SetEnabled(false);  // only its head check is used here
    move->playerStatus = status;

    GameObject* root = GameObject::Create(SingleRaceStartManager::kObjectName);
    manager = root->AddComponent<SingleRaceStartManager>();
    board = GameObject::Create("CountdownBoard");
    board->transform()->SetParent(root->transform(), false);
    board->SetActive(false);
    animator = board->AddComponent<engine::Animator>();
    animator->playOnEnable = "Countdown";
    animator->stateLengths["Countdown"] = 4.5f;
    animator->clipEvents["Countdown"] = {{0.5f, "PlaySeNormalSignal"}, {3.5f, "PlaySeLastSignal"},
                                         {3.5f, "EndCountdown"}, {4.5f, "EndAnimation"}};
    manager->singleRaceStartManagerAnimation = board->AddComponent<SingleRaceStartManagerAnimation>();
    manager->startDashTime = 0.5f;
    GameObject* combo = GameObject::Create(LeyRIngComboUIManager::kObjectName);
    comboUI = combo->AddComponent<LeyRIngComboUIManager>();
    GameObject::Create("Driver")->AddComponent<Driver>()->manager = manager;
  }
  void Frame(float dt) { engine::Engine::Tick(dt); }
  void HeadDown(bool down) { head->transform()->SetLocalPosition(Vector3(0, down ? 0.8f : 1.6f, 0)); }

  GameObject* player = nullptr;
  GameObject* head = nullptr;
  GameObject* board = nullptr;
  MagicBroomMove* move = nullptr;
  SingleRaceStartManager* manager = nullptr;
  engine::Animator* animator = nullptr;
  LeyRIngComboUIManager* comboUI = nullptr;
};

TEST_F(StartManagerTest, TheBoardStandsBeforeThePlayerAndItsAnimationEndsTheCount) {
  manager->Init(player, false);
  Frame(0.1f);
  EXPECT_FALSE(board->activeSelf());
  manager->Show();
  engine::Transform* t = manager->transform();
  const Vector3 expected = player->transform()->position() + player->transform()->forward() * 4.5f;
  EXPECT_NEAR(Vector3::Distance(t->position(), expected), 0.0f, 1e-4f);
  // Yaw only: the player's pitch does not tilt the board.
  EXPECT_NEAR(t->eulerAngles().x, 0.0f, 1e-3f);
  EXPECT_NEAR(t->eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_NEAR(t->localScale().x, 0.4f, 1e-6f);
  EXPECT_TRUE(board->activeSelf());
  EXPECT_TRUE(comboUI->isActive);

  // The count runs on the board's own animation.
  for (int i = 0; i < 34; ++i) Frame(0.1f);
  EXPECT_FALSE(manager->isEndCountdown);
  Frame(0.1f);  // over 3.5 s
  EXPECT_TRUE(manager->isEndCountdown);
  EXPECT_TRUE(board->activeSelf());
  for (int i = 0; i < 10; ++i) Frame(0.1f);
  EXPECT_FALSE(board->activeSelf());  // hidden by the clip's last event
}

TEST_F(StartManagerTest, AHuntSwitchesTheComboCounterOff) {
  manager->Init(player, true);
  comboUI->Active();
  manager->Show();
  EXPECT_FALSE(comboUI->isActive);
}

TEST_F(StartManagerTest, TheStartDashIsJudgedOnceWithinItsWindow) {
  struct Case {
    const char* what;
    float headDownBefore;  // seconds the head is held down before the end of the count
    bool headUpAtEnd;      // the head leaves the start position at the signal
    float accelerateAfter;  // seconds after the end of the count
    bool granted;
  };
  const float f = 0.05f;
  for (const Case& c : {
           Case{"crouched shortly, accelerates at once", 0.3f, false, 0.1f, true},
           Case{"accelerates within the window", 0.2f, false, 0.45f, true},
           Case{"accelerates after the window", 0.2f, false, 0.6f, false},
           Case{"head held down long before the signal", 1.5f, false, 0.1f, false},
           Case{"head left the start position before accelerating", 1.5f, true, 0.1f, true},
           Case{"never crouched", 0.0f, false, 0.1f, true},
       }) {
    SCOPED_TRACE(c.what);
    manager->Init(player, false);
    manager->isEndCountdown = false;
    manager->startDashCount = 0;
    HeadDown(false);
    Frame(f);
    HeadDown(c.headDownBefore > 0);
    for (float t = 0; t < c.headDownBefore - 1e-4f; t += f) Frame(f);
    manager->isEndCountdown = true;
    if (c.headUpAtEnd) HeadDown(false);
    for (float t = 0; t < c.accelerateAfter - 1e-4f; t += f) Frame(f);
    EXPECT_EQ(manager->StartDashJud(), c.granted);
    EXPECT_FALSE(manager->StartDashJud());  // once a race
  }
}

}  // namespace
