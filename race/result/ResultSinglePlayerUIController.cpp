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
  ar("title", title);
  ar("stageScoreView", stageScoreView);
  ar("taskListView", taskListView);
  ar("rewardInThisTimePanel", rewardInThisTimePanel);
  ar("rewardInFirstTimePanel", rewardInFirstTimePanel);
  ar("btnRetry", btnRetry);
  ar("btnNextAdventure", btnNextAdventure);
  ar("btnNextAdventureOnImage", btnNextAdventureOnImage);
  ar("btnRetryOnImage", btnRetryOnImage);
  ar("allObjectAtRace", allObjectAtRace);
  ar("rank", rank);
  ar("rankNum", rankNum);
  ar("rankDecoration", rankDecoration);
  ar("time", time);
  ar("lapTimeTextArray", lapTimeTextArray);
  ar("textTotalTimeAtRace", textTotalTimeAtRace);
  ar("spriteRankNumArray", spriteRankNumArray);
  ar("spriteRankDecorationArray", spriteRankDecorationArray);
  ar("allObjectAtHunt", allObjectAtHunt);
  ar("ghostKillsParent", ghostKillsParent);
  ar("textNormalGhostKills", textNormalGhostKills);
  ar("textRareGhostKills", textRareGhostKills);
  ar("totalTimeAtHuntParent", totalTimeAtHuntParent);
  ar("textTotalTimeAtHunt", textTotalTimeAtHunt);
  ar("partnerMovePath", partnerMovePath);
  ar("partnerMoveTarget", partnerMoveTarget);
  ar("partnerMoveEasingCurve", partnerMoveEasingCurve);
  ar("partnerMoveTotalTime", partnerMoveTotalTime);
  ar("showViewTimeWait", showViewTimeWait);
  ar("showViewTimeTitle", showViewTimeTitle);
  ar("showViewTimeTime", showViewTimeTime);
  ar("showViewTimeRank", showViewTimeRank);
  ar("showViewTimeStageScoreView", showViewTimeStageScoreView);
  ar("showViewTimeTaskListView", showViewTimeTaskListView);
  ar("showViewTimeAtHuntTime", showViewTimeAtHuntTime);
  ar("showViewGhostKillsTime", showViewGhostKillsTime);
  ar("uiChangeIcon", uiChangeIcon);
  ar("boxColliderScoreAndTaskList", boxColliderScoreAndTaskList);
}

namespace {
constexpr float kJingleVolume = 0.5f;
constexpr float kJingleFade = 1.0f;
constexpr float kResultJingleDelay = 3.5f;
constexpr float kClearAnimationStart = 0.15f;
constexpr float kSwapControlDelay = 2.5f;
constexpr float kConfirmDelay = 1.0f;
constexpr float kGhostCountSeconds = 2.0f;

void Active(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
template <class T>
void Active(const engine::Ref<T>& r, bool on) {
  if (T* t = r.get()) {
    if constexpr (std::is_same_v<T, engine::GameObject>) t->SetActive(on);
    else t->gameObject()->SetActive(on);
  }
}
template <class T>
engine::GameObject* ObjectOf(const engine::Ref<T>& r) {
  T* t = r.get();
  if constexpr (std::is_same_v<T, engine::GameObject>) return t;
  else return t ? t->gameObject() : nullptr;
}
void PlayBGM(const char* clip) {
  if (AudioManager* a = GameInstance::AudioManager()) a->PlayBGM(AudioContainerType::MasterScene, clip, kJingleVolume, kJingleFade);
}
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
  showViewStateArray = {ShowViewState::WAIT,
                        ShowViewState::TITLE,
                        race ? ShowViewState::TIME : ShowViewState::TIME_AT_HUNT,
                        race ? ShowViewState::RANK : ShowViewState::GHOST_KILLS,
                        ShowViewState::STAGE_SCORE_VIEW,
                        ShowViewState::TASK_LIST_VIEW,
                        ShowViewState::REWARD_IN_THIS_TIME_PANEL};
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
  showViewCurrentState = showViewStateArray[0];
  showViewCurrentStateCompletionTime = showViewStateTimeDictionary[showViewCurrentState];
  showViewCurrentStateElapsedTime = 0.0f;
  for (engine::GameObject* o : {title.get(), time.get(), rank.get(), ObjectOf(stageScoreView), ObjectOf(taskListView),
                                ObjectOf(rewardInThisTimePanel), ObjectOf(rewardInFirstTimePanel), btnRetry.get(),
                                btnNextAdventure.get(), ghostKillsParent.get(), totalTimeAtHuntParent.get()})
    Active(o, false);
  partnerMovePathLength = partnerMovePath ? partnerMovePath->PathLength() : 0.0f;
  challengeClearInPreviousRaceArray = std::vector<bool>(3, false);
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
    const float seconds = std::strtof(params.lapTimes[i].c_str(), nullptr);
    SingleRaceTimeDisplayInSprite* d = lapTimeTextArray[i].get();
    d->SetNum(seconds);
    engine::Transform* t = d->transform();
    engine::Vector3 p = t->localPosition();
    if (seconds < 60.0f) p.x = 0.006f;
    else if (seconds < 600.0f) p.x = 0.27f;
    t->SetLocalPosition(p);
  }
  if (engine::TextMesh* t = textTotalTimeAtRace.get())
    t->SetText(Util::SecondsToMMSSWithMillisecond(std::strtof(params.totalTime.c_str(), nullptr)));
  for (const auto& [placing, object] : params.rankDictionary)
    if (engine::GameObject* o = object.get(); o && o->CompareTag("Player")) playerRankNum = placing;
  const size_t i = static_cast<size_t>(std::clamp(playerRankNum, 1, 4) - 1);
  if (engine::SpriteRenderer* r = rankNum.get()) r->sprite = i < spriteRankNumArray.size() ? spriteRankNumArray[i] : nullptr;
  if (engine::SpriteRenderer* r = rankDecoration.get())
    r->sprite = i < spriteRankDecorationArray.size() ? spriteRankDecorationArray[i] : nullptr;
}

