#include "race/rings/LeyRIngComboUINumDisplay.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(LeyRIngComboUINumDisplay)

using namespace engine;

void LeyRIngComboUINumDisplay::Fields(Archive& ar) {
  ar("numSpriteArray", numSpriteArray);
  ar("displayNumSpriteArray", displayNumSpriteArray);
  ar("multiplicationSymbol", multiplicationSymbol);
  ar("allObjectParent", allObjectParent);
  ar("multiplicationSymbolInUnder100Positionin", multiplicationSymbolInUnder100Positionin);
  ar("multiplicationSymbolInOver100Positionin", multiplicationSymbolInOver100Positionin);
  ar("allObjectParentInUnder100Scale", allObjectParentInUnder100Scale);
  ar("allObjectParentInOver100Scale", allObjectParentInOver100Scale);
  ar("allObjectParentInUnder100Position", allObjectParentInUnder100Position);
  ar("allObjectParentInOver100Position", allObjectParentInOver100Position);
}

void LeyRIngComboUINumDisplay::SetNum(int num) {}
SpritePtr LeyRIngComboUINumDisplay::GetNumSprite(int digit) const {
  if (digit < 0 || digit >= static_cast<int>(numSpriteArray.size())) return nullptr;
  return numSpriteArray[static_cast<size_t>(digit)];
}
