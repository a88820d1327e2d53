/*
 * Splits a count into decimal digits and gives each digit's sprite to the renderer for its place.
 */
#include "battle/ghosts/SinglePlayHuntUINumDisplayInSprite.h"

#include <algorithm>

#include "engine/Registry.h"

void SinglePlayHuntUINumDisplayInSprite::SetNum(int num) {
  // A negative count is never shown; it reads as 0.
  const int n = std::clamp(num, 0, kMaxShown);
  // Ones come first, matching the renderer order: 407 gives {7, 0, 4}, and 1250, clamped to 999,
  // gives {9, 9, 9}.
  const int digits[3] = {n % 10, n > 9 ? (n / 10) % 10 : 0, n >= 100 ? (n / 100) % 10 : 0};
  for (size_t i = 0; i < displayNumSpriteArray.size() && i < 3; ++i)
    if (engine::SpriteRenderer* r = displayNumSpriteArray[i].get()) r->sprite = GetNumSprite(digits[i]);
}

engine::SpritePtr SinglePlayHuntUINumDisplayInSprite::GetNumSprite(int num) const {
  // A digit without an entry yields a null sprite instead of reading past the array.
  if (num < 0 || num >= static_cast<int>(numSpriteArray.size())) return nullptr;
  return numSpriteArray[static_cast<size_t>(num)];
}

void SinglePlayHuntUINumDisplayInSprite::Fields(engine::Archive& ar) {
  ar("numSpriteArray", numSpriteArray);
  ar("displayNumSpriteArray", displayNumSpriteArray);
  ar("allObjectParent", allObjectParent);
}

ENGINE_REGISTER_COMPONENT(SinglePlayHuntUINumDisplayInSprite)
