#include "engine/physics/Physics.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/detail/World.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace pd = physics_detail;

namespace {

constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};
// Leaves of the tree are this much larger than their shape's bounds, so a shape that moves
// a little stays in its leaf and the tree is not rebuilt for it.
constexpr float kLeafMargin = 0.5f;
// A leaf a shape flew out of is stretched ahead by this many of its last moves: measured on
// the hunt and the race, a longer leaf costs the queries less than the tree's updates it saves.
constexpr float kLeafLookAhead = 32.0f;
// Moves longer than this (metres in one refresh) are jumps, not flights.
constexpr float kLeafLookAheadLongestMove = 5.0f;
// Node boxes are tested a little larger than they are, so that rounding never loses a
// shape that the exact test would touch.
constexpr float kQuerySlack = 1e-3f;
// Contacts and trigger receivers a world's physics makes room for when it starts.
constexpr int kStockedContacts = 32;
constexpr size_t kStockedReceivers = 8;
// Colliders (and bodies) a world's physics makes room for in its lists when it starts.
constexpr size_t kStockedColliders = 256;

// Keyed by the two colliders' creation numbers, lower first, so contacts are visited in a
// fixed order.
using ContactKey = std::pair<long long, long long>;

// A box as the trees are asked with it: its bounds grown by the query slack.
struct QueryBox {
  float lo[3]{}, hi[3]{};
};

QueryBox BoxOf(const Bounds& bounds) {
  const Vector3 lo = bounds.min(), hi = bounds.max();
  return {{lo.x - kQuerySlack, lo.y - kQuerySlack, lo.z - kQuerySlack},
          {hi.x + kQuerySlack, hi.y + kQuerySlack, hi.z + kQuerySlack}};
}

bool Meets(const btDbvtVolume& v, const QueryBox& q) {
  const btVector3& a = v.Mins();
  const btVector3& b = v.Maxs();
  return a[0] <= q.hi[0] && b[0] >= q.lo[0] && a[1] <= q.hi[1] && b[1] >= q.lo[1] && a[2] <= q.hi[2] && b[2] >= q.lo[2];
}

struct Contact {
  Ref<Collider> a, b;                // a is the collider created first
  Ref<GameObject> bodyObjectA, bodyObjectB;  // their rigid bodies' objects, when other objects
  bool entered = false;              // OnTriggerEnter was raised
};

}  // namespace

namespace physics_detail {

// The physics of one world: the enabled colliders of active objects in a bounding-volume
// tree, the bodies, the contacts of the last step.
// A bounding-volume tree and the leaves put in it since it was last rebuilt balanced.
struct Tree {
  btDbvt dbvt;
  int insertedSinceBalance = 0;
  // A leaf came, went or moved since the tree was last tidied.
  bool changed = false;
};

struct PhysicsScene {
  std::vector<Collider*> colliders;      // enabled and active, in creation order
  std::vector<Rigidbody*> bodies;        // the same
  // The bodies a step may move (see BodyProxy::listed), in creation order. While they are
  // stepped, bodies woken go to the side list and bodies that go leave a null behind.
  std::vector<Rigidbody*> movingBodies;
  std::vector<Rigidbody*> wokenWhileStepping;
  bool stepping = false;
  bool leftWhileStepping = false;
  std::vector<Collider*> bodyColliders;  // those that move with an active body, in creation order
  std::vector<Collider*> staticListeners;  // the others with a trigger listener on their object
  // Their boxes, in the same order (see ColliderProxy::listenerIndex): the trigger step reads
  // these one after another instead of each collider's, most of them far from every body.
  std::vector<QueryBox> staticListenerBoxes;
  std::vector<Collider*> shapeQueue;     // moved since their shape was built
  std::vector<Collider*> bodyQueue;      // to look for their body again
  Tree still;   // the leaves of colliders without an active body
  Tree moving;  // the leaves of those in bodyColliders
  // Goes up whenever a trigger listener is added anywhere, so that the cached listening of
  // the bodies' sides is worked out again.
  unsigned listenerEpoch = 1;
  // The colliders of bodyColliders whose side listens, in the same order, while `sidesKnown`:
  // worked out again after a collider came to or left the bodies, found its body again, or
  // a listener was added.
  std::vector<Collider*> listeningBodies;
  bool sidesKnown = false;
  // Bit b of entry a: layers a and b may touch.
  unsigned layerCollides[LayerMask::kLayerCount];
  std::map<ContactKey, Contact> contacts;
  // Scratch of the trigger step, kept with its capacity: the nodes of ended contacts wait
  // here for new ones, so that a steady step allocates nothing.
  std::multimap<ContactKey, Contact> spareContacts;
  std::vector<Collider*> near;
  std::vector<ContactKey> keys;
  std::vector<Contact> ended;  // of a collider that leaves the scene
  std::deque<std::vector<Ref<Component>>> receivers;  // one list per depth of nested calls
  int receiverDepth = 0;
  Vector3 gravity = kDefaultGravity;
  bool queriesHitTriggers = true;

