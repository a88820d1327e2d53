#pragma once
// A time shown in sprite digits: ss.hh below a minute, m:ss.hh, then mm:ss.hh. Shared by the
// race HUD and the result boards.
#include <vector>
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/SpriteRenderer.h"

class SingleRaceTimeDisplayInSprite : public engine::Component {
 public:
  // The ten digit pictures, index = digit.
  std::vector<engine::SpritePtr> numSpriteArray;
  // Six places: hundredths' ones, hundredths' tens, seconds' ones, seconds' tens, minutes'
  // ones, minutes' tens.
  std::vector<engine::Ref<engine::SpriteRenderer>> displayNumSpriteArray;
  engine::Ref<engine::SpriteRenderer> colonSprite;
  engine::Ref<engine::SpriteRenderer> pointSprite;
  engine::Ref<engine::SpriteRenderer> hyphenSprite;

  // Without the hyphen: digits from 00.00. With it: every digit and separator hidden, the
  // dash left as the scene has it.
  void Init(bool isHyphen);
  void SetNum(float seconds);
  engine::SpritePtr GetNumSprite(int digit) const;

  // floor(t x 100) mod 100 computed on t's seven significant decimal digits, so 0.29 gives
  // 29 rather than the 28 of binary arithmetic.
  static int Hundredths(float seconds);

  void Fields(engine::Archive& ar) override;
};
