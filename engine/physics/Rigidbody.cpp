/*
 * Queues what callers ask of a body and turns it into motion once per physics step. The force,
 * torque and move calls only store their input and wake the body. Integrate later spends that
 * input, updating velocities first and the transform after them. Vectors and rotations that are
 * not finite are refused at the door, so one bad call cannot spoil the sums already waiting.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Rigidbody)

namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quaternion q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// A body without mass would take infinite accelerations.
float SafeMass(float m) { return std::isfinite(m) && m > 1e-7f ? m : 1e-7f; }

}  // namespace

void Rigidbody::Accumulated::Add(Vector3 v, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: force += v; break;
    case ForceMode::Acceleration: acceleration += v; break;
    case ForceMode::Impulse: impulse += v; break;
    case ForceMode::VelocityChange: velocityChange += v; break;
  }
}

// Force and acceleration scale with dt; impulse and velocityChange do not. With m = 2 and dt =
// 0.02, a force of 10 adds 0.1 to the velocity, an impulse of 10 adds 5. The sum must be taken
// before the reset, or the input would be lost.
Vector3 Rigidbody::Accumulated::Take(float dt, float m) {
  Vector3 dv = (force / m + acceleration) * dt + impulse / m + velocityChange;
  *this = Accumulated{};
  return dv;
}

// Assigning the current value wakes nothing. The new value is stored before the call, so the scene
// cannot see the old state.
RigidbodyFlag& RigidbodyFlag::operator=(bool value) {
  if (value != value_) {
    value_ = value;
    Physics::WakeBody(owner_);
  }
  return *this;
}

Vector3 Rigidbody::position() const { return transform()->position(); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (!Finite(force)) {
    Debug::LogError("Rigidbody.AddForce: the force is not a finite vector; ignored");
    return;
  }
  linear_.Add(force, mode);
  Physics::WakeBody(this);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (!Finite(torque)) {
    Debug::LogError("Rigidbody.AddTorque: the torque is not a finite vector; ignored");
    return;
  }
  angular_.Add(torque, mode);
  Physics::WakeBody(this);
}

void Rigidbody::MovePosition(Vector3 p) {
  if (!Finite(p)) {
    Debug::LogError("Rigidbody.MovePosition: the position is not a finite vector; ignored");
    return;
  }
  // A second call before the step replaces the first; targets do not add up.
  targetPosition_ = p;
  hasTargetPosition_ = true;
  Physics::WakeBody(this);
}

void Rigidbody::MoveRotation(Quaternion q) {
  if (!Finite(q)) {
    Debug::LogError("Rigidbody.MoveRotation: the rotation is not finite; ignored");
    return;
  }
  targetRotation_ = q.normalized();
  hasTargetRotation_ = true;
  Physics::WakeBody(this);
}

void Rigidbody::Integrate(float dt, Vector3 gravity) {
  Transform* t = transform();
  if (!t) return;
  if (isKinematic) {
    // Dropped rather than kept, so forces added while kinematic do not burst out when the body
    // turns dynamic. The velocity fields stay as they are.
    linear_ = Accumulated{};
    angular_ = Accumulated{};
  } else {
    float m = SafeMass(mass);
    velocity += linear_.Take(dt, m);
    if (useGravity) velocity += gravity * dt;
    // Dividing keeps the factor between 0 and 1 for any finite drag, so damping never reverses the
    // motion: drag 100 at dt 0.02 gives 1/3, where 1 - drag * dt would give -1.
    velocity *= 1.0f / (1.0f + std::max(drag, 0.0f) * dt);
    angularVelocity += angular_.Take(dt, m);
    angularVelocity *= 1.0f / (1.0f + std::max(angularDrag, 0.0f) * dt);
    // Velocity is a public field and sums can overflow, so it is checked again before it reaches
    // the transform.
    if (!Finite(velocity)) {
      Debug::LogError("Rigidbody: the velocity of " + gameObject()->name() + " is not finite; stopped");
      velocity = {};
    }
    if (!Finite(angularVelocity)) {
      Debug::LogError("Rigidbody: the angular velocity of " + gameObject()->name() + " is not finite; stopped");
      angularVelocity = {};
    }
  }

  // A target wins over velocity for this step, but the velocity survives and carries on from there
  // at the next.
  if (hasTargetPosition_) {
    t->SetPosition(targetPosition_);
  } else if (!isKinematic && velocity.sqrMagnitude() > 0) {
    t->SetPosition(t->position() + velocity * dt);
  }
  if (hasTargetRotation_) {
    t->SetRotation(targetRotation_);
  } else if (!isKinematic) {
    float w = angularVelocity.magnitude();
    // The turn is multiplied on the left because angularVelocity is in world axes. The test on w
    // avoids dividing by zero, and normalizing stops rounding errors from building up.
    if (w > 0) t->SetRotation((Quaternion::AngleAxis(w * dt * Mathf::Rad2Deg, angularVelocity / w) * t->rotation()).normalized());
  }
  hasTargetPosition_ = hasTargetRotation_ = false;
}

void Rigidbody::Fields(Archive& ar) {
  ar("mass", mass);
  ar("drag", drag);
  ar("angularDrag", angularDrag);
  ar("useGravity", useGravity);
  ar("isKinematic", isKinematic);
  // Checked on reading only; a mass assigned in code is bounded by SafeMass at each step instead.
  if (ar.reading() && !(std::isfinite(mass) && mass > 0)) {
    Debug::LogError("Rigidbody.mass: " + std::to_string(mass) + " is not a positive mass; using 1");
    mass = 1.0f;
  }
}

void Rigidbody::OnEnable() { Physics::RegisterBody(this); }
void Rigidbody::OnDisable() { Physics::UnregisterBody(this); }
// A new body, even a disabled one, may now be the nearest one of the colliders below it.
void Rigidbody::Attached() { Physics::BodiesChangedBelow(gameObject()); }
Rigidbody::~Rigidbody() {
  Physics::UnregisterBody(this);
  // Taken off a living object: the colliders below look for their body again. (When the
  // whole object goes, its colliders go with it.)
  if (GameObject* go = gameObject(); go && go->IsAlive()) Physics::BodiesChangedBelow(go);
}

}  // namespace engine
