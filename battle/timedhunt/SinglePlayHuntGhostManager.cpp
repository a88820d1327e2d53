/*
 * Places two rows of ghosts, moves them with one job per kind and carries out their deaths. Init
 * gives each ghost a record, a transform entry and a name, tied together by a running id. A
 * bullet's contact enters through BulletHitsGhost, which marks the record dead through KillGhost
 * and reports the kill to the hunt manager. Weapons ask IsGhostDead by id before they aim. Update
 * moves nothing until Init has run and the game has started.
 */
#include "battle/timedhunt/SinglePlayHuntGhostManager.h"

#include "battle/timedhunt/SinglePlayHuntManager.h"
#include "battle/weapons/LockOnSelection.h"
#include "core/util/Util.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/render/ParticleSystem.h"

using engine::GameObject;
using engine::Vector3;

void SinglePlayHuntGhostManager::Init(SinglePlayHuntManager* manager, GameObject* player) {
  huntManager = manager;
  targetPlayer = player;
  allGhostList.clear();
  ghostSpawnPoint = GameObject::Find(kSpawnPointName);
  if (!ghostSpawnPoint)
    engine::Debug::LogWarning(std::string("SinglePlayHuntGhostManager: no \"") + kSpawnPointName +
                              "\"; the ghosts line up around the origin");
  // Counts and spacings are fixed here and overwrite what the members held before.
  ghostNormalNum = 20;
  ghostNormalPositionInterval = 20;
  ghostSeekerNum = 20;
  ghostSeekerPositionInterval = 5;
  // A missing spawn point or player is replaced by the origin.
  const Vector3 spawn = ghostSpawnPoint ? ghostSpawnPoint->transform()->position() : Vector3{};
  const Vector3 playerPosition = player ? player->transform()->position() : Vector3{};

  ghostNormalStructArray.assign(static_cast<size_t>(ghostNormalNum), GhostNormalStruct(playerPosition));
  ghostNormalTransformAccessArray.Dispose();
  ghostNormalTransformAccessArray = engine::TransformAccessArray(std::vector<engine::Transform*>{});
  for (int i = 0; i < ghostNormalNum; ++i) {
    // Raised before Place, which builds the object's name from the same counter; the other order
    // would give record and name different ids.
    ghostNormalStructArray[static_cast<size_t>(i)].id = ++totalNumOfGhostsPlacedID;
    // Spreads the row around the spawn point: 20 ghosts at an interval of 20 run from -200 to 180.
    const float along = ghostNormalPositionInterval * i - ghostNormalPositionInterval * ghostNormalNum * 0.5f;
    Place(ghostNormalPrefab, spawn + Vector3{0, kNormalHeight, along}, GhostType::NORMAL, ghostNormalTransformAccessArray);
  }
  ghostSeekerStructArray.clear();
  for (int j = 0; j < ghostSeekerNum; ++j) ghostSeekerStructArray.emplace_back(playerPosition);
  ghostSeekerTransformAccessArray.Dispose();
  ghostSeekerTransformAccessArray = engine::TransformAccessArray(std::vector<engine::Transform*>{});
  for (int j = 0; j < ghostSeekerNum; ++j) {
    // The numbering continues from the normal ghosts, so an id is unique across both kinds.
    ghostSeekerStructArray[static_cast<size_t>(j)].id = ++totalNumOfGhostsPlacedID;
    // With 20 seekers at an interval of 5, the row runs from -50 to 45.
    const float along = ghostSeekerPositionInterval * j - ghostSeekerPositionInterval * ghostSeekerNum * 0.5f;
    Place(ghostSeekerPrefab, spawn + Vector3{0, kSeekerHeight, along}, GhostType::SEEKER, ghostSeekerTransformAccessArray);
  }
  // Hidden only now, after its position has been used for both rows.
  if (ghostSpawnPoint) ghostSpawnPoint->SetActive(false);
  isInit = true;
}

// Appends one transform per call, so calls must follow the order of the records for the job's
// indices to match.
GameObject* SinglePlayHuntGhostManager::Place(const engine::PrefabRef& prefab, Vector3 position, GhostType type,
                                              engine::TransformAccessArray& transforms) {
  const engine::Prefab* p = prefab.get();
  GameObject* ghost = p ? engine::Instantiate(*p, position, engine::Quaternion::identity()) : nullptr;
  if (!ghost) {
    // The record stays; a stand-in keeps the arrays in step.
    engine::Debug::LogError("SinglePlayHuntGhostManager: no ghost template \"" + prefab.path + "\"");
    ghost = GameObject::Create("Ghost");
    ghost->transform()->SetPosition(position);
  }
  // The name is the link back to the record: KillGhost and the auto-aim weapon get the id from it.
  ghost->SetName("Ghost_" + std::to_string(totalNumOfGhostsPlacedID));
  transforms.Add(ghost->transform());
  // Only direct children are searched. The type given here replaces the template's and decides how
  // the kill is counted.
  for (engine::Transform* child : ghost->transform()->children())
    if (auto* collider = child->gameObject()->GetComponent<SinglePlayHuntGhostCollider>()) collider->ghostType = type;
  allGhostList.emplace_back(ghost);
  return ghost;
}

