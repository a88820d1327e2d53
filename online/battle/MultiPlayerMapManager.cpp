/*
 * Turns battle state changes into the scene events set on the map, and picks the point where a
 * player respawns. Both depend on SceneInit, which gathers the tagged points and subscribes to the
 * master scene's state event. The operations registered here let those scene events call back into
 * the audio methods, which do nothing while there is no audio manager.
 */
#include "online/battle/MultiPlayerMapManager.h"

#include <limits>

#include "core/audio/AudioManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "online/battle/MultiBattleSceneManager.h"

ENGINE_REGISTER_COMPONENT(MultiPlayerMapManager)

namespace {
// What the map's state events may call.
const engine::EventOperationRegistration kPlayBGM = engine::EventOperationOf<MultiPlayerMapManager>(
    "MultiPlayerMapManager", "PlayBGM", [](MultiPlayerMapManager& m, const engine::EventArgument& a) { m.PlayBGM(a.intValue); });
const engine::EventOperationRegistration kPlaySE2D = engine::EventOperationOf<MultiPlayerMapManager>(
    "MultiPlayerMapManager", "PlaySE2D", [](MultiPlayerMapManager& m, const engine::EventArgument& a) { m.PlaySE2D(a.intValue); });
const engine::EventOperationRegistration kStopBGM = engine::EventOperationOf<MultiPlayerMapManager>(
    "MultiPlayerMapManager", "StopBGM", [](MultiPlayerMapManager& m, const engine::EventArgument&) { m.StopBGM(); });
}  // namespace

void MultiPlayerMapManager::Fields(engine::Archive& ar) {
  BaseSCSceneManager::Fields(ar);
  OnLobby.Fields(ar, "OnLobby");
  OnWait.Fields(ar, "OnWait");
  OnStart.Fields(ar, "OnStart");
  OnPlay.Fields(ar, "OnPlay");
  OnEnd.Fields(ar, "OnEnd");
  OnResult.Fields(ar, "OnResult");
}

engine::Task<> MultiPlayerMapManager::SceneInit() {
  // Cleared first, so a repeated init does not list the same points twice.
  startPositionArray.clear();
  restartPositionArray.clear();
  for (auto* go : engine::GameObject::FindGameObjectsWithTag(kStartTag)) startPositionArray.push_back(go);
  for (auto* go : engine::GameObject::FindGameObjectsWithTag(kRestartTag)) restartPositionArray.push_back(go);
  // Drops the handler of an earlier init; with two of them, one state change would invoke its
  // scene event twice.
  stateHandler_.Dispose();
  stateHandler_ = MultiBattleSceneManager::StateChanged().Add([this](MultiBattleState s) {
    switch (s) {
      case MultiBattleState::Lobby: OnLobby.Invoke("OnLobby"); break;
      case MultiBattleState::Wait: OnWait.Invoke("OnWait"); break;
      case MultiBattleState::Start: OnStart.Invoke("OnStart"); break;
      case MultiBattleState::Play: OnPlay.Invoke("OnPlay"); break;
      case MultiBattleState::End: OnEnd.Invoke("OnEnd"); break;
      case MultiBattleState::Result: OnResult.Invoke("OnResult"); break;
      // None has no scene event, so it passes silently.
      default: break;
    }
  });
  // The handler captures this, so the subscription is tied to the component's lifetime.
  stateHandler_.AddTo(*this);
  co_return;
}

// Keeps a running minimum that starts at infinity, so the first live point is taken at any finite
// distance. With distances 7, 4 and 4 the second point wins, because the third is not strictly
// nearer.
engine::Transform* MultiPlayerMapManager::GetRestartTransform(engine::Vector3 rig) const {
  engine::Transform* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (auto& p : restartPositionArray) {
    // A point destroyed since SceneInit leaves an empty reference here.
    if (!p) continue;
    const float d = engine::Vector3::Distance(rig, p->transform()->position());
    if (d < bestDistance) {
      bestDistance = d;
      best = p->transform();
    }
  }
  return best;
}

// Prefers the game manager's player object and falls back to the "Player" tag. With neither,
// distances are measured from the world origin, so a point is still returned if one exists.
engine::Transform* MultiPlayerMapManager::GetRestartTransform() {
  engine::GameObject* rig = nullptr;
  if (GameManager* gm = GameInstance::GameManager()) rig = gm->PlayerObject.get();
  if (!rig) rig = engine::GameObject::FindWithTag("Player");
  return GetRestartTransform(rig ? rig->transform()->position() : engine::Vector3{});
}

void MultiPlayerMapManager::PlayBGM(int id) {
  if (auto* audio = GameInstance::AudioManager().get()) audio->PlayBGM(AudioContainerType::Scene, id, 0.5f, 1.0f);
}
void MultiPlayerMapManager::PlaySE2D(int id) {
  if (auto* audio = GameInstance::AudioManager().get()) audio->PlaySE_2D(AudioContainerType::Scene, id, 0.5f);
}
void MultiPlayerMapManager::StopBGM() {
  if (auto* audio = GameInstance::AudioManager().get()) audio->StopBGM(1.0f);
}
