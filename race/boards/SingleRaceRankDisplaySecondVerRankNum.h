#pragma once
// The rank display's number: the placing's picture, pulsing when the placing changes.
#include <optional>
#include <vector>
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/render/SpriteRenderer.h"

class SingleRaceRankDisplaySecondVerRankNum : public engine::Component {
 public:
  // Pictures of placings 1 to n.
  std::vector<engine::SpritePtr> spriteArray;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  void Init();
  // Placings outside 1 .. the number of pictures show the nearest one.
  void RankSetting(int rank, bool isRankUp);

  void Fields(engine::Archive& ar) override;

 private:
  std::optional<engine::Sequence> pulse_;
};
