#pragma once
// The partner witches' gestures and emotions as flags of their animators
// ("PF_InGameAnimationManager"). Index 0 is the player's partner, 1 to 3 the partners of the
// computer-controlled racers 1 to 3. A cast ("shoot") stows the wand again a little over 1 s
// later in a race; on a hunt stage only the player's partner is animated and nothing is
// stowed automatically. Only "isHoldingWand" is ever set back to false here; resetting the
// other flags is left to the partners' animation data.
#include <array>
#include <map>
#include <vector>

#include "core/types/SingleRaceUpdateObject.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Object.h"
#include "flight/magic/PartnerAnimator.h"

namespace engine {
class Animator;
}

class SingleRacePartner;

#define INGAME_ANIM_TYPE_MEMBERS(X) \
  X(HOLD_WAND, 0) X(STORE_WAND, 1) X(SPEED_UP, 2) X(USE_MAGIC, 3) X(LOOK_BACK_R, 4) X(LOOK_BACK_L, 5) X(CHEER_R, 6) X(CHEER_L, 7)
#define INGAME_EMO_TYPE_MEMBERS(X) \
  X(NONE, 0) X(SURPRISE, 1) X(GUTS, 2) X(FRASTRATIONG, 3) X(DISAPPOINTED, 4) X(REJOICE, 5) X(SPEEDUP, 6) X(CHEER, 7)
#define INGAME_EMO_SITUATION_MEMBERS(X) \
  X(NONE, 0) X(BUFF, 1) X(DEBUFF, 2) X(RANK_UP, 3) X(RANK_DOWN, 4) X(USEMAGIC, 5) X(LASTRAP, 6)

class InGameAnimationManager : public engine::Component, public SingleRaceUpdateObject, public PartnerAnimator {
 public:
  ENGINE_ENUM_IN_CLASS(ANIM_TYPE, int, INGAME_ANIM_TYPE_MEMBERS)
  ENGINE_ENUM_IN_CLASS(EMO_TYPE, int, INGAME_EMO_TYPE_MEMBERS)
  ENGINE_ENUM_IN_CLASS(EMO_SITUATION, int, INGAME_EMO_SITUATION_MEMBERS)

  static constexpr const char* kObjectName = "PF_InGameAnimationManager";
  static constexpr int kPartnerCount = 4;
  // Seconds after a cast until the wand is stowed.
  static constexpr float kCastTime = 1.0f;

  // Animator parameters.
  static constexpr const char* kIsHoldingWand = "isHoldingWand";
  static constexpr const char* kSpeedUp = "speedUp";
  static constexpr const char* kTriggerLookBackRight = "triggerLookBackRight";
  static constexpr const char* kTriggerLookBackLeft = "triggerLookBackLeft";
  static constexpr const char* kCheerRight = "cheerRight";
  static constexpr const char* kCheerLeft = "cheerLeft";
  static constexpr const char* kShoot = "shoot";
  static constexpr const char* kEmoSurprise = "emo_Surprise";
  static constexpr const char* kEmoGuts = "emo_Guts";
  static constexpr const char* kEmoFrastrating = "emo_Frastrating";
  static constexpr const char* kEmoDisappointed = "emo_Disappointed";
  static constexpr const char* kEmoRejoice = "emo_Rejoice";

  // Designers' settings.
  std::vector<engine::Ref<SingleRacePartner>> partnerArray;
  EMO_TYPE buff = EMO_TYPE::NONE;
  EMO_TYPE deBuff = EMO_TYPE::NONE;
  EMO_TYPE rankUp = EMO_TYPE::NONE;
  EMO_TYPE rankDown = EMO_TYPE::NONE;
  EMO_TYPE useMagic = EMO_TYPE::NONE;
  EMO_TYPE lastRap = EMO_TYPE::NONE;

  std::map<EMO_SITUATION, EMO_TYPE> emotionPresetDictionary;
  std::vector<engine::Ref<engine::Animator>> partnerAnimatorArray;
  std::vector<bool> isUseMagicArray;
  std::vector<float> animElapsedTimeArray;
  bool isInit = false;
  bool isHunt = false;

  void Init(bool hunt);
  void RaceSceneUpdate() override;
  void PartnerAnimate(int partnerIndex, ANIM_TYPE type);
  // PartnerAnimator, for the flight's magic effects.
  void PartnerAnimate(int partnerIndex, int animType) override;
  // Racer i's partner; only the two look-backs.
  void CPUAnimate(int racerIndex, ANIM_TYPE type);
  void PartnerEmotion(int partnerIndex, EMO_SITUATION situation);
  void CommandEmotion(engine::Animator* animator, EMO_TYPE type);

  void Fields(engine::Archive& ar) override;

 private:
  engine::Animator* AnimatorAt(int index) const;
};

ENGINE_ENUM_TABLE(InGameAnimationManager::ANIM_TYPE, INGAME_ANIM_TYPE_MEMBERS)
ENGINE_ENUM_TABLE(InGameAnimationManager::EMO_TYPE, INGAME_EMO_TYPE_MEMBERS)
ENGINE_ENUM_TABLE(InGameAnimationManager::EMO_SITUATION, INGAME_EMO_SITUATION_MEMBERS)
