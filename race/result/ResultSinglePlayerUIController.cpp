#include "race/result/ResultSinglePlayerUIController.h"


#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(ResultSinglePlayerUIController)

void ResultSinglePlayerUIController::Fields(engine::Archive& ar) {
  ar("btnNextAdventureOnImage", btnNextAdventureOnImage);
  ar("btnRetryOnImage", btnRetryOnImage);
}

void ResultSinglePlayerUIController::Init(int, SingleRacePartner*, InGameAnimationManager*, InGameVoiceManager*, bool) {}
void ResultSinglePlayerUIController::InitAtRace() {}
void ResultSinglePlayerUIController::InitAtHunt() {}
void ResultSinglePlayerUIController::InitRewardInThisTimePanel(const RewardInThisTimePanel::Params&) {}
void ResultSinglePlayerUIController::InitRewardInFirstTimePanel(const RewardInFirstTime::Params&) {}
void ResultSinglePlayerUIController::Show() {}
void ResultSinglePlayerUIController::OnClickBtnOKInRewardInThisTimePanel() {}
void ResultSinglePlayerUIController::OnClickBtnOKInRewardInFirstTimePanel() {}
void ResultSinglePlayerUIController::SwapScoreAndTaskList() {}
void ResultSinglePlayerUIController::SetGhostKills(int, int) {}
void ResultSinglePlayerUIController::SetTotalTime(float) {}
void ResultSinglePlayerUIController::SetParams(const Params&) {}
void ResultSinglePlayerUIController::SetStageScoreViewNewRecord(bool, bool) {}
