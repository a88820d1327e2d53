#pragma once
// An accessory's info panel: the name line, its short description, and a line from one of
// four anchors of the panel to a point (the accessory on the broom).
#include <vector>

#include "core/masterdata/AccessoryStatus.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "room/broomview/BroomStatusView.h"
#include "room/broomview/ModNameView.h"
#include "room/broomview/TextPair.h"

#define MOD_INFO_LINE_ICON_POSITION_MEMBERS(X) X(Top, 0) X(Bottom, 1) X(Left, 2) X(Right, 3)

class ModInfoView : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(LineIconPosition, int, MOD_INFO_LINE_ICON_POSITION_MEMBERS)

  engine::Ref<ModNameView> modNameView;
  TextPair modOverview;
  engine::Ref<BroomStatusView> statusViewSpeed;         // not written
  engine::Ref<BroomStatusView> statusViewAcceleration;  // not written
  engine::Ref<BroomStatusView> statusViewHandling;      // not written
  std::vector<engine::Ref<engine::Transform>> lineIconPositions;  // by LineIconPosition
  engine::Ref<engine::SpriteRenderer> lineIconSprite;
  engine::Ref<engine::LineRenderer> lineRenderer;

  void SetParam(const AccessoryStatus& accessory);
  // An anchor without a transform is logged and draws nothing.
  void SetLine(LineIconPosition from, engine::Vector3 endPoint);

  void Fields(engine::Archive& ar) override;
};

ENGINE_ENUM_TABLE(ModInfoView::LineIconPosition, MOD_INFO_LINE_ICON_POSITION_MEMBERS)
