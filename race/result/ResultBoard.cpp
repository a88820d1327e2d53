/*
 * Holds the steps common to the result boards, mostly by handing this board's references to the
 * result_board helpers. The partner's flight is the part with state: StepPartnerMove is called
 * once per frame until it returns true, and EndPartnerMove then closes the move.
 */
#include "race/result/ResultBoard.h"

#include "engine/GameObject.h"
#include "race/hud/SingleRaceTimeDisplayInSprite.h"
#include "race/racers/SingleRacePartner.h"
#include "race/result/StageScoreView.h"
#include "race/result/TaskListView.h"
#include "race/voice/InGameVoiceManager.h"

// What the race scene hands over and the run-time state are not listed, so they are not read or
// written here.
void ResultBoard::SharedFields(engine::Archive& ar) {
  ar("title", title);
  ar("stageScoreView", stageScoreView);
  ar("taskListView", taskListView);
  ar("rewardInThisTimePanel", rewardInThisTimePanel);
  ar("rewardInFirstTimePanel", rewardInFirstTimePanel);
  ar("btnRetry", btnRetry);
  ar("btnRetryOnImage", btnRetryOnImage);
  ar("btnNextAdventure", btnNextAdventure);
  ar("btnNextAdventureOnImage", btnNextAdventureOnImage);
  ar("time", time);
  ar("lapTimeTextArray", lapTimeTextArray);
  ar("partnerMovePath", partnerMovePath);
  ar("partnerMoveTarget", partnerMoveTarget);
  ar("partnerMoveEasingCurve", partnerMoveEasingCurve);
  ar("partnerMoveTotalTime", partnerMoveTotalTime);
  ar("uiChangeIcon", uiChangeIcon);
  ar("boxColliderScoreAndTaskList", boxColliderScoreAndTaskList);
  ar("saveFailedNotice", saveFailedNotice);
}

void ResultBoard::SetStageScoreViewNewRecord(bool bestRecord, bool bestRingRate) {
  isBestRecord = bestRecord;
  isBestRingPassageRate = bestRingRate;
}

void ResultBoard::InitRewardInThisTimePanel(const RewardInThisTimePanel::Params& params) {
  if (rewardInThisTimePanel) rewardInThisTimePanel->SetParams(params);
}

void ResultBoard::InitRewardInFirstTimePanel(const RewardInFirstTime::Params& params) {
  if (rewardInFirstTimePanel) rewardInFirstTimePanel->SetParams(params);
}

void ResultBoard::Hide() { gameObject()->SetActive(false); }

void ResultBoard::ShowSaveFailedNotice() { result_board::ShowSaveFailedNotice(saveFailedNotice.get()); }

// Zeroes the wait's length and leaves the state index alone, so the change of state is still made
// by the timeline's own step.
void ResultBoard::AdvanceTriggerWaitingEvent() { showViewCurrentStateCompletionTime = 0.0f; }

void ResultBoard::SwapScoreAndTaskList() { result_board::SwapScoreAndTaskList(Panels(), isCurrentDisplayScore); }

void ResultBoard::OnClickBtnOKInRewardInThisTimePanel() {
  // The final buttons are passed as a callback, so the helper decides when they appear. It
  // captures this, so the board must still exist when it runs.
  result_board::ConfirmRewardInThisTime(this, rewardInThisTimePanel.get(), rewardInFirstTimePanel.get(),
                                        [this] { ShowButtons(); });
}

void ResultBoard::OnClickBtnOKInRewardInFirstTimePanel() {
  result_board::ConfirmRewardInFirstTime(this, rewardInFirstTimePanel.get(), [this] { ShowButtons(); });
}

void ResultBoard::ShowButtons() { result_board::ShowButtons(btnRetry.get(), btnNextAdventure.get()); }

result_board::ScoreAndTasks ResultBoard::Panels() const {
  // Keep the order: both appear positions, then both hide positions. All four are Vector3, so a
  // swapped pair would still compile.
  return {stageScoreView.get(), taskListView.get(), scoreLocalPositionAtAppear, taskListLocalPositionAtAppear,
          scoreLocalPositionAtHide, taskListLocalPositionAtHide};
}

bool ResultBoard::StepPartnerMove(float dt) {
  // Time and length are copied in before each step, so a changed setting counts from the next one.
  // partnerMovePathLength starts at 0 and must be set before the flight. The clock itself lives in
  // partnerMove; partnerMoveElapsedTime is only a copy of it.
  partnerMove.totalTime = partnerMoveTotalTime;
  partnerMove.pathLength = partnerMovePathLength;
  const bool arrived = partnerMove.Step(dt, partnerMoveEasingCurve, partnerMoveTarget.get());
  partnerMoveElapsedTime = partnerMove.elapsed;
  return arrived;
}

void ResultBoard::EndPartnerMove(bool cup, int rank) {
  // The voice call takes rank before cup, the reverse of this method. Bool and int convert
  // silently, so a mix-up would compile.
  if (InGameVoiceManager* v = inGameVoiceManager.get()) v->EndRaceCheerVoice(rank, cup);
  if (SingleRacePartner* p = partner.get()) p->EndMoveAtResult();
}
