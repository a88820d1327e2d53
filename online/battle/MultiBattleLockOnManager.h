#pragma once
// The grip attack: while the dominant grip is held, a collider before the head gathers the
// ghosts it touches; those also on screen become targets (nearest first, up to the row's
// limit) with markers; after 3 s of charge a volley is ready for the player object to ask
// for. After a volley the lock-on waits 5 s.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "core/masterdata/MultiBattleItemStatus.h"

namespace engine {
class FilledImage;
class Camera;
}  // namespace engine
class MultiBattleLockOnCollider;

class MultiBattleLockOnManager : public engine::Component {
 public:
  static constexpr float COMPLETE_LOCK_ON_CHARGE_TIME_NUM = 3.0f;
  static constexpr int FRAME_FOR_LOCK_ON_COLLIDER_IS_VALID = 2;
  static constexpr float FIRE_INTERVAL_TIME = 5.0f;

  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> camera;
  std::vector<engine::Ref<engine::GameObject>> allEnemyList;
  bool isInputLockOnTrigger = false;
  bool isReadyToLockOn = false;
  bool isLockOn = false;
  int elapseFrameSinceStartLockOn = 0;
  float elapseTimeSinceStartLockOn = 0;
  std::vector<engine::Ref<engine::GameObject>> enemyInCameraList;
  std::vector<engine::Ref<engine::GameObject>> enemyInLockOnAreaList;
  std::vector<engine::Ref<engine::GameObject>> targetList;
  engine::Ref<MultiBattleLockOnCollider> lockOnCollider;
  MultiBattleItemStatus multiBattleItemStatus{"LockOn"};
  int upperLimitForLockOn = 2;
  float elapsedTimeSinceFire = FIRE_INTERVAL_TIME;
  engine::Ref<engine::GameObject> chargeGauge;
  engine::Ref<engine::FilledImage> chargeGaugeCircleImage;
  std::vector<engine::Ref<engine::GameObject>> lockOnMarkerList;
  bool isFire = false;

  void Fields(engine::Archive& ar) override;
  void Update() override;
  void Init(engine::GameObject* player);
  void StartLockOn();
  void EndLockOn();
  void GetEnemyInLockOnArea();
  void ShowLockOnMarker();
  // Whether a renderer's bounds are inside any camera's view.
  static bool VisibleToACamera(engine::GameObject* withRenderer);

 private:
  void ShowCircle(bool on);
};
