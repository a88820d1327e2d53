#pragma once
// What the stage and cup result boards do alike: the pop-in of a block, the title sliding in,
// the final buttons rising into place, the score panel and task list (their filling, the task
// list's entrance and the swap between them), the reward panels' confirmations, and the
// partner's flight to the board. Every tween and delayed call is linked to the moved object
// or the board.
#include <functional>
#include <map>
#include <optional>
#include <type_traits>
#include <vector>
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/animation/AnimationCurve.h"

#include "engine/GameObject.h"

namespace engine {
class DollyCart;
}  // namespace engine
class RewardInFirstTime;
class RewardInThisTimePanel;
class StageScoreView;
class TaskListView;

namespace result_board {

inline void Active(engine::GameObject* o, bool on);
template <class T>
void Active(const engine::Ref<T>& r, bool on);
// The object of a component reference (or the referenced object itself).
template <class T>
engine::GameObject* ObjectOf(const engine::Ref<T>& r) {
  T* t = r.get();
  if constexpr (std::is_same_v<T, engine::GameObject>) return t;
  else return t ? t->gameObject() : nullptr;
}
inline void Active(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
template <class T>
void Active(const engine::Ref<T>& r, bool on) {
  Active(ObjectOf(r), on);
}
// A jingle of the master scene's container at the boards' volume (0.5, fade rate 1).
void PlayBGM(const char* clip);

// Activates the object, sets its scale to f x s, then 0.8 x s in 0.1 s (ease-in quartic),
// then s in 0.05 s; onComplete runs at the end (0.15 s).
void PopIn(engine::GameObject* object, float f, std::function<void()> onComplete = nullptr,
           engine::Ease secondEase = engine::Tween::kDefaultEase);
// Activates the object, shifts it by `shift` x its up vector and moves it back in 0.5 s,
// ease-out cubic.
void SlideIn(engine::GameObject* object, float shift);
// Shows the notice that the result could not be saved, in the text language.
void ShowSaveFailedNotice(engine::GameObject* notice);
// Retry first, then next adventure.
void ShowButtons(engine::GameObject* retry, engine::GameObject* nextAdventure);

// The board's score panel and task list with their two places each.
struct ScoreAndTasks {
  StageScoreView* score = nullptr;
  TaskListView* tasks = nullptr;
  engine::Vector3 scoreAppear{}, tasksAppear{};
  engine::Vector3 scoreHide{99999, 99999, 99999}, tasksHide{99999, 99999, 99999};
};

// At Show: the stage's saved best scores with the new-record marks, and its task lines (the
// saved flags already hold this run's clears).
void FillScoreAndTasks(const ScoreAndTasks& panels, int stage, bool isRace, bool isBestRecord, bool isBestRingRate);
// The task list replaces the score panel and pops in; the rows cleared in this run play their
// clear animation, the completion row too when this run cleared the last open task; 2.5 s
// later (unscaled) the swap control comes up.
void StartTaskList(engine::Component* board, const ScoreAndTasks& panels, int stage,
                   const std::vector<bool>& clearedBefore, const std::vector<bool>& clearedNow,
                   engine::GameObject* uiChangeIcon, engine::GameObject* swapControl);
// Alternates the score panel and the task list; the flag starts false, so the first swap brings
// the score panel back.
void SwapScoreAndTaskList(const ScoreAndTasks& panels, bool& isCurrentDisplayScore);

// OK on this run's rewards: the button closes at once; 1 s later (unscaled) the panel goes and
// the first-clear panel pops in when it has stones to show, or else showButtons runs.
void ConfirmRewardInThisTime(engine::Component* board, RewardInThisTimePanel* panel, RewardInFirstTime* first,
                             std::function<void()> showButtons);
// OK on the first-clear panel: closes at once, 1 s later the panel goes and showButtons runs.
void ConfirmRewardInFirstTime(engine::Component* board, RewardInFirstTime* first, std::function<void()> showButtons);

// The partner's flight along the board's path on scaled time; true in the frame it arrives.
struct PartnerMove {
  float elapsed = 0.0f;
  float totalTime = 3.0f;
  float pathLength = 0.0f;
  bool arrived = false;
  bool Step(float dt, const engine::AnimationCurve& easing, engine::DollyCart* cart);
};

// A board's timed list of show states: once the current state's time is up the next one is
// entered and returned; nothing after the last.
template <class State>
std::optional<State> NextShowState(float dt, const std::vector<State>& states, const std::map<State, float>& times,
                                   int& index, State& current, float& elapsed, float& completion) {
  if (index >= static_cast<int>(states.size()) - 1) return std::nullopt;
  elapsed += dt;
  if (completion > elapsed) return std::nullopt;
  current = states[static_cast<size_t>(++index)];
  const auto time = times.find(current);
  completion = time == times.end() ? 0.0f : time->second;
  elapsed = 0.0f;
  return current;
}

}  // namespace result_board
