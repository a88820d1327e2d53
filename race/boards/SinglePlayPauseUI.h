#pragma once
// The pause board: the stage's tasks and the retry, private-room and manual buttons. The race
// scene shows and hides it and switches the buttons' hover images; the controls manual brings
// the buttons back through MenuButtonsOwner.
// Until its behaviour is built, every operation here does nothing.
#include "core/ui/MenuButtonsOwner.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"

class MagicBroomMove;
class SingleRaceSceneManager;

class SinglePlayPauseUI : public engine::Component, public MenuButtonsOwner {
 public:
  engine::Ref<engine::GameObject> retryButtonOnImage;
  engine::Ref<engine::GameObject> retryButtonCollider;
  engine::Ref<engine::GameObject> toMyRoomButtonOnImage;
  engine::Ref<engine::GameObject> toMyRoomButtonCollider;
  engine::Ref<engine::GameObject> toManualButtonOnImage;
  engine::Ref<engine::GameObject> toManualButtonCollider;
  engine::Ref<engine::GameObject> toManualButtonTextOff;
  engine::Ref<engine::GameObject> toManualButtonTextOn;

  void Init(int stageIDNum, SingleRaceSceneManager* raceSceneManager, engine::GameObject* player,
            MagicBroomMove* magicBroomMove);
  void Show();
  void Hide();
  void ShowAllButtons() override;
  void HideAllButtons();
  void EnableAllButtons() override;
  void DisableAllButtons();
  void ShowManual();
  void HideManual();
  void InitManual();
  void ToManualButtonTextOn();
  void ToManualButtonTextOff();
  void SetPositionAndAngle();
  void InitTaskListView();

  void Fields(engine::Archive& ar) override;
};
