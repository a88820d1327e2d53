/*
 * Sets up a course obstacle, casts its effect on contact and holds the motion maths of the
 * transform job. Init must run first: it stores the manager that OnTriggerEnter casts through and
 * finds the entity that is to move. Motion itself works on plain ObstacleStruct records: Execute
 * hands one record and its transform to Step, which advances the timers and states, then writes a
 * position or a scale. Step advances an easing rate but only reads the eased value, so whoever
 * owns the record has to refresh that value from the curve.
 */
#include "race/items/SinglePlayObstacle.h"

#include <cmath>

#include "core/util/Util.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/jobs/TransformAccess.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "flight/magic/DealMagicEffectManager.h"
#include "race/items/SinglePlayObstacleManager.h"
#include "race/racers/SingleRaceCPU.h"

ENGINE_REGISTER_COMPONENT(SinglePlayObstacle)

using namespace engine;

void SinglePlayObstacle::Fields(Archive& ar) {
  ar("obstacleType", obstacleType);
  ar("buffType", buffType);
  ar("reciprocateRange", reciprocateRange);
  ar("reciprocateOneWayTime", reciprocateOneWayTime);
  ar("reciprocateTiltAngleX", reciprocateTiltAngleX);
  ar("reciprocateTiltAngleZ", reciprocateTiltAngleZ);
  ar("reciprocateTimeToWaitInEdge", reciprocateTimeToWaitInEdge);
  ar("reciprocateEasingCurve", reciprocateEasingCurve);
  ar("rollDirection", rollDirection);
  ar("rollWidth", rollWidth);
  ar("rollHeight", rollHeight);
  ar("rollSpeed", rollSpeed);
  ar("rollTiltAngleX", rollTiltAngleX);
  ar("rollTiltAngleZ", rollTiltAngleZ);
  ar("scalingRangeMin", scalingRangeMin);
  ar("scalingRangeMax", scalingRangeMax);
  ar("scalingOneWayTime", scalingOneWayTime);
  ar("scalingTimeToWaitInMaximumAndMinimum", scalingTimeToWaitInMaximumAndMinimum);
  ar("scalingEasingCurve", scalingEasingCurve);
  ar("materials", materialNames_);
  ar("obstancleObjects", obstancleObjects);
  // Materials are rebuilt from their names on reading only; writing leaves the list as it is.
  if (ar.reading()) {
    materials.clear();
    for (const std::string& n : materialNames_) materials.push_back(std::make_shared<Material>(n));
  }
}

void SinglePlayObstacle::Init(SinglePlayObstacleManager* manager, DealMagicEffectManager* deal) {
  obstacleManager = manager;
  dealMagicEffectManager = deal;
  GameObject* found = Util::GetObjectInAllChildren(gameObject(), kEntityName);
  if (!found) {
    // Without its moving part the obstacle moves as a whole.
    Debug::LogError("SinglePlayObstacle: " + name() + " has no \"" + kEntityName + "\"; the obstacle itself moves");
    found = gameObject();
  }
  entity = found;
  // The entity's trigger reaches this component only through a body on the obstacle; a
  // scene that gave none gets a still one.
  if (!GetComponent<Rigidbody>()) {
    auto* body = gameObject()->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
  }
  // Only the x scale is kept, because SCALING later writes one uniform scale to all three axes.
  entityOriginalScale = found->transform()->localScale().x;
  // A separate entity is drawn by the look created below, so its own renderer is switched off.
  // When the obstacle stands in for the entity, its renderer stays on.
  if (found != gameObject())
    if (auto* r = found->GetComponent<Renderer>()) r->SetEnabled(false);
  // The order here is the reverse of ObstacleBuffController's materials: 0 is SHINE_BALL and 1 is
  // THORN_BALL. Other buffs keep -1 and get no look.
  int look = -1;
  if (buffType == ItemLot::ITEM::SHINE_BALL) look = 0;
  else if (buffType == ItemLot::ITEM::THORN_BALL) look = 1;
  if (look < 0) return;
  if (look >= static_cast<int>(obstancleObjects.size()) || !obstancleObjects[static_cast<size_t>(look)]) {
    Debug::LogWarning("SinglePlayObstacle: " + name() + " has no look for its " + EnumName(buffType));
    return;
  }
  // As a child of the entity, the look follows its movement and scaling without any code of its
  // own.
  GameObject* visual = Instantiate(*obstancleObjects[static_cast<size_t>(look)].get(), found->transform());
  visual->transform()->SetLocalPosition({});
  visual->transform()->SetLocalScale({1, 1, 1});
}

