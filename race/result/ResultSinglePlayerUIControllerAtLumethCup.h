#pragma once
// The cup race's result board: the same operations and fields as the stage result board, with
// the racers' plates and the winner's confetti (SingleRaceSceneManager::ShowConfetti).
// Until its behaviour is built, every operation here does nothing.
#include <vector>
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "race/result/ResultSinglePlayerUIController.h"

class InGameAnimationManager;
class InGameVoiceManager;
class SingleRacePartner;
class SingleRaceSceneManager;

class ResultSinglePlayerUIControllerAtLumethCup : public engine::Component {
 public:
  using Params = ResultSinglePlayerUIController::Params;

  engine::Ref<engine::GameObject> btnNextAdventureOnImage;
  engine::Ref<engine::GameObject> btnRetryOnImage;
  std::vector<bool> challengeClearInThisRaceArray = std::vector<bool>(3, false);
  std::vector<bool> challengeClearInPreviousRaceArray = std::vector<bool>(3, false);

  void InitRewardInThisTimePanel(const RewardInThisTimePanel::Params& params);
  void InitRewardInFirstTimePanel(const RewardInFirstTime::Params& params);
  // Opens the board and plays the result jingle.
  void Show();
  void OnClickBtnOKInRewardInThisTimePanel();
  void OnClickBtnOKInRewardInFirstTimePanel();
  void SwapScoreAndTaskList();
  void SetGhostKills(int normal, int rare);
  void SetTotalTime(float seconds);
  void SetParams(const Params& params);
  void SetStageScoreViewNewRecord(bool isBestRecord, bool isBestRingPassageRate);

  void Init(int stageID, SingleRacePartner* partnerOfPlayer, InGameAnimationManager* animationManager,
            InGameVoiceManager* voiceManager);
  void Init(SingleRaceSceneManager* raceSceneManager, int playerPartnerKey, int numOfNPCInThisRace);

  void Fields(engine::Archive& ar) override;
};
