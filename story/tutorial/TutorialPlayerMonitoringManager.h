#pragma once
// Tells whether the player has done what the current tutorial step waits for. Each step
// names its action by a proceed id (0..13; -1 is a choice answered with the two triggers).
// The progress manager asks once a frame; one hold timer and one counting-voice flag serve
// every timed action, and each success or broken hold resets them, so every step starts
// from 0. A successful broom call (id 1) also measures the head and stores the height below
// which the player counts as crouched.
#include "core/dialog/MasterSceneDialogManager.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "flight/magic/ItemUseMonitor.h"

class PlayerStatus;
class MagicBroomMove;
class PlayerMagicManager;
class SaveDataManager;
class TutorialBulletFireManager;
class TutorialGhostManager;

#define TUTORIAL_DIRECTION_MEMBERS(X) X(UP, 0) X(DOWN, 1) X(RIGHT, 2) X(LEFT, 3) X(CENTER, 4)

class TutorialPlayerMonitoringManager : public engine::Component, public ItemUseMonitor {
 public:
  static constexpr const char* kObjectName = "TutorialPlayerMonitoringManager";
  ENGINE_ENUM_IN_CLASS(DIRECTION, int, TUTORIAL_DIRECTION_MEMBERS)
  // The head stands this far below the measured height to count as crouched.
  static constexpr float kCrouchDepth = 0.08f;

  // Designers' data.
  float broomOutThreshold = 0.7f;
  engine::Ref<TutorialGhostManager> ghostManager;
  float checkTime = 2.0f;

  // Found at set-up.
  engine::Ref<engine::Transform> player;
  engine::Ref<engine::Transform> dummyBroom;
  engine::Ref<engine::Transform> HMD;
  engine::Ref<PlayerStatus> playerStatus;
  engine::Ref<MagicBroomMove> magicBroomMove;
  engine::Ref<PlayerMagicManager> playerMagicManager;
  engine::Ref<MasterSceneDialogManager> tutorialDialogManager;
  engine::Ref<TutorialBulletFireManager> tutorialBFM;

  // Run-time state.
  float elapsedTime = 0.0f;
  bool isInit = false;
  bool isPlayVoice = false;
  float baseHeadHight = 0.0f;
  float startHeadHight = 0.0f;
  bool isUseItem = false;

  void Init(MasterSceneDialogManager* dialogManager, TutorialBulletFireManager* bulletFireManager);
  bool ProceedIDCheck(int id);
  // 1: the dominant trigger went down this frame, 2: the other one did, 0: neither (or id is
  // not -1). The dominant one wins when both go down together.
  int RetryCheck(int id) const;

  bool DitectTrigger() const;
  bool DitectBroomInit();
  bool DitectAccel();
  bool DitectBrake();
  bool DitectHeadInit() const;
  DIRECTION DitectBroomDir() const;
  bool DitectSwingCane();
  bool DitectUseItem();
  bool DitectAttackSkill() const;
  bool DitectDefeatGhost() const;
  bool DitectBrake2();
  void HeadHightSet();

  // Where the broom points relative to the player's facing: CENTER when the two forward
  // axes' cosine is above the threshold, otherwise the larger of the tilt and the turn.
  static DIRECTION BroomDirection(engine::Quaternion playerRotation, engine::Vector3 broomForward, float threshold);
  // The controllers' vibration strength after `elapsed` of a `check`-second hold.
  static int HoldHapticPower(float elapsed, float check);

  void SetUseItem() override { isUseItem = true; }
  void Fields(engine::Archive& ar) override;

 private:
  // One frame of a timed action whose condition is `holding`; true once it has lasted
  // longer than checkTime.
  bool HoldTimer(bool holding);
  float HeadHeight() const;
  void StopCountingVoice() const;
};

ENGINE_ENUM_TABLE(TutorialPlayerMonitoringManager::DIRECTION, TUTORIAL_DIRECTION_MEMBERS)
