#pragma once
// A small flight scene for tests: the core managers the flight code reaches through
// GameInstance (a game manager that never changes scenes, the input state with its
// controller reader), a player rig whose head and hand anchors the simulated VR runtime
// moves, the flight status on "PF_FlightStatusManager", and the player object with its
// rigid body, PlayerStatus, MagicBroomMove and broom. Tests drive it through the VR runtime.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/InputManager.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/vr/VRRuntime.h"
#include "flight/input/OculusTouchInputGetter.h"
#include "flight/magic/DealMagicEffectManager.h"
#include "flight/move/MagicBroomMove.h"
#include "flight/move/RaceVoicePlayer.h"
#include "flight/move/RaceWarpReceiver.h"
#include "flight/move/StartDashJudge.h"
#include "flight/respawn/PlayerStatus.h"
#include "flight/status/FlightStatusManager.h"
#include "support/EngineFixture.h"

namespace flight_test {

// Stand-ins for the race components the flight code talks to.
class FakeStartManager : public engine::Component, public StartDashJudge {
 public:
  int calls = 0;
  bool answer = true;
  bool StartDashJud() override {
    ++calls;
    return answer;
  }
};

class FakeVoice : public engine::Component, public RaceVoicePlayer {
 public:
  std::vector<std::string> lines;
  void GeneralVoicePlay(const std::string& clip) override { lines.push_back("general:" + clip); }
  void UsedItem(int item, int racer) override { lines.push_back("used:" + std::to_string(item) + ":" + std::to_string(racer)); }
  void BuffPlayer() override { lines.push_back("buffPlayer"); }
  void DebuffPlayer() override { lines.push_back("debuffPlayer"); }
  void DebuffOpponent(int racer) override { lines.push_back("debuffOpponent:" + std::to_string(racer)); }
  void PlayVoiceImmediately(int racer, int action, int emo) override {
    lines.push_back("immediate:" + std::to_string(racer) + ":" + std::to_string(action) + ":" + std::to_string(emo));
  }
  void RespawnVoice() override { lines.push_back("respawn"); }
  int Count(const std::string& line) const {
    int n = 0;
    for (auto& l : lines) n += l == line;
    return n;
  }
};

class FakeRaceScene : public engine::Component, public RaceWarpReceiver {
 public:
  int endWarps = 0;
  void EndWarp() override { ++endWarps; }
};

class FlightSceneFixture : public testing_support::EngineFixture {
 protected:
  static constexpr float kSpeed = 40.0f;        // units per second at full speed
  static constexpr float kAcceleration = 4.0f;  // seconds to full speed
  static constexpr float kHandling = 1.0f;      // the broom follows the hand at once

  void SetUp() override {
    EngineFixture::SetUp();
    GameInstance::Clear();
    engine::VRRuntime::Reset();
    engine::Time::SetTimeScale(1.0f);

    core = engine::GameObject::Create("Core");
    gm = core->AddComponent<GameManager>();
    gm->SetEnabled(false);  // no scene change: the test is the scene
    gm->currentHMDDevice = HMDDeivceType::OculusQuest2;
    gm->currentMasterSceneType = ISMS_SceneType::MS_MyRoom_ja_JP;
    input = core->AddComponent<InputManager>();
    GameInstance::SetForTest(gm);
    GameInstance::SetForTest(input);

    rig = engine::GameObject::Create("PlayerRig");
    auto* space = engine::GameObject::Create("TrackingSpace", rig->transform());
    head = engine::GameObject::Create("CenterEyeAnchor", space->transform());
    head->SetTag("MainCamera");
    head->AddComponent<engine::Camera>();
    leftHand = engine::GameObject::Create("LeftHandAnchor", space->transform());
    rightHand = engine::GameObject::Create("RightHandAnchor", space->transform());
    engine::VRRuntime::SetTrackingAnchors(head->transform(), rightHand->transform(), leftHand->transform());
    input->Init();  // adds the controller reader and takes the rig's anchors
    gm->PlayerObject = rig;

    auto* fsmObject = engine::GameObject::Create(FlightStatusManager::kObjectName);
    fsm = fsmObject->AddComponent<FlightStatusManager>();

    player = engine::GameObject::Create("Player");
    player->SetTag("Player");
    body = player->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    status = player->AddComponent<PlayerStatus>();
    move = player->AddComponent<MagicBroomMove>();
    broom = engine::GameObject::Create("Broom", player->transform());
    move->broomObject = broom->transform();
    move->MagicBroomMovementMode = MagicBroomMove::MOVEMENT_MODE::ACCELE;
    move->ACCELERATION_MODE = MagicBroomMove::ACCELERATION::TIME;
    move->broomBehavior = MagicBroomMove::BroomBehavior::PointFromHeadToHand;
    move->moveSpeedConf = 3.0f;
    move->maxSpeed = kSpeed;
    move->dashTimer = 1.0f;
    move->starDashTimer = 2.0f;
    move->broomPositionOffset = {0, -0.4f, 0.3f};
    move->decelerationRateByCourceOut = 0.3f;

    // Standing: head above the start height, hands in front.
    StandUp();
    SetHand(engine::VRHand::Left, {-0.2f, 1.1f, 0.4f}, {0, 0, 0});
    SetHand(engine::VRHand::Right, {0.2f, 1.1f, 0.4f}, {0, 0, 0});
  }

