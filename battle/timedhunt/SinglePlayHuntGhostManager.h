#pragma once
// The timed hunt's ghosts: two lines of them placed at set-up around the spawn point, twenty
// normal ghosts that come for the player and twenty seekers that spin and drift, each kind
// moved by its own parallel transform job every frame. A kill takes a ghost out for the
// rest of the hunt.
#include <string>
#include <vector>

#include "battle/timedhunt/SinglePlayHuntGhostCollider.h"
#include "battle/timedhunt/SinglePlayHuntGhostNormal.h"
#include "battle/timedhunt/SinglePlayHuntGhostSeeker.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/jobs/TransformAccess.h"

class SinglePlayHuntManager;

class SinglePlayHuntGhostManager : public engine::Component {
 public:
  using GhostType = SinglePlayHuntGhostType;
  using GhostNormalStruct = SinglePlayHuntGhostNormal::GhostNormalStruct;
  using GhostSeekerStruct = SinglePlayHuntGhostSeeker::GhostSeekerStruct;

  static constexpr const char* kSpawnPointName = "PF_GhostSpawnPoint";
  static constexpr const char* kDeathEffectName = "EnemyDeathEffect";
  static constexpr float kNormalHeight = 5.0f;
  static constexpr float kSeekerHeight = -5.0f;

  bool isInit = false;
  bool isGameStart = false;
  bool isGameEnd = false;
  engine::Ref<SinglePlayHuntManager> huntManager;
  engine::Ref<engine::GameObject> targetPlayer;
  int totalNumOfGhostsPlacedID = 0;
  engine::Ref<engine::GameObject> ghostSpawnPoint;
  std::vector<engine::Ref<engine::GameObject>> allGhostList;
  engine::JobHandle jobHandle;

  // ---- designers' settings ----
  engine::PrefabRef ghostNormalPrefab;
  engine::PrefabRef ghostSeekerPrefab;

  int ghostNormalNum = 20;
  float ghostNormalPositionInterval = 20;
  std::vector<GhostNormalStruct> ghostNormalStructArray;
  engine::TransformAccessArray ghostNormalTransformAccessArray;
  int ghostSeekerNum = 20;
  float ghostSeekerPositionInterval = 5;
  std::vector<GhostSeekerStruct> ghostSeekerStructArray;
  engine::TransformAccessArray ghostSeekerTransformAccessArray;

  void Init(SinglePlayHuntManager* huntManager, engine::GameObject* player);
  void GameStart() { isGameStart = true; }
  void GameEnd() { isGameEnd = true; }
  void BulletHitsGhost(SinglePlayHuntGhostCollider& collider);
  void KillGhost(engine::GameObject* ghost);
  bool IsGhostDead(int id) const;
  engine::Vector3 GetGhostPosition(int id) const;
  static void GetChildren(engine::GameObject* object, std::vector<engine::GameObject*>& into);
  static engine::GameObject* GetObjectInAllChildren(engine::GameObject* object, const std::string& name);

  void Update() override;
  void Fields(engine::Archive& ar) override;
  void OnDestroy() override;

 private:
  engine::GameObject* Place(const engine::PrefabRef& prefab, engine::Vector3 position, GhostType type,
                            engine::TransformAccessArray& transforms);
};
