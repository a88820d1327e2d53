#pragma once
// One three-digit count drawn with digit sprites, leading zeros included; counts of 1000
// or more show 999.
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "race/result/HuntKillCountDisplay.h"

class SinglePlayHuntUINumDisplayInSprite : public engine::Component, public HuntKillCountDisplay {
 public:
  static constexpr int kMaxShown = 999;

  // Entry d shows the digit d.
  std::vector<engine::SpritePtr> numSpriteArray;
  // Entry 0 the ones, 1 the tens, 2 the hundreds.
  std::vector<engine::Ref<engine::SpriteRenderer>> displayNumSpriteArray;
  engine::Ref<engine::GameObject> allObjectParent;  // not read

  void SetNum(int num) override;
  engine::SpritePtr GetNumSprite(int num) const;
  void Fields(engine::Archive& ar) override;
};
