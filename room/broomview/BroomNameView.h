#pragma once
// A broom's name line: name, rank icon, page text and the icon of its slot count.
#include <string>
#include <vector>

#include "core/masterdata/BroomStatus.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "race/hud/RankIconView.h"
#include "room/broomview/TextPair.h"

class BroomNameView : public engine::Component {
 public:
  static constexpr int MinSlotCount = 3;
  TextPair broomNameText;
  TextPair pageText;
  engine::Ref<RankIconView> rankView;
  std::vector<engine::Ref<engine::GameObject>> slotIcons;  // 3 slots first
  std::vector<engine::Ref<engine::GameObject>> skillIconBGs;  // not read

  void SetParam(const BroomStatus& broom, const std::string& page);
  void SetNameText(const std::string& text) { broomNameText.Set(text); }

  void Fields(engine::Archive& ar) override;
};
