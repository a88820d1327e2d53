/*
 * Scales the energy ball through a value of its own: tweens change currentScale, and
 * AnimationUpdate copies it to the ball on each tween update. Init sets both to the small size, so
 * that the first tween starts from the size on show. A missing ball or beam is skipped.
 */
#include "battle/weapons/SinglePlayBattleLaserPointer.h"

#include "engine/Registry.h"
#include "engine/Tween.h"

void SinglePlayBattleLaserPointer::Init() {
  currentScale = scaleWhenSmall;
  if (energyBall) energyBall->transform()->SetLocalScale({scaleWhenSmall, scaleWhenSmall, scaleWhenSmall});
}
void SinglePlayBattleLaserPointer::MakeEnergyBallBigger() { TweenTo(kBigScale); }
void SinglePlayBattleLaserPointer::MakeEnergyBallSmaller() { TweenTo(kSmallScale); }
void SinglePlayBattleLaserPointer::AnimationUpdate() {
  if (energyBall) energyBall->transform()->SetLocalScale({currentScale, currentScale, currentScale});
}
void SinglePlayBattleLaserPointer::HideLaser() {
  if (energyLaser) energyLaser->SetActive(false);
}
// The tween's callbacks capture this component, so the tween is linked to it.
void SinglePlayBattleLaserPointer::TweenTo(float end) {
  // A running tween is left alone: when two overlap, the one that ends last sets the scale.
  engine::Tweens::To([this] { return currentScale; }, [this](float v) { currentScale = v; }, end, kTweenSeconds)
      ->OnUpdate([this] { AnimationUpdate(); })
      .SetLink(this);
}
void SinglePlayBattleLaserPointer::Fields(engine::Archive& ar) {
  ar("energyBall", energyBall);
  ar("energyLaser", energyLaser);
  ar("scaleWhenBig", scaleWhenBig);
  ar("scaleWhenSmall", scaleWhenSmall);
}

ENGINE_REGISTER_COMPONENT(SinglePlayBattleLaserPointer)
