/*
 * Runs the result presentation of a single race or hunt as a list of show states, each held for a
 * set time before the next is entered. Init builds the list and its times and hides the blocks,
 * and InitAtRace or InitAtHunt then hides what belongs to the other mode. SetParams serves the
 * race, SetGhostKills and SetTotalTime the hunt; these values must be in place before their block
 * comes up. Show sets the progress state that lets Update work, and from then on Update moves the
 * partner and passes each newly entered state to StateAction.
 */
#include "race/result/ResultSinglePlayerUIController.h"

#include <algorithm>
#include <cstdlib>
#include "core/audio/AudioManager.h"
#include "core/masterdata/MasterData.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/util/Util.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "race/hud/SingleRaceTimeDisplayInSprite.h"
#include "race/racers/SingleRacePartner.h"
#include "race/result/HuntKillCountDisplay.h"
#include "race/result/ResultBoardMotion.h"
#include "race/result/StageScoreView.h"
#include "race/result/TaskListView.h"
#include "race/voice/InGameVoiceManager.h"

ENGINE_REGISTER_COMPONENT(ResultSinglePlayerUIController)

void ResultSinglePlayerUIController::Fields(engine::Archive& ar) {
  SharedFields(ar);
  ar("allObjectAtRace", allObjectAtRace);
  ar("rank", rank);
  ar("rankNum", rankNum);
  ar("rankDecoration", rankDecoration);
  ar("textTotalTimeAtRace", textTotalTimeAtRace);
  ar("spriteRankNumArray", spriteRankNumArray);
  ar("spriteRankDecorationArray", spriteRankDecorationArray);
  ar("allObjectAtHunt", allObjectAtHunt);
  ar("ghostKillsParent", ghostKillsParent);
  ar("textNormalGhostKills", textNormalGhostKills);
  ar("textRareGhostKills", textRareGhostKills);
  ar("totalTimeAtHuntParent", totalTimeAtHuntParent);
  ar("textTotalTimeAtHunt", textTotalTimeAtHunt);
  ar("showViewTimeWait", showViewTimeWait);
  ar("showViewTimeTitle", showViewTimeTitle);
  ar("showViewTimeTime", showViewTimeTime);
  ar("showViewTimeRank", showViewTimeRank);
  ar("showViewTimeStageScoreView", showViewTimeStageScoreView);
  ar("showViewTimeTaskListView", showViewTimeTaskListView);
  ar("showViewTimeAtHuntTime", showViewTimeAtHuntTime);
  ar("showViewGhostKillsTime", showViewGhostKillsTime);
}

namespace {
using result_board::Active;
using result_board::ObjectOf;
using result_board::PlayBGM;
constexpr float kResultJingleDelay = 3.5f;
constexpr float kGhostCountSeconds = 2.0f;

void SetCounter(const engine::Ref<engine::GameObject>& o, int n) {
  if (engine::GameObject* g = o.get())
    if (auto* d = g->GetComponent<HuntKillCountDisplay>()) d->SetNum(n);
}
}  // namespace

