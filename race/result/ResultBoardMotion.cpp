/*
 * Moves, fills and sequences the panels of a result board for the board that calls it. The
 * functions keep no state of their own: panels, places and flags come in as arguments, and
 * PartnerMove carries its own clock between frames. Longer sequences are chains, in which PopIn or
 * a delayed call starts the next step from its callback. The two confirm functions form such a
 * chain, which ends in showButtons whether or not the first-clear panel has to be shown in
 * between.
 */
#include "race/result/ResultBoardMotion.h"

#include <algorithm>
#include "core/audio/AudioManager.h"
#include "core/localize/LocalizeManager.h"
#include "core/masterdata/MasterData.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/vcam/SmoothPath.h"
#include "race/result/RewardInFirstTime.h"
#include "race/result/RewardInThisTimePanel.h"
#include "race/result/StageScoreView.h"
#include "race/result/TaskListView.h"

namespace result_board {

namespace {
constexpr float kSwapControlDelay = 2.5f;
constexpr float kConfirmDelay = 1.0f;

// Without a save manager all three flags read as false, which also keeps the completion animation
// in StartTaskList from playing.
std::array<bool, 3> SavedFlags(int stage) {
  SaveDataManager* save = GameInstance::SaveDataManager();
  return save ? save->CheckStageChallengeClearFlag(stage) : std::array<bool, 3>{};
}
engine::GameObject* ObjectOf(engine::Component* c) { return c ? c->gameObject() : nullptr; }
void Place(engine::Component* c, engine::Vector3 p) {
  if (c) c->transform()->SetLocalPosition(p);
}
}  // namespace

void PlayBGM(const char* clip) {
  if (AudioManager* a = GameInstance::AudioManager()) a->PlayBGM(AudioContainerType::MasterScene, clip, 0.5f, 1.0f);
}

void PopIn(engine::GameObject* object, float f, std::function<void()> onComplete, engine::Ease secondEase) {
  // A missing object still completes at once, so a sequence that waits on the callback goes on
  // without it.
  if (!object) {
    if (onComplete) onComplete();
    return;
  }
  object->SetActive(true);
  engine::Transform* t = object->transform();
  // The scale found here is taken as the resting scale, so call this while no other tween is
  // changing it. With a scale of 1 and f = 1.4 the object goes from 1.4 to 0.8 and back to 1.
  const engine::Vector3 s = t->localScale();
  t->SetLocalScale(s * f);
  auto get = [t] { return t->localScale(); };
  auto set = [t](engine::Vector3 v) { t->SetLocalScale(v); };
  engine::Tweens::To(get, set, s * 0.8f, 0.1f)
      ->SetEase(engine::Ease::InQuart)
      .SetLink(object)
      .OnComplete([object, get, set, s, secondEase, onComplete] {
        engine::Tweens::To(get, set, s, 0.05f)->SetEase(secondEase).SetLink(object).OnComplete(onComplete);
      });
}

void SlideIn(engine::GameObject* object, float shift) {
  if (!object) return;
  object->SetActive(true);
  engine::Transform* t = object->transform();
  const engine::Vector3 home = t->localPosition();
  // A positive shift starts above the resting place and comes down, as with 0.5 for the title; the
  // buttons' -0.1 starts below and rises.
  t->SetLocalPosition(home + t->up() * shift);
  engine::Tweens::To([t] { return t->localPosition(); }, [t](engine::Vector3 v) { t->SetLocalPosition(v); }, home, 0.5f)
      ->SetEase(engine::Ease::OutCubic)
      .SetLink(object);
}

void ShowSaveFailedNotice(engine::GameObject* notice) {
  if (!notice) return;
  // One text per language below the notice ("ja_JP", "en_US"); the text language picks one.
  LocalizeManager* texts = GameInstance::LocalizeManager();
  // Japanese is also the choice when there is no localize manager; every other language gets the
  // English text.
  const bool japanese = !texts || texts->CurrentTextLanguage() == LocalizeManager::kJapanese;
  for (engine::Transform* t : notice->transform()->children())
    t->gameObject()->SetActive(t->gameObject()->name() == (japanese ? "ja_JP" : "en_US"));
  notice->SetActive(true);
}

void ShowButtons(engine::GameObject* retry, engine::GameObject* nextAdventure) {
  SlideIn(retry, -0.1f);
  SlideIn(nextAdventure, -0.1f);
}

void FillScoreAndTasks(const ScoreAndTasks& panels, int stage, bool isRace, bool isBestRecord, bool isBestRingRate) {
  if (StageScoreView* s = panels.score) {
    s->SetParams(StageScoreView::CreateParamsFromSaveData(stage, isRace));
    s->SetNewMark(isBestRecord, isBestRingRate);
  }
  if (TaskListView* list = panels.tasks)
    list->SetParams(TaskListView::CreateTaskLines(MasterData::Instance().stageChallenge, stage, SavedFlags(stage)));
}

void StartTaskList(engine::Component* board, const ScoreAndTasks& panels, int stage,
                   const std::vector<bool>& clearedBefore, const std::vector<bool>& clearedNow,
                   engine::GameObject* uiChangeIcon, engine::GameObject* swapControl) {
  Place(panels.score, panels.scoreHide);
  if (TaskListView* list = panels.tasks) {
    list->StateSettingAtShow(clearedBefore);
    engine::Ref<TaskListView> ref(list);
    // The callback runs after this function has returned, so it holds copies of both flag lists
    // and a Ref that it checks again.
    PopIn(list->gameObject(), 1.4f, [ref, stage, clearedBefore, clearedNow] {
      TaskListView* l = ref.get();
      if (!l) return;
      l->StartClearAnimation(clearedNow);
      // The completion row needs an open task before the run and none now: {true, true, false}
      // followed by three saved flags plays it, while {true, true, true} does not, since the stage
      // was complete already.
      const bool someOpenBefore = std::any_of(clearedBefore.begin(), clearedBefore.end(), [](bool b) { return !b; });
      const std::array<bool, 3> flags = SavedFlags(stage);
      if (someOpenBefore && flags[0] && flags[1] && flags[2]) l->CompleteViewStartClearAnimation();
    });
  }
  engine::Ref<engine::GameObject> icon(uiChangeIcon), control(swapControl);
  engine::Tweens::DelayedCall(kSwapControlDelay, [icon, control] {
    if (engine::GameObject* g = icon.get()) g->SetActive(true);
    if (engine::GameObject* g = control.get()) g->SetActive(true);
  }, true)->SetLink(board);
}

void SwapScoreAndTaskList(const ScoreAndTasks& panels, bool& isCurrentDisplayScore) {
  if (isCurrentDisplayScore) {
    Place(panels.score, panels.scoreHide);
    Place(panels.tasks, panels.tasksAppear);
  } else {
    Place(panels.tasks, panels.tasksHide);
    Place(panels.score, panels.scoreAppear);
  }
  isCurrentDisplayScore = !isCurrentDisplayScore;
}

void ConfirmRewardInThisTime(engine::Component* board, RewardInThisTimePanel* panel, RewardInFirstTime* first,
                             std::function<void()> showButtons) {
  if (!panel) return;
  // Closing the button first keeps a second press from starting another delayed call during the
  // wait.
  panel->CloseBtnOK();
  engine::Ref<RewardInThisTimePanel> p(panel);
  engine::Ref<RewardInFirstTime> f(first);
  engine::Tweens::DelayedCall(kConfirmDelay, [p, f, showButtons] {
    if (engine::GameObject* g = ObjectOf(p.get())) g->SetActive(false);
    RewardInFirstTime* firstPanel = f.get();
    if (firstPanel && firstPanel->isShow) {
      // The OK button opens after the pop-in; in this branch showButtons is left to
      // ConfirmRewardInFirstTime.
      PopIn(firstPanel->gameObject(), 1.4f, [f] {
        if (RewardInFirstTime* x = f.get()) x->OpenBtnOK();
      });
    } else if (showButtons) {
      showButtons();
    }
  }, true)->SetLink(board);
}

void ConfirmRewardInFirstTime(engine::Component* board, RewardInFirstTime* first, std::function<void()> showButtons) {
  if (!first) return;
  first->CloseBtnOK();
  engine::Ref<RewardInFirstTime> f(first);
  engine::Tweens::DelayedCall(kConfirmDelay, [f, showButtons] {
    if (engine::GameObject* g = ObjectOf(f.get())) g->SetActive(false);
    if (showButtons) showButtons();
  }, true)->SetLink(board);
}

bool PartnerMove::Step(float dt, const engine::AnimationCurve& easing, engine::DollyCart* cart) {
  if (arrived) return false;
  elapsed += dt;
  // After 1.5 s of 3 the rate is 0.5; a late frame that overshoots is held at 1, so the cart stops
  // at the end of the curve. A total time of 0 gives 1 at once and arrives on the first step.
  const float rate = totalTime > 0.0f ? std::min(elapsed / totalTime, 1.0f) : 1.0f;
  // Time runs on without a cart, so the arrival is still reported.
  if (cart) {
    cart->position = easing.Evaluate(rate) * pathLength;
    cart->Place();
  }
  if (elapsed < totalTime) return false;
  arrived = true;
  return true;
}

}  // namespace result_board