void ResultSinglePlayerUIController::SetGhostKills(int normal, int rare) {
  normalGhostKills = normal;
  rareGhostKills = rare;
}

void ResultSinglePlayerUIController::SetTotalTime(float seconds) {
  if (engine::TextMesh* t = textTotalTimeAtHunt.get()) t->SetText(Util::SecondsToMMSSWithMillisecond(seconds));
}

void ResultSinglePlayerUIController::SetStageScoreViewNewRecord(bool bestRecord, bool bestRingRate) {
  isBestRecord = bestRecord;
  isBestRingPassageRate = bestRingRate;
}

void ResultSinglePlayerUIController::InitRewardInThisTimePanel(const RewardInThisTimePanel::Params& params) {
  if (rewardInThisTimePanel) rewardInThisTimePanel->SetParams(params);
}

void ResultSinglePlayerUIController::InitRewardInFirstTimePanel(const RewardInFirstTime::Params& params) {
  if (rewardInFirstTimePanel) rewardInFirstTimePanel->SetParams(params);
}

void ResultSinglePlayerUIController::Show() {
  if (StageScoreView* s = stageScoreView.get()) {
    s->SetParams(StageScoreView::CreateParamsFromSaveData(stageIDNum, isRace));
    s->SetNewMark(isBestRecord, isBestRingPassageRate);
  }
  if (TaskListView* list = taskListView.get()) {
    SaveDataManager* save = GameInstance::SaveDataManager();
    const std::array<bool, 3> flags = save ? save->CheckStageChallengeClearFlag(stageIDNum) : std::array<bool, 3>{};
    list->SetParams(TaskListView::CreateTaskLines(MasterData::Instance().stageChallenge, stageIDNum, flags));
  }
  gameObject()->SetActive(true);
  PlayBGM("JINGLE_1P_Race_End");
  engine::Tweens::DelayedCall(kResultJingleDelay, [] { PlayBGM("JINGLE_1P_Race_Result"); }, true)->SetLink(this);
  progressState = ProgressState::PARTNER_MOVE_AND_SHOW_VIEW;
  if (SingleRacePartner* p = partner.get()) p->StartMoveAtResult(ObjectOf(partnerMoveTarget));
}

void ResultSinglePlayerUIController::Hide() { gameObject()->SetActive(false); }

void ResultSinglePlayerUIController::AdvanceTriggerWaitingEvent() { showViewCurrentStateCompletionTime = 0.0f; }

