/*
 * Lights the course's rings a few at a time ahead of the player, judges each ring reached as
 * passed or missed, and tracks units, laps and combo. Init has to complete first: it matches lit
 * units with dim ones by index, records the rings' rest poses and sets isInitialized. From then on
 * RaceSceneUpdate measures the player against the target ring and calls ReachLeyRing once its
 * plane is crossed. After a unit's last ring judging pauses until ChangeUnitByOther, called with a
 * pass point, loads the next unit. Both share nowUnitNum, targetLeyRingNum and the now-unit
 * arrays, which have to change together.
 */
#include "race/rings/LeyRingManager.h"

#include <algorithm>
#include <string>
#include <iterator>
#include <unordered_set>

#include "core/audio/AudioManager.h"
#include "core/audio/clips/MS_InGame_AC_Enum.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/InputManager.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/render/ParticleSystem.h"
#include "flight/move/MagicBroomMove.h"
#include "flight/rig/WarpEffectController.h"
#include "flight/status/FlightStatusManager.h"
#include "race/course/PassPoint.h"
#include "race/courseout/CourseOutManager.h"
#include "race/courseout/CourseOutUIManager.h"
#include "race/rings/LeyRingStatus.h"
#include "race/rings/LeyRingUnitStatus.h"
#include "race/scene/SingleRaceSceneManager.h"

ENGINE_REGISTER_COMPONENT(LeyRingManager)

using namespace engine;

namespace {

// The chime of each state, in the in-game clip container.
constexpr MS_InGame_AC_Enum kChimes[] = {
    MS_InGame_AC_Enum::SE_1PRace_PassLeyRing_A,  MS_InGame_AC_Enum::SE_1PRace_PassLeyRing_B,
    MS_InGame_AC_Enum::SE_1PRace_PassLeyRing_C2, MS_InGame_AC_Enum::SE_1PRace_PassLeyRing_D,
    MS_InGame_AC_Enum::SE_1PRace_PassLeyRing_E,  MS_InGame_AC_Enum::SE_1PRace_PassLeyRing_F,
    MS_InGame_AC_Enum::SE_1PRace_PassLeyRing_G,
};
constexpr int kChimeCount = static_cast<int>(std::size(kChimes));

// Index 0 gives "a" and 25 gives "z"; Init caps the units at 26 to stay in this range.
std::string SectionLetter(int index) {
  if (index < 0 || index >= 26) return {};
  return std::string(1, static_cast<char>('a' + index));
}

void SetActive(const Ref<GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}

GameObject* ChildAt(Transform* t, int index) {
  if (!t || index < 0 || index >= t->childCount()) return nullptr;
  return t->GetChild(index)->gameObject();
}

void ChildrenOf(Transform* t, std::vector<Ref<GameObject>>& out) {
  out.clear();
  if (!t) return;
  for (Transform* c : t->children()) out.emplace_back(c->gameObject());
}

}  // namespace

void LeyRingManager::Fields(Archive& ar) {
  ar("DISPLAY_RING_COUNT", DISPLAY_RING_COUNT);
  ar("leyRingEffectTemplate", leyRingEffectTemplate);
  ar("player", player);
  ar("magicBroomMove", magicBroomMove);
  ar("courseOutManager", courseOutManager);
  ar("courseOutUIManager", courseOutUIManager);
  ar("flightStatusManager", flightStatusManager);
}

// ---- set-up ---------------------------------------------------------------------------