  PhysicsScene() {
    for (unsigned& row : layerCollides) row = ~0u;
    // Room for a stage's contacts and callbacks made with the world's physics, not in the
    // frames where the first of them happen.
    for (int i = 0; i < kStockedContacts; ++i) spareContacts.emplace(ContactKey{}, Contact{});
    receivers.emplace_back().reserve(kStockedReceivers);
    for (auto* list : {&colliders, &bodyColliders, &listeningBodies, &staticListeners, &shapeQueue, &bodyQueue, &near}) list->reserve(kStockedColliders);
    for (auto* list : {&bodies, &movingBodies}) list->reserve(kStockedColliders);
    staticListenerBoxes.reserve(kStockedColliders);
  }
  PhysicsScene(const PhysicsScene&) = delete;
  ~PhysicsScene() {
    // Colliders still registered (a world torn down with its objects alive) forget it.
    for (Collider* c : colliders) c->proxy() = ColliderProxy{};
    for (Rigidbody* b : bodies) b->proxy() = BodyProxy{};
  }
};

}  // namespace physics_detail

namespace {

using pd::PhysicsScene;
using pd::Tree;

PhysicsScene& S() { return detail::Local<PhysicsScene>(); }

long long Seq(Component* c) { return c->lifeState().sequence; }

template <class T>
void InsertBySequence(std::vector<T*>& list, T* item) {
  auto it = std::lower_bound(list.begin(), list.end(), item, [](T* x, T* y) { return Seq(x) < Seq(y); });
  if (it != list.end() && *it == item) return;
  list.insert(it, item);
}
template <class T>
void EraseBySequence(std::vector<T*>& list, T* item) {
  auto it = std::lower_bound(list.begin(), list.end(), item, [](T* x, T* y) { return Seq(x) < Seq(y); });
  if (it != list.end() && *it == item) list.erase(it);
  else std::erase(list, item);
}

// Whether the component, its object or an ancestor is about to be destroyed.
bool Dying(Component* c) {
  if (c->IsDestroyRequested() || c->lifeState().destroyed) return true;
  for (Transform* t = c->transform(); t; t = t->parent())
    if (t->gameObject()->IsDestroyRequested()) return true;
  return false;
}

bool HitsTriggers(QueryTriggerInteraction q) {
  if (q == QueryTriggerInteraction::UseGlobal) return S().queriesHitTriggers;
  return q == QueryTriggerInteraction::Collide;
}

bool InMask(int layer, int mask) {
  return layer >= 0 && layer < LayerMask::kLayerCount && ((static_cast<unsigned>(mask) >> layer) & 1u);
}

bool Accept(Collider* c, int mask, bool triggers) {
  if (c->isTrigger && !triggers) return false;
  if (!InMask(c->gameObject()->layer(), mask)) return false;
  return !Dying(c);
}

RaycastHit MakeHit(Collider* c, const pd::RayResult& r) {
  RaycastHit hit;
  hit.point = r.point;
  hit.normal = r.normal;
  hit.distance = r.distance;
  hit.collider = Ref<Collider>(c);
  return hit;
}

bool CleanDirection(Vector3& direction, float maxDistance) {
  direction = direction.normalized();
  return direction.sqrMagnitude() > 0 && maxDistance >= 0;  // also false for NaN
}

// ---- Shapes and the tree ---------------------------------------------------------------

btDbvtVolume Volume(const Bounds& b, float grow) {
  const Vector3 lo = b.min() - Vector3{grow, grow, grow}, hi = b.max() + Vector3{grow, grow, grow};
  return btDbvtVolume::FromMM(btVector3(lo.x, lo.y, lo.z), btVector3(hi.x, hi.y, hi.z));
}

Tree& TreeOf(PhysicsScene& s, const pd::ColliderProxy& p) { return p.inBodyList ? s.moving : s.still; }

void QueueShape(PhysicsScene& s, Collider* c) {
  pd::ColliderProxy& p = c->proxy();
  if (p.queuedShape) return;
  p.queuedShape = true;
  s.shapeQueue.push_back(c);
}

// Rebuilds the collider's shape when its transform or its fields changed since it was
// built, and moves its leaf when the shape left it.
void RefreshShape(PhysicsScene& s, Collider* c) {
  pd::ColliderProxy& p = c->proxy();
  const unsigned version = c->transform()->version();
  if (p.leaf && version == p.version && !p.fieldsChanged) return;
  const Vector3 before = p.bounds.center;
  p.bounds = c->RebuildWorldShape(p.shape);
  if (p.inStaticListeners) s.staticListenerBoxes[p.listenerIndex] = BoxOf(p.bounds);
  p.fieldsChanged = false;
  p.version = version;  // reading the transform does not change it
  Tree& tree = TreeOf(s, p);
  if (!p.leaf) {
    p.leaf = tree.dbvt.insert(Volume(p.bounds, kLeafMargin), c);
    ++tree.insertedSinceBalance;
    tree.changed = true;
    return;
  }
  // Most moves stay inside the leaf's margin: the tree is left alone (asked here, before the
  // volumes update() would be given are even made).
  auto* leaf = static_cast<btDbvtNode*>(p.leaf);
  const Vector3 lo = p.bounds.min(), hi = p.bounds.max();
  const btVector3& leafLo = leaf->volume.Mins();
  const btVector3& leafHi = leaf->volume.Maxs();
  if (leafLo.x() <= lo.x && leafLo.y() <= lo.y && leafLo.z() <= lo.z && leafHi.x() >= hi.x && leafHi.y() >= hi.y &&
      leafHi.z() >= hi.z)
    return;
  // A shape that left its leaf gets a new one stretched along its last move, so that one
  // that keeps flying the same way stays in it for a few steps. A jump (a shot taken from
  // where it was parked) is no flight: stretched, its leaf would span the world and every
  // query would look into it for as long as the shot flies.
  btDbvtVolume exact = btDbvtVolume::FromMM(btVector3(lo.x, lo.y, lo.z), btVector3(hi.x, hi.y, hi.z));
  const Vector3 moved = p.bounds.center - before;
  const Vector3 ahead = moved.sqrMagnitude() <= kLeafLookAheadLongestMove * kLeafLookAheadLongestMove
                            ? moved * kLeafLookAhead
                            : Vector3{};
  tree.dbvt.update(leaf, exact, btVector3(ahead.x, ahead.y, ahead.z), kLeafMargin);
  tree.changed = true;
}

Rigidbody* ActiveBody(const pd::ColliderProxy& p) {
  Rigidbody* b = p.body.get();
  return b && b->isActiveAndEnabled() ? b : nullptr;
}

// Whether the component's type overrides a trigger callback.
bool ListensToTriggers(Component* c);

bool ObjectListens(GameObject* go) {
  for (auto& c : go->components())
    if (ListensToTriggers(c.get())) return true;
  return false;
}

void DropStaticListener(PhysicsScene& s, Collider* c) {
  const size_t at = c->proxy().listenerIndex;
  s.staticListeners.erase(s.staticListeners.begin() + static_cast<std::ptrdiff_t>(at));
  s.staticListenerBoxes.erase(s.staticListenerBoxes.begin() + static_cast<std::ptrdiff_t>(at));
  for (size_t i = at; i < s.staticListeners.size(); ++i) s.staticListeners[i]->proxy().listenerIndex = static_cast<unsigned>(i);
}

// Keeps the collider in the list of those without a body that have a listener, which the
// trigger step starts from as it does from the bodies.
void UpdateStaticListener(PhysicsScene& s, Collider* c) {
  pd::ColliderProxy& p = c->proxy();
  const bool want = p.scene == &s && !p.inBodyList && p.ownListens;
  if (want == p.inStaticListeners) return;
  if (want) {
    p.listenerIndex = static_cast<unsigned>(s.staticListeners.size());
    s.staticListeners.push_back(c);
    s.staticListenerBoxes.push_back(BoxOf(p.bounds));
  } else {
    DropStaticListener(s, c);
  }
  p.inStaticListeners = want;
}

void RefreshBody(PhysicsScene& s, Collider* c) {
  pd::ColliderProxy& p = c->proxy();
  p.queuedBody = false;
  Rigidbody* nearest = c->gameObject() ? c->gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
  p.body = Ref<Rigidbody>(nearest);
  p.hadBody = nearest != nullptr;
  p.bodyKnown = true;
  p.listenEpoch = 0;  // its side may have another body object now
  s.sidesKnown = false;
  const bool moves = ActiveBody(p) != nullptr;
  if (moves != p.inBodyList) {
    if (moves) InsertBySequence(s.bodyColliders, c);
    else EraseBySequence(s.bodyColliders, c);
    // The leaf goes over to the other tree as it is.
    if (p.leaf) {
      TreeOf(s, p).dbvt.remove(static_cast<btDbvtNode*>(p.leaf));
      TreeOf(s, p).changed = true;
      p.inBodyList = moves;
      Tree& tree = TreeOf(s, p);
      p.leaf = tree.dbvt.insert(Volume(p.bounds, kLeafMargin), c);
      ++tree.insertedSinceBalance;
      tree.changed = true;
    }
    p.inBodyList = moves;
  }
  UpdateStaticListener(s, c);
}

// Whether a component on the side of a collider that moves with a body (its object and the
// body's object) overrides a trigger callback. Components being destroyed count: a pair
// followed for nobody is only wasted work.
bool SideListens(PhysicsScene& s, Collider* c) {
  pd::ColliderProxy& p = c->proxy();
  if (p.listenEpoch != s.listenerEpoch) {
    bool listens = p.ownListens;
    if (!listens)
      if (Rigidbody* b = ActiveBody(p); b && b->gameObject() != c->gameObject()) listens = ObjectListens(b->gameObject());
    p.sideListens = listens;
    p.listenEpoch = s.listenerEpoch;
  }
  return p.sideListens;
}

void QueueBody(PhysicsScene& s, Collider* c) {
  pd::ColliderProxy& p = c->proxy();
  if (p.queuedBody) return;
  p.queuedBody = true;
  s.bodyQueue.push_back(c);
}

// Brings every cached shape, leaf and body up to date.
void Sync(PhysicsScene& s) {
  // Reading a transform changes no other, so the queues do not grow while they are worked.
  for (Collider* c : s.shapeQueue) {
    c->proxy().queuedShape = false;
    RefreshShape(s, c);
  }
  s.shapeQueue.clear();
  for (Collider* c : s.bodyQueue) RefreshBody(s, c);
  s.bodyQueue.clear();
  // Leaves inserted one by one in the order a course is built make a deep, lopsided tree:
  // after a batch (a scene load) the tree is rebuilt balanced.
  for (Tree* tree : {&s.still, &s.moving}) {
    if (tree->insertedSinceBalance > 64 && tree->insertedSinceBalance * 4 > tree->dbvt.m_leaves) tree->dbvt.optimizeTopDown();
    tree->insertedSinceBalance = 0;
  }
}

// Visits the leaves whose box the ray meets, from `origin` along the unit direction, within
// `limit` (which the visitor may shorten). `grow` widens every box (a swept sphere's radius).
template <class F>
void RayLeaves(const btDbvt& tree, Vector3 origin, Vector3 dir, const float& limit, float grow, F&& visit) {
  const btDbvtNode* root = tree.m_root;
  if (!root) return;
  const float g = grow + kQuerySlack;
  const float inv[3] = {dir.x != 0 ? 1.0f / dir.x : 0.0f, dir.y != 0 ? 1.0f / dir.y : 0.0f, dir.z != 0 ? 1.0f / dir.z : 0.0f};
  const float o[3] = {origin.x, origin.y, origin.z};
  const float d[3] = {dir.x, dir.y, dir.z};
  // Where the ray enters the box, or a negative value when it misses it within `limit`.
  auto entry = [&](const btDbvtVolume& v) {
    const btVector3& lo = v.Mins();
    const btVector3& hi = v.Maxs();
    float t0 = 0.0f, t1 = limit;
    for (int i = 0; i < 3; ++i) {
      const float a = lo[i] - g, b = hi[i] + g;
      if (d[i] == 0) {
        if (o[i] < a || o[i] > b) return -1.0f;
        continue;
      }
      float ta = (a - o[i]) * inv[i], tb = (b - o[i]) * inv[i];
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
      if (t0 > t1) return -1.0f;
    }
    return t0;
  };
  const btDbvtNode* stack[128];
  std::vector<const btDbvtNode*> overflow;
  int depth = 0;
  stack[depth++] = root;
  while (depth > 0 || !overflow.empty()) {
    const btDbvtNode* n;
    if (!overflow.empty()) {
      n = overflow.back();
      overflow.pop_back();
    } else {
      n = stack[--depth];
    }
    if (entry(n->volume) < 0) continue;
    if (n->isleaf()) {
      visit(static_cast<Collider*>(n->data));
      continue;
    }
    for (const btDbvtNode* child : n->childs) {
      if (depth < 128) stack[depth++] = child;
      else overflow.push_back(child);
    }
  }
}

// The same in both trees.
template <class F>
void RayLeaves(const PhysicsScene& s, Vector3 origin, Vector3 dir, const float& limit, float grow, F&& visit) {
  RayLeaves(s.still.dbvt, origin, dir, limit, grow, visit);
  RayLeaves(s.moving.dbvt, origin, dir, limit, grow, visit);
}

// Visits the leaves whose box meets `box`.
template <class F>
void BoxLeaves(const btDbvt& tree, const QueryBox& box, F&& visit) {
  const btDbvtNode* root = tree.m_root;
  // Most asks (a shot parked far from every body) end at the root: answered before the walk
  // is set up.
  if (!root || !Meets(root->volume, box)) return;
  if (root->isleaf()) {
    visit(static_cast<Collider*>(root->data));
    return;
  }
  const btDbvtNode* stack[128];
  std::vector<const btDbvtNode*> overflow;
  int depth = 0;
  stack[depth++] = root->childs[0];
  stack[depth++] = root->childs[1];
  while (depth > 0 || !overflow.empty()) {
    const btDbvtNode* n;
    if (!overflow.empty()) {
      n = overflow.back();
      overflow.pop_back();
    } else {
      n = stack[--depth];
    }
    if (!Meets(n->volume, box)) continue;
    if (n->isleaf()) {
      visit(static_cast<Collider*>(n->data));
      continue;
    }
    for (const btDbvtNode* child : n->childs) {
      if (depth < 128) stack[depth++] = child;
      else overflow.push_back(child);
    }
  }
}

// Visits the leaves whose box meets `bounds`.
template <class F>
void BoxLeaves(const btDbvt& tree, const Bounds& bounds, F&& visit) {
  BoxLeaves(tree, BoxOf(bounds), visit);
}

template <class F>
void BoxLeaves(const PhysicsScene& s, const Bounds& bounds, F&& visit) {
  BoxLeaves(s.still.dbvt, bounds, visit);
  BoxLeaves(s.moving.dbvt, bounds, visit);
}

// ---- Triggers --------------------------------------------------------------------------

enum class TriggerCall { Enter, Stay, Exit };

// Whether the component's type overrides the callback (the base ones do nothing).
bool Handles(Component* c, TriggerCall call) {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
  using Callback = void (*)(Component*, Collider&);
  switch (call) {
    case TriggerCall::Enter: return (Callback)(c->*(&Component::OnTriggerEnter)) != (Callback)(&Component::OnTriggerEnter);
    case TriggerCall::Stay: return (Callback)(c->*(&Component::OnTriggerStay)) != (Callback)(&Component::OnTriggerStay);
    case TriggerCall::Exit: return (Callback)(c->*(&Component::OnTriggerExit)) != (Callback)(&Component::OnTriggerExit);
  }
#pragma GCC diagnostic pop
#endif
  (void)c;
  (void)call;
  return true;
}

bool ListensToTriggers(Component* c) {
  return Handles(c, TriggerCall::Enter) || Handles(c, TriggerCall::Stay) || Handles(c, TriggerCall::Exit);
}

// The layers a collider on `layer` may touch; a layer out of range touches every one.
unsigned LayerRow(const PhysicsScene& s, int layer) {
  return layer >= 0 && layer < LayerMask::kLayerCount ? s.layerCollides[layer] : ~0u;
}
bool RowHas(unsigned row, int layer) {
  return layer < 0 || layer >= LayerMask::kLayerCount || ((row >> layer) & 1u);
}

void CallSide(PhysicsScene& s, Collider* self, GameObject* bodyObject, const Ref<Collider>& selfRef,
              const Ref<Collider>& otherRef, TriggerCall call) {
  // A callback may step the physics again: each depth has its own list.
  if (s.receivers.size() <= static_cast<size_t>(s.receiverDepth)) s.receivers.resize(s.receiverDepth + 1);
  std::vector<Ref<Component>>& receivers = s.receivers[static_cast<size_t>(s.receiverDepth)];
  receivers.clear();
  ++s.receiverDepth;
  struct Leave {
    PhysicsScene& s;
    std::vector<Ref<Component>>& list;
    ~Leave() {
      list.clear();
      --s.receiverDepth;
    }
  } leave{s, receivers};
  // Only the components that handle the call: a stay between two ghosts is raised every frame
  // and nobody on either side listens.
  auto collect = [&](GameObject* go) {
    for (auto& c : go->components())
      if (!Dying(c.get()) && Handles(c.get(), call)) receivers.emplace_back(c.get());
  };
  collect(self->gameObject());
  if (bodyObject && bodyObject != self->gameObject()) collect(bodyObject);
  for (auto& r : receivers) {
    Component* c = r.get();
    Collider* other = otherRef.get();
    if (!selfRef || !other) return;
    if (!c || Dying(c)) continue;
    switch (call) {
      case TriggerCall::Enter: detail::SafeCall(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(*other); }); break;
      case TriggerCall::Stay: detail::SafeCall(c, "OnTriggerStay", [&] { c->OnTriggerStay(*other); }); break;
      case TriggerCall::Exit: detail::SafeCall(c, "OnTriggerExit", [&] { c->OnTriggerExit(*other); }); break;
    }
  }
}

