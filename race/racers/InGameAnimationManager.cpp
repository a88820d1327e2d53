/*
 * Turns gesture and emotion requests for a partner index into animator parameters. Init must come
 * first: it collects the animators by index and copies the emotion presets into a map.
 * PartnerAnimate sets gestures directly, while PartnerEmotion looks up the preset for a situation
 * and passes it to CommandEmotion. A cast also starts a timer for that index, which
 * RaceSceneUpdate advances until it lowers the wand flag. Requests for an index without an
 * animator are dropped silently.
 */
#include "race/racers/InGameAnimationManager.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "race/racers/SingleRacePartner.h"

ENGINE_REGISTER_COMPONENT(InGameAnimationManager)

namespace {
// The animator takes its parameter names as strings: the names longer than a short string
// holds are made once here, not on every call.
const std::string kLookBackRightName{InGameAnimationManager::kTriggerLookBackRight};
const std::string kLookBackLeftName{InGameAnimationManager::kTriggerLookBackLeft};
const std::string kDisappointedName{InGameAnimationManager::kEmoDisappointed};
}  // namespace

void InGameAnimationManager::Init(bool hunt) {
  // The partners are siblings in the master scene; without designers' references they are
  // taken by their object names.
  if (partnerArray.empty())
    for (const char* n : {"PF_SingleRacePartner(player)", "PF_SingleRacePartner(cpu1)", "PF_SingleRacePartner(cpu2)",
                          "PF_SingleRacePartner(cpu3)"}) {
      engine::GameObject* go = engine::GameObject::Find(n);
      // A missing partner still takes up a null entry, so the later ones keep their indices:
      // without cpu1, cpu2 is still at 2.
      partnerArray.push_back(go ? go->GetComponent<SingleRacePartner>() : nullptr);
    }
  partnerAnimatorArray.clear();
  isUseMagicArray.assign(kPartnerCount, false);
  // Stays empty on a hunt, where no cast is timed.
  animElapsedTimeArray.clear();
  auto animatorOf = [this](size_t i) -> engine::Ref<engine::Animator> {
    if (i < partnerArray.size() && partnerArray[i]) return partnerArray[i]->animator;
    return {};
  };
  if (hunt) {
    isHunt = true;
    // With a single entry, AnimatorAt returns null for indices 1 to 3, so requests for the other
    // partners have no effect.
    partnerAnimatorArray.push_back(animatorOf(0));
  } else {
    isHunt = false;
    for (size_t i = 0; i < kPartnerCount; ++i) partnerAnimatorArray.push_back(animatorOf(i));
    animElapsedTimeArray.assign(kPartnerCount, 0.0f);
  }
  if (partnerAnimatorArray.empty() || !partnerAnimatorArray[0])
    engine::Debug::LogWarning("InGameAnimationManager: the player's partner has no animator; she is not animated");
  // The presets are copied, so a later change to buff or the others needs another Init to take
  // effect. EMO_SITUATION::NONE has no entry.
  emotionPresetDictionary = {{EMO_SITUATION::BUFF, buff},         {EMO_SITUATION::DEBUFF, deBuff},
                             {EMO_SITUATION::RANK_UP, rankUp},    {EMO_SITUATION::RANK_DOWN, rankDown},
                             {EMO_SITUATION::USEMAGIC, useMagic}, {EMO_SITUATION::LASTRAP, lastRap}};
  isInit = true;
}

engine::Animator* InGameAnimationManager::AnimatorAt(int index) const {
  if (index < 0 || index >= static_cast<int>(partnerAnimatorArray.size())) return nullptr;
  return partnerAnimatorArray[static_cast<size_t>(index)].get();
}

void InGameAnimationManager::RaceSceneUpdate() {
  if (!isInit || isHunt) return;
  const float dt = engine::Time::deltaTime();
  for (size_t i = 0; i < isUseMagicArray.size() && i < animElapsedTimeArray.size(); ++i) {
    if (!isUseMagicArray[i]) continue;
    animElapsedTimeArray[i] += dt;
    // The comparison is strict, so the wand is stowed on the first update past kCastTime: with
    // steps of 0.25 s the fourth reaches 1.0 and waits, and the fifth, at 1.25, stows it.
    if (animElapsedTimeArray[i] <= kCastTime) continue;
    if (engine::Animator* a = AnimatorAt(static_cast<int>(i))) a->SetBool(kIsHoldingWand, false);
    isUseMagicArray[i] = false;
    animElapsedTimeArray[i] = 0;
  }
}

