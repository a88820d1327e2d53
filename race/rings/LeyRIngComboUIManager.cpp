/*
 * Drives the scale and spin animations of the combo counter. CountUpdate hands a new count to the
 * digits and on to Animate, which picks the text pop, the ring pop or both and moves the resting
 * scales that the pops settle to. Start has to record the scene's scales first, since the resting
 * scales derive from them. Three tween slots hold the running text, ring and spin animations, and
 * a new one takes the place of the old.
 */
#include "race/rings/LeyRIngComboUIManager.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/render/TextMesh.h"
#include "flight/status/FlightStatusManager.h"
#include "race/rings/LeyRIngComboUINumDisplay.h"

ENGINE_REGISTER_COMPONENT(LeyRIngComboUIManager)

using namespace engine;

namespace {

// The getter reads the live scale, so the tween starts from wherever the transform stands. Both
// callbacks check the Ref, as the transform may be gone before the tween is.
TweenPtr ScaleTo(Transform* t, Vector3 end, float seconds, const Object* owner) {
  Ref<Transform> target(t);
  TweenPtr tween = Tweens::To([target] { return target ? target->localScale() : Vector3::zero(); },
                              [target](Vector3 s) {
                                if (target) target->SetLocalScale(s);
                              },
                              end, seconds);
  tween->SetLink(owner);
  return tween;
}

// Killing the old tween first keeps two of them from writing the same property.
void Replace(TweenPtr& slot, TweenPtr tween) {
  if (slot) slot->Kill();
  slot = std::move(tween);
}

}  // namespace

void LeyRIngComboUIManager::Fields(Archive& ar) {
  ar("STM_RingCount", STM_RingCount);
  ar("RingSpriteTr", RingSpriteTr);
  ar("ringPassageRateView", ringPassageRateView);
  ar("ringPassageRateViewLabel", ringPassageRateViewLabel);
  ar("ringPassageRateViewText", ringPassageRateViewText);
  ar("ringSpriteRotationAngle", ringSpriteRotationAngle);
  ar("UISizeMagnificant", UISizeMagnificant);
  ar("textAnimationTime", textAnimationTime);
  ar("ringAnimationTime", ringAnimationTime);
}

Transform* LeyRIngComboUIManager::NumberTransform() const {
  return STM_RingCount ? STM_RingCount->transform() : nullptr;
}

void LeyRIngComboUIManager::Start() {
  if (GameObject* go = GameObject::Find(FlightStatusManager::kObjectName)) flightStatusManager = go->GetComponent<FlightStatusManager>();
  if (flightStatusManager) flightStatusManager->leyRIngComboUIManager = this;
  if (RingSpriteTr) defRingUIScalse = RingSpriteTr->localScale();
  if (Transform* number = NumberTransform()) defTextScale = number->localScale();
  eachTenCountRingScale = defRingUIScalse;
  eachTenCountTextScale = defTextScale;
  // With preCount still 0, this sets the digits without starting an animation.
  CountUpdate(0);
  Deactive();
  if (STM_RingCount) STM_RingCount->SetNum(0);
  if (ringPassageRateViewLabel) ringPassageRateViewLabel->ForceMeshUpdate();
  if (ringPassageRateViewText) ringPassageRateViewText->ForceMeshUpdate();
  HideRingPassedRate();
}

void LeyRIngComboUIManager::CountUpdate(int cnt) {
  if (STM_RingCount) STM_RingCount->SetNum(cnt);
  // A repeated 0 stays still; a drop from 7 to 0 animates the reset, because preCount is still 7
  // here.
  if (cnt != 0 || preCount != 0) Animate(cnt);
  preCount = cnt;
}

