#pragma once
// The mascot's broom-status part: the equipped broom's model and base values, built once the
// broom settings are loaded (in practice once, at the part's start).
#include <cstdint>
#include <string>

#include "core/masterdata/BroomStatus.h"
#include "core/state/BroomSettingStatusManager.h"
#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Reactive.h"
#include "room/broomview/BroomInstantiateHelper.h"
#include "room/broomview/TextPair.h"
#include "room/quib/BaseQuibPart.h"

class BroomStatusQuibPart : public BaseQuibPart {
 public:
  std::string InfoTextFormat = "スピード　　：{0}\nかそく　　　：{1}\nハンドリング：{2}";
  TextPair infoText;
  engine::Ref<engine::Transform> broomParent;
  engine::Ref<engine::GameObject> instantiateBroom;
  engine::Ref<BroomSettingStatusManager> broomSettingStatusManager;
  engine::Ref<BroomInstantiateHelper> broomInstantiateHelper;

  void Setup() override;
  // A broom id without a row shows the first broom row.
  void SetParam(std::uint8_t broomId);
  void SetParam(const BroomStatus& row);

  void Fields(engine::Archive& ar) override;

 private:
  void Build();
};