void InGameAnimationManager::PartnerAnimate(int partnerIndex, ANIM_TYPE type) {
  engine::Animator* a = AnimatorAt(partnerIndex);
  if (!a) return;
  switch (type) {
    case ANIM_TYPE::HOLD_WAND: a->SetBool(kIsHoldingWand, true); break;
    case ANIM_TYPE::STORE_WAND: a->SetBool(kIsHoldingWand, false); break;
    case ANIM_TYPE::SPEED_UP: a->SetBool(kSpeedUp, true); break;
    case ANIM_TYPE::USE_MAGIC:
      a->SetBool(kShoot, true);
      // A new cast restarts the timer: casting again after 0.8 s postpones the stowing until more
      // than 1 s after the second cast. A negative index cannot get here, as AnimatorAt has
      // already returned null for it, so the conversion to size_t cannot wrap.
      if (static_cast<size_t>(partnerIndex) < isUseMagicArray.size()) isUseMagicArray[static_cast<size_t>(partnerIndex)] = true;
      if (static_cast<size_t>(partnerIndex) < animElapsedTimeArray.size())
        animElapsedTimeArray[static_cast<size_t>(partnerIndex)] = 0;
      break;
    // The look-backs are triggers of the partners' animators.
    case ANIM_TYPE::LOOK_BACK_R: a->SetTrigger(kLookBackRightName); break;
    case ANIM_TYPE::LOOK_BACK_L: a->SetTrigger(kLookBackLeftName); break;
    case ANIM_TYPE::CHEER_R: a->SetBool(kCheerRight, true); break;
    case ANIM_TYPE::CHEER_L: a->SetBool(kCheerLeft, true); break;
  }
}

void InGameAnimationManager::PartnerAnimate(int partnerIndex, int animType) {
  // Accepts 0 to 7 and ignores the rest, so 8 does nothing. CHEER_L serves as the upper bound, so
  // a member added after it needs a new bound here. The cast below selects the ANIM_TYPE overload.
  if (animType < 0 || animType > static_cast<int>(ANIM_TYPE::CHEER_L)) return;
  PartnerAnimate(partnerIndex, static_cast<ANIM_TYPE>(animType));
}

void InGameAnimationManager::CPUAnimate(int racerIndex, ANIM_TYPE type) {
  // The racer index is passed on unchanged, which works because racers 1 to 3 match partner
  // indices 1 to 3; 0 would reach the player's partner.
  if (type != ANIM_TYPE::LOOK_BACK_L && type != ANIM_TYPE::LOOK_BACK_R) return;
  PartnerAnimate(racerIndex, type);
}

void InGameAnimationManager::PartnerEmotion(int partnerIndex, EMO_SITUATION situation) {
  auto it = emotionPresetDictionary.find(situation);
  // Reached for EMO_SITUATION::NONE, and for every situation before Init has filled the map.
  if (it == emotionPresetDictionary.end()) {
    engine::Debug::LogError(std::string("IngameAnimationManagerで例外発生  ") + std::string(engine::EnumName(situation)));
    return;
  }
  CommandEmotion(AnimatorAt(partnerIndex), it->second);
}

void InGameAnimationManager::CommandEmotion(engine::Animator* animator, EMO_TYPE type) {
  if (!animator) return;
  switch (type) {
    case EMO_TYPE::GUTS: animator->SetBool(kEmoGuts, true); break;
    case EMO_TYPE::FRASTRATIONG: animator->SetBool(kEmoFrastrating, true); break;
    case EMO_TYPE::DISAPPOINTED: animator->SetBool(kDisappointedName, true); break;
    case EMO_TYPE::REJOICE: animator->SetBool(kEmoRejoice, true); break;
    // SPEEDUP and CHEER raise the same flags as the SPEED_UP and CHEER_L gestures.
    case EMO_TYPE::SPEEDUP: animator->SetBool(kSpeedUp, true); break;
    case EMO_TYPE::CHEER: animator->SetBool(kCheerLeft, true); break;
    // NONE shares the case of SURPRISE, so a preset left at its default raises emo_Surprise.
    case EMO_TYPE::NONE:
    case EMO_TYPE::SURPRISE: animator->SetBool(kEmoSurprise, true); break;
  }
}

// These values have to be loaded before Init reads them; an empty partnerArray makes it search by
// object name instead.
void InGameAnimationManager::Fields(engine::Archive& ar) {
  ar("partnerArray", partnerArray);
  ar("buff", buff);
  ar("deBuff", deBuff);
  ar("rankUp", rankUp);
  ar("rankDown", rankDown);
  ar("useMagic", useMagic);
  ar("lastRap", lastRap);
}
