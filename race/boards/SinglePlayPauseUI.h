#pragma once
// The pause board: the stage's tasks and the retry, private-room and manual buttons, shown two
// metres ahead along the course at head height. The race scene shows and hides it, switches the
// buttons' hover images and acts on the presses itself (by the names of the pressed objects'
// parents); this board only places itself, fills its task list and opens the controls manual.
// The manual hands the buttons back through MenuButtonsOwner: shown as soon as it starts to
// close, pressable again once it has switched itself off.
#include "core/ui/MenuButtonsOwner.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Transform;
}
class Manual;
class MagicBroomMove;
class SingleRaceSceneManager;
class TaskListView;
class UIRaycaster;

class SinglePlayPauseUI : public engine::Component, public MenuButtonsOwner {
 public:
  static constexpr const char* kWandObjectName = "PF_Wand";

  // Set at Init.
  int stageIDNum = 0;
  engine::Ref<SingleRaceSceneManager> raceSceneManager;
  engine::Ref<engine::GameObject> player;
  engine::Ref<MagicBroomMove> magicBroomMove;
  engine::Ref<UIRaycaster> dominantHandRaycaster;
  engine::Ref<engine::Transform> wand;

  // Designers' settings.
  engine::Ref<TaskListView> taskListView;
  engine::Ref<engine::GameObject> retryButtonOnImage;
  engine::Ref<engine::GameObject> retryButtonCollider;
  engine::Ref<engine::GameObject> toMyRoomButtonOnImage;
  engine::Ref<engine::GameObject> toMyRoomButtonCollider;
  engine::Ref<engine::GameObject> toManualButtonOnImage;
  engine::Ref<engine::GameObject> toManualButtonCollider;
  engine::Ref<engine::GameObject> toManualButtonTextOff;
  engine::Ref<engine::GameObject> toManualButtonTextOn;
  engine::Ref<Manual> manual;

  void Init(int stageIDNum, SingleRaceSceneManager* raceSceneManager, engine::GameObject* player,
            MagicBroomMove* magicBroomMove);
  void Show();
  void Hide();
  // The three buttons' root objects (the parents of the collider objects).
  void ShowAllButtons() override;
  void HideAllButtons();
  // The three collider objects themselves.
  void EnableAllButtons() override;
  void DisableAllButtons();
  void ShowManual();
  void HideManual();
  void InitManual();
  void ToManualButtonTextOn();
  void ToManualButtonTextOff();
  void SetPositionAndAngle();
  // Nothing for a stage number of 0 or less (the tutorial race).
  void InitTaskListView();

  void Fields(engine::Archive& ar) override;
};