void SinglePlayHuntGhostManager::Update() {
  if (!isInit || !isGameStart || isGameEnd) return;
  const float dt = engine::Time::deltaTime();
  const Vector3 player = targetPlayer ? targetPlayer->transform()->position() : Vector3{};
  // Refreshed before the job is scheduled, so the records hold this frame's player position when
  // it runs.
  for (GhostNormalStruct& g : ghostNormalStructArray) g.targetPlayerPosition = player;
  if (!ghostNormalStructArray.empty()) {
    SinglePlayHuntGhostNormal::GhostNormalTransformUpdate job{ghostNormalStructArray.data(), dt};
    jobHandle = engine::ScheduleTransformJob(job, ghostNormalTransformAccessArray);
    // Completed before the seekers' job, which reuses the same handle, and before a contact can
    // change a record.
    jobHandle.Complete();
  }
  if (!ghostSeekerStructArray.empty()) {
    SinglePlayHuntGhostSeeker::GhostSeekerTransformUpdate job{ghostSeekerStructArray.data(), dt};
    jobHandle = engine::ScheduleTransformJob(job, ghostSeekerTransformAccessArray);
    jobHandle.Complete();
  }
}

void SinglePlayHuntGhostManager::BulletHitsGhost(SinglePlayHuntGhostCollider& collider) {
  // Only the collider object is switched off; the ghost above it stays active, so its death effect
  // can play.
  collider.gameObject()->SetActive(false);
  engine::Transform* parent = collider.transform()->parent();
  // The id is in the name of the ghost itself, which is the collider's parent.
  if (parent) KillGhost(parent->gameObject());
  // The kill is reported even when no record was found, with the type taken from the collider.
  if (huntManager) huntManager->KillGhost(collider.ghostType);
}

void SinglePlayHuntGhostManager::KillGhost(GameObject* ghost) {
  if (!ghost) return;
  const int id = LockOnSelection::GhostIdOf(ghost->name());
  // The effect is optional; a ghost without one still dies.
  if (GameObject* fx = GetObjectInAllChildren(ghost, kDeathEffectName))
    if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play();
  for (GhostNormalStruct& g : ghostNormalStructArray)
    if (g.id == id) {
      // The record and the object both stay in place, so the indices of the remaining ghosts do
      // not shift.
      g.currentState = SinglePlayHuntGhostNormal::GhostNormalState::DEAD;
      return;
    }
  for (GhostSeekerStruct& g : ghostSeekerStructArray)
    if (g.id == id) {
      g.currentState = SinglePlayHuntGhostSeeker::GhostSeekerState::DEAD;
      return;
    }
}

bool SinglePlayHuntGhostManager::IsGhostDead(int id) const {
  using N = SinglePlayHuntGhostNormal::GhostNormalState;
  using S = SinglePlayHuntGhostSeeker::GhostSeekerState;
  for (const GhostNormalStruct& g : ghostNormalStructArray)
    if (g.id == id) return g.currentState == N::WAIT || g.currentState == N::DEAD;
  for (const GhostSeekerStruct& g : ghostSeekerStructArray)
    if (g.id == id) return g.currentState == S::WAIT || g.currentState == S::DEAD;
  // An unknown id counts as alive.
  return false;
}

Vector3 SinglePlayHuntGhostManager::GetGhostPosition(int id) const {
  for (const GhostNormalStruct& g : ghostNormalStructArray)
    if (g.id == id) return g.currentPosition;
  for (const GhostSeekerStruct& g : ghostSeekerStructArray)
    if (g.id == id) return g.currentPosition;
  // An unknown id gives the zero vector.
  return {};
}

void SinglePlayHuntGhostManager::GetChildren(GameObject* object, std::vector<GameObject*>& into) {
  Util::GetChildren(object, into);
}

GameObject* SinglePlayHuntGhostManager::GetObjectInAllChildren(GameObject* object, const std::string& name) {
  return Util::GetObjectInAllChildren(object, name);
}

void SinglePlayHuntGhostManager::Fields(engine::Archive& ar) {
  // Only the templates are archived, since Init sets the numbers itself.
  ar("ghostNormalPrefab", ghostNormalPrefab);
  ar("ghostSeekerPrefab", ghostSeekerPrefab);
}

void SinglePlayHuntGhostManager::OnDestroy() {
  if (!isInit) return;
  // Both transform arrays may be released only once the last job has finished with them.
  jobHandle.Complete();
  ghostNormalTransformAccessArray.Dispose();
  ghostSeekerTransformAccessArray.Dispose();
}

ENGINE_REGISTER_COMPONENT(SinglePlayHuntGhostManager)