void Raise(PhysicsScene& s, const Contact& contact, TriggerCall call) {
  // Copies: a callback may end the contact and drop it from the map.
  Ref<Collider> a = contact.a, b = contact.b;
  Ref<GameObject> bodyA = contact.bodyObjectA, bodyB = contact.bodyObjectB;
  if (!a || !b) return;
  CallSide(s, a.get(), bodyA.get(), a, b, call);
  if (!a || !b) return;
  CallSide(s, b.get(), bodyB.get(), b, a, call);
}

// Files the contact of two touching colliders for this step; `lo` was created first.
void AddContact(PhysicsScene& s, std::map<ContactKey, Contact>& next, Collider* lo, Rigidbody* loBody, Collider* hi,
                Rigidbody* hiBody) {
  ContactKey key{Seq(lo), Seq(hi)};
  if (next.count(key)) return;
  Contact c;
  c.a = Ref<Collider>(lo);
  c.b = Ref<Collider>(hi);
  if (loBody) c.bodyObjectA = Ref<GameObject>(loBody->gameObject());
  if (hiBody) c.bodyObjectB = Ref<GameObject>(hiBody->gameObject());
  auto old = s.contacts.find(key);
  if (old != s.contacts.end()) c.entered = old->second.entered;
  if (s.spareContacts.empty()) {
    next.emplace(key, std::move(c));
  } else {
    auto node = s.spareContacts.extract(s.spareContacts.begin());
    node.key() = key;
    node.mapped() = std::move(c);
    next.insert(std::move(node));
  }
}

