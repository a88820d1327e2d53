#pragma once
// The ley rings of a race course ("LeyRingManager"). The object tagged "RaceCourceObject"
// has two children: the lit-ring master, whose children are the units in course order (each
// with a LeyRingUnitStatus, its children the rings in flight order), and the dim-ring master,
// which mirrors it with the dim twins. Each ring's local z axis points back along the course,
// so the approaching player is on its positive side and crosses to the negative side.
//
// Each frame the player is measured in the target ring's local space; crossing its plane
// inside a local radius of 6 is a pass (chime, combo, vibration), outside a miss. Only
// DISPLAY_RING_COUNT rings ahead are lit; a crossed ring leaves a dim twin (none on the final
// lap). Units of a branch not taken are switched off up to the confluence.
#include <string>
#include <vector>

#include "core/types/SingleRaceUpdateObject.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "flight/effects/RingComboSource.h"
#include "flight/magic/LeyRingResults.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine
class MagicBroomMove;
class CourseOutManager;
class CourseOutUIManager;
class FlightStatusManager;
class SingleRaceSceneManager;
class LeyRingUnitStatus;
class PassPoint;

#define LEY_RING_SE_STATE_MEMBERS(X)                                                                       \
  X(PassLeyRing_A, 0) X(PassLeyRing_B, 1) X(PassLeyRing_C2, 2) X(PassLeyRing_D, 3) X(PassLeyRing_E, 4) \
  X(PassLeyRing_F, 5) X(PassLeyRing_G, 6)