void ResultSinglePlayerUIController::Update() {
  if (progressState != ProgressState::PARTNER_MOVE_AND_SHOW_VIEW) return;
  const float dt = engine::Time::deltaTime();
  if (!partnerArrived) {
    partnerMoveElapsedTime += dt;
    const float rate = partnerMoveTotalTime > 0.0f ? std::min(partnerMoveElapsedTime / partnerMoveTotalTime, 1.0f) : 1.0f;
    if (engine::DollyCart* cart = partnerMoveTarget.get()) {
      cart->position = partnerMoveEasingCurve.Evaluate(rate) * partnerMovePathLength;
      cart->Place();
    }
    if (partnerMoveElapsedTime >= partnerMoveTotalTime) {
      partnerArrived = true;
      if (InGameVoiceManager* v = inGameVoiceManager.get()) v->EndRaceCheerVoice(playerRankNum, false);
      if (SingleRacePartner* p = partner.get()) p->EndMoveAtResult();
    }
  }
  const int last = static_cast<int>(showViewStateArray.size()) - 1;
  if (showViewStateArrayCurrentIndex >= last) return;
  showViewCurrentStateElapsedTime += dt;
  if (showViewCurrentStateCompletionTime > showViewCurrentStateElapsedTime) return;
  ++showViewStateArrayCurrentIndex;
  showViewCurrentState = showViewStateArray[static_cast<size_t>(showViewStateArrayCurrentIndex)];
  showViewCurrentStateCompletionTime = showViewStateTimeDictionary[showViewCurrentState];
  showViewCurrentStateElapsedTime = 0.0f;
  StateAction(showViewCurrentState);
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
  if (engine::GameObject* s = ObjectOf(stageScoreView)) s->transform()->SetLocalPosition(scoreLocalPositionAtHide);
  if (TaskListView* list = taskListView.get()) {
    list->StateSettingAtShow(challengeClearInPreviousRaceArray);
    result_board::PopIn(list->gameObject(), 1.4f, [this] {
      TaskListView* l = taskListView.get();
      if (!l) return;
      l->StartClearAnimation(challengeClearInThisRaceArray);
      const bool someOpenBefore =
          std::any_of(challengeClearInPreviousRaceArray.begin(), challengeClearInPreviousRaceArray.end(), [](bool b) { return !b; });
      SaveDataManager* save = GameInstance::SaveDataManager();
      const std::array<bool, 3> flags = save ? save->CheckStageChallengeClearFlag(stageIDNum) : std::array<bool, 3>{};
      if (someOpenBefore && flags[0] && flags[1] && flags[2]) l->CompleteViewStartClearAnimation();
    });
  }
  engine::Tweens::DelayedCall(kSwapControlDelay, [this] {
    Active(uiChangeIcon, true);
    Active(boxColliderScoreAndTaskList, true);
  }, true)->SetLink(this);
}

void ResultSinglePlayerUIController::StartGhostCountUp() {
  engine::Tweens::ToInt([this] { return normalGhostKillsForDisplay; },
                        [this](int v) {
                          normalGhostKillsForDisplay = v;
                          SetCounter(textNormalGhostKills, v);
                        },
                        normalGhostKills, kGhostCountSeconds)
      ->SetLink(this)
      .OnComplete([this] {
        engine::Tweens::ToInt([this] { return rareGhostKillsForDisplay; },
                              [this](int v) {
                                rareGhostKillsForDisplay = v;
                                SetCounter(textRareGhostKills, v);
                              },
                              rareGhostKills, kGhostCountSeconds)
            ->SetLink(this);
      });
}

void ResultSinglePlayerUIController::SwapScoreAndTaskList() {
  engine::GameObject* score = ObjectOf(stageScoreView);
  engine::GameObject* tasks = ObjectOf(taskListView);
  if (isCurrentDisplayScore) {
    if (score) score->transform()->SetLocalPosition(scoreLocalPositionAtHide);
    if (tasks) tasks->transform()->SetLocalPosition(taskListLocalPositionAtAppear);
    isCurrentDisplayScore = false;
  } else {
    if (tasks) tasks->transform()->SetLocalPosition(taskListLocalPositionAtHide);
    if (score) score->transform()->SetLocalPosition(scoreLocalPositionAtAppear);
    isCurrentDisplayScore = true;
  }
}

void ResultSinglePlayerUIController::OnClickBtnOKInRewardInThisTimePanel() {
  if (!rewardInThisTimePanel) return;
  rewardInThisTimePanel->CloseBtnOK();
  engine::Tweens::DelayedCall(kConfirmDelay, [this] {
    Active(rewardInThisTimePanel, false);
    RewardInFirstTime* first = rewardInFirstTimePanel.get();
    if (first && first->isShow) {
      result_board::PopIn(first->gameObject(), 1.4f, [this] {
        if (rewardInFirstTimePanel) rewardInFirstTimePanel->OpenBtnOK();
      });
    } else {
      ShowButtons();
    }
  }, true)->SetLink(this);
}

void ResultSinglePlayerUIController::OnClickBtnOKInRewardInFirstTimePanel() {
  if (!rewardInFirstTimePanel) return;
  rewardInFirstTimePanel->CloseBtnOK();
  engine::Tweens::DelayedCall(kConfirmDelay, [this] {
    Active(rewardInFirstTimePanel, false);
    ShowButtons();
  }, true)->SetLink(this);
}

void ResultSinglePlayerUIController::ShowButtons() {
  result_board::SlideIn(btnRetry.get(), -0.1f);
  result_board::SlideIn(btnNextAdventure.get(), -0.1f);
}