void SinglePlayObstacle::OnTriggerEnter(Collider& other) {
  GameObject* go = other.gameObject();
  if (!go || !dealMagicEffectManager) return;
  if (go->CompareTag("Player")) {
    dealMagicEffectManager->UseMagic(static_cast<int>(buffType), 0);
  } else if (go->CompareTag(SingleRaceCPU::kTag)) {
    // The tagged collider may sit below the racer's own object, so the component is searched for
    // up the hierarchy. Racers that have finished are left out.
    SingleRaceCPU* racer = go->GetComponentInParent<SingleRaceCPU>();
    if (!racer || racer->isRaceEnd || racer->isGoal) return;
    dealMagicEffectManager->UseMagic(static_cast<int>(buffType), racer->npcID);
  }
}

// The order of the turns matters. A swing displacement lies on the X axis, so the X tilt changes
// it only after a Z tilt has turned it off that axis; the heading comes last and turns the tilted
// path as a whole.
Vector3 SinglePlayObstacle::RotationMoveOfPosition(Vector3 position, float angleX, float angleY, float angleZ) {
  Vector3 p = Quaternion::Euler(0, 0, angleZ) * position;
  p = Quaternion::Euler(angleX, 0, 0) * p;
  return Quaternion::Euler(0, angleY, 0) * p;
}