void LeyRingManager::Init() {
  // 1. References the scene did not give.
  if (!player) player = GameObject::FindWithTag("Player");
  if (!magicBroomMove && player) magicBroomMove = player->GetComponent<MagicBroomMove>();
  if (!courseOutManager)
    if (GameObject* go = GameObject::Find(CourseOutManager::kObjectName)) courseOutManager = go->GetComponent<CourseOutManager>();
  if (!courseOutUIManager)
    if (GameObject* go = GameObject::Find(CourseOutUIManager::kObjectName))
      courseOutUIManager = go->GetComponent<CourseOutUIManager>();
  if (!flightStatusManager)
    if (GameObject* go = GameObject::Find(FlightStatusManager::kObjectName))
      flightStatusManager = go->GetComponent<FlightStatusManager>();
  if (!singleRaceSceneManager) {
    GameManager* gm = GameInstance::GameManager();
    if (gm) singleRaceSceneManager = dynamic_cast<SingleRaceSceneManager*>(gm->currentMasterSceneManager.get());
    if (!singleRaceSceneManager) singleRaceSceneManager = FindObjectOfType<SingleRaceSceneManager>();
  }
  if (!player) Debug::LogWarning("LeyRingManager: no object tagged \"Player\"; rings are not judged");
  if (DISPLAY_RING_COUNT < 1) {
    Debug::LogWarning("LeyRingManager: DISPLAY_RING_COUNT " + std::to_string(DISPLAY_RING_COUNT) +
                      " lights nothing; 1 is used");
    DISPLAY_RING_COUNT = 1;
  }

  // 2. The ring effect.
  if (const Prefab* prefab = leyRingEffectTemplate.get()) {
    GameObject* effect = Instantiate(*prefab);
    leyRingEffect_PS = effect->GetComponentInChildren<ParticleSystem>(true);
  }

  // 3. The course.
  GameObject* course = GameObject::FindWithTag(kCourseTag);
  // Child 0 of the course holds the lit units and child 1 the dim ones, matched by index. A course
  // without dim units still works, as the dim lookups accept an empty entry.
  Transform* litMaster = course && course->transform()->childCount() > 0 ? course->transform()->GetChild(0) : nullptr;
  Transform* dimMaster = course && course->transform()->childCount() > 1 ? course->transform()->GetChild(1) : nullptr;
  if (!litMaster) {
    Debug::LogWarning(std::string("LeyRingManager: no ring units under the object tagged \"") + kCourseTag +
                      "\"; rings are not judged");
    return;
  }
  nowUnitNum = 0;
  targetLeyRingNum = 0;
  nowLapNum = 1;
  comboCount = 0;
  maxComboCount = 0;
  const int unitsInCourse = litMaster->childCount();
  raceUnitCount = unitsInCourse;
  raceLapNum = 0;
  isHuntOrStage14Mode = false;
  if (SingleRaceSceneManager* race = singleRaceSceneManager.get()) {
    // The race manager counted the units before this set-up; a count beyond the course's
    // units would index past them.
    if (race->raceUnitCount > 0) raceUnitCount = std::min(race->raceUnitCount, unitsInCourse);
    raceLapNum = race->totalLapNum;
    const auto type = race->currentSingleRaceType != SingleRaceSceneManager::SingleRaceType::NONE
                          ? race->currentSingleRaceType
                          : race->CurrentSingleRaceType();
    const bool hunt = type == SingleRaceSceneManager::SingleRaceType::HUNT;
    GameManager* gm = GameInstance::GameManager();
    const bool map14 = gm && gm->currentChildSceneType == SC_SceneType::SC_SinglePlayer_Map_14;
    isHuntOrStage14Mode = hunt || map14;
  }
  if (raceUnitCount > 26) {
    Debug::LogWarning("LeyRingManager: " + std::to_string(raceUnitCount) + " units; only \"a\" to \"z\" are used");
    raceUnitCount = 26;
  }
  if (raceLapNum == 0 || isHuntOrStage14Mode) {
    raceLapNum = 1;
    isFinalLap = true;
  }
  // A race of one lap is on its last lap from the start.
  if (raceLapNum == 1) isFinalLap = true;
  goThroughLeyRings.reserve(kPassRecordRoom);  // every ring of a long race, passed or missed
  raceUnitStatusArray.clear();
  raceInActiveUnitArray.clear();
  for (int i = 0; i < raceUnitCount; ++i) {
    GameObject* unit = litMaster->GetChild(i)->gameObject();
    LeyRingUnitStatus* status = unit->GetComponent<LeyRingUnitStatus>();
    if (!status) {
      Debug::LogWarning("LeyRingManager: unit " + unit->name() + " has no LeyRingUnitStatus; it leads to the next unit");
      status = unit->AddComponent<LeyRingUnitStatus>();
      // Leads to the unit after it, and from the last back to the first: with 5 units, unit 4 gets
      // (4 + 1) % 5 = 0.
      status->nextBranchUnitNum = {(i + 1) % raceUnitCount};
    }
    status->ringCount = unit->transform()->childCount();
    raceUnitStatusArray.emplace_back(status);
    // An empty entry stands for a missing dim unit, so both arrays keep the same indexes.
    raceInActiveUnitArray.emplace_back(dimMaster && i < dimMaster->childCount() ? dimMaster->GetChild(i)->gameObject()
                                                                                : nullptr);
  }
  if (raceUnitCount == 0) {
    Debug::LogWarning("LeyRingManager: the course has no ring units");
    return;
  }

  // 7 (early, so that every unit knows its letter) and 8.
  allLeyRingList.clear();
  restPoses_.clear();
  for (int i = 0; i < raceUnitCount; ++i) {
    raceUnitStatusArray[static_cast<size_t>(i)]->sectionID = SectionLetter(i);
    std::vector<Ref<GameObject>> rings;
    RingsOf(i, rings);
    for (const Ref<GameObject>& ring : rings) {
      if (!ring) continue;
      if (!ring->GetComponent<LeyRingStatus>()) ring->AddComponent<LeyRingStatus>();
      allLeyRingList.push_back(ring);
      // Has to be taken before any ring is lit: RotateLeyRing sets the scale to zero, and a pose
      // read after that would rest at nothing. Only x of the scale is kept, so rings are treated
      // as evenly scaled.
      restPoses_.push_back({ring, ring->transform()->localScale().x, ring->transform()->localEulerAngles()});
    }
  }

  // 4. The current unit.
  LoadUnit(0);

  // 5. Lighting.
  for (int i = 0; i < raceUnitCount; ++i) {
    raceUnitStatusArray[static_cast<size_t>(i)]->isDisplayThisUnit = false;
    std::vector<Ref<GameObject>> rings;
    RingsOf(i, rings);
    for (const Ref<GameObject>& ring : rings) SetActive(ring, false);
    ringScratch_.reserve(rings.size());  // room for hiding the largest unit mid-race
    DimRingsOf(i, rings);
    for (const Ref<GameObject>& dim : rings) SetActive(dim, true);
    ringScratch_.reserve(rings.size());
  }
  seenUnits_.reserve(static_cast<size_t>(raceUnitCount));
  // False means that unit 0 has fewer rings than should be lit. The next units are then lit right
  // away, and isDisplayNextUnit keeps ReachLeyRing from doing it again.
  if (!DisplayUnitLeyRing(0, DISPLAY_RING_COUNT)) {
    for (int next : nowUnitStatus->nextBranchUnitNum) DisplayUnitLeyRing(next, DISPLAY_RING_COUNT);
    isDisplayNextUnit = true;
  }

  // 6. The first target.
  targetRingObject = RingAt(0);
  prevousRingObject.reset();
  if (courseOutUIManager) courseOutUIManager->SetNextTarget(targetRingObject.get());

  currentSectionID = nowUnitStatus->sectionID;
  // Set last, so that the early returns above leave the per-frame judging switched off.
  isInitialized = true;
}

