/*
 * Shows one accessory row by passing each value to the part that draws it, with Fields linking
 * those parts from stored data.
 */
#pragma once
// An accessory's name line: name, rank icon and skill icon.
#include "core/masterdata/AccessoryStatus.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "race/hud/RankIconView.h"
#include "room/broomview/SkillIconView.h"
#include "room/broomview/TextPair.h"

class ModNameView : public engine::Component {
 public:
  TextPair nameText;
  engine::Ref<RankIconView> rankView;
  // Gets the row's skillId and finds the picture for it by itself.
  engine::Ref<SkillIconView> skillIconView;

  void SetParam(const AccessoryStatus& accessory);

  void Fields(engine::Archive& ar) override {
    nameText.Fields(ar, "nameText");
    ar("rankView", rankView);
    ar("skillIconView", skillIconView);
  }
};
