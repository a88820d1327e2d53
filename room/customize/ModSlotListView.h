#pragma once
// The names of the broom's accessory slots and the selected slot's info panel, which opens in
// the place of the slot's name while the other names move aside.
#include <vector>

#include "core/masterdata/AccessoryStatus.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "room/broomview/ModInfoView.h"
#include "room/broomview/ModNameView.h"

class ModSlotListView : public engine::Component {
 public:
  engine::Ref<ModInfoView> modInfoView;
  std::vector<engine::Ref<ModNameView>> modNameViews;  // five
  std::vector<engine::Ref<engine::Transform>> defaultModNamePositions;
  std::vector<engine::Ref<engine::Transform>> topModNamePositions;
  std::vector<engine::Ref<engine::Transform>> bottomModNamePositions;
  float closeDuration = 0.05f;
  float openDuration = 0.3f;
  engine::TweenPtr tween;

  // The row shown for an empty slot: the "none" text, no description, rank 0, no skill.
  static const AccessoryStatus& EmptySlotRow();
  static const AccessoryStatus& RowOrEmpty(const AccessoryStatus* row) { return row ? *row : EmptySlotRow(); }

  // Five rows in slot order; the empty-slot row where a slot is empty.
  void SetModNames(const std::vector<const AccessoryStatus*>& rows);
  void SetInfoViewParam(const AccessoryStatus& row, int slot, bool animate);
  void PlayModListAnimation(int slot);
  void SetInfoViewLine(ModInfoView::LineIconPosition from, engine::Vector3 endPoint);
  void SetModSlotCount(int count);
  bool IsTweenPlaying() const { return tween && tween->IsPlaying(); }

  void OnDestroy() override;
  void Fields(engine::Archive& ar) override;
};