// Whether the two shapes, one of them a trigger, touch.
bool Touch(Collider* e, Collider* o) {
  if (!e->isTrigger && !o->isTrigger) return false;
  const pd::ColliderProxy& ep = e->proxy();
  const pd::ColliderProxy& op = o->proxy();
  return pd::BoundsIntersect(ep.bounds, op.bounds) && pd::Overlap(ep.shape, op.shape);
}

void UpdateTriggers(PhysicsScene& s) {
  Sync(s);
  std::map<ContactKey, Contact> next;
  // A pair needs a body on one side and a listener on one side: the bodies with a listener
  // meet everything near them, and the listeners without a body meet the bodies without
  // one, so that a crowd of bodies nobody listens to costs nothing.
  std::vector<Collider*> near;
  near.swap(s.near);
  if (!s.sidesKnown) {
    s.listeningBodies.clear();
    for (Collider* e : s.bodyColliders)
      if (SideListens(s, e)) s.listeningBodies.push_back(e);
    s.sidesKnown = true;
  }
  for (Collider* e : s.listeningBodies) {
    if (Dying(e)) continue;
    Rigidbody* eBody = ActiveBody(e->proxy());
    if (!eBody) continue;
    const unsigned eRow = LayerRow(s, e->gameObject()->layer());
    if (eRow == 0) continue;
    const long long eSeq = Seq(e);
    near.clear();
    BoxLeaves(s, e->proxy().bounds, [&](Collider* o) { near.push_back(o); });
    for (Collider* o : near) {
      if (o == e) continue;
      Rigidbody* oBody = o->proxy().inBodyList ? ActiveBody(o->proxy()) : nullptr;
      const long long oSeq = Seq(o);
      if (oBody == eBody) continue;
      // Two bodies that both listen are met once, from the older side.
      if (oBody && oSeq < eSeq && SideListens(s, o)) continue;
      if (!RowHas(eRow, o->gameObject()->layer()) || Dying(o) || !Touch(e, o)) continue;
      if (eSeq < oSeq) AddContact(s, next, e, eBody, o, oBody);
      else AddContact(s, next, o, oBody, e, eBody);
    }
  }
  // The pairs of a listener without a body and a body without one: met from whichever side
  // asks fewer questions of a smaller tree (a few bullets among many ghosts, a few racers
  // among many item boxes).
  const size_t quietBodies = s.bodyColliders.size() - s.listeningBodies.size();
  // Listeners without a body are mostly shots parked far from everything, whose questions
  // end at the bodies' root: the bodies ask only when they are far fewer (measured on the
  // hunt, 60 shots among 36 ghosts, and the race, 134 boxes and shots among 4 partners).
  if (quietBodies * 4 >= s.staticListeners.size()) {
    for (size_t i = 0; i < s.staticListeners.size(); ++i) {
      // The tree is asked first: most of these are shots parked far from every body, and
      // the checks below read the collider's object and its parents, each a cold read.
      near.clear();
      BoxLeaves(s.moving.dbvt, s.staticListenerBoxes[i], [&](Collider* o) { near.push_back(o); });
      if (near.empty()) continue;
      Collider* e = s.staticListeners[i];
      if (Dying(e)) continue;
      const unsigned eRow = LayerRow(s, e->gameObject()->layer());
      if (eRow == 0) continue;
      const long long eSeq = Seq(e);
      for (Collider* o : near) {
        Rigidbody* oBody = ActiveBody(o->proxy());
        // A body that listens met this one from its own side.
        if (!oBody || SideListens(s, o)) continue;
        if (!RowHas(eRow, o->gameObject()->layer()) || Dying(o) || !Touch(e, o)) continue;
        if (eSeq < Seq(o)) AddContact(s, next, e, nullptr, o, oBody);
        else AddContact(s, next, o, oBody, e, nullptr);
      }
    }
  } else {
    for (Collider* e : s.bodyColliders) {
      if (SideListens(s, e) || Dying(e)) continue;
      Rigidbody* eBody = ActiveBody(e->proxy());
      if (!eBody) continue;
      const unsigned eRow = LayerRow(s, e->gameObject()->layer());
      if (eRow == 0) continue;
      const long long eSeq = Seq(e);
      near.clear();
      BoxLeaves(s.still.dbvt, e->proxy().bounds, [&](Collider* o) { near.push_back(o); });
      for (Collider* o : near) {
        if (!o->proxy().inStaticListeners) continue;
        if (!RowHas(eRow, o->gameObject()->layer()) || Dying(o) || !Touch(e, o)) continue;
        if (eSeq < Seq(o)) AddContact(s, next, e, eBody, o, nullptr);
        else AddContact(s, next, o, nullptr, e, eBody);
      }
    }
  }
  near.clear();
  s.near.swap(near);

  std::map<ContactKey, Contact> previous = std::move(s.contacts);
  s.contacts = std::move(next);

  for (auto& [key, contact] : previous)
    if (contact.entered && !s.contacts.count(key)) Raise(s, contact, TriggerCall::Exit);
  while (!previous.empty()) {
    auto node = previous.extract(previous.begin());
    node.mapped() = Contact{};
    s.spareContacts.insert(std::move(node));
  }

  std::vector<ContactKey> keys;
  keys.swap(s.keys);
  keys.clear();
  for (auto& [key, contact] : s.contacts) keys.push_back(key);
  for (const ContactKey& key : keys) {
    auto it = s.contacts.find(key);
    if (it == s.contacts.end()) continue;  // ended by an earlier callback of this step
    if (!it->second.entered) {
      it->second.entered = true;
      Raise(s, it->second, TriggerCall::Enter);
    } else {
      Raise(s, it->second, TriggerCall::Stay);
    }
  }
  keys.clear();
  s.keys.swap(keys);
}

