/*
 * Derives world values from local ones and edits the hierarchy. Local setters and parent changes
 * call MarkDirty, which pushes dirty flags, version counts and observer calls down the subtree.
 * Nothing is computed until a read passes through Clean into Refresh, which first brings the
 * parent up to date. The inverse matrix is built separately, on request. World-space setters
 * convert into the parent's frame and end in the local setters. A link is held on both sides, in
 * parent_ and in the parent's children_, and the two must change together.
 */
#include "engine/Transform.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

namespace {

#if defined(__SSE2__)
// Matrix4x4::TRS and operator* four lanes at a time: each lane does the same operations in
// the same order as the scalar code (no fused multiply-add), so the results are the same to
// the bit. A row of the product is a sum of the rows of b; a row of TRS holds one component of
// the three rotated, scaled axes.
// Both write the three upper rows of r only: its last row is (0, 0, 0, 1) from the start.
void LocalMatrix(Matrix4x4& r, Vector3 position, Quaternion q, Vector3 scale) {
  // The axes scaled, one lane each: v = (vx, vy, vz) per lane.
  const __m128 vx = _mm_setr_ps(scale.x, 0, 0, 0);
  // Lane 0 carries the x axis, lane 1 the y axis and lane 2 the z axis, so rx, ry and rz each come
  // out as a matrix row. With the identity rotation and scale (2, 3, 4), t is 0 and ry is (0, 3,
  // 0, 0).
  const __m128 vy = _mm_setr_ps(0, scale.y, 0, 0);
  const __m128 vz = _mm_setr_ps(0, 0, scale.z, 0);
  const __m128 qx = _mm_set1_ps(q.x), qy = _mm_set1_ps(q.y), qz = _mm_set1_ps(q.z), qw = _mm_set1_ps(q.w);
  const __m128 two = _mm_set1_ps(2.0f);
  // t = Cross(q, v) * 2
  const __m128 tx = _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(qy, vz), _mm_mul_ps(qz, vy)), two);
  const __m128 ty = _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(qz, vx), _mm_mul_ps(qx, vz)), two);
  const __m128 tz = _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(qx, vy), _mm_mul_ps(qy, vx)), two);
  // v + t * w + Cross(q, t)
  const __m128 rx = _mm_add_ps(_mm_add_ps(vx, _mm_mul_ps(tx, qw)), _mm_sub_ps(_mm_mul_ps(qy, tz), _mm_mul_ps(qz, ty)));
  const __m128 ry = _mm_add_ps(_mm_add_ps(vy, _mm_mul_ps(ty, qw)), _mm_sub_ps(_mm_mul_ps(qz, tx), _mm_mul_ps(qx, tz)));
  const __m128 rz = _mm_add_ps(_mm_add_ps(vz, _mm_mul_ps(tz, qw)), _mm_sub_ps(_mm_mul_ps(qx, ty), _mm_mul_ps(qy, tx)));
  _mm_storeu_ps(r.m[0], rx);
  _mm_storeu_ps(r.m[1], ry);
  _mm_storeu_ps(r.m[2], rz);
  // The four-lane stores also wrote column 3, so the position has to go in after them.
  r.m[0][3] = position.x;
  r.m[1][3] = position.y;
  r.m[2][3] = position.z;
}

// r must be neither a nor b.
void Product(Matrix4x4& r, const Matrix4x4& a, const Matrix4x4& b) {
  // The last row of b is taken as (0, 0, 0, 1) without being read, so this holds for affine
  // matrices but not for projections.
  const __m128 b0 = _mm_loadu_ps(b.m[0]), b1 = _mm_loadu_ps(b.m[1]), b2 = _mm_loadu_ps(b.m[2]);
  for (int i = 0; i < 3; ++i) {
    __m128 row = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(a.m[i][0]), b0), _mm_mul_ps(_mm_set1_ps(a.m[i][1]), b1)),
                            _mm_mul_ps(_mm_set1_ps(a.m[i][2]), b2));
    // The translation goes to the last lane only: adding -0 leaves every value as it is.
    row = _mm_add_ps(row, _mm_setr_ps(-0.0f, -0.0f, -0.0f, a.m[i][3]));
    _mm_storeu_ps(r.m[i], row);
  }
}
#else
void LocalMatrix(Matrix4x4& r, Vector3 position, Quaternion q, Vector3 scale) { r = Matrix4x4::TRS(position, q, scale); }
void Product(Matrix4x4& r, const Matrix4x4& a, const Matrix4x4& b) { r = a * b; }
#endif

}  // namespace