class LeyRingManager : public engine::Component,
                       public SingleRaceUpdateObject,
                       public LeyRingResults,
                       public RingComboSource {
 public:
  // Which chime plays at the next pass; after G comes A again.
  ENGINE_ENUM_IN_CLASS(LeyRingSE_State, int, LEY_RING_SE_STATE_MEMBERS)

  static constexpr const char* kObjectName = "LeyRingManager";
  static constexpr const char* kCourseTag = "RaceCourceObject";
  // Pass test in the ring's local units: x² + y² below this.
  static constexpr float kSqrPassRadius = 36.0f;
  static constexpr float kChimeVolume = 0.5f;
  static constexpr float kWarpSoundVolume = 0.5f;
  static constexpr float kVibrationTime = 0.1f;
  static constexpr float kSpinScaleTime = 0.4f;
  static constexpr float kSpinRotateTime = 1.4f;

  // ---- Designers' settings ---------------------------------------------------------------
  int DISPLAY_RING_COUNT = 3;
  engine::PrefabRef leyRingEffectTemplate;
  engine::Ref<engine::GameObject> player;
  engine::Ref<MagicBroomMove> magicBroomMove;
  engine::Ref<CourseOutManager> courseOutManager;
  engine::Ref<CourseOutUIManager> courseOutUIManager;
  engine::Ref<FlightStatusManager> flightStatusManager;
  engine::Ref<SingleRaceSceneManager> singleRaceSceneManager;

  // ---- Read by others --------------------------------------------------------------------
  // One entry per ring crossed, in order: 0 pass, 1 miss. Others read it through
  // goThroughLeyRingList().
  std::vector<int> goThroughLeyRings;
  static constexpr size_t kPassRecordRoom = 1024;
  bool isFinalLap = false;
  bool isFinishRace = false;
  int raceLapNum = 0;
  int nowLapNum = 1;
  int comboCount = 0;
  int maxComboCount = 0;
  std::string currentSectionID;
  LeyRingSE_State LeyRingSE_StateCache = LeyRingSE_State::PassLeyRing_A;

  // ---- Run-time state --------------------------------------------------------------------
  engine::Ref<engine::ParticleSystem> leyRingEffect_PS;
  int nowUnitNum = 0;
  int nowUnitRingCount = 0;
  int nextUnitCount = 0;
  int targetLeyRingNum = 0;
  int raceUnitCount = 0;
  engine::Ref<engine::GameObject> targetRingObject;
  engine::Ref<engine::GameObject> prevousRingObject;
  std::vector<engine::Ref<engine::GameObject>> nowUnitLeyRingArray;
  std::vector<engine::Ref<engine::GameObject>> nowUnitInActiveRingArray;
  engine::Ref<LeyRingUnitStatus> nowUnitStatus;
  std::vector<engine::Ref<LeyRingUnitStatus>> raceUnitStatusArray;
  std::vector<engine::Ref<engine::GameObject>> raceInActiveUnitArray;
  std::vector<engine::Ref<engine::GameObject>> allLeyRingList;
  engine::Vector3 playerPositionInNextRing{};
  float sqrPlayer2Ring = 0.0f;
  bool isCanEnterNextUnit = false;
  bool isDisplayNextUnit = false;
  bool isHuntOrStage14Mode = false;
  bool isInitialized = false;

  // ---- Operations ------------------------------------------------------------------------
  // Set-up, after the race manager has counted the units and read the laps.
  void Init();
  void RaceSceneUpdate() override;
  // The player's target pass point entered another section (with its warp-exit flag).
  void ChangeUnitByOther(PassPoint* passPoint, bool isWarp);
  // Rings passed, counting a ring once per lap it was passed in.
  int GetRingsPassedNum() const;
  // Share of the course's rings passed at least once, in percent (0 to 100).
  int GetRingPassedRate(int numForAdjustTotalNumOfRings) const;
  void FinishRace();

  // Lights `count` rings of a unit; false when the unit has fewer rings than that.
  bool DisplayUnitLeyRing(int unitIndex, int count);
  // Lights the units after the current one.
  void DisplayNextUnit();
  // The spin-in of a newly lit ring.
  void RotateLeyRing(engine::GameObject* ring);
  // Lights a ring of a unit and puts out the ring just crossed.
  void SwitchLeyRing(int unitIndex, int ringIndex, bool useEffect, bool hideDim);
  // Puts out the ring just crossed (its dim twin shown unless hideDim).
  void OnlyHideLeyRing(bool hideDim);
  // The target ring's plane has been crossed.
  void ReachLeyRing();

  // LeyRingResults
  const std::vector<int>& goThroughLeyRingList() const override { return goThroughLeyRings; }
  // RingComboSource
  int CurrentRingCombo() const override { return comboCount; }

  void Fields(engine::Archive& ar) override;

 private:
  struct RestPose {
    engine::Ref<engine::GameObject> ring;
    float scale = 1.0f;
    engine::Vector3 euler{};
  };
  bool ValidUnit(int unitIndex) const;
  // A unit's rings (or its dim rings) into `out`, which keeps its room: a unit loaded or hidden
  // mid-race builds no list.
  void RingsOf(int unitIndex, std::vector<engine::Ref<engine::GameObject>>& out) const;
  void DimRingsOf(int unitIndex, std::vector<engine::Ref<engine::GameObject>>& out) const;
  std::vector<engine::Ref<engine::GameObject>> ringScratch_;
  std::vector<int> seenUnits_;
  engine::GameObject* RingOf(int unitIndex, int ringIndex) const;
  engine::GameObject* DimRingOf(int unitIndex, int ringIndex) const;
  engine::Ref<engine::GameObject> RingAt(int ringIndex) const;
  void LoadUnit(int unitIndex);
  void LightRing(int unitIndex, int ringIndex);
  void HideUnit(int unitIndex, bool hideDim);
  // A point in the ring's local space, the ring taken at its resting scale.
  engine::Vector3 RingLocalPosition(engine::GameObject* ring, engine::Vector3 worldPoint) const;
  // Each ring's pose at set-up, the end of its spin-in.
  std::vector<RestPose> restPoses_;
};

ENGINE_ENUM_TABLE(LeyRingManager::LeyRingSE_State, LEY_RING_SE_STATE_MEMBERS)
