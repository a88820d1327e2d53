#pragma once
// The lobby master scene: the player starts at a set point and presses the cube that leads
// to the private room.
#include "core/sceneflow/BaseMasterSceneManager.h"
#include "core/ui/UIRaycaster.h"
#include "engine/GameObject.h"

class LobbySceneManager : public BaseMasterSceneManager {
 public:
  engine::Ref<engine::Transform> playerStartPosition;
  engine::Ref<UIRaycaster> handUIRaycaster;

  void Start() override;
  engine::Task<> SceneInit() override;
  void SceneStart() override {}
  void Dispose() override {}
  void Fields(engine::Archive& ar) override;

  // What a trigger press on `pressed` does (nothing unless it is the private-room cube).
  void OnTriggerPressed(engine::GameObject* pressed);
};
