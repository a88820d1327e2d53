#pragma once
// What the timed hunt's two lock-on weapons (auto-aim and homing bullets) share: holding
// the dominant grip locks on to the ghosts in view and shows their markers, a swing of the
// wand fires at them, letting go of the grip cancels, and after a shot the weapon waits its
// interval before it can lock on again.
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

class InputManager;
class MagicGageManager;
class SinglePlayHuntGhostManager;
class SinglePlayHuntLockOnMarkerManager;
class SinglePlayHuntManager;

class SinglePlayHuntLockOnWeapon : public engine::Component {
 public:
  static constexpr const char* kWandName = "SM_Wand";
  static constexpr int kSwingVibrationPower = 255;
  static constexpr float kSwingVibrationSeconds = 0.1f;

  engine::Ref<InputManager> inputManager;
  engine::Ref<SinglePlayHuntManager> huntManager;
  engine::Ref<SinglePlayHuntGhostManager> ghostManager;
  engine::Ref<MagicGageManager> magicGageManager;  // kept, not read
  engine::Ref<SinglePlayHuntLockOnMarkerManager> lockOnMarkerManager;
  bool isInit = false;
  bool isGameStart = false;
  bool isGameEnd = false;
  engine::Ref<engine::GameObject> wand;
  engine::Ref<engine::GameObject> cameraObject;

  // ---- designers' settings ----
  float lockOnAngle = 20;
  float lockOnRange = 150;
  int upperLimitForLockOn = 5;
  float fireIntervalTime = 1;
  float swingThreshold = 0.015f;

  bool isReadyToLockOn = true;
  bool isLockOn = false;
  bool isFire = false;
  float elapsedTimeSinceFire = 0;
  engine::Vector3 preHandLocalPosiiton{};
  std::vector<engine::Ref<engine::GameObject>> allGhostList;
  std::vector<engine::Ref<engine::GameObject>> enemyInCameraList;
  std::vector<engine::Ref<engine::GameObject>> enemyInLockOnAreaList;
  std::vector<engine::Ref<engine::GameObject>> targetList;  // created, not read

  void GameStart() { isGameStart = true; }
  void GameEnd() { isGameEnd = true; }

  // One frame of the grip-and-swing control.
  void UpdateLockOn(float deltaTime);
  void StartLockOn();
  void EndLockOn();
  bool isSwingingAWand();
  bool isHoldingTheGrip() const;
  void GetEnemyInLockOnArea();
  void GetEnemyInCamera();
  bool IsGhostInLockOnArea(engine::GameObject* ghost) const;
  float AngleToTargetPositionFromOwnDirection(engine::Vector3 target, const engine::Transform& own) const;

  void Fields(engine::Archive& ar) override;

 protected:
  // Takes the input state, the wand and the head camera and stores the peers.
  void InitLockOn(SinglePlayHuntManager* hunt, SinglePlayHuntGhostManager* ghosts, MagicGageManager* gauge,
                  const std::vector<engine::Ref<engine::GameObject>>& ghostList,
                  SinglePlayHuntLockOnMarkerManager* markers);
  // Fires one bullet at each ghost of enemyInLockOnAreaList that still lives.
  virtual void FireAtLockOnList() = 0;
  bool Running() const { return isInit && isGameStart && !isGameEnd; }
};
