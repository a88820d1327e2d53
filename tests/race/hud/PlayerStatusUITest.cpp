// The debug speed panel: hidden at the start, the run mode from the flight model's speeds.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/input/Keyboard.h"
#include "engine/Transform.h"
#include "flight/move/MagicBroomMove.h"
#include "race/hud/PlayerStatusUIManager.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using RunMode = PlayerStatusUIManager::Run;

// Drives the debug speed panel against a player built in code and reads back its run mode, label
// texts and visibility. SetUp hangs a rigid body and a MagicBroomMove on one object and the panel,
// with its canvas and three labels, on another. Both tests run a frame before they touch
// childCanvas, which SetUp does not assign. One test then writes speeds to move and body and calls
// Step; the other taps a key under both build settings.
class PlayerStatusUITest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    auto* player = GameObject::Create("Player");
    body = player->AddComponent<engine::Rigidbody>();
    move = player->AddComponent<MagicBroomMove>();
    // The speed table later writes to this same body, so the velocity it sets is the one reachable
    // through the flight model.
    move->rb = body;
    auto* go = GameObject::Create(PlayerStatusUIManager::kObjectName);
    auto* canvas = GameObject::Create("Canvas", go->transform());
    panel = go->AddComponent<PlayerStatusUIManager>();
    panel->speed_kmh = GameObject::Create("Kmh", canvas->transform())->AddComponent<engine::TextMesh>();
    panel->RunPrmt = GameObject::Create("Run", canvas->transform())->AddComponent<engine::TextMesh>();
    panel->CourseOutPrmt = GameObject::Create("Course", canvas->transform())->AddComponent<engine::TextMesh>();
  }
  engine::Rigidbody* body = nullptr;
  MagicBroomMove* move = nullptr;
  PlayerStatusUIManager* panel = nullptr;
};

TEST_F(PlayerStatusUITest, HidesItsPanelAndNamesTheRunMode) {
  RunFrames(1);
  ASSERT_TRUE(panel->childCanvas);
  EXPECT_FALSE(panel->childCanvas->activeSelf());
  EXPECT_EQ(panel->magicBroomMove.get(), move);
  // The bodySpeed column is judged against this 50. Both 170 and 171 km/h are faster than the row
  // before, so only the gap to 50 separates MaxSpeed from Accelerating.
  move->maxSpeed = 50.0f;
  // Each row is one frame after the previous one.
  const struct {
    float kmh, bodySpeed;
    bool dash;
    RunMode expected;
  } cases[] = {
      {100.0f, 20.0f, false, RunMode::Accelerating},  // faster than the frame before
      {100.0f, 20.0f, false, RunMode::Accelerating},  // equal: unchanged
      {90.0f, 20.0f, false, RunMode::SlowDown},
      {90.0f, 20.0f, false, RunMode::SlowDown},
      {170.0f, 47.6f, false, RunMode::MaxSpeed},       // within 2.5 of the top speed
      {171.0f, 47.4f, false, RunMode::Accelerating},   // 2.6 below it
      {200.0f, 60.0f, true, RunMode::Dash},
  };
  for (const auto& c : cases) {
    move->speedPerHour = c.kmh;
    move->isDash = c.dash;
    body->velocity = engine::Vector3(0.0f, 0.0f, c.bodySpeed);
    // No frames run between rows, so the speed the panel compares with is the one from the row
    // above.
    panel->Step();
    EXPECT_EQ(panel->runMode, c.expected) << c.kmh << " " << c.bodySpeed;
    EXPECT_EQ(panel->RunPrmt->text(), engine::EnumName(c.expected));
  }
  EXPECT_EQ(panel->CourseOutPrmt->text(), "IN_COURSE");
  // The label shows speedPerHour from the last row, not the body's 60.
  EXPECT_EQ(panel->speed_kmh->text(), engine::ToText(200.0f) + "km/h");
}

// A developer brings the hidden panel up with L and puts it away again; a shipped build
// ignores the key.
TEST_F(PlayerStatusUITest, InADevelopmentBuildLTogglesThePanel) {
  // The flag is static and outlives this test, so its old value is put back at the end. The
  // assertion below can leave early only before the flag has been changed.
  const bool wasDebug = engine::Application::IsDebugBuild();
  RunFrames(1);
  ASSERT_TRUE(panel->childCanvas);
  // The release and the two further frames make each call a separate key press.
  auto tapL = [this] {
    engine::Keyboard::Press(engine::KeyCode::L);
    RunFrames(1);
    engine::Keyboard::Release(engine::KeyCode::L);
    RunFrames(2);
  };
  engine::Application::SetDebugBuild(true);
  tapL();
  EXPECT_TRUE(panel->childCanvas->activeSelf());
  EXPECT_TRUE(panel->isUIActive);
  tapL();
  EXPECT_FALSE(panel->childCanvas->activeSelf());
  engine::Application::SetDebugBuild(false);
  tapL();
  EXPECT_FALSE(panel->childCanvas->activeSelf()) << "a shipped build keeps the panel hidden";
  engine::Application::SetDebugBuild(wasDebug);
}

}  // namespace