// ---- units and rings ------------------------------------------------------------------

bool LeyRingManager::ValidUnit(int unitIndex) const {
  return unitIndex >= 0 && unitIndex < static_cast<int>(raceUnitStatusArray.size()) &&
         raceUnitStatusArray[static_cast<size_t>(unitIndex)];
}

void LeyRingManager::RingsOf(int unitIndex, std::vector<Ref<GameObject>>& out) const {
  if (!ValidUnit(unitIndex)) {
    out.clear();
    return;
  }
  ChildrenOf(raceUnitStatusArray[static_cast<size_t>(unitIndex)]->transform(), out);
}

void LeyRingManager::DimRingsOf(int unitIndex, std::vector<Ref<GameObject>>& out) const {
  out.clear();
  if (unitIndex < 0 || unitIndex >= static_cast<int>(raceInActiveUnitArray.size())) return;
  const Ref<GameObject>& dimUnit = raceInActiveUnitArray[static_cast<size_t>(unitIndex)];
  if (dimUnit) ChildrenOf(dimUnit->transform(), out);
}

Ref<GameObject> LeyRingManager::RingAt(int ringIndex) const {
  if (ringIndex < 0 || ringIndex >= static_cast<int>(nowUnitLeyRingArray.size())) return {};
  return nowUnitLeyRingArray[static_cast<size_t>(ringIndex)];
}

