/*
 * Runs a hunt's ghosts as three pools, boss, follow and escape, each a record array paired index
 * by index with a transform array. Init reads the settings, starts the pacer core and places the
 * ghosts; later pops reuse inactive ones instead of creating more. A frame copies the pacer and
 * player positions into the records, runs the pop timers, then runs the jobs and waits for them.
 * Ids tie records, object names and collider entries together, so the placing order matters.
 * Bullet kills and full pops are reported to the battle manager.
 */
#include "battle/ghosts/SinglePlayBattleGhostManager.h"

#include <string_view>

#include <cmath>

#include "battle/core/BusyIndexes.h"
#include "battle/core/SameBits.h"
#include "battle/core/SinglePlayBattleManager.h"
#include "battle/weapons/LockOnSelection.h"
#include "core/audio/AudioManager.h"
#include "core/audio/clips/MS_InGame_AC_Enum.h"
#include "core/sceneflow/GameInstance.h"
#include "core/util/Util.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/render/ParticleSystem.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {
// Angles for a pop around the boss: a horizontal angle of 180 points straight back, so 120 to 240
// keeps new ghosts behind it, up to 60 to either side, while the vertical angle tilts them up or
// down.
constexpr float kPopVerticalMin = -60, kPopVerticalMax = 60, kPopHorizontalMin = 120, kPopHorizontalMax = 240;
// A map's place here is its index into ghostSettingDataArray, so the two orders must match.
constexpr const char* kHuntMaps[] = {"SC_SinglePlayer_Map_04_Hunt", "SC_SinglePlayer_Map_06_Hunt",
                                     "SC_SinglePlayer_Map_08_Hunt"};

// Runs a kind's job over its ghosts but the parked ones: INACTIVE at their standby place,
// their record saying so, whose step would set the same place and read the same position back.
template <class Record, class State, class Job>
void RunBusyGhosts(const std::vector<Record>& records, const engine::TransformAccessArray& transforms, State inactive,
                   std::vector<int>& busy, const Job& job, engine::JobHandle& handle) {
  ListBusyIndexes(
      records, transforms,
      [inactive](const Record& g) {
        return g.currentState == inactive && SameBits(g.currentPosition, g.standbyPosition);
      },
      [](const Record& g) { return g.standbyPosition; }, busy);
  if (busy.empty()) return;
  handle = engine::ScheduleTransformJob(job, transforms, busy);
  // Waits at once, so the caller can touch the records and transforms again as soon as this
  // returns.
  handle.Complete();
}

}  // namespace

// A name outside the list gives 0, so a stage that is not a hunt map uses the first asset.
int SinglePlayBattleGhostManager::SettingIndexForScene(const std::string& sceneName) {
  for (int i = 0; i < 3; ++i)
    if (sceneName == kHuntMaps[i]) return i;
  return 0;
}