const int kPhysicsSystem = Engine::AddEngineSystem(
    EngineSystem::Physics, Phase::FixedStep, "physics", [] { Physics::Simulate(Time::fixedDeltaTime()); });

}  // namespace

// ---- RaycastHit ------------------------------------------------------------------------

GameObject* RaycastHit::gameObject() const {
  Collider* c = collider.get();
  return c ? c->gameObject() : nullptr;
}
Transform* RaycastHit::transform() const {
  GameObject* go = gameObject();
  return go ? go->transform() : nullptr;
}
Rigidbody* RaycastHit::rigidbody() const {
  Collider* c = collider.get();
  return c ? c->attachedRigidbody() : nullptr;
}
std::string RaycastHit::tag() const {
  GameObject* go = gameObject();
  return go ? go->tag() : std::string();
}
int RaycastHit::layer() const {
  GameObject* go = gameObject();
  return go ? go->layer() : 0;
}

// ---- Settings --------------------------------------------------------------------------

Vector3 Physics::gravity() { return S().gravity; }
void Physics::SetGravity(Vector3 g) { S().gravity = g; }
bool Physics::queriesHitTriggers() { return S().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { S().queriesHitTriggers = hit; }

// ---- Queries ---------------------------------------------------------------------------

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

namespace {

// The nearest hit of a ray (radius 0) or of a swept sphere; on equal distances the collider
// created first wins, whatever order the tree gives.
bool NearestCast(Vector3 origin, bool sphere, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                 int layerMask, QueryTriggerInteraction triggers) {
  PhysicsScene& s = S();
  Sync(s);
  const bool withTriggers = HitsTriggers(triggers);
  Collider* best = nullptr;
  long long bestSeq = 0;
  pd::RayResult bestResult;
  float limit = maxDistance;
  RayLeaves(s, origin, direction, limit, radius, [&](Collider* c) {
    if (!Accept(c, layerMask, withTriggers)) return;
    const pd::WorldShape& shape = c->proxy().shape;
    pd::RayResult r;
    const bool hits = sphere ? pd::SphereCast(shape, origin, radius, direction, limit, r)
                             : pd::Raycast(shape, origin, direction, limit, r);
    if (!hits) return;
    const long long seq = Seq(c);
    if (!best || r.distance < bestResult.distance || (r.distance == bestResult.distance && seq < bestSeq)) {
      best = c;
      bestSeq = seq;
      bestResult = r;
      limit = r.distance;
    }
  });
  if (!best) return false;
  hit = MakeHit(best, bestResult);
  return true;
}

}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  if (!CleanDirection(direction, maxDistance)) return false;
  return NearestCast(origin, false, 0.0f, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  if (!CleanDirection(direction, maxDistance)) return hits;
  PhysicsScene& s = S();
  Sync(s);
  const bool withTriggers = HitsTriggers(triggers);
  std::vector<std::pair<long long, RaycastHit>> found;
  RayLeaves(s, origin, direction, maxDistance, 0.0f, [&](Collider* c) {
    if (!Accept(c, layerMask, withTriggers)) return;
    pd::RayResult r;
    if (pd::Raycast(c->proxy().shape, origin, direction, maxDistance, r)) found.emplace_back(Seq(c), MakeHit(c, r));
  });
  std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
    return x.second.distance != y.second.distance ? x.second.distance < y.second.distance : x.first < y.first;
  });
  hits.reserve(found.size());
  for (auto& [seq, hit] : found) hits.push_back(std::move(hit));
  return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
  if (!CleanDirection(direction, maxDistance)) return false;
  radius = std::isfinite(radius) ? std::max(radius, 0.0f) : 0.0f;
  return NearestCast(origin, true, radius, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
  return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  if (!(radius >= 0)) return out;
  PhysicsScene& s = S();
  Sync(s);
  const bool withTriggers = HitsTriggers(triggers);
  const Bounds sphere{position, Vector3{radius, radius, radius}};
  BoxLeaves(s, sphere, [&](Collider* c) {
    if (!Accept(c, layerMask, withTriggers)) return;
    const pd::ColliderProxy& p = c->proxy();
    if (pd::BoundsIntersect(p.bounds, sphere) && pd::OverlapSphere(p.shape, position, radius))
      out.push_back(c);
  });
  std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return Seq(a) < Seq(b); });
  return out;
}