const std::shared_ptr<ObjectLife>& Transform::life() const { return gameObject_->life(); }

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// A linear search among the siblings. Roots have no parent list, so the scene holds their order; a
// root without a scene reports 0.
int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto& c = parent_->children_;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
  }
  Scene* s = gameObject_->scene();
  return s ? s->RootIndex(gameObject_) : 0;
}

void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    auto& c = parent_->children_;
    c.erase(std::find(c.begin(), c.end(), this));
    // Clamped after the erase, so index counts places with this transform taken out: among three
    // children, 1 << 30 becomes 2, the last place. Sibling order does not enter world values,
    // hence no MarkDirty.
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
    detail::ForgetFindsIn(gameObject_, true);
  } else if (Scene* s = gameObject_->scene()) {
    s->RemoveRoot(gameObject_);
    s->AddRoot(gameObject_, index);
  }
}
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Walks one name per turn and takes the first child that matches, without going back to try a
// later sibling of the same name. An empty path gives this transform, and "a/" gives the same as
// "a".
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject()->name() == name) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

// The walk starts at this transform, so it counts as a child of itself; SetParent relies on that
// to refuse itself as parent. A null other gives false.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

// Edits the list side of the link only: the child's parent_ still points here until the caller
// changes it.
void Transform::DetachChild(Transform* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  detail::ForgetFindsIn(child->gameObject(), true);
  children_.erase(it);
}

// The list side of a link, with SetParentRaw as the pointer side. An index below 0 or past the end
// appends.
void Transform::AttachChildRaw(Transform* child, int index) {
  if (index < 0 || index > static_cast<int>(children_.size())) children_.push_back(child);
  else children_.insert(children_.begin() + index, child);
  detail::ForgetFindsIn(child->gameObject(), true);
  child->MarkDirty();
}

void Transform::SetParentRaw(Transform* p) {
  parent_ = p;
  gameObject_->RecomputeActiveInHierarchy();
  MarkDirty();
  NotifyHierarchyChanged();
}

// Null and repeated observers are ignored. The vector is allocated when a second observer arrives.
void Transform::AddObserver(TransformObserver* observer) {
  if (!observer || observer == firstObserver_) return;
  if (!firstObserver_) {
    firstObserver_ = observer;
    return;
  }
  if (!moreObservers_) moreObservers_ = std::make_unique<std::vector<TransformObserver*>>();
  if (std::find(moreObservers_->begin(), moreObservers_->end(), observer) == moreObservers_->end())
    moreObservers_->push_back(observer);
}

void Transform::RemoveObserver(TransformObserver* observer) {
  if (!observer) return;
  if (observer == firstObserver_) {
    // The next one moves up, so the order stays the order they came in.
    if (!moreObservers_ || moreObservers_->empty()) {
      firstObserver_ = nullptr;
    } else {
      firstObserver_ = moreObservers_->front();
      moreObservers_->erase(moreObservers_->begin());
    }
    return;
  }
  if (moreObservers_) std::erase(*moreObservers_, observer);
}

void Transform::MarkSubtreeDirty() {
  // Set before the observers run, so one that reads a world value in its callback gets a fresh
  // one.
  dirty_ = true;
  ++version_;
  for (size_t i = 0; i < ObserverCount(); ++i) ObserverAt(i)->OnTransformChanged();
  for (Transform* c : children_) c->MarkDirty();
}

// Unlike dirty marking, this visits the whole subtree, because a dirty transform must still hear
// of a new ancestor.
void Transform::NotifyHierarchyChanged() {
  for (size_t i = 0; i < ObserverCount(); ++i) ObserverAt(i)->OnHierarchyChanged();
  for (Transform* c : children_) c->NotifyHierarchyChanged();
}