void SinglePlayBattleGhostManager::SetGhostParameterFromSettingData() {
  // The hunt map is a child scene of the stage's master scene: the first loaded hunt map
  // names the asset, whichever scene is the active one.
  std::string name;
  if (engine::Scene* active = engine::SceneManager::GetActiveScene()) name = active->name();
  for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
    if (engine::Scene* s = engine::SceneManager::GetSceneAt(i))
      for (const char* map : kHuntMaps)
        if (s->name() == map) name = map;
  const int index = SettingIndexForScene(name);
  // An index past the array's end becomes null instead of a read out of range; a short or partly
  // unset array then falls back to its first entry.
  const SinglePlayBattleGhostSettingData* d =
      index < static_cast<int>(ghostSettingDataArray.size()) ? ghostSettingDataArray[static_cast<size_t>(index)].get()
                                                             : nullptr;
  if (!d && !ghostSettingDataArray.empty()) d = ghostSettingDataArray.front().get();
  if (!d) {
    engine::Debug::LogError("SinglePlayBattleGhostManager: no ghost setting asset for \"" + name +
                            "\"; the ghosts keep the manager's own values");
    return;
  }
  if (ghostSettingDataArray.size() != 3)
    engine::Debug::LogWarning("SinglePlayBattleGhostManager: ghostSettingDataArray should hold the three hunt maps' assets");
  coreMoveSpeedMax = d->coreMoveSpeedMax;
  distanceToKeepingPlayer = d->distanceToKeepingPlayer;
  distanceToPlayerToBeStopped = d->distanceToPlayerToBeStopped;
  ghostTypeFollowPopIntervalMin = d->ghostTypeFollowPopIntervalMin;
  ghostTypeFollowPopIntervalMax = d->ghostTypeFollowPopIntervalMax;
  ghostTypeFollowPopNumMin = d->ghostTypeFollowPopNumMin;
  ghostTypeFollowPopNumMax = d->ghostTypeFollowPopNumMax;
  ghostTypeFollowMoveSpeedMax = d->ghostTypeFollowMoveSpeedMax;
  ghostTypeEscapePopIntervalMin = d->ghostTypeEscapePopIntervalMin;
  ghostTypeEscapePopIntervalMax = d->ghostTypeEscapePopIntervalMax;
  ghostTypeEscapePopNumMin = d->ghostTypeEscapePopNumMin;
  ghostTypeEscapePopNumMax = d->ghostTypeEscapePopNumMax;
  ghostTypeEscapeMoveSpeedMax = d->ghostTypeEscapeMoveSpeedMax;
  distanceForIncreasesPopInterval = d->distanceForIncreasesPopInterval;
  ghostPopIntervalAddedByDistance = d->ghostPopIntervalAddedByDistance;
  engine::Debug::Log("SinglePlayBattleGhostManager: ghost settings " + d->assetPath + " for " + name);
}

void SinglePlayBattleGhostManager::Init(SinglePlayBattleManager* manager, GameObject* player) {
  battleManager = manager;
  targetPlayer = player;
  // Settings come first because the core's limits, the pop intervals and the records' top speeds
  // are taken from them below.
  SetGhostParameterFromSettingData();

  core = engine::FindObjectOfType<SinglePlayBattleGhostCore>();
  if (!core) {
    engine::Debug::LogError("SinglePlayBattleGhostManager: no SinglePlayBattleGhostCore in the scene; the hunt has no ghosts");
    return;
  }
  // The core has to be set up before its position is read for placing the bosses and before the
  // first pop intervals ask it for the lead.
  core->Init(coreMoveSpeedMax, distanceToKeepingPlayer, distanceToPlayerToBeStopped);

  allGhostList.clear();
  allGhostColliderList.clear();
  SetGhostTypeFollowPopInterval();
  SetGhostTypeEscapePopInterval();
  if (!objectForUsingForward) objectForUsingForward = GameObject::Create("objectForUsingForward");

  const Vector3 playerPosition = player ? player->transform()->position() : Vector3{};
  const Vector3 corePosition = core->transform()->position();
  // Disposes of the current array before an empty one replaces it; PlaceGhost then adds transforms
  // in record order, so transform i belongs to record i.
  auto fresh = [](engine::TransformAccessArray& a) {
    a.Dispose();
    a = engine::TransformAccessArray(std::vector<engine::Transform*>{});
  };

  // A negative count is taken as zero; cast to size_t unclamped, it would ask for a huge array.
  ghostTypeBossStructArray.assign(static_cast<size_t>(std::max(0, ghostTypeBossNum)), GhostTypeBossStruct(playerPosition));
  fresh(ghostTypeBossTransformAccessArray);
  for (GhostTypeBossStruct& g : ghostTypeBossStructArray) {
    // The id is raised before PlaceGhost, which builds the ghost's name from the same counter.
    // Bosses go first because PopAt takes the first entry of allGhostList as the boss.
    g.id = ++totalNumOfGhostsPlacedID;
    PlaceGhost(ghostTypeBossPrefab, corePosition, GhostType::BOSS, ghostTypeBossTransformAccessArray);
  }
  ghostTypeFollowStructArray.assign(static_cast<size_t>(std::max(0, ghostTypeFollowNum)),
                                    GhostTypeFollowStruct(playerPosition, ghostTypeFollowMoveSpeedMax));
  fresh(ghostTypeFollowTransformAccessArray);
  for (GhostTypeFollowStruct& g : ghostTypeFollowStructArray) {
    g.id = ++totalNumOfGhostsPlacedID;
    PlaceGhost(ghostTypeFollowPrefab, kParkPosition, GhostType::FOLLOW, ghostTypeFollowTransformAccessArray);
  }
  ghostTypeEscapeStructArray.assign(static_cast<size_t>(std::max(0, ghostTypeEscapeNum)),
                                    GhostTypeEscapeStruct(playerPosition, ghostTypeEscapeMoveSpeedMax));
  fresh(ghostTypeEscapeTransformAccessArray);
  for (GhostTypeEscapeStruct& g : ghostTypeEscapeStructArray) {
    g.id = ++totalNumOfGhostsPlacedID;
    PlaceGhost(ghostTypeEscapePrefab, kParkPosition, GhostType::ESCAPE, ghostTypeEscapeTransformAccessArray);
  }
  busyFollow_.reserve(ghostTypeFollowStructArray.size());
  busyEscape_.reserve(ghostTypeEscapeStructArray.size());
  isInit = true;
  engine::Debug::Log(engine::Format("SinglePlayBattleGhostManager: {0} ghosts ready", totalNumOfGhostsPlacedID));
}

