#pragma once
// The shooting lesson's launcher: with firing allowed, the dominant trigger fires one
// practice bullet from the wand, then a cool-down runs before the next. The cool-down also
// runs once after Init, so a press made while the lesson opens fires nothing.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"

class TutorialBulletFireManager : public engine::Component {
 public:
  static constexpr const char* kObjectName = "TutorialBulletFireManager";

  // Designers' data.
  engine::PrefabRef bulletTemplate;
  // Where shots start, along its forward axis; empty: the tip of the wand in the hand.
  engine::Ref<engine::Transform> playerCane;
  float bulletCooltime = 1.0f;
  bool isLockBullet = false;

  // Run-time state.
  bool isInit = false;
  bool isCoolTimeEnd = false;
  bool isCanFire = false;
  float elapsedTime = 0.0f;

  void Init();
  void FireBullet();
  // True while the cool-down after a shot runs.
  bool GetBulletFireFlag() const { return !isCoolTimeEnd; }
  void CanFire() { isCanFire = true; }
  void CanNotFire() { isCanFire = false; }

  void Update() override;
  void Fields(engine::Archive& ar) override;
};