// Refreshes the now-unit fields together. The index is not checked here, so callers pass only one
// that exists: Init after ruling out an empty course, ChangeUnitByOther after ValidUnit.
void LeyRingManager::LoadUnit(int unitIndex) {
  nowUnitNum = unitIndex;
  nowUnitStatus = raceUnitStatusArray[static_cast<size_t>(unitIndex)];
  RingsOf(unitIndex, nowUnitLeyRingArray);
  DimRingsOf(unitIndex, nowUnitInActiveRingArray);
  nowUnitRingCount = static_cast<int>(nowUnitLeyRingArray.size());
  nextUnitCount = static_cast<int>(nowUnitStatus->nextBranchUnitNum.size());
}

GameObject* LeyRingManager::RingOf(int unitIndex, int ringIndex) const {
  if (!ValidUnit(unitIndex)) return nullptr;
  return ChildAt(raceUnitStatusArray[static_cast<size_t>(unitIndex)]->transform(), ringIndex);
}

GameObject* LeyRingManager::DimRingOf(int unitIndex, int ringIndex) const {
  if (unitIndex < 0 || unitIndex >= static_cast<int>(raceInActiveUnitArray.size())) return nullptr;
  const Ref<GameObject>& dimUnit = raceInActiveUnitArray[static_cast<size_t>(unitIndex)];
  return dimUnit ? ChildAt(dimUnit->transform(), ringIndex) : nullptr;
}

// Rings are lit one at a time while flying: looked up in place rather than through copied lists.
void LeyRingManager::LightRing(int unitIndex, int ringIndex) {
  GameObject* ring = RingOf(unitIndex, ringIndex);
  if (!ring) return;
  Ref<GameObject> dim(DimRingOf(unitIndex, ringIndex));
  ring->SetActive(true);
  SetActive(dim, false);
  RotateLeyRing(ring);
}

// With hideDim set the dim rings are left as they are instead of being shown. Callers pass
// isFinalLap, so on the last lap crossed rings do not come back as dim ones.
void LeyRingManager::HideUnit(int unitIndex, bool hideDim) {
  if (!ValidUnit(unitIndex)) return;
  LeyRingUnitStatus* status = raceUnitStatusArray[static_cast<size_t>(unitIndex)].get();
  // Clearing the flag lets DisplayUnitLeyRing light this unit again on a later lap.
  status->isDisplayThisUnit = false;
  if (status->isHaveExitWarp && status->warpEffectController) status->warpEffectController->HideEffect();
  // The scratch list is taken for the walk: a ring's handlers may hide another unit meanwhile.
  std::vector<Ref<GameObject>> rings = std::move(ringScratch_);
  RingsOf(unitIndex, rings);
  for (const Ref<GameObject>& ring : rings) SetActive(ring, false);
  if (!hideDim) {
    DimRingsOf(unitIndex, rings);
    for (const Ref<GameObject>& dim : rings) SetActive(dim, true);
  }
  rings.clear();
  ringScratch_ = std::move(rings);
}

