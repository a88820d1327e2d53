#pragma once
// What the stage and cup result boards hold and do alike, as their common base: the shared
// designers' references (title, score panel, task list, reward panels, final buttons, the
// race time block, the partner's path), what the race scene hands both, the show timeline's
// clock and the partner's flight, and the operations that are the same on both boards. Each
// board keeps its own timeline states and what only it shows.
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/vcam/SmoothPath.h"
#include "race/result/ResultBoardMotion.h"
#include "race/result/RewardInFirstTime.h"
#include "race/result/RewardInThisTimePanel.h"

class InGameVoiceManager;
class SingleRacePartner;
class SingleRaceTimeDisplayInSprite;
class StageScoreView;
class TaskListView;

class ResultBoard : public engine::Component {
 public:
  enum class ProgressState { WAIT = 0, PARTNER_MOVE_AND_SHOW_VIEW = 1 };

  // Designers' settings.
  engine::Ref<engine::GameObject> title;
  engine::Ref<StageScoreView> stageScoreView;
  engine::Ref<TaskListView> taskListView;
  engine::Ref<RewardInThisTimePanel> rewardInThisTimePanel;
  engine::Ref<RewardInFirstTime> rewardInFirstTimePanel;
  engine::Ref<engine::GameObject> btnRetry;
  engine::Ref<engine::GameObject> btnRetryOnImage;
  engine::Ref<engine::GameObject> btnNextAdventure;
  engine::Ref<engine::GameObject> btnNextAdventureOnImage;
  engine::Ref<engine::GameObject> time;
  // One display per lap of the longest race.
  std::vector<engine::Ref<SingleRaceTimeDisplayInSprite>> lapTimeTextArray;
  engine::Ref<engine::SmoothPath> partnerMovePath;
  engine::Ref<engine::DollyCart> partnerMoveTarget;
  engine::AnimationCurve partnerMoveEasingCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  float partnerMoveTotalTime = 3.0f;
  engine::Ref<engine::GameObject> uiChangeIcon;
  engine::Ref<engine::GameObject> boxColliderScoreAndTaskList;
  // Shown when the race scene could not write the save (the result is kept in memory and
  // goes to disk with the next save).
  engine::Ref<engine::GameObject> saveFailedNotice;

  // Given by the race scene.
  int stageIDNum = 0;
  std::vector<bool> challengeClearInThisRaceArray = std::vector<bool>(3, false);
  std::vector<bool> challengeClearInPreviousRaceArray = std::vector<bool>(3, false);
  bool isBestRecord = false;
  bool isBestRingPassageRate = false;

  // Run-time state.
  ProgressState progressState = ProgressState::WAIT;
  float partnerMoveElapsedTime = 0.0f;
  float partnerMovePathLength = 0.0f;
  int showViewStateArrayCurrentIndex = 0;
  float showViewCurrentStateElapsedTime = 0.0f;
  float showViewCurrentStateCompletionTime = 0.0f;
  bool isCurrentDisplayScore = false;
  engine::Vector3 scoreLocalPositionAtAppear{};
  engine::Vector3 taskListLocalPositionAtAppear{};
  engine::Vector3 scoreLocalPositionAtHide{99999, 99999, 99999};
  engine::Vector3 taskListLocalPositionAtHide{99999, 99999, 99999};

  void SetStageScoreViewNewRecord(bool isBestRecord, bool isBestRingPassageRate);
  void InitRewardInThisTimePanel(const RewardInThisTimePanel::Params& params);
  void InitRewardInFirstTimePanel(const RewardInFirstTime::Params& params);
  void Hide();
  void ShowSaveFailedNotice();
  // Ends the current state's wait, so the next state starts on the next frame.
  void AdvanceTriggerWaitingEvent();
  void OnClickBtnOKInRewardInThisTimePanel();
  void OnClickBtnOKInRewardInFirstTimePanel();
  void SwapScoreAndTaskList();

 protected:
  // The shared fields, read or written beside each board's own.
  void SharedFields(engine::Archive& ar);
  // One frame of the partner's flight to the board; true on the frame she arrives.
  bool StepPartnerMove(float dt);
  // She cheers for the placing (in the cup without her line) and ends her move.
  void EndPartnerMove(bool cup, int rank);
  void ShowButtons();
  result_board::ScoreAndTasks Panels() const;

  engine::Ref<SingleRacePartner> partner;
  engine::Ref<InGameVoiceManager> inGameVoiceManager;
  result_board::PartnerMove partnerMove;
};
