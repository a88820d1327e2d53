#pragma once
// A lock-on marker of the timed hunt; the component names the marker template, the record
// and the job step live here. A shown marker sits 20 units from the camera on the line to
// its ghost, facing the camera without roll.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/jobs/TransformAccess.h"

#define SINGLE_PLAY_HUNT_LOCK_ON_MARKER_STATE_MEMBERS(X) X(WAIT, 0) X(INDICATE, 1)

class SinglePlayHuntLockOnMarker : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(LockOnMarkerState, int, SINGLE_PLAY_HUNT_LOCK_ON_MARKER_STATE_MEMBERS)

  struct LockOnMarkerStruct {
    std::int32_t id = 0;
    LockOnMarkerState currentState = LockOnMarkerState::WAIT;
    engine::Vector3 waitPosition{9999, 9999, 9999};
    std::int32_t targetGhostID = -1;
    engine::Vector3 targetGhostPosition{9999, 9999, 9999};
    engine::Vector3 playerPosition{9999, 9999, 9999};
    engine::Vector3 cameraPosition{9999, 9999, 9999};
    float distanceFromPlayerForMove = 20;
  };

  static void LockOnMarkerTransformUpdate(const LockOnMarkerStruct& marker, engine::TransformAccess& transform);
};

ENGINE_ENUM_TABLE(SinglePlayHuntLockOnMarker::LockOnMarkerState, SINGLE_PLAY_HUNT_LOCK_ON_MARKER_STATE_MEMBERS)