// Lights the unit's first rings up to count and returns false only when it runs out of them: with
// 2 rings and count 3 it lights both and returns false at index 2, while 3 rings and count 3 give
// true. An unknown unit or one already lit gives true as well, so the caller does not go on to the
// units behind it.
bool LeyRingManager::DisplayUnitLeyRing(int unitIndex, int count) {
  if (!ValidUnit(unitIndex)) {
    Debug::LogWarning("LeyRingManager: no unit " + std::to_string(unitIndex) + " to light");
    return true;
  }
  LeyRingUnitStatus* status = raceUnitStatusArray[static_cast<size_t>(unitIndex)].get();
  if (status->isDisplayThisUnit) return true;
  if (status->isHaveExitWarp && status->warpEffectController) status->warpEffectController->ShowEffect();
  status->isDisplayThisUnit = true;
  for (int index = 0; index < count; ++index) {
    if (index >= status->ringCount) return false;
    LightRing(unitIndex, index);
  }
  return true;
}

void LeyRingManager::DisplayNextUnit() {
  if (!nowUnitStatus) return;
  for (int u : nowUnitStatus->nextBranchUnitNum) {
    // The look-ahead goes one unit further at most: a second short unit in a row is not followed.
    if (DisplayUnitLeyRing(u, DISPLAY_RING_COUNT) || !ValidUnit(u)) continue;
    // A short unit: the units after it are lit too, but never the course's first.
    for (int follow : raceUnitStatusArray[static_cast<size_t>(u)]->nextBranchUnitNum)
      if (follow != 0) DisplayUnitLeyRing(follow, DISPLAY_RING_COUNT);
  }
}

void LeyRingManager::RotateLeyRing(GameObject* ring) {
  if (!ring) return;
  Transform* t = ring->transform();
  // The pose the ring rests in; a spin still running from an earlier lighting is replaced.
  float scale = t->localScale().x;
  Vector3 euler = t->localEulerAngles();
  // The rest pose is used because a ring relit while still growing would otherwise settle at its
  // half-grown size. A ring without a record keeps its live values.
  for (const RestPose& pose : restPoses_)
    if (pose.ring.get() == ring) {
      scale = pose.scale;
      euler = pose.euler;
      break;
    }
  // Stops the grow and turn tweens of an earlier lighting, both linked to the ring; left running,
  // they would write over the values set next.
  Tweens::KillLinked(ring);
  t->SetLocalScale(Vector3::zero());
  t->SetLocalEulerAngles(euler);
  Ref<Transform> target(t);
  Tweens::To([target] { return target ? target->localScale().x : 0.0f; },
             [target](float s) {
               if (target) target->SetLocalScale({s, s, s});
             },
             scale, kSpinScaleTime)
      ->SetEase(Ease::Linear)
      .SetLink(ring);
  // Tweening the angles themselves lets the ring turn once about its axis: the turn starts
  // from the rest angles, not from the transform's (which would fold them back under 360°).
  Tweens::To([euler] { return euler; },
             [target](Vector3 e) {
               if (target) target->SetLocalEulerAngles(e);
             },
             euler + Vector3{0.0f, 0.0f, 360.0f}, kSpinRotateTime)
      ->SetLink(ring);
}

// Lights the ring at ringIndex and puts out the one just crossed. The effect plays at the newly
// lit ring, not at the crossed one. targetLeyRingNum must already be advanced, since
// OnlyHideLeyRing works from it.
void LeyRingManager::SwitchLeyRing(int unitIndex, int ringIndex, bool useEffect, bool hideDim) {
  Ref<GameObject> lit(RingOf(unitIndex, ringIndex));
  if (!lit) return;
  Ref<GameObject> dim(DimRingOf(unitIndex, ringIndex));
  lit->SetActive(true);
  SetActive(dim, false);
  GameObject* ring = lit.get();
  OnlyHideLeyRing(hideDim);
  if (useEffect && leyRingEffect_PS && ring) {
    leyRingEffect_PS->transform()->SetPositionAndRotation(ring->transform()->position(), ring->transform()->rotation());
    leyRingEffect_PS->Play();
  }
  RotateLeyRing(ring);
}

