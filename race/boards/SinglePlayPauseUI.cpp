#include "race/boards/SinglePlayPauseUI.h"

#include "race/scene/SingleRaceSceneManager.h"
#include "flight/move/MagicBroomMove.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(SinglePlayPauseUI)

void SinglePlayPauseUI::Fields(engine::Archive& ar) {
  ar("retryButtonOnImage", retryButtonOnImage);
  ar("retryButtonCollider", retryButtonCollider);
  ar("toMyRoomButtonOnImage", toMyRoomButtonOnImage);
  ar("toMyRoomButtonCollider", toMyRoomButtonCollider);
  ar("toManualButtonOnImage", toManualButtonOnImage);
  ar("toManualButtonCollider", toManualButtonCollider);
  ar("toManualButtonTextOff", toManualButtonTextOff);
  ar("toManualButtonTextOn", toManualButtonTextOn);
}

void SinglePlayPauseUI::Init(int, SingleRaceSceneManager*, engine::GameObject*, MagicBroomMove*) {}
void SinglePlayPauseUI::Show() {}
void SinglePlayPauseUI::Hide() {}
void SinglePlayPauseUI::ShowAllButtons() {}
void SinglePlayPauseUI::HideAllButtons() {}
void SinglePlayPauseUI::EnableAllButtons() {}
void SinglePlayPauseUI::DisableAllButtons() {}
void SinglePlayPauseUI::ShowManual() {}
void SinglePlayPauseUI::HideManual() {}
void SinglePlayPauseUI::InitManual() {}
void SinglePlayPauseUI::ToManualButtonTextOn() {}
void SinglePlayPauseUI::ToManualButtonTextOff() {}
void SinglePlayPauseUI::SetPositionAndAngle() {}
void SinglePlayPauseUI::InitTaskListView() {}
