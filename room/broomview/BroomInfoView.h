#pragma once
// A broom's info panel: the name line, three gauges and the accessories' skill icons (one
// fader per slot the broom has).
#include <string>
#include <vector>

#include "core/masterdata/AccessoryStatus.h"
#include "core/masterdata/BroomStatus.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "room/broomview/BroomNameView.h"
#include "room/broomview/BroomStatusView.h"
#include "room/broomview/ModSkillIconFader.h"

class BroomInfoView : public engine::Component {
 public:
  engine::Ref<BroomNameView> broomNameView;
  engine::Ref<BroomStatusView> statusViewSpeed;
  engine::Ref<BroomStatusView> statusViewAcceleration;
  engine::Ref<BroomStatusView> statusViewHandling;
  std::vector<engine::Ref<ModSkillIconFader>> modSkillIcons;  // one per slot, five

  // Starts every fader.
  void Init();
  void SetParam(const BroomStatus& broom, const std::string& page);
  // One row per slot in order; nullptr for an empty slot.
  void SetModSkillIcons(const std::vector<const AccessoryStatus*>& slots);
  void SetNameText(const std::string& text);

  void Fields(engine::Archive& ar) override;
};
