#include "race/rings/LeyRIngComboUIManager.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/render/TextMesh.h"
#include "flight/status/FlightStatusManager.h"
#include "race/rings/LeyRIngComboUINumDisplay.h"

ENGINE_REGISTER_COMPONENT(LeyRIngComboUIManager)

using namespace engine;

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

void LeyRIngComboUIManager::Start() {}
void LeyRIngComboUIManager::CountUpdate(int cnt) { preCount = cnt; }
void LeyRIngComboUIManager::Active() { isActive = true; }
void LeyRIngComboUIManager::Deactive() { isActive = false; }
void LeyRIngComboUIManager::ShowRingPassedRate(int rate) {}
void LeyRIngComboUIManager::HideRingPassedRate() {}
void LeyRIngComboUIManager::TextPop() {}
void LeyRIngComboUIManager::RingPop() {}
void LeyRIngComboUIManager::RingSpin() {}
