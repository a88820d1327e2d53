#pragma once
// An opening in which the computer racers fly in on carts along the rig's dolly paths while the
// player watches from a viewing point. When the player has come within `startFadeDistance` of
// the start, or after the time limit, the screen fades out, everyone is put back on the grid,
// the race HUD shows and the screen fades in; then the race manager's direction is finished
// (which the countdown waits for). Started only by the scene's data (Init, StartCPUMove,
// SkipDirection); until then it stays idle. In debug builds S hands over at once.
#include <array>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/input/Keyboard.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "engine/vcam/SmoothPath.h"

class PlayerStatus;
class SingleRacePartner;
class SingleRaceSceneManager;

class VirtualCameraController : public engine::Component {
 public:
  float fadeTime = 1.0f;
  float startFadeDistance = 200.0f;
  float forceSkipDirectionTime = 5.0f;
  float timeLagToPlayerMove = 3.0f;
  float moveSpeed_CPU1 = 45.0f, moveSpeed_CPU2 = 45.0f, moveSpeed_CPU3 = 45.0f;
  engine::Ref<engine::GameObject> playerDirectionPoint;

  float elapsedTime = 0.0f;
  float sqrFadeDistance = 0.0f;
  bool isInit = false, isFinishFadeOut = false, isStartDirection = false, isReachForegroundStartPoint = false,
       isFinishedStartDirecting = false;

  // Found at Init.
  engine::Ref<engine::GameObject> player, cpuMaster, cpu1, cpu2, cpu3, partnerMaster, singleRaceUI,
      playerStartPositionObject;
  engine::Ref<PlayerStatus> playerStatus;
  engine::Ref<SingleRaceSceneManager> singleRaceSM;
  engine::Ref<SingleRacePartner> partner;
  std::array<engine::Ref<engine::SmoothPath>, 3> smoothPaths;
  std::array<engine::Ref<engine::DollyCart>, 3> dollyCarts;
  // Grid poses saved at Init: racers 1-3; partners of the player and of racers 1-3.
  std::array<engine::Vector3, 3> defaultCPUPoints{};
  std::array<engine::Quaternion, 3> defaultCPURotations{};
  std::array<engine::Vector3, 4> defaultPartnerPoints{};
  std::array<engine::Quaternion, 4> defaultPartnerRotations{};

  void Init();
  void StartCPUMove();
  void SkipDirection();
  // Initialised and not yet handed over: the pre-race sequence waits for it before its countdown.
  bool isRunning() const { return isInit && !isFinishedStartDirecting; }
  void Update() override;
  void Fields(engine::Archive& ar) override;

 private:
  engine::Task<> HandOver();
  void PlayerCanMove();
  void ShowSingleRaceUI();
  engine::GameObject* Cpu(int i) const;
  engine::GameObject* PartnerObject(int i) const;
  std::array<engine::Ref<engine::GameObject>, 4> partners_;
  engine::KeyClaim debugKey_;  // S, in debug builds, while the opening runs
};
