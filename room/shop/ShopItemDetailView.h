#pragma once
// The shop's detail panel: the selected broom's or accessory's name, description and rank,
// and for a broom its three gauges.
#include "core/masterdata/AccessoryStatus.h"
#include "core/masterdata/BroomStatus.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "race/hud/RankIconView.h"
#include "room/broomview/BroomStatusView.h"
#include "room/broomview/TextPair.h"

class ShopItemDetailView : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> bgSpriteRenderer;
  TextPair title;
  TextPair body;
  engine::Ref<RankIconView> rankIconView;
  engine::Ref<BroomStatusView> statusViewSpeed;
  engine::Ref<BroomStatusView> statusViewAcceleration;
  engine::Ref<BroomStatusView> statusViewHandling;
  // The extra picture one accessory's Japanese description needs.
  engine::Ref<engine::SpriteRenderer> hanSpriteRenderer;

  void SetParam(const BroomStatus& broom);
  void SetParam(const AccessoryStatus& accessory);
  void ChangeBGColor(engine::Color color);

  void Fields(engine::Archive& ar) override;

 private:
  void SetGaugesActive(bool active);
  void SetTexts(const std::string& name, const std::string& description, int rank);
};
