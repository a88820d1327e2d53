/*
 * Declares the component that brings up to three racers in along paths and tells the pre-race
 * manager when the first slot is done.
 */
#pragma once
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/vcam/SmoothPath.h"

namespace engine {
class Transform;
}
class PreRaceDirectionManager;
class SingleRacePartner;

// The racers' approach paths ("PF_CPUPreRaceDirection"): each racer rides a cart along a
// short smooth path down to its grid point raised by the rise height.
class PreRaceDirectionSelector : public engine::Component {
 public:
  static constexpr float kArrivalDistance = 1.0f;
  static constexpr float kForcedSpeed = 50.0f;
  static constexpr float kPartnerReleaseDelay = 1.0f;

  // Paired by index with cartArray and the racers: entry i of each belongs to racer i.
  std::vector<engine::Ref<engine::SmoothPath>> smoothPathArray;
  std::vector<engine::Ref<engine::DollyCart>> cartArray;
  bool isInit = false;
  // Set on arrival, or when a slot has no racer or path; a set mark also stops LateUpdate from
  // moving that racer.
  bool isCPUMark[3] = {false, false, false};
  bool isStage14Mode = false;
  int numOfNPCInThisRace = 0;
  std::vector<engine::Ref<engine::Transform>> cpuTransformArray;
  engine::Vector3 cpuStartPosition[3];
  engine::Ref<PreRaceDirectionManager> preRaceManager;
  // Filled outside hunts only, with the partners to be released kPartnerReleaseDelay after Init.
  std::vector<engine::Ref<SingleRacePartner>> partnerArray;

  void Init(engine::Transform* cpu1, engine::Transform* cpu2, engine::Transform* cpu3, float levitateHight,
            PreRaceDirectionManager* manager, bool isHunt, int numOfNPCInThisRace);
  void StartCPUMove(float speed);
  void ForceReadyCPU();
  float GetRepresentativeCPUPathLength() const;
  void ReadyToStartRace();
  void LateUpdate() override;
  void Fields(engine::Archive& ar) override;
};
