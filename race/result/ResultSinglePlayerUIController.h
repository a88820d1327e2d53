#pragma once
// The result board of a race or hunt stage: lap and total times, placings, rewards, the
// first-clear panel and the task list. It presents and never computes: the race scene pays,
// records and saves everything before the board opens. After Show it runs a fixed timeline
// on its own frame callback: partner move, title, times, placing or ghost counts, score
// panel, task list, then the reward panels and the final buttons.
#include <map>
#include <string>
#include <vector>
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/vcam/SmoothPath.h"
#include "race/result/RewardInFirstTime.h"
#include "race/result/ResultBoardMotion.h"
#include "race/result/RewardInThisTimePanel.h"

class InGameAnimationManager;
class InGameVoiceManager;
class SingleRacePartner;
class SingleRaceTimeDisplayInSprite;
class StageScoreView;
class TaskListView;

class ResultSinglePlayerUIController : public engine::Component {
 public:
  struct Params {
    std::vector<std::string> lapTimes;
    std::string totalTime;
    std::map<int, engine::Ref<engine::GameObject>> rankDictionary;
    bool missionClear = true;
  };
  enum class ProgressState { WAIT = 0, PARTNER_MOVE_AND_SHOW_VIEW = 1 };
  enum class ShowViewState {
    WAIT = 0, TITLE = 1, TIME = 2, TIME_AT_HUNT = 3, RANK = 4, GHOST_KILLS = 5,
    STAGE_SCORE_VIEW = 6, TASK_LIST_VIEW = 7, REWARD_IN_THIS_TIME_PANEL = 8,
  };

  // Designers' settings.
  engine::Ref<engine::GameObject> title;
  engine::Ref<StageScoreView> stageScoreView;
  engine::Ref<TaskListView> taskListView;
  engine::Ref<RewardInThisTimePanel> rewardInThisTimePanel;
  engine::Ref<RewardInFirstTime> rewardInFirstTimePanel;
  engine::Ref<engine::GameObject> btnRetry;
  engine::Ref<engine::GameObject> btnNextAdventure;
  engine::Ref<engine::GameObject> btnNextAdventureOnImage;
  engine::Ref<engine::GameObject> btnRetryOnImage;
  engine::Ref<engine::GameObject> allObjectAtRace;
  engine::Ref<engine::GameObject> rank;
  engine::Ref<engine::SpriteRenderer> rankNum;
  engine::Ref<engine::SpriteRenderer> rankDecoration;
  engine::Ref<engine::GameObject> time;
  // One display per lap of the longest race.
  std::vector<engine::Ref<SingleRaceTimeDisplayInSprite>> lapTimeTextArray;
  engine::Ref<engine::TextMesh> textTotalTimeAtRace;
  std::vector<engine::SpritePtr> spriteRankNumArray;
  std::vector<engine::SpritePtr> spriteRankDecorationArray;
  engine::Ref<engine::GameObject> allObjectAtHunt;
  engine::Ref<engine::GameObject> ghostKillsParent;
  // Objects carrying the hunt's kill counters (a HuntKillCountDisplay).
  engine::Ref<engine::GameObject> textNormalGhostKills;
  engine::Ref<engine::GameObject> textRareGhostKills;
  engine::Ref<engine::GameObject> totalTimeAtHuntParent;
  engine::Ref<engine::TextMesh> textTotalTimeAtHunt;
  engine::Ref<engine::SmoothPath> partnerMovePath;
  engine::Ref<engine::DollyCart> partnerMoveTarget;
  engine::AnimationCurve partnerMoveEasingCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  float partnerMoveTotalTime = 3.0f;
  float showViewTimeWait = 6.0f;
  float showViewTimeTitle = 1.0f;
  float showViewTimeTime = 1.0f;
  float showViewTimeRank = 1.0f;
  float showViewTimeStageScoreView = 1.0f;
  float showViewTimeTaskListView = 1.0f;
  float showViewTimeAtHuntTime = 1.0f;
  float showViewGhostKillsTime = 1.0f;
  engine::Ref<engine::GameObject> uiChangeIcon;
  engine::Ref<engine::GameObject> boxColliderScoreAndTaskList;
  // Shown when the race scene could not write the save (the result is kept in memory and
  // goes to disk with the next save).
  engine::Ref<engine::GameObject> saveFailedNotice;

  // Given by the race scene.
  bool isRace = true;
  int stageIDNum = 0;
  std::vector<bool> challengeClearInThisRaceArray = std::vector<bool>(3, false);
  std::vector<bool> challengeClearInPreviousRaceArray = std::vector<bool>(3, false);
  bool isBestRecord = false;
  bool isBestRingPassageRate = false;
  int normalGhostKills = 0;
  int rareGhostKills = 0;

  // Run-time state.
  ProgressState progressState = ProgressState::WAIT;
  int playerRankNum = 1;
  int normalGhostKillsForDisplay = 0;
  int rareGhostKillsForDisplay = 0;
  float partnerMoveElapsedTime = 0.0f;
  float partnerMovePathLength = 0.0f;
  std::vector<ShowViewState> showViewStateArray;
  std::map<ShowViewState, float> showViewStateTimeDictionary;
  int showViewStateArrayCurrentIndex = 0;
  ShowViewState showViewCurrentState = ShowViewState::WAIT;
  float showViewCurrentStateElapsedTime = 0.0f;
  float showViewCurrentStateCompletionTime = 0.0f;
  bool isCurrentDisplayScore = false;
  engine::Vector3 scoreLocalPositionAtAppear{};
  engine::Vector3 taskListLocalPositionAtAppear{};
  engine::Vector3 scoreLocalPositionAtHide{99999, 99999, 99999};
  engine::Vector3 taskListLocalPositionAtHide{99999, 99999, 99999};

  void InitRewardInThisTimePanel(const RewardInThisTimePanel::Params& params);
  void InitRewardInFirstTimePanel(const RewardInFirstTime::Params& params);
  // Opens the board and plays the result jingle.
  void Show();
  void Hide();
  // Ends the current state's wait, so the next state starts on the next frame.
  void AdvanceTriggerWaitingEvent();
  void OnClickBtnOKInRewardInThisTimePanel();
  void OnClickBtnOKInRewardInFirstTimePanel();
  void SwapScoreAndTaskList();
  void SetGhostKills(int normal, int rare);
  void SetTotalTime(float seconds);
  void SetParams(const Params& params);
  void SetStageScoreViewNewRecord(bool isBestRecord, bool isBestRingPassageRate);
  void ShowSaveFailedNotice();
  // A lap's time on its sprite display, shifted for its form (ss.hh, m:ss.hh, mm:ss.hh).
  static void ShowLapTime(SingleRaceTimeDisplayInSprite* display, float seconds);

  // isRace false: the hunt form. A new three-flag previous-challenge array.
  void Init(int stageID, SingleRacePartner* partnerOfPlayer, InGameAnimationManager* animationManager,
            InGameVoiceManager* voiceManager, bool isRace);
  // Hide the other mode's objects.
  void InitAtRace();
  void InitAtHunt();

  void Update() override;
  void Fields(engine::Archive& ar) override;

 private:
  void StateAction(ShowViewState state);
  void StartTaskList();
  void StartGhostCountUp();
  void ShowButtons();
  result_board::ScoreAndTasks Panels() const;

  engine::Ref<SingleRacePartner> partner;
  engine::Ref<InGameVoiceManager> inGameVoiceManager;
  result_board::PartnerMove partnerMove;
};
