#include "race/result/ResultSinglePlayerUIControllerAtLumethCup.h"


#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(ResultSinglePlayerUIControllerAtLumethCup)

void ResultSinglePlayerUIControllerAtLumethCup::Fields(engine::Archive& ar) {
  ar("btnNextAdventureOnImage", btnNextAdventureOnImage);
  ar("btnRetryOnImage", btnRetryOnImage);
}

void ResultSinglePlayerUIControllerAtLumethCup::Init(int, SingleRacePartner*, InGameAnimationManager*, InGameVoiceManager*) {}
void ResultSinglePlayerUIControllerAtLumethCup::Init(SingleRaceSceneManager*, int, int) {}
void ResultSinglePlayerUIControllerAtLumethCup::InitRewardInThisTimePanel(const RewardInThisTimePanel::Params&) {}
void ResultSinglePlayerUIControllerAtLumethCup::InitRewardInFirstTimePanel(const RewardInFirstTime::Params&) {}
void ResultSinglePlayerUIControllerAtLumethCup::Show() {}
void ResultSinglePlayerUIControllerAtLumethCup::OnClickBtnOKInRewardInThisTimePanel() {}
void ResultSinglePlayerUIControllerAtLumethCup::OnClickBtnOKInRewardInFirstTimePanel() {}
void ResultSinglePlayerUIControllerAtLumethCup::SwapScoreAndTaskList() {}
void ResultSinglePlayerUIControllerAtLumethCup::SetGhostKills(int, int) {}
void ResultSinglePlayerUIControllerAtLumethCup::SetTotalTime(float) {}
void ResultSinglePlayerUIControllerAtLumethCup::SetParams(const Params&) {}
void ResultSinglePlayerUIControllerAtLumethCup::SetStageScoreViewNewRecord(bool, bool) {}
