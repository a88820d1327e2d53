/*
 * Places one lock-on marker per call from the camera and ghost positions its manager wrote into
 * the record beforehand. The step changes the record's state itself when the display time runs
 * out.
 */
#include "battle/ghosts/SinglePlayBattleLockOnMarker.h"

#include "engine/Registry.h"

void SinglePlayBattleLockOnMarker::LockOnMarkerTransformUpdate(LockOnMarkerStruct& m, engine::TransformAccess& t,
                                                               float dt) {
  if (m.currentState == LockOnMarkerState::INACTIVE) {
    t.SetPosition(m.waitPosition);
    return;
  }
  // With the camera at the origin, the ghost at (0, 0, 100) and a distance of 20, the marker lands
  // at (0, 0, 20).
  const engine::Vector3 at =
      m.cameraPosition + (m.targetGhostPosition - m.cameraPosition).normalized() * m.distanceFromPlayerForMove;
  t.SetPosition(at);
  const engine::Vector3 facing = (m.cameraPosition - at).normalized();
  if (facing != engine::Vector3{}) {
    t.SetRotation(engine::Quaternion::LookRotation(facing, engine::Vector3::forward()));
    const engine::Vector3 e = t.localRotation().eulerAngles();
    // Dropping the local z angle removes the roll that the forward up-hint can bring in.
    t.SetLocalRotation(engine::Quaternion::Euler({e.x, e.y, 0}));
  }
  m.elapsedTimeSinceDisplay += dt;
  if (m.elapsedTimeSinceDisplay >= m.lockOnMarkerTime) {
    m.currentState = LockOnMarkerState::INACTIVE;
    m.elapsedTimeSinceDisplay = 0;
  }
}

ENGINE_REGISTER_COMPONENT(SinglePlayBattleLockOnMarker)