// With no transform the record's timers and states still advance, but nothing is moved. A record
// that is not ACTIVE is frozen and resumes where it stopped.
void SinglePlayObstacle::Step(ObstacleStruct& r, float dt, TransformAccess* t) {
  if (r.currentState != ObstacleState::ACTIVE) return;
  // Only the heading is taken from the transform; the tilts come from the record.
  const auto yaw = [t] { return t ? t->rotation().eulerAngles().y : 0.0f; };
  switch (r.obstacleType) {
    case ObstacleType::FIX:
      break;
    case ObstacleType::RECIPROCATE:
      // The rate rests at exactly 1 or 0 during a wait, and so tells which way to go next: 1 leads
      // to RETURN, 0 to OUTBOUND. The step that ends the wait does not move the entity; movement
      // begins with the next one.
      if (r.reciprocateState == ReciprocateState::WAIT) {
        r.reciprocateTimeToWaitInEdgeElapsedTime += dt;
        if (r.reciprocateTimeToWaitInEdgeElapsedTime >= r.reciprocateTimeToWaitInEdge) {
          r.reciprocateTimeToWaitInEdgeElapsedTime = 0;
          if (r.reciprocateEasingCurveRate > 0.99f) r.reciprocateState = ReciprocateState::RETURN;
          else if (r.reciprocateEasingCurveRate < 0.01f) r.reciprocateState = ReciprocateState::OUTBOUND;
        }
        break;
      }
      {
        // A one-way time of 0 jumps straight to the end instead of dividing by it.
        const float step = r.reciprocateOneWayTime > 0 ? dt / r.reciprocateOneWayTime : 1.0f;
        if (r.reciprocateState == ReciprocateState::OUTBOUND) {
          r.reciprocateEasingCurveRate += step;
          // Clamping to the end discards any overshoot. With a one-way time of 5 s and steps of
          // 0.02 s the rate grows by 0.004, so a crossing takes about 250 steps.
          if (r.reciprocateEasingCurveRate >= 1) {
            r.reciprocateEasingCurveRate = 1;
            r.reciprocateState = ReciprocateState::WAIT;
          }
        } else {
          r.reciprocateEasingCurveRate -= step;
          if (r.reciprocateEasingCurveRate <= 0) {
            r.reciprocateEasingCurveRate = 0;
            r.reciprocateState = ReciprocateState::WAIT;
          }
        }
        if (t) {
          // The base position is the middle of the swing. With a range of 30, an eased value of 0
          // gives d = -15 and an offset of +15 on X; a value of 1 gives an offset of -15.
          const float d = r.reciprocateRange * (r.reciprocateEasingCurveValue - 0.5f);
          const Vector3 displacement = Vector3{-1, 0, 0} * d;
          t->SetPosition(r.basePosition +
                         RotationMoveOfPosition(displacement, r.reciprocateTiltAngleX, yaw(), r.reciprocateTiltAngleZ));
        }
      }
      break;
    case ObstacleType::ROLL: {
      if (t) {
        // rollAngle is in degrees, while the sine and cosine need radians.
        const float a = r.rollAngle * 0.017453292f;
        // Width and height are full diameters, hence the halves: with both at 20, angle 0 lies 10
        // to the right of the base and angle 90 lies 10 above it.
        const Vector3 displacement =
            Vector3::right() * (std::cos(a) * r.rollWidth / 2) + Vector3::up() * (std::sin(a) * r.rollHeight / 2);
        t->SetPosition(r.basePosition + RotationMoveOfPosition(displacement, r.rollTiltAngleX, yaw(), r.rollTiltAngleZ));
      }
      // Advanced after the position is written, so the first step shows the starting angle. At a
      // speed of 180 a full round takes 2 s.
      r.rollAngle += (r.rollDirection == RollDirection::LEFT ? -r.rollSpeed : r.rollSpeed) * dt;
      break;
    }
    case ObstacleType::SCALING:
      // Works like the swing's wait: the resting rate picks the direction, 1 for MAKE_SMALLER and
      // 0 for MAKE_BIGGER.
      if (r.scalingState == ScalingState::WAIT) {
        r.scalingTimeToWaitInMaximumAndMinimumElapsedTime += dt;
        if (r.scalingTimeToWaitInMaximumAndMinimumElapsedTime >= r.scalingTimeToWaitInMaximumAndMinimum) {
          r.scalingTimeToWaitInMaximumAndMinimumElapsedTime = 0;
          if (r.scalingEasingCurveRate > 0.99f) r.scalingState = ScalingState::MAKE_SMALLER;
          else if (r.scalingEasingCurveRate < 0.01f) r.scalingState = ScalingState::MAKE_BIGGER;
        }
        break;
      }
      {
        const float step = r.scalingOneWayTime > 0 ? dt / r.scalingOneWayTime : 1.0f;
        if (r.scalingState == ScalingState::MAKE_BIGGER) {
          r.scalingEasingCurveRate += step;
          if (r.scalingEasingCurveRate >= 1) {
            r.scalingEasingCurveRate = 1;
            r.scalingState = ScalingState::WAIT;
          }
        } else {
          r.scalingEasingCurveRate -= step;
          if (r.scalingEasingCurveRate <= 0) {
            r.scalingEasingCurveRate = 0;
            r.scalingState = ScalingState::WAIT;
          }
        }
        if (t) {
          // The range is a factor on the entity's original scale, not an absolute size. With a
          // range of 1 to 3 and an eased value of 0.5, the factor is 2, so an original scale of
          // 1.5 becomes 3.
          const float s = r.entityOriginalScale *
                          (r.scalingRangeMin + (r.scalingRangeMax - r.scalingRangeMin) * r.scalingEasingCurveValue);
          t->SetLocalScale({s, s, s});
        }
      }
      break;
  }
}

// The records must stand in the same order as the job's transforms. Each call changes just the
// record and transform of its own index, which lets calls for different indices run in parallel.
void SinglePlayObstacle::ObstacleTransformUpdate::Execute(int index, TransformAccess& transform) const {
  Step(accessorArray[index], deltaTime, &transform);
}
