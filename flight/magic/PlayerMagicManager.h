#pragma once
// Lets the player cast the held item by swinging the wand with the wand hand's grip held. On
// the player object; the item box sets the held item, a cast clears it, and casting re-arms
// 2 s later once the grip has been let go.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "flight/magic/BuffEffectTarget.h"
#include "flight/magic/ItemUseMonitor.h"
#include "flight/magic/PartnerAnimator.h"
#include "flight/magic/WandSwingEffect.h"
#include "flight/move/FlightLookup.h"

class MagicGageManager;
class MagicBroomMove;
class DealMagicEffectManager;

class PlayerMagicManager : public engine::Component {
 public:
  static constexpr float INTERVAL_TO_IS_POSSIBLE_TO_USE_ITEMS = 2.0f;
  static constexpr int kSwingTestVibration = 120;

  bool isIhaveItem = false;
  int hasItemID = 0;
  bool isPossibleToUseItems = true;
  float elapsedTimeSinceUsingItems = 0.0f;
  bool isGripNeutral = true;
  engine::Vector3 preHandLocalPosiiton{};
  engine::Quaternion preHandLocalQuaternion{};
  float swingAngle = 0.0f;
  bool isSwing = false;
  // Designers' settings: swing recognition thresholds.
  float swingSpeedThreshold = 0.0f;
  float swingAngleThreshold = 0.0f;
  bool isTutorial = false;

  // Peers found at start.
  engine::Ref<MagicGageManager> magicGageManager;
  engine::Ref<MagicBroomMove> magicBroomMove;
  InterfaceRef<WandSwingEffect> wandEffectManager;
  InterfaceRef<BuffEffectTarget> buffEffectManager;
  InterfaceRef<PartnerAnimator> inGameAnimationManager;
  engine::Ref<DealMagicEffectManager> dealMagicEffectManager;

  // The swing test (also the tutorial's swing detector).
  bool GetSwingCaneFlag();

  void Fields(engine::Archive& ar) override;
  void Start() override;
  void Update() override;

 private:
  int loggedItemID_ = 0;
};
