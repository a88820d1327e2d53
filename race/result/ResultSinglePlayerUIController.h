#pragma once
// The result board of a race or hunt stage: lap and total times, placings, rewards, the
// first-clear panel and the task list. It presents and never computes: the race scene pays,
// records and saves everything before the board opens.
// Until its behaviour is built, every operation here does nothing.
#include <map>
#include <string>
#include <vector>
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "race/result/RewardInFirstTime.h"
#include "race/result/RewardInThisTimePanel.h"

class InGameAnimationManager;
class InGameVoiceManager;
class SingleRacePartner;

class ResultSinglePlayerUIController : public engine::Component {
 public:
  struct Params {
    std::vector<std::string> lapTimes;
    std::string totalTime;
    std::map<int, engine::Ref<engine::GameObject>> rankDictionary;
    bool missionClear = true;
  };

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

  // isRace false: the hunt form. A new three-flag previous-challenge array.
  void Init(int stageID, SingleRacePartner* partnerOfPlayer, InGameAnimationManager* animationManager,
            InGameVoiceManager* voiceManager, bool isRace);
  // Hide the other mode's objects.
  void InitAtRace();
  void InitAtHunt();

  void Fields(engine::Archive& ar) override;
};