bool Physics::CheckSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction triggers) {
  if (!(radius >= 0)) return false;
  PhysicsScene& s = S();
  Sync(s);
  const bool withTriggers = HitsTriggers(triggers);
  bool found = false;
  BoxLeaves(s, Bounds{position, Vector3{radius, radius, radius}}, [&](Collider* c) {
    if (found || !Accept(c, layerMask, withTriggers)) return;
    if (pd::OverlapSphere(c->proxy().shape, position, radius)) found = true;
  });
  return found;
}

// ---- Simulation ------------------------------------------------------------------------

void Physics::Simulate(float dt) {
  PhysicsScene& s = S();
  // Only the bodies that may move are looked at (a crowd of kinematic ones moved by their
  // transforms costs nothing), in creation order. Whether a body is about to go walks up its
  // parents, each a cold read, so it is asked only of those that move.
  s.stepping = true;
  std::vector<Rigidbody*>& list = s.movingBodies;
  size_t kept = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    Rigidbody* b = list[i];
    if (!b) continue;
    if (b->StepMovesNothing()) b->ClearAdded();
    else if (!Dying(b)) b->Integrate(dt, s.gravity);
    if (list[i] != b) continue;  // it left the scene meanwhile
    if (b->MayMove()) list[kept++] = b;
    else b->proxy().listed = false;
  }
  list.resize(kept);
  s.stepping = false;
  if (s.leftWhileStepping) {
    std::erase(list, nullptr);
    s.leftWhileStepping = false;
  }
  for (Rigidbody* b : s.wokenWhileStepping)
    if (b->proxy().scene == &s) InsertBySequence(list, b);
  s.wokenWhileStepping.clear();
  // Moving leaves slowly spoil a tree; after a step that changed one, a leaf is put back in
  // a better place (a tree left alone is as good as it was).
  for (Tree* tree : {&s.still, &s.moving}) {
    if (!tree->changed) continue;
    tree->dbvt.optimizeIncremental(1);
    tree->changed = false;
  }
  UpdateTriggers(s);
}

