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
#include "race/result/ResultBoard.h"
#include "race/result/ResultBoardMotion.h"
#include "race/result/RewardInThisTimePanel.h"

class InGameAnimationManager;
class InGameVoiceManager;
class SingleRacePartner;
class SingleRaceTimeDisplayInSprite;
class StageScoreView;
class TaskListView;

class ResultSinglePlayerUIController : public ResultBoard {
 public:
  struct Params {
    std::vector<std::string> lapTimes;
    std::string totalTime;
    std::map<int, engine::Ref<engine::GameObject>> rankDictionary;
    bool missionClear = true;
  };
  enum class ShowViewState {
    WAIT = 0, TITLE = 1, TIME = 2, TIME_AT_HUNT = 3, RANK = 4, GHOST_KILLS = 5,
    STAGE_SCORE_VIEW = 6, TASK_LIST_VIEW = 7, REWARD_IN_THIS_TIME_PANEL = 8,
  };

  // Designers' settings (beside the shared ones of ResultBoard).
  engine::Ref<engine::GameObject> allObjectAtRace;
  engine::Ref<engine::GameObject> rank;
  engine::Ref<engine::SpriteRenderer> rankNum;
  engine::Ref<engine::SpriteRenderer> rankDecoration;
  // One display per lap of the longest race.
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
  float showViewTimeWait = 6.0f;
  float showViewTimeTitle = 1.0f;
  float showViewTimeTime = 1.0f;
  float showViewTimeRank = 1.0f;
  float showViewTimeStageScoreView = 1.0f;
  float showViewTimeTaskListView = 1.0f;
  float showViewTimeAtHuntTime = 1.0f;
  float showViewGhostKillsTime = 1.0f;

  // Given by the race scene.
  bool isRace = true;
  int normalGhostKills = 0;
  int rareGhostKills = 0;

  // Run-time state.
  int playerRankNum = 1;
  int normalGhostKillsForDisplay = 0;
  int rareGhostKillsForDisplay = 0;
  std::vector<ShowViewState> showViewStateArray;
  std::map<ShowViewState, float> showViewStateTimeDictionary;
  ShowViewState showViewCurrentState = ShowViewState::WAIT;

  // Opens the board and plays the result jingle.
  void Show();
  void SetGhostKills(int normal, int rare);
  void SetTotalTime(float seconds);
  void SetParams(const Params& params);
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

};