void ResultSinglePlayerUIController::Init(int stageID, SingleRacePartner* partnerOfPlayer, InGameAnimationManager*,
                                          InGameVoiceManager* voiceManager, bool race) {
  stageIDNum = stageID;
  partner = partnerOfPlayer;
  inGameVoiceManager = voiceManager;
  isRace = race;
  // The order here is the order of showing. Race and hunt differ in the third and fourth entries
  // alone.
  showViewStateArray = {ShowViewState::WAIT,
                        ShowViewState::TITLE,
                        race ? ShowViewState::TIME : ShowViewState::TIME_AT_HUNT,
                        race ? ShowViewState::RANK : ShowViewState::GHOST_KILLS,
                        ShowViewState::STAGE_SCORE_VIEW,
                        ShowViewState::TASK_LIST_VIEW,
                        ShowViewState::REWARD_IN_THIS_TIME_PANEL};
  // A time says how long its state is held before the next is entered, not how long its animation
  // takes. With the default values of a race the title comes at 6 s, the time at 7, the placing at
  // 8, the score panel at 9, the task list at 10 and the rewards at 11. The last state has nothing
  // after it, so its 0 is not waited on.
  showViewStateTimeDictionary = {
      {ShowViewState::WAIT, showViewTimeWait},
      {ShowViewState::TITLE, showViewTimeTitle},
      {ShowViewState::TIME, showViewTimeTime},
      {ShowViewState::TIME_AT_HUNT, showViewTimeAtHuntTime},
      {ShowViewState::RANK, showViewTimeRank},
      {ShowViewState::GHOST_KILLS, showViewGhostKillsTime},
      {ShowViewState::STAGE_SCORE_VIEW, showViewTimeStageScoreView},
      {ShowViewState::TASK_LIST_VIEW, showViewTimeTaskListView},
      {ShowViewState::REWARD_IN_THIS_TIME_PANEL, 0.0f},
  };
  showViewStateArrayCurrentIndex = 0;
  // The first state is set directly and does not pass through StateAction, as NextShowState
  // returns the states after it.
  showViewCurrentState = showViewStateArray[0];
  showViewCurrentStateCompletionTime = showViewStateTimeDictionary[showViewCurrentState];
  showViewCurrentStateElapsedTime = 0.0f;
  // Each of these is switched on again by its own step, so a block left active here would stand on
  // the board before its turn.
  for (engine::GameObject* o : {title.get(), time.get(), rank.get(), ObjectOf(stageScoreView), ObjectOf(taskListView),
                                ObjectOf(rewardInThisTimePanel), ObjectOf(rewardInFirstTimePanel), btnRetry.get(),
                                btnNextAdventure.get(), ghostKillsParent.get(), totalTimeAtHuntParent.get(),
                                saveFailedNotice.get()})
    Active(o, false);
  partnerMovePathLength = partnerMovePath ? partnerMovePath->PathLength() : 0.0f;
  challengeClearInPreviousRaceArray = std::vector<bool>(3, false);
  // The positions must be read before StartTaskList moves the score panel to its hide position, or
  // a swap would bring it back to that place.
  if (engine::GameObject* s = ObjectOf(stageScoreView)) scoreLocalPositionAtAppear = s->transform()->localPosition();
  if (engine::GameObject* t = ObjectOf(taskListView)) taskListLocalPositionAtAppear = t->transform()->localPosition();
  if (taskListView) taskListView->Init();
  if (stageScoreView) stageScoreView->Init();
}

void ResultSinglePlayerUIController::InitAtRace() {
  Active(allObjectAtHunt, false);
  // Every lap row, so a three-lap race shows its third lap too.
  for (auto& lap : lapTimeTextArray)
    if (lap) lap->Init(false);
}

void ResultSinglePlayerUIController::InitAtHunt() {
  Active(allObjectAtRace, false);
  Active(btnRetryOnImage, false);
  Active(btnNextAdventureOnImage, false);
}

void ResultSinglePlayerUIController::SetParams(const Params& params) {
  for (size_t i = 0; i < params.lapTimes.size(); ++i) {
    if (i >= lapTimeTextArray.size() || !lapTimeTextArray[i]) {
      engine::Debug::LogWarning(engine::Format("ResultSinglePlayerUIController: no display for lap {0}", i + 1));
      continue;
    }
    // The times arrive as text in seconds, so "75.5" shows as 1:15.50; text that is not a number
    // counts as 0.
    ShowLapTime(lapTimeTextArray[i].get(), std::strtof(params.lapTimes[i].c_str(), nullptr));
  }
  if (engine::TextMesh* t = textTotalTimeAtRace.get())
    t->SetText(Util::SecondsToMMSSWithMillisecond(std::strtof(params.totalTime.c_str(), nullptr)));
  // The racer tagged Player gives the placing. If none is found, playerRankNum keeps its value,
  // which starts at 1.
  for (const auto& [placing, object] : params.rankDictionary)
    if (engine::GameObject* o = object.get(); o && o->CompareTag("Player")) playerRankNum = placing;
  // Placing 3 picks sprite 2, and anything past 4 gets the same index as 4. Just the index is
  // clamped; playerRankNum keeps the true placing for EndPartnerMove.
  const size_t i = static_cast<size_t>(std::clamp(playerRankNum, 1, 4) - 1);
  if (engine::SpriteRenderer* r = rankNum.get()) r->sprite = i < spriteRankNumArray.size() ? spriteRankNumArray[i] : nullptr;
  if (engine::SpriteRenderer* r = rankDecoration.get())
    r->sprite = i < spriteRankDecorationArray.size() ? spriteRankDecorationArray[i] : nullptr;
}

// The cup board uses this too. The display must not be null; both callers check it first.
void ResultSinglePlayerUIController::ShowLapTime(SingleRaceTimeDisplayInSprite* display, float seconds) {
  display->SetNum(seconds);
  // Shorter forms shift right so that the digits stay centred.
  engine::Transform* t = display->transform();
  engine::Vector3 p = t->localPosition();
  // A time of 59.9 s puts x at 0.006 and 60 s puts it at 0.27; from 600 s on, x stays as it was.
  if (seconds < 60.0f) p.x = 0.006f;
  else if (seconds < 600.0f) p.x = 0.27f;
  t->SetLocalPosition(p);
}