// Adds one ghost to its kind's transform array and to both shared lists. Each call must add
// exactly one entry to each, since GetGhostColliderObjectByID looks for a ghost's collider at id -
// 1.
GameObject* SinglePlayBattleGhostManager::PlaceGhost(const engine::PrefabRef& prefab, Vector3 position, GhostType type,
                                                     engine::TransformAccessArray& transforms) {
  const engine::Prefab* p = prefab.get();
  GameObject* ghost = p ? engine::Instantiate(*p, position, Quaternion::identity()) : nullptr;
  if (!ghost) {
    // A stand-in keeps the ids, records and lists in step.
    engine::Debug::LogError("SinglePlayBattleGhostManager: no ghost template \"" + prefab.path + "\"");
    ghost = GameObject::Create("Ghost");
    ghost->transform()->SetPosition(position);
  }
  ghost->SetName("Ghost_" + std::to_string(totalNumOfGhostsPlacedID));
  transforms.Add(ghost->transform());
  // Looks at direct children only. The kind written here is what BulletHitsGhost and
  // GetGhostTypeByID read later.
  for (engine::Transform* child : ghost->transform()->children())
    if (auto* c = child->gameObject()->GetComponent<SinglePlayBattleGhostCollider>()) c->ghostType = type;
  allGhostList.emplace_back(ghost);
  // A ghost without the collider object still gets an entry, an empty one, so the ids after it do
  // not shift.
  allGhostColliderList.emplace_back(Util::GetObjectInAllChildren(ghost, kColliderName));
  return ghost;
}

void SinglePlayBattleGhostManager::GameStart() {
  isGameStart = true;
  if (core) core->GameStart();
}

void SinglePlayBattleGhostManager::GameEnd() {
  isGameEnd = true;
  if (core) core->GameEnd();
}

void SinglePlayBattleGhostManager::PlayerWarpStart() {
  if (core) core->PlayerWarpStart();
}

void SinglePlayBattleGhostManager::PlayerWarpEnd() {
  if (core) core->PlayerWarpEnd();
}

GameObject* SinglePlayBattleGhostManager::GhostPacerObject() const { return core ? core->gameObject() : nullptr; }

