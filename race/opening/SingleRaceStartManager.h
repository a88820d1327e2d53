#pragma once
// The countdown board and the start-dash judgement (on "PF_SingleRaceStartManager"). The race
// scene shows the board once the broom is charged and the pre-race sequence has ended, and
// starts the race when isEndCountdown is set. The board's countdown animation raises four
// events, received by SingleRaceStartManagerAnimation on the board object.
#include "core/types/SingleRaceUpdateObject.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/AnimationEvent.h"
#include "flight/move/StartDashJudge.h"

class LeyRIngComboUIManager;
class MagicBroomMove;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class SingleRaceStartManager;

// Receives the countdown animation's events on the board object.
class SingleRaceStartManagerAnimation : public engine::Component, public engine::AnimationEventReceiver {
 public:
  engine::Ref<SingleRaceStartManager> singleRaceStartManager;

  void Init(SingleRaceStartManager* controller);
  // Signal sounds of the count, the last signal, the end of the count, the end of the clip.
  void PlaySeNormalSignal();
  void PlaySeLastSignal();
  void EndCountdown();
  void EndAnimation();
  void OnAnimationEvent(const std::string& functionName) override;
};

class SingleRaceStartManager : public engine::Component, public SingleRaceUpdateObject, public StartDashJudge {
 public:
  static constexpr const char* kObjectName = "PF_SingleRaceStartManager";
  static constexpr float kBoardDistance = 4.5f;
  static constexpr float kBoardScale = 0.4f;

  engine::Ref<LeyRIngComboUIManager> leyRIngComboUIManager;
  engine::Ref<MagicBroomMove> magicBroomMove;
  // Set once the countdown has ended.
  bool isEndCountdown = false;
  // The board object (inactive until shown).
  engine::Ref<SingleRaceStartManagerAnimation> singleRaceStartManagerAnimation;
  engine::Ref<engine::Transform> playerTransform;
  bool isHuntFlag = false;
  // How long the head has been held in the start position without a break.
  float startDashCount = 0;
  // Time since the end of the countdown, counted until the judgement is closed.
  float endCountTime = 0;
  // The start-dash window after the last signal.
  float startDashTime = 0.5f;
  // The judgement has been made or its window has closed.
  bool isStartDashJug = false;

  // Keeps the player's transform and flight model and resets the start-dash judgement.
  void Init(engine::GameObject* player, bool isHunt);
  // Places the board in front of the player and starts the countdown.
  void Show();
  void RaceSceneUpdate() override;
  // Once a race: true grants the start dash.
  bool StartDashJud() override;
  void EndAnimation();
  void EndCountdown();

  void Fields(engine::Archive& ar) override;
};
