#pragma once
// Position, rotation and scale of a game object in its parent's frame, and the hierarchy.
//
// World values (position, rotation, lossy scale, the local-to-world matrix) are cached: a
// change of a local value, of the parent or of an ancestor marks the transform and every
// transform below it dirty, and the next read recomputes them once from the parent's (a
// read of a clean transform is a load). Each time a transform becomes dirty its version
// goes up, so caches built on its world values (a collider's world shape) know when to
// rebuild, and its observers hear of it.
//
// The fields sit in cache lines by use: marking a subtree dirty reads the first line only, a
// job's capture of the local poses the second, and a collider's read of the world values (after
// a refresh that touched the same) the first three.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

// Told when a transform's world values change (engine internals: colliders watch theirs).
class TransformObserver {
 public:
  // The world values changed since they were last read: called once, when the transform
  // becomes dirty, not for every further change before the next read.
  virtual void OnTransformChanged() = 0;
  // The transform or one of its ancestors was given another parent.
  virtual void OnHierarchyChanged() {}

 protected:
  ~TransformObserver() = default;
};

class alignas(64) Transform {
 public:
  explicit Transform(GameObject* owner) : gameObject_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return gameObject_; }
  // The owner's life, so that Ref<Transform> reads as empty with its object.
  const std::shared_ptr<ObjectLife>& life() const;

  Transform* parent() const { return parent_; }
  // Changes the parent. With worldPositionStays the world pose is kept, else the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // A direct child by name, or a path of names "a/b/c" below this transform.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* other) const;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    localValid_ = false;
    MarkDirty();
  }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) {
    localRotation_ = q;
    localValid_ = false;
    MarkDirty();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    localValid_ = false;
    MarkDirty();
  }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vector3 position() const { return localToWorldMatrix().GetPosition(); }
  void SetPosition(Vector3 p);
  Quaternion rotation() const {
    Clean();
    return worldRotation_;
  }
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
  }
  // Product of the scales up the hierarchy (rotations ignored).
  Vector3 lossyScale() const {
    Clean();
    return lossyScale_;
  }
  // Local space to world space, and back.
  const Matrix4x4& localToWorldMatrix() const {
    Clean();
    return localToWorld_;
  }
  const Matrix4x4& worldToLocalMatrix() const;

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }
  void SetUp(Vector3 u) { SetRotation(Quaternion::FromToRotation(Vector3::up(), u)); }

  Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
  Vector3 InverseTransformVector(Vector3 v) const { return worldToLocalMatrix().MultiplyVector(v); }

  void Translate(Vector3 delta, Space space = Space::Self);
  void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
  void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
  void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

  // Engine internals.
  void DetachChild(Transform* child);
  void AttachChildRaw(Transform* child, int index = -1);
  void SetParentRaw(Transform* p);
  // Goes up each time the world values change (see the top of this file).
  unsigned version() const { return version_; }
  void AddObserver(TransformObserver* observer);
  void RemoveObserver(TransformObserver* observer);

 private:
  void Clean() const {
    if (dirty_) Refresh();
  }
  void Refresh() const;
  // This transform and everything below it: world values changed.
  void MarkDirty() {
    if (!dirty_) MarkSubtreeDirty();
  }
  void MarkSubtreeDirty();
  void NotifyHierarchyChanged();
  size_t ObserverCount() const { return firstObserver_ ? 1 + (moreObservers_ ? moreObservers_->size() : 0) : 0; }
  TransformObserver* ObserverAt(size_t i) const { return i == 0 ? firstObserver_ : (*moreObservers_)[i - 1]; }

  // First line: what marking a subtree, a read's dirty check and the world rotation touch.
  // Dirty implies every transform below is dirty too, so marking stops at a dirty one.
  mutable bool dirty_ = true;
  // The local matrix holds until a local value changes: a child carried by a moving parent
  // is refreshed without building its own again.
  mutable bool localValid_ = false;
  mutable bool inverseValid_ = false;
  unsigned version_ = 1;
  // The observers in the order they came, the first in place: most transforms have at most
  // one (their collider's), and registering it then takes no room.
  TransformObserver* firstObserver_ = nullptr;
  std::vector<Transform*> children_;
  std::unique_ptr<std::vector<TransformObserver*>> moreObservers_;
  mutable Quaternion worldRotation_{};

  // Second: what a job's capture reads, and the world scale.
  alignas(64) Transform* parent_ = nullptr;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  mutable Vector3 lossyScale_{1, 1, 1};

  // Third: the world matrix. The world position is its last column (for a root, the local
  // position exactly).
  alignas(64) mutable Matrix4x4 localToWorld_{};

  // A child's local matrix (a root builds its world matrix in place), and the inverse.
  alignas(64) mutable Matrix4x4 local_{};
  mutable Matrix4x4 worldToLocal_{};
  GameObject* gameObject_;
};

}  // namespace engine
