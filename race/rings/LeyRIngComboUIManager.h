#pragma once
// The ring-combo counter on the race HUD ("PF_RingComboUI"): a number that pops at every
// count and a ring picture that pops and spins at every fifth, growing every tenth; and the
// ring passage-rate view shown on the pause board.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "flight/status/ComboCountDisplay.h"

namespace engine {
class GameObject;
class TextMesh;
class Transform;
}  // namespace engine
class FlightStatusManager;
class LeyRIngComboUINumDisplay;

class LeyRIngComboUIManager : public engine::Component, public ComboCountDisplay {
 public:
  static constexpr const char* kObjectName = "PF_RingComboUI";
  // The resting scale grows by a tenth every ten rings, up to twice the start scale.
  static constexpr float kGrowthPerTen = 0.1f;
  static constexpr float kMaxGrowth = 2.0f;
  static constexpr float kSpinTilt = 15.0f;

  // ---- Designers' settings ---------------------------------------------------------------
  engine::Ref<LeyRIngComboUINumDisplay> STM_RingCount;
  engine::Ref<engine::Transform> RingSpriteTr;
  engine::Ref<engine::GameObject> ringPassageRateView;
  engine::Ref<engine::TextMesh> ringPassageRateViewLabel;
  engine::Ref<engine::TextMesh> ringPassageRateViewText;
  float ringSpriteRotationAngle = 360.0f;
  float UISizeMagnificant = 1.5f;
  float textAnimationTime = 0.2f;
  float ringAnimationTime = 1.0f;

  // ---- Run-time state --------------------------------------------------------------------
  bool isActive = false;
  engine::Ref<FlightStatusManager> flightStatusManager;
  int preCount = 0;
  engine::Vector3 eachTenCountTextScale{1, 1, 1};
  engine::Vector3 eachTenCountRingScale{1, 1, 1};
  engine::Vector3 defTextScale{1, 1, 1};
  engine::Vector3 defRingUIScalse{1, 1, 1};

  // ComboCountDisplay
  void CountUpdate(int cnt) override;
  void Active();
  void Deactive();
  void ShowRingPassedRate(int rate);
  void HideRingPassedRate();

  void Fields(engine::Archive& ar) override;
  void Start() override;

 private:
  void Animate(int cnt);
  void TextPop();
  void RingPop();
  void RingSpin();
  engine::Transform* NumberTransform() const;
  engine::TweenPtr textTween_, ringTween_, spinTween_;
};