void LeyRingManager::OnlyHideLeyRing(bool hideDim) {
  // The target number has already moved on, so the ring just crossed is one before it: 4 means
  // index 3. At 0 nothing has been crossed in this unit yet, and the range check returns.
  const int crossed = targetLeyRingNum - 1;
  if (crossed < 0 || crossed >= static_cast<int>(nowUnitLeyRingArray.size())) return;
  SetActive(nowUnitLeyRingArray[static_cast<size_t>(crossed)], false);
  if (!hideDim && crossed < static_cast<int>(nowUnitInActiveRingArray.size()))
    SetActive(nowUnitInActiveRingArray[static_cast<size_t>(crossed)], true);
}

// ---- per frame ------------------------------------------------------------------------

Vector3 LeyRingManager::RingLocalPosition(GameObject* ring, Vector3 worldPoint) const {
  // Converts the world point to the ring's local space, but with the rest scale. For rest scale 2
  // under an unscaled parent, a player at (1, 0, -3) along the ring's axes gives (0.5, 0, -1.5),
  // so the pass radius grows with the ring.
  Transform* t = ring->transform();
  // The ring's own units at rest: a ring still spinning in (from scale 0) is measured as it
  // will stand, and the spin about its axis changes neither x² + y² nor z.
  float rest = t->localScale().x;
  for (const RestPose& pose : restPoses_)
    if (pose.ring.get() == ring) {
      rest = pose.scale;
      break;
    }
  const Vector3 parentScale = t->parent() ? t->parent()->lossyScale() : Vector3::one();
  const Vector3 scale{parentScale.x * rest, parentScale.y * rest, parentScale.z * rest};
  if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) return t->InverseTransformPoint(worldPoint);
  const Vector3 d = Quaternion::Inverse(t->rotation()) * (worldPoint - t->position());
  return {d.x / scale.x, d.y / scale.y, d.z / scale.z};
}

void LeyRingManager::RaceSceneUpdate() {
  // While isCanEnterNextUnit is set the target is still the unit's last ring, already behind the
  // player; without the pause it would be reached again on the next frame.
  if (!isInitialized || isFinishRace || isCanEnterNextUnit) return;
  if (magicBroomMove && magicBroomMove->isWarp) return;
  if (!player || !targetRingObject) return;
  playerPositionInNextRing = RingLocalPosition(targetRingObject.get(), player->transform()->position());
  sqrPlayer2Ring = playerPositionInNextRing.x * playerPositionInNextRing.x +
                   playerPositionInNextRing.y * playerPositionInNextRing.y;
  // z turns negative once the player is beyond the ring's plane, inside the ring or not. At most
  // one ring is judged per frame.
  if (playerPositionInNextRing.z < 0.0f) ReachLeyRing();
}