void SinglePlayBattleGhostManager::RaceSceneUpdate() {
  if (!isInit || !isGameStart || isGameEnd) return;
  const float dt = engine::Time::deltaTime();
  // The targets are written into the records first, because the jobs below are handed those
  // arrays.
  if (core)
    for (GhostTypeBossStruct& g : ghostTypeBossStructArray) {
      g.targetCorePosition = core->transform()->position();
      g.targetCoreRotation = core->transform()->rotation();
    }
  const Vector3 player = targetPlayer ? targetPlayer->transform()->position() : Vector3{};
  for (GhostTypeFollowStruct& g : ghostTypeFollowStructArray) g.targetPlayerPosition = player;
  for (GhostTypeEscapeStruct& g : ghostTypeEscapeStructArray) g.targetPlayerPosition = player;

  // Pops run before the jobs, so a new ghost can get its first step in this same frame. It is
  // placed around where the boss stood before the boss job.
  UpdateGhostPop(dt);

  if (!ghostTypeBossStructArray.empty()) {
    SinglePlayBattleGhostTypeBoss::GhostBossTransformUpdate job{ghostTypeBossStructArray.data(), dt};
    jobHandle = engine::ScheduleTransformJob(job, ghostTypeBossTransformAccessArray);
    jobHandle.Complete();
  }
  RunBusyGhosts(ghostTypeFollowStructArray, ghostTypeFollowTransformAccessArray,
                SinglePlayBattleGhostTypeFollow::GhostTypeFollowState::INACTIVE, busyFollow_,
                SinglePlayBattleGhostTypeFollow::GhostTypeFollowTransformUpdate{ghostTypeFollowStructArray.data(), dt},
                jobHandle);
  RunBusyGhosts(ghostTypeEscapeStructArray, ghostTypeEscapeTransformAccessArray,
                SinglePlayBattleGhostTypeEscape::GhostTypeEscapeState::INACTIVE, busyEscape_,
                SinglePlayBattleGhostTypeEscape::GhostTypeEscapeTransformUpdate{ghostTypeEscapeStructArray.data(), dt},
                jobHandle);
}

// Two independent timers, each compared before dt is added. With an interval of 3 and steps of
// 0.5, six frames bring the timer to 3; the seventh pops, resets it and draws the next interval.
void SinglePlayBattleGhostManager::UpdateGhostPop(float dt) {
  const bool running = core && !core->IsStopping();
  if (currentGhostTypeFollowPopInterval <= elapsedTimeAfterGhostTypeFollowPop) {
    // While the pacer is all but halted the pop is dropped, not put off: the timer restarts and a
    // new interval is drawn anyway.
    if (running) PopGhostTypeFollow();
    elapsedTimeAfterGhostTypeFollowPop = 0;
    SetGhostTypeFollowPopInterval();
  } else {
    elapsedTimeAfterGhostTypeFollowPop += dt;
  }
  if (currentGhostTypeEscapePopInterval <= elapsedTimeAfterGhostTypeEscapePop) {
    if (running) PopGhostTypeEscape();
    elapsedTimeAfterGhostTypeEscapePop = 0;
    SetGhostTypeEscapePopInterval();
  } else {
    elapsedTimeAfterGhostTypeEscapePop += dt;
  }
}

float SinglePlayBattleGhostManager::DrawPopInterval(float min, float max, bool& nextIsMin) {
  float x = engine::Random::Range(min, max);
  if (nextIsMin) {
    x = min;
    nextIsMin = false;
  }
  if (x >= max - 1.0f) nextIsMin = true;
  return x;
}

// Follows a smallest batch with a largest one. With min 1 and max 3, a draw of 1 sets the flag and
// the next call returns 3; that call's own draw is thrown away and cannot set the flag again.
int SinglePlayBattleGhostManager::DrawPopNum(int min, int max, bool& nextIsMax) {
  // The engine's integer range leaves out its upper end; the count includes it.
  const int n = engine::Random::Range(min, max + 1);
  if (nextIsMax) {
    nextIsMax = false;
    return max;
  }
  if (n == min) nextIsMax = true;
  return n;
}

// Lengthens the pop interval in whole steps as the lead grows past the kept distance. With a lead
// of 450, a kept distance of 100, a step of 100 and 0.5 added per step, 350 lies beyond,
// floor(3.5) is 3, and 1.5 is added.
float SinglePlayBattleGhostManager::GetGhostPopIntervalAddedByDistance() const {
  // Zero would be a divisor below, and a negative step could turn the addition into a reduction.
  if (distanceForIncreasesPopInterval <= 0) {
    engine::Debug::LogError("SinglePlayBattleGhostManager: distanceForIncreasesPopInterval must be positive; no interval is added");
    return 0;
  }
  const float lead = core ? core->distanceToPlayer : 0.0f;
  const float beyond = std::max(0.0f, lead - distanceToKeepingPlayer);
  return ghostPopIntervalAddedByDistance * std::floor(beyond / distanceForIncreasesPopInterval);
}

