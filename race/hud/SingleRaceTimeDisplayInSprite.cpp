/*
 * Shows a race time as digit sprites. Init chooses between the hyphen state and a running display
 * at zero; SetNum then splits the seconds into six digits, with Hundredths working out the last
 * two places. Init hides the minutes and SetNum switches them on but not off, so a new time below
 * a minute needs Init first.
 */
#include "race/hud/SingleRaceTimeDisplayInSprite.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include "engine/GameObject.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(SingleRaceTimeDisplayInSprite)

void SingleRaceTimeDisplayInSprite::Fields(engine::Archive& ar) {
  ar("numSpriteArray", numSpriteArray);
  ar("displayNumSpriteArray", displayNumSpriteArray);
  ar("colonSprite", colonSprite);
  ar("pointSprite", pointSprite);
  ar("hyphenSprite", hyphenSprite);
}

namespace {
void Show(const engine::Ref<engine::SpriteRenderer>& r, bool on) {
  if (engine::SpriteRenderer* s = r.get()) s->gameObject()->SetActive(on);
}
}  // namespace

void SingleRaceTimeDisplayInSprite::Init(bool isHyphen) {
  Show(colonSprite, false);
  if (isHyphen) {
    Show(pointSprite, false);
    for (auto& d : displayNumSpriteArray) Show(d, false);
    return;
  }
  Show(pointSprite, true);
  Show(hyphenSprite, false);
  for (auto& d : displayNumSpriteArray) Show(d, true);
  for (size_t i = 4; i < displayNumSpriteArray.size() && i < 6; ++i) Show(displayNumSpriteArray[i], false);
  SetNum(0.0f);
}

int SingleRaceTimeDisplayInSprite::Hundredths(float seconds) {
  // Written this way round, the test also catches NaN.
  if (!(seconds > 0.0f)) return 0;
  // Written as printf's "%.6e" writes it (to_chars promises the same digits, at a fraction of
  // the cost: this runs every frame).
  char buf[32];
  const auto written = std::to_chars(buf, buf + sizeof buf - 1, static_cast<double>(seconds), std::chars_format::scientific, 6);
  *written.ptr = '\0';
  // d.dddddde±XX: a seven-digit mantissa M and the value M x 10^(E - 6).
  long long mantissa = buf[0] - '0';
  // 83.45 is stored as about 83.449997, and cutting that off would give 44. Rounded to
  // 8.345000e+01 it gives M = 8345000 and E = 1, so shift is -3, h becomes 8345 and the result is
  // 45.
  for (int i = 2; i < 8; ++i) mantissa = mantissa * 10 + (buf[i] - '0');
  const int exponent = std::atoi(buf + 9);
  const int shift = exponent - 4;  // x 100
  long long h = mantissa;
  if (shift >= 0) {
    for (int i = 0; i < shift && i < 12; ++i) h *= 10;
  } else {
    for (int i = 0; i < -shift && h > 0; ++i) h /= 10;
  }
  return static_cast<int>(h % 100);
}

engine::SpritePtr SingleRaceTimeDisplayInSprite::GetNumSprite(int digit) const {
  if (digit < 0 || digit >= static_cast<int>(numSpriteArray.size())) return nullptr;
  return numSpriteArray[static_cast<size_t>(digit)];
}

void SingleRaceTimeDisplayInSprite::SetNum(float seconds) {
  const float t = seconds > 0.0f ? seconds : 0.0f;
  const int minutes = static_cast<int>(std::floor(t / 60.0f));
  const int secs = static_cast<int>(std::floor(t)) % 60;
  const int hundredths = Hundredths(t);
  // Lowest digit first: 83.45 seconds is 1:23.45 and gives {5, 4, 3, 2, 1, 0}. The minutes shown
  // wrap at 100.
  const int digits[6] = {hundredths % 10, hundredths / 10, secs % 10, secs / 10, minutes % 10, (minutes / 10) % 10};
  for (size_t i = 0; i < displayNumSpriteArray.size() && i < 6; ++i)
    if (engine::SpriteRenderer* r = displayNumSpriteArray[i].get()) r->sprite = GetNumSprite(digits[i]);
  if (minutes >= 1) {
    Show(colonSprite, true);
    if (displayNumSpriteArray.size() > 4) Show(displayNumSpriteArray[4], true);
  }
  if (minutes >= 10 && displayNumSpriteArray.size() > 5) Show(displayNumSpriteArray[5], true);
}
