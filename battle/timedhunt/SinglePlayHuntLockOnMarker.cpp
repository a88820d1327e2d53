/*
 * Places one marker per call from its record, which the step only reads.
 */
#include "battle/timedhunt/SinglePlayHuntLockOnMarker.h"

#include "engine/Registry.h"

void SinglePlayHuntLockOnMarker::LockOnMarkerTransformUpdate(const LockOnMarkerStruct& m, engine::TransformAccess& t) {
  if (m.currentState == LockOnMarkerState::WAIT) {
    t.SetPosition(m.waitPosition);
    return;
  }
  // The distance is fixed whatever the ghost's range: with the camera at the origin and a ghost at
  // (0, 0, 100), the marker sits at (0, 0, 20); a ghost 10 units away lies in front of its marker.
  const engine::Vector3 at =
      m.cameraPosition + (m.targetGhostPosition - m.cameraPosition).normalized() * m.distanceFromPlayerForMove;
  t.SetPosition(at);
  t.SetRotation(engine::Quaternion::LookRotation((m.cameraPosition - at).normalized(), engine::Vector3::forward()));
  const engine::Vector3 e = t.localRotation().eulerAngles();
  t.SetLocalRotation(engine::Quaternion::Euler({e.x, e.y, 0}));
}

ENGINE_REGISTER_COMPONENT(SinglePlayHuntLockOnMarker)
