#pragma once
// A lock-on marker of a hunt stage. The component only names the marker template; the record
// and the job step live here. A shown marker sits a fixed distance from the camera on the line
// to its ghost, so it looks the same size however far the ghost is, and faces the camera
// without roll.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/jobs/TransformAccess.h"

#define SINGLE_PLAY_BATTLE_LOCK_ON_MARKER_STATE_MEMBERS(X) X(INACTIVE, 0) X(INDICATE, 1)

class SinglePlayBattleLockOnMarker : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(LockOnMarkerState, int, SINGLE_PLAY_BATTLE_LOCK_ON_MARKER_STATE_MEMBERS)

  static constexpr float kParkedCoordinate = 9999.0f;

  struct LockOnMarkerStruct {
    std::int32_t id = 0;
    LockOnMarkerState currentState = LockOnMarkerState::INACTIVE;
    engine::Vector3 waitPosition{kParkedCoordinate, kParkedCoordinate, kParkedCoordinate};
    std::int32_t targetGhostID = -1;
    engine::Vector3 targetGhostPosition{kParkedCoordinate, kParkedCoordinate, kParkedCoordinate};
    engine::Vector3 playerPosition{kParkedCoordinate, kParkedCoordinate, kParkedCoordinate};
    engine::Vector3 cameraPosition{kParkedCoordinate, kParkedCoordinate, kParkedCoordinate};
    float distanceFromPlayerForMove = 20;
    float lockOnMarkerTime = 0;
    float elapsedTimeSinceDisplay = 0;
  };

  // One marker's job step: parks an inactive one; places and turns a shown one and counts its
  // time, going inactive (parked by the next step) once the time is up.
  static void LockOnMarkerTransformUpdate(LockOnMarkerStruct& marker, engine::TransformAccess& transform,
                                          float deltaTime);
};

ENGINE_ENUM_TABLE(SinglePlayBattleLockOnMarker::LockOnMarkerState, SINGLE_PLAY_BATTLE_LOCK_ON_MARKER_STATE_MEMBERS)