// ---- Registration ----------------------------------------------------------------------

void Physics::RegisterCollider(Collider* c) {
  PhysicsScene& s = S();
  pd::ColliderProxy& p = c->proxy();
  if (p.scene == &s) return;
  if (p.scene) UnregisterCollider(c, false);
  p.scene = &s;
  p.shapeQueue = &s.shapeQueue;
  InsertBySequence(s.colliders, c);
  c->transform()->AddObserver(c->observer());
  p.ownListens = c->gameObject() && ObjectListens(c->gameObject());
  // The leaf is made at the next query or step.
  QueueShape(s, c);
  RefreshBody(s, c);
}

void Physics::UnregisterCollider(Collider* c, bool raiseExits) {
  pd::ColliderProxy& p = c->proxy();
  PhysicsScene* scene = p.scene;
  if (!scene) return;
  PhysicsScene& s = *scene;
  EraseBySequence(s.colliders, c);
  if (p.inBodyList) {
    EraseBySequence(s.bodyColliders, c);
    s.sidesKnown = false;
  }
  if (p.inStaticListeners) DropStaticListener(s, c);
  if (p.queuedShape) std::erase(s.shapeQueue, c);
  if (p.queuedBody) std::erase(s.bodyQueue, c);
  if (p.leaf) {
    TreeOf(s, p).dbvt.remove(static_cast<btDbvtNode*>(p.leaf));
    TreeOf(s, p).changed = true;
  }
  if (Transform* t = c->transform()) t->RemoveObserver(c->observer());
  p = pd::ColliderProxy{};

  // The scene's list, kept with its capacity (a call it raises may come back here: that
  // one finds the list taken and makes its own).
  std::vector<Contact> ended;
  ended.swap(s.ended);
  long long seq = Seq(c);
  for (auto it = s.contacts.begin(); it != s.contacts.end();) {
    if (it->first.first == seq || it->first.second == seq) {
      if (it->second.entered) ended.push_back(std::move(it->second));
      auto node = s.contacts.extract(it++);
      node.mapped() = Contact{};
      s.spareContacts.insert(std::move(node));
    } else {
      ++it;
    }
  }
  if (raiseExits)
    for (const Contact& contact : ended) Raise(s, contact, TriggerCall::Exit);
  ended.clear();
  if (ended.capacity() > s.ended.capacity()) s.ended.swap(ended);
}