  void TearDown() override {
    engine::Time::SetTimeScale(1.0f);
    EngineFixture::TearDown();
    GameInstance::Clear();
    engine::VRRuntime::Reset();
  }

  // The first frame starts everything; then the player's base values are the test's.
  void StartScene() {
    RunFrames(1);
    SetCoefficients(kSpeed, kAcceleration, kHandling);
    RunFrames(1);
  }
  void SetCoefficients(float speed, float acceleration, float handling) {
    fsm->baseMaxSpeed = speed;
    fsm->baseAcceleration = acceleration;
    fsm->baseHandling = handling;
    fsm->conditionCoefMaxSpeed[0] = speed;
    fsm->conditionCoefAcceleration[0] = acceleration;
    fsm->conditionCoefHandling[0] = handling;
  }

  void StandUp() { engine::VRRuntime::SetHeadPose({0, 1.5f, 0}, engine::Quaternion::identity()); }
  void Crouch() { engine::VRRuntime::SetHeadPose({0, 1.0f, 0}, engine::Quaternion::identity()); }
  void SetHand(engine::VRHand hand, engine::Vector3 position, engine::Vector3 euler) {
    engine::VRRuntime::SetControllerPose(hand, position, engine::Quaternion::Euler(euler));
  }
  // The broom hand (the non-dominant, left, hand) pointing at a yaw and pitch.
  void AimBroomHand(float yaw, float pitch = 0.0f, float roll = 0.0f) {
    SetHand(engine::VRHand::Left, {-0.2f, 1.1f, 0.4f}, {pitch, yaw, roll});
  }
  void Press(engine::VRButton button, engine::VRHand hand, bool pressed) {
    engine::VRRuntime::SetButton(button, hand, pressed);
  }
  void BroomTrigger(bool pressed) { Press(engine::VRButton::IndexTrigger, engine::VRHand::Left, pressed); }
  void BroomGrip(bool pressed) { Press(engine::VRButton::HandTrigger, engine::VRHand::Left, pressed); }

  float Yaw(engine::Vector3 v) const { return std::atan2(v.x, v.z) * engine::Mathf::Rad2Deg; }

  engine::GameObject* core = nullptr;
  GameManager* gm = nullptr;
  InputManager* input = nullptr;
  engine::GameObject* rig = nullptr;
  engine::GameObject* head = nullptr;
  engine::GameObject* leftHand = nullptr;
  engine::GameObject* rightHand = nullptr;
  FlightStatusManager* fsm = nullptr;
  engine::GameObject* player = nullptr;
  engine::Rigidbody* body = nullptr;
  PlayerStatus* status = nullptr;
  MagicBroomMove* move = nullptr;
  engine::GameObject* broom = nullptr;
};

}  // namespace flight_test
