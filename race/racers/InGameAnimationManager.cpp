#include "race/racers/InGameAnimationManager.h"

#include "engine/Registry.h"
#include "engine/animation/Animator.h"
#include "race/racers/SingleRacePartner.h"

ENGINE_REGISTER_COMPONENT(InGameAnimationManager)

void InGameAnimationManager::Init(bool hunt) { isHunt = hunt; }
void InGameAnimationManager::RaceSceneUpdate() {}
void InGameAnimationManager::PartnerAnimate(int, ANIM_TYPE) {}
void InGameAnimationManager::PartnerAnimate(int partnerIndex, int animType) {
  PartnerAnimate(partnerIndex, static_cast<ANIM_TYPE>(animType));
}
void InGameAnimationManager::CPUAnimate(int, ANIM_TYPE) {}
void InGameAnimationManager::PartnerEmotion(int, EMO_SITUATION) {}
void InGameAnimationManager::CommandEmotion(engine::Animator*, EMO_TYPE) {}
engine::Animator* InGameAnimationManager::AnimatorAt(int) const { return nullptr; }

void InGameAnimationManager::Fields(engine::Archive& ar) {
  ar("partnerArray", partnerArray);
  ar("buff", buff);
  ar("deBuff", deBuff);
  ar("rankUp", rankUp);
  ar("rankDown", rankDown);
  ar("useMagic", useMagic);
  ar("lastRap", lastRap);
}
