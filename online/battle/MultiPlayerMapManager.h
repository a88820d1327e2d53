#pragma once
// The battle map's child-scene manager: its start and restart points, and a scene event per
// battle state whose calls the map sets.
#include <vector>

#include "core/sceneflow/BaseSCSceneManager.h"
#include "engine/Reactive.h"
#include "engine/events/EventList.h"
#include "flight/respawn/RestartPointSource.h"

namespace engine {
class Transform;
}

// The respawn in the battle reaches it as the flight's restart-point source.
class MultiPlayerMapManager : public BaseSCSceneManager, public RestartPointSource {
 public:
  static constexpr const char* kStartTag = "SinglePlay/PlayerStartPosition";
  static constexpr const char* kRestartTag = "MultiPlay/Hant_PlayerRestartPosition";

  engine::EventList OnLobby, OnWait, OnStart, OnPlay, OnEnd, OnResult;
  std::vector<engine::Ref<engine::GameObject>> startPositionArray;
  std::vector<engine::Ref<engine::GameObject>> restartPositionArray;

  void Fields(engine::Archive& ar) override;
  engine::Task<> SceneInit() override;
  void SceneStart() override {}
  void Dispose() override {}

  // The restart point nearest the player rig (the first of equals); nullptr without one.
  engine::Transform* GetRestartTransform(engine::Vector3 rig) const;
  engine::Transform* GetRestartTransform() override;

  void PlayBGM(int id);
  void PlaySE2D(int id);
  void StopBGM();

 private:
  engine::Subscription stateHandler_;
};