void SinglePlayBattleGhostManager::SetGhostTypeFollowPopInterval() {
  const float x = DrawPopInterval(ghostTypeFollowPopIntervalMin, ghostTypeFollowPopIntervalMax,
                                  isGhostTypeFollowNextPopIntervalMin);
  // The distance part is fixed when the interval is drawn; a lead that changes afterwards counts
  // from the next draw.
  currentGhostTypeFollowPopInterval = x + GetGhostPopIntervalAddedByDistance();
}

void SinglePlayBattleGhostManager::SetGhostTypeEscapePopInterval() {
  const float x = DrawPopInterval(ghostTypeEscapePopIntervalMin, ghostTypeEscapePopIntervalMax,
                                  isGhostTypeEscapeNextPopIntervalMin);
  currentGhostTypeEscapePopInterval = x + GetGhostPopIntervalAddedByDistance();
}

int SinglePlayBattleGhostManager::GetNumToPopGhostTypeFollowAtTheSameTime() {
  return DrawPopNum(ghostTypeFollowPopNumMin, ghostTypeFollowPopNumMax, isGhostTypeFollowNextPopNumMax);
}

int SinglePlayBattleGhostManager::GetNumToPopGhostTypeEscapeAtTheSameTime() {
  return DrawPopNum(ghostTypeEscapePopNumMin, ghostTypeEscapePopNumMax, isGhostTypeEscapeNextPopNumMax);
}

// Picks a point at the given radius in the reference's own frame. With vertical 0 and horizontal
// 180 it lies straight behind the reference, whichever way that faces. Only the angles are random.
Vector3 SinglePlayBattleGhostManager::GetSphericalRandamPosition(const engine::Transform& reference, float vMin,
                                                                 float vMax, float hMin, float hMax, float radius) {
  const float v = engine::Random::Range(vMin, vMax);
  const float h = engine::Random::Range(hMin, hMax);
  const Vector3 offset = Quaternion::Euler(v, h, 0) * Vector3::forward() * radius;
  return reference.rotation() * offset + reference.position();
}

void SinglePlayBattleGhostManager::PopAt(int ghostID, engine::Transform& ghost) {
  // The first placed ghost stands for the boss, which holds as long as Init places at least one
  // boss. With an empty list the pop lands at the zero position.
  GameObject* boss = allGhostList.empty() ? nullptr : allGhostList.front().get();
  const Vector3 bossPosition = boss ? boss->transform()->position() : Vector3{};
  const Vector3 p = boss ? GetSphericalRandamPosition(*boss->transform(), kPopVerticalMin, kPopVerticalMax,
                                                      kPopHorizontalMin, kPopHorizontalMax, kPopRadius)
                         : Vector3{};
  ghost.SetPosition(p);
  const Vector3 away = p - bossPosition;
  if (away.sqrMagnitude() > 0) ghost.SetRotation(Quaternion::LookRotation(away));
  // Starts from nothing so that GhostLifeSteps::Appear can grow it to full size, which takes about
  // a second.
  ghost.SetLocalScale({0, 0, 0});
  // KillGhost switches the collider off, so a reused ghost could not be hit without this.
  if (GameObject* collider = GetGhostColliderObjectByID(ghostID)) collider->SetActive(true);
}

// Fills one batch from the inactive ghosts in array order. If a batch of 3 finds only 2 free,
// those 2 still pop, but the battle manager is not told.
void SinglePlayBattleGhostManager::PopGhostTypeFollow() {
  const int c = GetNumToPopGhostTypeFollowAtTheSameTime();
  if (c <= 0) return;
  int taken = 0;
  for (size_t i = 0; i < ghostTypeFollowStructArray.size() && taken < c; ++i) {
    GhostTypeFollowStruct& g = ghostTypeFollowStructArray[i];
    if (g.currentState != SinglePlayBattleGhostTypeFollow::GhostTypeFollowState::INACTIVE) continue;
    engine::Transform* t = ghostTypeFollowTransformAccessArray[static_cast<int>(i)];
    if (!t) continue;
    g.currentState = SinglePlayBattleGhostTypeFollow::GhostTypeFollowState::APPEAR;
    g.elapsedTimeSinceDead = 0;
    // The same length as GhostLifeSteps::kLifetime, written out here and again in
    // PopGhostTypeEscape, so a change has to be made in each place.
    g.lifetime = 10;
    PopAt(g.id, *t);
    ++taken;
  }
  if (taken > 0 && engine::Debug::Enabled())
    engine::Debug::Log(engine::Format("SinglePlayBattleGhostManager: {0} normal ghosts popped", taken));
  if (taken == c && battleManager) battleManager->GhostPop();
}