namespace {

void ListMovingBody(PhysicsScene& s, Rigidbody* b) {
  pd::BodyProxy& p = b->proxy();
  if (p.listed) return;
  p.listed = true;
  if (s.stepping) s.wokenWhileStepping.push_back(b);
  else InsertBySequence(s.movingBodies, b);
}

}  // namespace

void Physics::RegisterBody(Rigidbody* b) {
  PhysicsScene& s = S();
  pd::BodyProxy& p = b->proxy();
  if (p.scene != &s) {
    if (p.scene) UnregisterBody(b);
    p.scene = &s;
    InsertBySequence(s.bodies, b);
    // Whatever was added to it while it was away acts at the next step.
    ListMovingBody(s, b);
  }
  BodiesChangedBelow(b->gameObject());
}

void Physics::UnregisterBody(Rigidbody* b) {
  pd::BodyProxy& p = b->proxy();
  if (PhysicsScene* scene = p.scene) {
    PhysicsScene& s = *scene;
    EraseBySequence(s.bodies, b);
    if (p.listed) {
      if (s.stepping) {
        std::erase(s.wokenWhileStepping, b);
        std::replace(s.movingBodies.begin(), s.movingBodies.end(), b, static_cast<Rigidbody*>(nullptr));
        s.leftWhileStepping = true;
      } else {
        EraseBySequence(s.movingBodies, b);
      }
    }
    p = pd::BodyProxy{};
  }
  if (GameObject* go = b->gameObject(); go && go->IsAlive()) BodiesChangedBelow(go);
}

void Physics::WakeBody(Rigidbody* b) {
  pd::BodyProxy& p = b->proxy();
  if (p.scene && !p.listed) ListMovingBody(*p.scene, b);
}

const std::vector<Collider*>& Physics::Colliders() { return S().colliders; }

void physics_detail::ShapeFieldChanged(Collider* c) {
  pd::ColliderProxy& p = c->proxy();
  p.fieldsChanged = true;
  if (p.scene) QueueShape(*p.scene, c);
}

void Physics::ShapeMoved(Collider* c) {
  if (PhysicsScene* s = c->proxy().scene) QueueShape(*s, c);
}

void Physics::BodyMayHaveChanged(Collider* c) {
  if (PhysicsScene* s = c->proxy().scene) QueueBody(*s, c);
}

void Physics::BodiesChangedBelow(GameObject* go) {
  if (!go) return;
  go->VisitHierarchy(true, [](GameObject* o) {
    for (auto& comp : o->components())
      if (auto* c = dynamic_cast<Collider*>(comp.get()))
        if (PhysicsScene* s = c->proxy().scene) QueueBody(*s, c);
    return true;
  });
}

void Physics::ComponentAdded(GameObject* go, Component* c) {
  if (!go || !c || !ListensToTriggers(c)) return;
  PhysicsScene& s = S();
  ++s.listenerEpoch;
  s.sidesKnown = false;
  for (auto& comp : go->components())
    if (auto* collider = dynamic_cast<Collider*>(comp.get())) {
      pd::ColliderProxy& p = collider->proxy();
      p.ownListens = true;
      if (p.scene) UpdateStaticListener(*p.scene, collider);
    }
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  auto inRange = [](int l) { return l >= 0 && l < LayerMask::kLayerCount; };
  if (!inRange(layer1) || !inRange(layer2)) {
    Debug::LogError("Physics.IgnoreLayerCollision: no layer " + std::to_string(inRange(layer1) ? layer2 : layer1));
    return;
  }
  PhysicsScene& s = S();
  const unsigned bit1 = 1u << layer1, bit2 = 1u << layer2;
  if (ignore) {
    s.layerCollides[layer1] &= ~bit2;
    s.layerCollides[layer2] &= ~bit1;
  } else {
    s.layerCollides[layer1] |= bit2;
    s.layerCollides[layer2] |= bit1;
  }
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  if (layer1 < 0 || layer1 >= LayerMask::kLayerCount || layer2 < 0 || layer2 >= LayerMask::kLayerCount) return false;
  return !((S().layerCollides[layer1] >> layer2) & 1u);
}

Rigidbody* Physics::AttachedBody(Collider* c) {
  pd::ColliderProxy& p = c->proxy();
  if (!p.scene) {
    // Not in a scene (disabled or inactive): looked up now.
    GameObject* go = c->gameObject();
    Rigidbody* body = go ? go->GetComponentInParent<Rigidbody>() : nullptr;
    return body && body->isActiveAndEnabled() ? body : nullptr;
  }
  if (p.queuedBody || !p.bodyKnown || (p.hadBody && !p.body)) {
    if (p.queuedBody) std::erase(p.scene->bodyQueue, c);
    RefreshBody(*p.scene, c);
  }
  return ActiveBody(p);
}

}  // namespace engine
