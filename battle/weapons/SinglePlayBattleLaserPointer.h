#pragma once
// The laser pointer mounted on the wand during a battle: a beam and an energy ball at the
// tip. The ball grows when the weapon becomes ready and shrinks when it fires. Whoever
// mounts it (the stage battle, the online battle) drives it with these calls alone.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

class SinglePlayBattleLaserPointer : public engine::Component {
 public:
  static constexpr float kBigScale = 0.35f;
  static constexpr float kSmallScale = 0.1f;
  static constexpr float kTweenSeconds = 0.2f;

  // ---- designers' settings ----
  engine::Ref<engine::GameObject> energyBall;
  engine::Ref<engine::GameObject> energyLaser;
  float scaleWhenBig = 0.35f;  // not read: the grow tween goes to kBigScale
  float scaleWhenSmall = 0.1f;

  float currentScale = 0.1f;

  void Init();
  void MakeEnergyBallBigger();
  void MakeEnergyBallSmaller();
  void AnimationUpdate();
  void HideLaser();

  void Fields(engine::Archive& ar) override;

 private:
  void TweenTo(float end);
};