// Takes the same steps as PopGhostTypeFollow over the escape records, so a change to one usually
// belongs in the other.
void SinglePlayBattleGhostManager::PopGhostTypeEscape() {
  const int c = GetNumToPopGhostTypeEscapeAtTheSameTime();
  if (c <= 0) return;
  int taken = 0;
  for (size_t i = 0; i < ghostTypeEscapeStructArray.size() && taken < c; ++i) {
    GhostTypeEscapeStruct& g = ghostTypeEscapeStructArray[i];
    if (g.currentState != SinglePlayBattleGhostTypeEscape::GhostTypeEscapeState::INACTIVE) continue;
    engine::Transform* t = ghostTypeEscapeTransformAccessArray[static_cast<int>(i)];
    if (!t) continue;
    g.currentState = SinglePlayBattleGhostTypeEscape::GhostTypeEscapeState::APPEAR;
    g.elapsedTimeSinceDead = 0;
    g.lifetime = 10;
    PopAt(g.id, *t);
    ++taken;
  }
  if (taken > 0 && engine::Debug::Enabled())
    engine::Debug::Log(engine::Format("SinglePlayBattleGhostManager: {0} rare ghosts popped", taken));
  // Called once for a full batch, not once per ghost.
  if (taken == c && battleManager) battleManager->GhostPop();
}

void SinglePlayBattleGhostManager::BulletHitsGhost(BattleGhostTarget& target) {
  auto* collider = dynamic_cast<SinglePlayBattleGhostCollider*>(&target);
  // Hits on the boss end here, as do targets of another class: neither marks a record nor counts
  // as a kill.
  if (!collider || collider->ghostType == GhostType::BOSS) return;
  // The collider sits directly under the ghost, so its parent is the object whose name carries the
  // id.
  engine::Transform* parent = collider->transform()->parent();
  if (parent) KillGhost(parent->gameObject());
  if (battleManager) battleManager->KillGhost(collider->ghostType);
}

namespace {

// The first descendant of that name, depth first (a kill looks up two, without a list).
GameObject* Descendant(GameObject* root, std::string_view name) {
  GameObject* found = nullptr;
  root->VisitHierarchy(true, [&](GameObject* go) {
    if (go != root && go->name() == name) found = go;
    return found == nullptr;
  });
  return found;
}

}  // namespace

// Works back from the object to its record through the name PlaceGhost gave it. An object that
// matches no follow or escape record, such as a boss, still gets the sound and the effect, but no
// state changes.
void SinglePlayBattleGhostManager::KillGhost(GameObject* ghost) {
  if (!ghost) return;
  if (AudioManager* audio = GameInstance::AudioManager())
    audio->PlaySE_2D(AudioContainerType::MasterScene, MS_InGame_AC_Enum::SE_1PBattle_Hit, kHitVolume);
  // With its collider off the ghost takes no more hits while it dies; the next PopAt turns it on
  // again.
  if (GameObject* c = Descendant(ghost, kColliderName)) c->SetActive(false);
  if (GameObject* fx = Descendant(ghost, kDieEffectName))
    if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play(true);
  const int id = LockOnSelection::GhostIdOf(ghost->name());
  // The line is built only when the log is on (a release build has it off).
  if (engine::Debug::Enabled()) engine::Debug::Log("SinglePlayBattleGhostManager: " + ghost->name() + " killed");
  for (GhostTypeFollowStruct& g : ghostTypeFollowStructArray)
    if (g.id == id) {
      // Only the state changes here; taking the ghost on from DEAD is left to its kind's job.
      g.currentState = SinglePlayBattleGhostTypeFollow::GhostTypeFollowState::DEAD;
      return;
    }
  for (GhostTypeEscapeStruct& g : ghostTypeEscapeStructArray)
    if (g.id == id) {
      g.currentState = SinglePlayBattleGhostTypeEscape::GhostTypeEscapeState::DEAD;
      return;
    }
}

