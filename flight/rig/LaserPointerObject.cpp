/*
 * Redraws a two-point line each frame from this object to whatever a ray along its forward meets.
 */
#include "flight/rig/LaserPointerObject.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/physics/Physics.h"

void LaserPointerObject::Start() {
  lineRenderer_ = GetComponent<engine::LineRenderer>();
  if (!lineRenderer_) {
    engine::Debug::LogError("LaserPointerObject on \"" + name() + "\" needs a LineRenderer on the same object");
    return;
  }
  // LateUpdate writes points 0 and 1, so both must exist; a longer line keeps its count.
  if (lineRenderer_->positionCount() < 2) lineRenderer_->SetPositionCount(2);
}

// After every move of the frame, so the beam starts where the hand is drawn.
void LaserPointerObject::LateUpdate() {
  if (!lineRenderer_) return;
  engine::Vector3 origin = transform()->position();
  engine::Vector3 forward = transform()->forward();
  engine::RaycastHit hit;
  // With MaxDistance 100, a hit 3 units away ends the beam there, and a miss ends it at 100.
  engine::Vector3 end = engine::Physics::Raycast(origin, forward, hit, MaxDistance) ? hit.point : origin + forward * MaxDistance;
  lineRenderer_->SetPosition(0, origin);
  lineRenderer_->SetPosition(1, end);
}

ENGINE_REGISTER_COMPONENT(LaserPointerObject)
