/*
 * Shows a number by giving each digit renderer the matching sprite and by switching between two
 * layouts at 100. SetNum does the whole job on each call and stores no count; GetNumSprite guards
 * the sprite lookup.
 */
#include "race/rings/LeyRIngComboUINumDisplay.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Transform.h"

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

void LeyRIngComboUINumDisplay::SetNum(int num) {
  // The upper bound fits the three digit places; a negative number shows as 0.
  num = std::clamp(num, 0, kMaxShown);
  const bool over100 = num >= 100;
  if (multiplicationSymbol)
    multiplicationSymbol->transform()->SetLocalPosition(over100 ? multiplicationSymbolInOver100Positionin
                                                                : multiplicationSymbolInUnder100Positionin);
  if (allObjectParent) {
    allObjectParent->transform()->SetLocalScale(over100 ? allObjectParentInOver100Scale : allObjectParentInUnder100Scale);
    allObjectParent->transform()->SetLocalPosition(over100 ? allObjectParentInOver100Position
                                                           : allObjectParentInUnder100Position);
  }
  // Lowest digit first, in the order of displayNumSpriteArray: 205 gives {5, 0, 2}. The tens place
  // is not hidden for small numbers, so 7 shows as 07.
  const int digits[3] = {num % 10, (num / 10) % 10, (num / 100) % 10};
  for (size_t i = 0; i < displayNumSpriteArray.size() && i < 3; ++i) {
    SpriteRenderer* renderer = displayNumSpriteArray[i].get();
    if (!renderer) continue;
    renderer->sprite = GetNumSprite(digits[i]);
    // Only the hundreds place is switched; it would otherwise show a leading 0 below 100.
    if (i == 2) renderer->gameObject()->SetActive(over100);
  }
}

SpritePtr LeyRIngComboUINumDisplay::GetNumSprite(int digit) const {
  // For an index outside the array SetNum assigns the nullptr as it is, which leaves that place
  // without a sprite.
  if (digit < 0 || digit >= static_cast<int>(numSpriteArray.size())) return nullptr;
  return numSpriteArray[static_cast<size_t>(digit)];
}