void LeyRIngComboUIManager::Animate(int cnt) {
  if (cnt == 0) {
    eachTenCountTextScale = defTextScale;
    eachTenCountRingScale = defRingUIScalse;
    TextPop();
    if (RingSpriteTr) Replace(ringTween_, ScaleTo(RingSpriteTr.get(), eachTenCountRingScale, ringAnimationTime, this));
    RingSpin();
  } else if (cnt % 10 == 0) {
    // Tens are tested before fives, since a multiple of ten is also one of five. With a start
    // scale of 1, count 30 rests at 1 + 3 * 0.1 = 1.3; from 100 on the cap of 2 holds. Only x of
    // the start scale is used, so the result is uniform.
    const float factor = std::min(1.0f + static_cast<float>(cnt / 10) * kGrowthPerTen, kMaxGrowth);
    eachTenCountTextScale = Vector3::one() * (factor * defTextScale.x);
    eachTenCountRingScale = Vector3::one() * (factor * defRingUIScalse.x);
    TextPop();
    RingPop();
  } else if (cnt % 5 == 0) {
    RingPop();
  } else {
    TextPop();
  }
}

void LeyRIngComboUIManager::TextPop() {
  Transform* number = NumberTransform();
  if (!number) return;
  // At a resting scale of 1.3 and the default factor of 1.5 the number jumps to 1.95 and shrinks
  // back to 1.3.
  number->SetLocalScale(eachTenCountTextScale * UISizeMagnificant);
  Replace(textTween_, ScaleTo(number, eachTenCountTextScale, textAnimationTime, this));
}

void LeyRIngComboUIManager::RingPop() {
  if (!RingSpriteTr) return;
  RingSpriteTr->SetLocalScale(eachTenCountRingScale * UISizeMagnificant);
  Replace(ringTween_, ScaleTo(RingSpriteTr.get(), eachTenCountRingScale, ringAnimationTime, this));
  RingSpin();
}

void LeyRIngComboUIManager::RingSpin() {
  if (!RingSpriteTr) return;
  Ref<Transform> target(RingSpriteTr.get());
  // The angles themselves are tweened, from where the picture stands now, so it may turn past
  // 360° (the transform would fold them back).
  const Vector3 from = RingSpriteTr->localEulerAngles();
  // The end angle is fixed, so with the default of 360° a spin replaced at 200° leaves the new one
  // only 160° to turn.
  TweenPtr spin = Tweens::To([from] { return from; },
                             [target](Vector3 e) {
                               if (target) target->SetLocalEulerAngles(e);
                             },
                             Vector3{0.0f, kSpinTilt, ringSpriteRotationAngle}, ringAnimationTime);
  spin->SetEase(Ease::Linear).SetLink(this);
  Replace(spinTween_, spin);
}

void LeyRIngComboUIManager::Active() {
  isActive = true;
  Transform* number = NumberTransform();
  if (number) {
    number->gameObject()->SetActive(true);
    number->SetLocalScale(Vector3::zero());
    // Grows to the current resting scale, so a counter shown again at 30 rings comes back at its
    // grown size.
    Replace(textTween_, ScaleTo(number, eachTenCountTextScale, textAnimationTime, this));
  }
  if (RingSpriteTr) {
    RingSpriteTr->gameObject()->SetActive(true);
    RingSpriteTr->SetLocalScale(Vector3::zero());
    Replace(ringTween_, ScaleTo(RingSpriteTr.get(), eachTenCountRingScale, textAnimationTime, this));
    RingSpin();
  }
}

void LeyRIngComboUIManager::Deactive() {
  isActive = false;
  if (Transform* number = NumberTransform()) number->gameObject()->SetActive(false);
  if (RingSpriteTr) RingSpriteTr->gameObject()->SetActive(false);
}

void LeyRIngComboUIManager::ShowRingPassedRate(int rate) {
  if (ringPassageRateView) ringPassageRateView->SetActive(true);
  if (ringPassageRateViewText) ringPassageRateViewText->SetText(std::to_string(rate) + "%");
}

void LeyRIngComboUIManager::HideRingPassedRate() {
  if (ringPassageRateView) ringPassageRateView->SetActive(false);
}