// Handles a crossed ring, hit or miss. The number goes up first, so below it is both the count of
// rings crossed in this unit and the index of the next one.
void LeyRingManager::ReachLeyRing() {
  targetLeyRingNum += 1;

  // Hunt races and map 14 only move the target on, with no chime, record or combo.
  if (!isHuntOrStage14Mode) {
    if (sqrPlayer2Ring < kSqrPassRadius) {
      if (AudioManager* am = GameInstance::AudioManager()) {
        // The present state's chime plays and the state then moves on; after the seventh it wraps,
        // (6 + 1) % 7 = 0. A miss goes back to the first.
        const int state = std::clamp(static_cast<int>(LeyRingSE_StateCache), 0, kChimeCount - 1);
        am->PlaySE_2D(AudioContainerType::MasterScene, kChimes[state], kChimeVolume);
      }
      LeyRingSE_StateCache = static_cast<LeyRingSE_State>((static_cast<int>(LeyRingSE_StateCache) + 1) % kChimeCount);
      goThroughLeyRings.push_back(kPassed);
      if (targetRingObject)
        if (LeyRingStatus* status = targetRingObject->GetComponent<LeyRingStatus>()) status->isPassed = true;
      comboCount += 1;
      maxComboCount = std::max(maxComboCount, comboCount);
      if (InputManager* input = GameInstance::InputManager())
        input->ControllerHapticOneShot(BaseInputGetter::HapticHand::NonDominant,
                                       BaseInputGetter::ShotHapticPreset::High, kVibrationTime);
    } else {
      LeyRingSE_StateCache = LeyRingSE_State::PassLeyRing_A;
      goThroughLeyRings.push_back(kMissed);
      comboCount = 0;
    }
    if (flightStatusManager) flightStatusManager->ComboBonusUpdate(comboCount);
  }

  if (targetLeyRingNum >= nowUnitRingCount) {
    // Only the highest-numbered unit on the last lap ends the race here; after any other unit a
    // pass point has to bring the next one.
    if (isFinalLap && nowUnitNum == raceUnitCount - 1) isFinishRace = true;
    else isCanEnterNextUnit = true;
  } else {
    prevousRingObject = targetRingObject;
    targetRingObject = RingAt(targetLeyRingNum);
    if (courseOutUIManager) courseOutUIManager->SetNextTarget(targetRingObject.get());
  }

  if (isHuntOrStage14Mode) return;
  // Keeps DISPLAY_RING_COUNT rings lit ahead. With 10 rings and a count of 3, crossing the first
  // gives a = 4 and lights index 3; crossing the seventh gives a = 10, still under b = 11, and
  // lights the last, index 9. Crossing the eighth gives a = 11: this unit has none left to light,
  // so the next units are lit once, and the ninth and tenth only put out the crossed ring.
  const int a = targetLeyRingNum + DISPLAY_RING_COUNT;
  const int b = nowUnitRingCount + 1;
  if (a < b) {
    SwitchLeyRing(nowUnitNum, a - 1, true, isFinalLap);
  } else if (isDisplayNextUnit) {
    OnlyHideLeyRing(isFinalLap);
  } else {
    isDisplayNextUnit = true;
    OnlyHideLeyRing(isFinalLap);
    const bool finalUnit = nowUnitStatus && nowUnitStatus->UNIT_TYPE == LeyRingUnitStatus::UnitType::FINAL_UNIT;
    if (!(isFinalLap && finalUnit)) DisplayNextUnit();
  }
}

