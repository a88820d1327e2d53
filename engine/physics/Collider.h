#pragma once
// Base of the physics shapes attached to game objects. A collider takes part in queries and
// triggers while it is enabled and its object is active. Its shape follows the object's
// transform: position, rotation and lossy scale (skew from rotated, non-uniformly scaled
// parents is ignored).
//
// Solid colliders only block rays and casts: bodies pass through each other, nothing pushes
// them apart and no collision callbacks are raised (the game steers its bodies by velocity).
//
// The physics scene keeps each collider's world shape and bounds, rebuilt when its
// transform changes (see engine/Transform.h) or one of its shape fields is assigned.
#include <algorithm>
#include <cmath>
#include <concepts>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/physics/detail/Geometry.h"

namespace engine {

class Collider;
class Rigidbody;
struct RaycastHit;
struct Ray;

namespace physics_detail {
void ShapeFieldChanged(Collider* owner);
}

// A stored field a collider's shape is made from (radius, size, centre, ...). It reads as
// its value and is assigned as one; an assignment that changes it tells the physics scene,
// so the cached shape is rebuilt before the next query or step.
template <class T>
class ColliderField {
 public:
  using archive_value_type = T;

  ColliderField(Collider* owner, T value) : owner_(owner), value_(std::move(value)) {}
  ColliderField(const ColliderField&) = delete;
  ColliderField& operator=(const ColliderField& other) { return *this = other.value_; }
  ColliderField& operator=(const T& value) {
    if (!(value_ == value)) {
      value_ = value;
      physics_detail::ShapeFieldChanged(owner_);
    }
    return *this;
  }

  operator const T&() const { return value_; }
  const T& get() const { return value_; }
  const T* operator->() const { return &value_; }

  template <class U>
  ColliderField& operator+=(const U& u) { return *this = static_cast<T>(value_ + u); }
  template <class U>
  ColliderField& operator-=(const U& u) { return *this = static_cast<T>(value_ - u); }
  template <class U>
  ColliderField& operator*=(const U& u) { return *this = static_cast<T>(value_ * u); }
  template <class U>
  ColliderField& operator/=(const U& u) { return *this = static_cast<T>(value_ / u); }

 private:
  Collider* owner_;
  T value_;
};

// A vector field (a centre, a box size): the same, with axes that read and assign as floats
// (box->size.y = 2 counts as a change of the size).
template <>
class ColliderField<Vector3> {
 public:
  using archive_value_type = Vector3;

  class Axis {
   public:
    Axis(const Axis&) = delete;
    Axis& operator=(const Axis& other) { return *this = static_cast<float>(other); }
    Axis& operator=(float v) {
      if (value_ != v) {
        value_ = v;
        physics_detail::ShapeFieldChanged(field_->owner_);
      }
      return *this;
    }
    Axis& operator+=(float d) { return *this = value_ + d; }
    Axis& operator-=(float d) { return *this = value_ - d; }
    Axis& operator*=(float d) { return *this = value_ * d; }
    Axis& operator/=(float d) { return *this = value_ / d; }
    operator float() const { return value_; }

   private:
    friend class ColliderField;
    Axis(ColliderField* field, float v) : field_(field), value_(v) {}
    ColliderField* field_;
    float value_;
  };

  Axis x, y, z;

  ColliderField(Collider* owner, Vector3 v) : x(this, v.x), y(this, v.y), z(this, v.z), owner_(owner) {}
  ColliderField(const ColliderField&) = delete;
  ColliderField& operator=(const ColliderField& other) { return *this = other.get(); }
  ColliderField& operator=(const Vector3& v) {
    if (!(get() == v)) {
      x.value_ = v.x;
      y.value_ = v.y;
      z.value_ = v.z;
      physics_detail::ShapeFieldChanged(owner_);
    }
    return *this;
  }
  ColliderField& operator+=(const Vector3& v) { return *this = get() + v; }
  ColliderField& operator-=(const Vector3& v) { return *this = get() - v; }
  ColliderField& operator*=(float s) { return *this = get() * s; }
  ColliderField& operator/=(float s) { return *this = get() / s; }

  Vector3 get() const { return {x.value_, y.value_, z.value_}; }
  operator Vector3() const { return get(); }

  // The vector's operators, which a conversion would not reach.
  Vector3 operator+(const Vector3& o) const { return get() + o; }
  Vector3 operator-(const Vector3& o) const { return get() - o; }
  Vector3 operator-() const { return -get(); }
  Vector3 operator*(float s) const { return get() * s; }
  Vector3 operator/(float s) const { return get() / s; }
  float operator[](int i) const { return get()[i]; }
  bool operator==(const Vector3& o) const { return get() == o; }

 private:
  Collider* owner_;
};

namespace physics_detail {
struct PhysicsScene;

// What the physics scene keeps of a collider it knows.
struct ColliderProxy {
  PhysicsScene* scene = nullptr;  // the scene the collider is registered in; null when not
  // That scene's list of the colliders moved since their shape was built, which a move of
  // the transform joins at once (it is told of every move of the object and its parents).
  std::vector<Collider*>* shapeQueue = nullptr;
  void* leaf = nullptr;           // its leaf in the scene's bounding-volume tree
  WorldShape shape;
  Bounds bounds;
  unsigned version = 0;  // the transform version the shape was built at
  bool fieldsChanged = false;
  bool queuedShape = false;
  bool queuedBody = false;
  bool bodyKnown = false;
  Ref<Rigidbody> body;  // the nearest rigid body on the object or a parent, in any state
  bool hadBody = false;
  bool inBodyList = false;  // moves with an active body; its leaf is in the bodies' tree
  bool ownListens = false;  // a component on the collider's object overrides a trigger callback
  bool inStaticListeners = false;
  unsigned listenerIndex = 0;  // its place in the scene's list of those
  // Whether a component on its side (its object and its body's object) overrides a trigger
  // callback, as of the scene's listener count `listenEpoch`.
  bool sideListens = false;
  unsigned listenEpoch = 0;
};
}  // namespace physics_detail

class Collider : public Component, private TransformObserver {
 public:
  ~Collider() override;

  // A trigger reports overlaps (OnTriggerEnter / Stay / Exit) and is not solid; rays see it
  // as the query's trigger setting says.
  bool isTrigger = false;
  // Centre of the shape in the object's local space.
  ColliderField<Vector3> center{this, Vector3{}};

  // The rigid body the collider moves with: the nearest one on its object or a parent
  // (nullptr when there is none, or it is disabled or inactive).
  Rigidbody* attachedRigidbody() const;
  // World-space axis-aligned box around the shape.
  Bounds bounds() const;
  // The point of the shape nearest to `position` (the position itself when inside).
  Vector3 ClosestPoint(Vector3 position) const;
  // A ray against this collider alone (ignores layers and the trigger setting).
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

  void Fields(Archive& archive) override;
  void OnEnable() override;
  void OnDisable() override;

  // Engine internals: the shape in world space, built now from the transform and fields.
  virtual physics_detail::WorldShape WorldShape() const = 0;
  // The same built into `shape` (which holds this collider's shape or is fresh), returning
  // its bounds: the physics scene's cached shape is rebuilt every frame its object moves.
  virtual Bounds RebuildWorldShape(physics_detail::WorldShape& shape) const;
  physics_detail::ColliderProxy& proxy() { return proxy_; }
  TransformObserver* observer() { return this; }

 protected:
  // The largest absolute component of the lossy scale.
  static float MaxAbs(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

 private:
  void OnTransformChanged() override;
  void OnHierarchyChanged() override;
  physics_detail::ColliderProxy proxy_;
};

}  // namespace engine