// Stores the targets without showing them; StartGhostCountUp reads them, so they must be set
// before the GHOST_KILLS state.
void ResultSinglePlayerUIController::SetGhostKills(int normal, int rare) {
  normalGhostKills = normal;
  rareGhostKills = rare;
}

void ResultSinglePlayerUIController::SetTotalTime(float seconds) {
  if (engine::TextMesh* t = textTotalTimeAtHunt.get()) t->SetText(Util::SecondsToMMSSWithMillisecond(seconds));
}




void ResultSinglePlayerUIController::Show() {
  result_board::FillScoreAndTasks(Panels(), stageIDNum, isRace, isBestRecord, isBestRingPassageRate);
  gameObject()->SetActive(true);
  PlayBGM("JINGLE_1P_Race_End");
  // The delay counts from Show and is independent of the show states, which run on frame time.
  engine::Tweens::DelayedCall(kResultJingleDelay, [] { PlayBGM("JINGLE_1P_Race_Result"); }, true)->SetLink(this);
  progressState = ProgressState::PARTNER_MOVE_AND_SHOW_VIEW;
  if (SingleRacePartner* p = partner.get()) p->StartMoveAtResult(ObjectOf(partnerMoveTarget));
}




void ResultSinglePlayerUIController::Update() {
  if (progressState != ProgressState::PARTNER_MOVE_AND_SHOW_VIEW) return;
  const float dt = engine::Time::deltaTime();
  if (StepPartnerMove(dt)) EndPartnerMove(false, playerRankNum);
  // At most one state is entered per frame, so a long frame delays later blocks instead of
  // skipping them.
  if (const auto next = result_board::NextShowState(dt, showViewStateArray, showViewStateTimeDictionary,
                                                    showViewStateArrayCurrentIndex, showViewCurrentState,
                                                    showViewCurrentStateElapsedTime, showViewCurrentStateCompletionTime))
    StateAction(*next);
}

void ResultSinglePlayerUIController::StateAction(ShowViewState state) {
  switch (state) {
    case ShowViewState::WAIT:
      break;
    case ShowViewState::TITLE:
      result_board::SlideIn(title.get(), 0.5f);
      break;
    case ShowViewState::TIME:
      result_board::PopIn(time.get(), 1.2f);
      break;
    case ShowViewState::RANK:
      result_board::PopIn(rank.get(), 1.2f);
      break;
    case ShowViewState::TIME_AT_HUNT:
      result_board::PopIn(totalTimeAtHuntParent.get(), 1.2f);
      break;
    case ShowViewState::GHOST_KILLS:
      result_board::PopIn(ghostKillsParent.get(), 1.2f, [this] { StartGhostCountUp(); });
      break;
    case ShowViewState::STAGE_SCORE_VIEW:
      result_board::PopIn(ObjectOf(stageScoreView), 1.4f, nullptr, engine::Ease::InQuart);
      break;
    case ShowViewState::TASK_LIST_VIEW:
      StartTaskList();
      break;
    case ShowViewState::REWARD_IN_THIS_TIME_PANEL:
      result_board::PopIn(ObjectOf(rewardInThisTimePanel), 1.4f, [this] {
        if (rewardInThisTimePanel) rewardInThisTimePanel->ItemDisplayStart();
      });
      break;
  }
}

void ResultSinglePlayerUIController::StartTaskList() {
  result_board::StartTaskList(this, Panels(), stageIDNum, challengeClearInPreviousRaceArray,
                              challengeClearInThisRaceArray, uiChangeIcon.get(), boxColliderScoreAndTaskList.get());
}

// Counts the normal kills up over 2 s and then the rare ones over another 2 s. The show states do
// not wait for this: with the default 1 s for GHOST_KILLS the score panel comes in while the first
// counter is still running.
void ResultSinglePlayerUIController::StartGhostCountUp() {
  engine::Tweens::ToInt([this] { return normalGhostKillsForDisplay; },
                        [this](int v) {
                          normalGhostKillsForDisplay = v;
                          SetCounter(textNormalGhostKills, v);
                        },
                        normalGhostKills, kGhostCountSeconds)
      ->SetLink(this)
      .OnComplete([this] {
        // Started from the completion of the first count, so rareGhostKills is read at that
        // moment.
        engine::Tweens::ToInt([this] { return rareGhostKillsForDisplay; },
                              [this](int v) {
                                rareGhostKillsForDisplay = v;
                                SetCounter(textRareGhostKills, v);
                              },
                              rareGhostKills, kGhostCountSeconds)
            ->SetLink(this);
      });
}