// Moves to the pass point's unit even if rings of the old one were not reached; those are put out
// without a record of a miss. The warp effect and sound come before the mode check, so hunt races
// and map 14 get them too.
void LeyRingManager::ChangeUnitByOther(PassPoint* passPoint, bool isWarp) {
  if (!passPoint) return;
  const int entered = passPoint->unitNum;
  const bool known = ValidUnit(entered);
  if (known) {
    LeyRingUnitStatus* status = raceUnitStatusArray[static_cast<size_t>(entered)].get();
    if (status->isHaveExitWarp && !status->isDisplayThisUnit && status->warpEffectController)
      status->warpEffectController->ShowEffect();
  }
  if (isWarp)
    if (AudioManager* am = GameInstance::AudioManager())
      am->PlaySE_2D(AudioContainerType::MasterScene, MS_InGame_AC_Enum::SE_All_Gameplay_Warp, kWarpSoundVolume);
  if (isHuntOrStage14Mode || !isInitialized) return;
  if (!known) {
    Debug::LogWarning("LeyRingManager: the pass point's section \"" + passPoint->sectionInfoID +
                      "\" has no ring unit; the current unit stays");
    return;
  }

  const int left = nowUnitNum;
  // Runs before the lap count changes, so isFinalLap is still that of the lap being left: on the
  // way into the last lap the unit left behind gets its dim rings back.
  HideUnit(left, isFinalLap);

  targetLeyRingNum = 0;
  isCanEnterNextUnit = false;
  isDisplayNextUnit = false;
  nowUnitNum = entered;

  if (entered == 0) {
    // Entering unit 0 closes a lap. With 3 laps the first two entries raise nowLapNum to 2 and 3,
    // the second also setting isFinalLap, and the third entry finishes the race.
    if (nowLapNum == raceLapNum) {
      isFinishRace = true;
    } else {
      nowLapNum += 1;
      isFinalLap = nowLapNum == raceLapNum;
    }
  }

  // Branches not taken are put out up to the confluence. A chain without a confluence stops
  // where it comes round again, at the unit entered, or at the end of its links.
  const std::vector<int>& leftNext = raceUnitStatusArray[static_cast<size_t>(left)]->nextBranchUnitNum;
  // Say unit 0 leads to 1 and 2, both lead to 3, and 3 is the confluence: entering 1 puts out 2
  // and stops at 3, which the chosen route still needs. Only the first link of each unit on the
  // way is followed.
  for (int branch : leftNext) {
    if (branch == entered) continue;
    std::vector<int>& seen = seenUnits_;  // kept: a unit change mid-race builds no set
    seen.clear();
    int unit = branch;
    while (ValidUnit(unit) && unit != entered && std::find(seen.begin(), seen.end(), unit) == seen.end()) {
      seen.push_back(unit);
      LeyRingUnitStatus* status = raceUnitStatusArray[static_cast<size_t>(unit)].get();
      if (status->isConfluenceBranch) break;
      HideUnit(unit, isFinalLap);
      if (status->nextBranchUnitNum.empty()) break;
      unit = status->nextBranchUnitNum.front();
    }
  }

  LoadUnit(entered);
  prevousRingObject = targetRingObject;
  targetRingObject = RingAt(0);
  if (courseOutUIManager) courseOutUIManager->SetNextTarget(targetRingObject.get());
  currentSectionID = nowUnitStatus->sectionID;

  // Reported last, when the new unit, target and section are in place. A unit with a single link
  // offers no choice and reports nothing.
  if (leftNext.size() > 1)
    if (SingleRaceSceneManager* race = singleRaceSceneManager.get()) race->BranchRouteSelectionInLeyRingManager();
}

// ---- counts ---------------------------------------------------------------------------

int LeyRingManager::GetRingsPassedNum() const {
  // Counts passes, not rings: a ring passed on three laps gives three records, while
  // GetRingPassedRate counts it once.
  return static_cast<int>(std::count(goThroughLeyRings.begin(), goThroughLeyRings.end(), kPassed));
}

// allLeyRingList also holds the rings of branches not taken, and the caller can correct the total
// for that: 40 rings with an adjustment of -4 and 27 passed give 2700 / 36 = 75. Integer division
// rounds down, so 1 of 3 gives 33.
int LeyRingManager::GetRingPassedRate(int numForAdjustTotalNumOfRings) const {
  int passed = 0;
  for (const Ref<GameObject>& ring : allLeyRingList)
    if (ring)
      if (const LeyRingStatus* status = ring->GetComponent<LeyRingStatus>(); status && status->isPassed) ++passed;
  const int total = static_cast<int>(allLeyRingList.size()) + numForAdjustTotalNumOfRings;
  // An adjustment that leaves no rings (or fewer than none) gives no rate.
  if (total <= 0) return 0;
  return std::clamp(passed * 100 / total, 0, 100);
}

// From here on RaceSceneUpdate returns before judging any ring.
void LeyRingManager::FinishRace() { isFinishRace = true; }
