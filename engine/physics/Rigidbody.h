#pragma once
// A body the physics step moves. Each fixed step, for a body that is not kinematic:
//
//   v += (gravity if useGravity + accumulated force / mass + accumulated acceleration) * dt
//        + accumulated impulse / mass + accumulated velocity change
//   v *= 1 / (1 + drag * dt)
//   position += v * dt          (or the MovePosition target, when one was given)
//
// and the same for the angular velocity (radians per second, world axes) with torque,
// angularDrag and the rotation. Torques act as if the body's inertia were its mass on every
// axis. Everything added with AddForce / AddTorque, in any mode, is applied at the next step
// and then cleared, so a force added once per frame acts on one step.
//
// A kinematic body ignores forces, gravity and its velocity; it only goes where MovePosition
// and MoveRotation (or its transform) put it. Bodies never collide with each other.
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Math.h"

namespace engine {

#define ENGINE_FORCE_MODE_MEMBERS(X) X(Force, 0) X(Impulse, 1) X(VelocityChange, 2) X(Acceleration, 5)
// Force: mass-scaled, per second. Acceleration: per second, ignores mass. Impulse: mass-scaled,
// at once. VelocityChange: at once, ignores mass.
enum class ForceMode : int { ENGINE_FORCE_MODE_MEMBERS(ENGINE_ENUM_DECL_) };

class Rigidbody;

namespace physics_detail {
struct PhysicsScene;

// What the physics scene keeps of a body it knows.
struct BodyProxy {
  PhysicsScene* scene = nullptr;  // the scene the body is registered in; null when not
  // In the scene's list of the bodies a step may move: those that are not kinematic, and
  // kinematic ones with a move or something added waiting.
  bool listed = false;
};
}  // namespace physics_detail

// A body's switch (kinematic or not) that reads and assigns as a bool; a change tells the
// physics scene, which steps only the bodies that may move.
class RigidbodyFlag {
 public:
  using archive_value_type = bool;

  RigidbodyFlag(Rigidbody* owner, bool value) : owner_(owner), value_(value) {}
  RigidbodyFlag(const RigidbodyFlag&) = delete;
  RigidbodyFlag& operator=(const RigidbodyFlag& other) { return *this = other.value_; }
  RigidbodyFlag& operator=(bool value);
  operator bool() const { return value_; }
  bool get() const { return value_; }

 private:
  Rigidbody* owner_;
  bool value_;
};

class Rigidbody : public Component {
 public:
  Vector3 velocity{};
  Vector3 angularVelocity{};
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  RigidbodyFlag isKinematic{this, false};

  float speed() const { return velocity.magnitude(); }
  Vector3 position() const;
  Quaternion rotation() const;

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  // Moves the body to the position (rotation) at the next physics step.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  void Fields(Archive& archive) override;
  void OnEnable() override;
  void OnDisable() override;
  void Attached() override;
  ~Rigidbody() override;

  // Engine internals: one integration step.
  void Integrate(float dt, Vector3 gravity);
  // A step of a kinematic body with no MovePosition or MoveRotation waiting only clears what
  // was added: it moves nothing.
  bool StepMovesNothing() const { return isKinematic && !hasTargetPosition_ && !hasTargetRotation_; }
  void ClearAdded() {
    linear_ = Accumulated{};
    angular_ = Accumulated{};
  }
  // Whether a later step may move the body, with nothing more said to it.
  bool MayMove() const { return !isKinematic || hasTargetPosition_ || hasTargetRotation_; }
  physics_detail::BodyProxy& proxy() { return proxy_; }

 private:
  struct Accumulated {
    Vector3 force{}, acceleration{}, impulse{}, velocityChange{};
    void Add(Vector3 v, ForceMode mode);
    // The velocity change over dt for a body of mass m; clears what was added.
    Vector3 Take(float dt, float m);
  };
  Accumulated linear_, angular_;
  bool hasTargetPosition_ = false, hasTargetRotation_ = false;
  Vector3 targetPosition_{};
  Quaternion targetRotation_{};
  physics_detail::BodyProxy proxy_;
};

}  // namespace engine

ENGINE_ENUM_TABLE(engine::ForceMode, ENGINE_FORCE_MODE_MEMBERS)