// Parked, killed and fading ghosts all count as dead, while one still growing in does not. A boss
// or an unknown id matches neither list and counts as alive.
bool SinglePlayBattleGhostManager::IsGhostDead(int id) const {
  using F = SinglePlayBattleGhostTypeFollow::GhostTypeFollowState;
  using E = SinglePlayBattleGhostTypeEscape::GhostTypeEscapeState;
  for (const GhostTypeFollowStruct& g : ghostTypeFollowStructArray)
    if (g.id == id) return g.currentState == F::INACTIVE || g.currentState == F::DEAD || g.currentState == F::END_OF_LIFE;
  for (const GhostTypeEscapeStruct& g : ghostTypeEscapeStructArray)
    if (g.id == id) return g.currentState == E::INACTIVE || g.currentState == E::DEAD || g.currentState == E::END_OF_LIFE;
  return false;
}

// Reads the position kept in the record, not the transform; an unknown id gives the zero vector.
Vector3 SinglePlayBattleGhostManager::GetGhostPositionByID(int id) const {
  for (const GhostTypeBossStruct& g : ghostTypeBossStructArray)
    if (g.id == id) return g.currentPosition;
  for (const GhostTypeFollowStruct& g : ghostTypeFollowStructArray)
    if (g.id == id) return g.currentPosition;
  for (const GhostTypeEscapeStruct& g : ghostTypeEscapeStructArray)
    if (g.id == id) return g.currentPosition;
  return {};
}

// Ids count from 1, so id 1 is entry 0; zero, negative ids and ids past the list give null.
GameObject* SinglePlayBattleGhostManager::GetGhostColliderObjectByID(int id) const {
  if (id < 1 || id > static_cast<int>(allGhostColliderList.size())) return nullptr;
  return allGhostColliderList[static_cast<size_t>(id - 1)].get();
}

// A ghost whose collider cannot be found counts as FOLLOW, the same answer LockOnGhostQueries
// gives for other ghost fields.
SinglePlayBattleGhostManager::GhostType SinglePlayBattleGhostManager::GetGhostTypeByID(int id) const {
  GameObject* c = GetGhostColliderObjectByID(id);
  auto* collider = c ? c->GetComponent<SinglePlayBattleGhostCollider>() : nullptr;
  return collider ? collider->ghostType : GhostType::FOLLOW;
}

// The setting assets are archived as paths and loaded again on reading. An unset slot keeps its
// place as a null entry, because SettingIndexForScene picks an asset by position.
void SinglePlayBattleGhostManager::Fields(engine::Archive& ar) {
  if (ar.writing()) {
    settingDataPaths_.clear();
    for (const auto& d : ghostSettingDataArray) settingDataPaths_.push_back(d ? d->assetPath : "");
  }
  ar("ghostSettingDataArray", settingDataPaths_);
  if (ar.reading()) {
    ghostSettingDataArray.clear();
    for (const std::string& path : settingDataPaths_)
      ghostSettingDataArray.push_back(path.empty() ? nullptr : SinglePlayBattleGhostSettingData::Load(path));
  }
  ar("ghostTypeBossPrefab", ghostTypeBossPrefab);
  ar("ghostTypeFollowPrefab", ghostTypeFollowPrefab);
  ar("ghostTypeEscapePrefab", ghostTypeEscapePrefab);
  ar("ghostTypeBossNum", ghostTypeBossNum);
  ar("ghostTypeFollowNum", ghostTypeFollowNum);
  ar("ghostTypeEscapeNum", ghostTypeEscapeNum);
}

void SinglePlayBattleGhostManager::OnDestroy() {
  // Finishes the last job before the transform arrays it works on are disposed of.
  jobHandle.Complete();
  if (!ghostTypeBossStructArray.empty()) ghostTypeBossTransformAccessArray.Dispose();
  if (!ghostTypeFollowStructArray.empty()) ghostTypeFollowTransformAccessArray.Dispose();
  if (!ghostTypeEscapeStructArray.empty()) ghostTypeEscapeTransformAccessArray.Dispose();
}

ENGINE_REGISTER_COMPONENT(SinglePlayBattleGhostManager)