void Transform::Refresh() const {
  if (parent_) {
    // A root leaves localValid_ alone, since it does not fill local_; the matrix is then built
    // here once the transform has a parent.
    if (!localValid_) {
      LocalMatrix(local_, localPosition_, localRotation_, localScale_);
      localValid_ = true;
    }
    const Transform& p = *parent_;
    // Has to come before the parent's fields are read. It recurses up through the dirty ancestors
    // and stops at the first clean one.
    p.Clean();
    worldRotation_ = p.worldRotation_ * localRotation_;
    lossyScale_ = Vector3::Scale(p.lossyScale_, localScale_);
    // The product's last column is the parent's matrix applied to the local position, summed
    // in the same order as MultiplyPoint3x4.
    Product(localToWorld_, p.localToWorld_, local_);
  } else {
    LocalMatrix(localToWorld_, localPosition_, localRotation_, localScale_);
    worldRotation_ = localRotation_;
    lossyScale_ = localScale_;
  }
  inverseValid_ = false;
  dirty_ = false;
}

const Matrix4x4& Transform::worldToLocalMatrix() const {
  // Needed before the test below: setters leave inverseValid_ as it is, and Refresh is what clears
  // it.
  if (dirty_) Refresh();
  if (!inverseValid_) {
    // Composed step by step, so an axis scaled by 0 anywhere up the chain maps to 0.
    const Matrix4x4 local = Matrix4x4::InverseTRS(localPosition_, localRotation_, localScale_);
    // Inverses multiply in reverse order: a world point first goes into the parent's space, then
    // through this transform's own inverse.
    if (parent_) Product(worldToLocal_, local, parent_->worldToLocalMatrix());
    else worldToLocal_ = local;
    inverseValid_ = true;
  }
  return worldToLocal_;
}

static void SetSceneRecursive(Transform* t, Scene* scene) {
  t->gameObject()->SetSceneRaw(scene);
  for (Transform* c : t->children()) SetSceneRecursive(c, scene);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  // Read while the old parent is still linked. These reads also leave the transform clean, so the
  // MarkDirty below does reach the observers.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  bool wasActive = gameObject_->activeInHierarchy();

  if (parent_) parent_->DetachChild(this);
  else if (Scene* s = gameObject_->scene()) s->RemoveRoot(gameObject_);

  parent_ = parent;
  gameObject_->RecomputeActiveInHierarchy();
  if (parent_) {
    parent_->children_.push_back(this);
    detail::ForgetFindsIn(gameObject_, true);
    SetSceneRecursive(this, parent_->gameObject()->scene());
  } else if (Scene* s = gameObject_->scene()) {
    s->AddRoot(gameObject_);
  }
  MarkDirty();
  NotifyHierarchyChanged();

  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    // Undoes the new parent's scale: a world scale of 6 under a parent scale of 2 gives 3 locally.
    // Where the parent's scale is 0 no quotient exists, and the world scale is used as it stands.
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
  }
  if (wasActive != gameObject_->activeInHierarchy()) gameObject_->RefreshActiveState();
}

void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }
// Takes the parent's rotation out first: under a parent turned 30 degrees about y, a world turn of
// 90 about y is stored as 60.
void Transform::SetRotation(Quaternion q) {
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

// Self turns delta by the rotation but does not scale it, so (0, 0, 1) moves one world unit along
// forward at any scale.
void Transform::Translate(Vector3 delta, Space space) {
  if (space == Space::Self) SetPosition(position() + TransformDirection(delta));
  else SetPosition(position() + delta);
}
// The side of the product picks the axes: q on the right turns about the transform's own axes, q
// on the left about the world's.
void Transform::Rotate(Vector3 euler, Space space) {
  Quaternion q = Quaternion::Euler(euler);
  if (space == Space::Self) SetLocalRotation(localRotation_ * q);
  else SetRotation(q * rotation());
}
void Transform::Rotate(Vector3 axis, float degrees, Space space) {
  if (space == Space::Self) SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
  else SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
}
// Moves along the arc and turns by the same angle. From (2, 0, 0), 180 degrees about y around the
// origin leads to (-2, 0, 0).
void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}
void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
  Vector3 d = worldPosition - position();
  // A target at this very position gives no direction, so the rotation stays.
  if (d.sqrMagnitude() > 0.0f) SetRotation(Quaternion::LookRotation(d, worldUp));
}

}  // namespace engine
