#include "engine/physics/Physics.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/detail/World.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

namespace pd = physics_detail;

constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};

// Keyed by the two colliders' creation numbers, lower first, so contacts are visited in a
// fixed order.
using ContactKey = std::pair<long long, long long>;

struct Contact {
  Ref<Collider> a, b;                // a is the collider created first
  Ref<GameObject> bodyObjectA, bodyObjectB;  // their rigid bodies' objects, when other objects
  bool entered = false;              // OnTriggerEnter was raised
};

struct State {
  std::vector<Collider*> colliders;  // enabled and active, in creation order
  std::vector<Rigidbody*> bodies;    // the same
  std::map<ContactKey, Contact> contacts;
  Vector3 gravity = kDefaultGravity;
  bool queriesHitTriggers = true;
};

State& S() { return detail::Local<State>(); }

long long Seq(Component* c) { return c->lifeState().sequence; }

template <class T>
void InsertBySequence(std::vector<T*>& list, T* item) {
  auto it = std::lower_bound(list.begin(), list.end(), item, [](T* x, T* y) { return Seq(x) < Seq(y); });
  if (it != list.end() && *it == item) return;
  list.insert(it, item);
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

// ---- Triggers --------------------------------------------------------------------------

enum class TriggerCall { Enter, Stay, Exit };

void CallSide(Collider* self, GameObject* bodyObject, const Ref<Collider>& selfRef, const Ref<Collider>& otherRef,
              TriggerCall call) {
  std::vector<Ref<Component>> receivers;
  auto collect = [&](GameObject* go) {
    for (auto& c : go->components())
      if (!Dying(c.get())) receivers.emplace_back(c.get());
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

void Raise(const Contact& contact, TriggerCall call) {
  // Copies: a callback may end the contact and drop it from the map.
  Ref<Collider> a = contact.a, b = contact.b;
  Ref<GameObject> bodyA = contact.bodyObjectA, bodyB = contact.bodyObjectB;
  if (!a || !b) return;
  CallSide(a.get(), bodyA.get(), a, b, call);
  if (!a || !b) return;
  CallSide(b.get(), bodyB.get(), b, a, call);
}

struct Entry {
  Collider* collider;
  long long seq;
  pd::WorldShape shape;
  Bounds bounds;
  Rigidbody* body;
};

void UpdateTriggers() {
  State& s = S();
  std::vector<Entry> entries;
  entries.reserve(s.colliders.size());
  for (Collider* c : s.colliders) {
    if (Dying(c)) continue;
    pd::WorldShape shape = c->WorldShape();
    entries.push_back(Entry{c, Seq(c), shape, pd::ShapeBounds(shape), c->attachedRigidbody()});
  }

  std::map<ContactKey, Contact> next;
  // Only pairs with a body on at least one side can touch: start from those.
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (!e.body) continue;
    for (size_t j = 0; j < entries.size(); ++j) {
      const Entry& o = entries[j];
      if (j == i || (o.body && j < i)) continue;  // body-body pairs are met once
      if (o.body == e.body) continue;
      if (!e.collider->isTrigger && !o.collider->isTrigger) continue;
      if (!pd::BoundsIntersect(e.bounds, o.bounds) || !pd::Overlap(e.shape, o.shape)) continue;
      const Entry& lo = e.seq < o.seq ? e : o;
      const Entry& hi = e.seq < o.seq ? o : e;
      Contact c;
      c.a = Ref<Collider>(lo.collider);
      c.b = Ref<Collider>(hi.collider);
      if (lo.body) c.bodyObjectA = Ref<GameObject>(lo.body->gameObject());
      if (hi.body) c.bodyObjectB = Ref<GameObject>(hi.body->gameObject());
      ContactKey key{lo.seq, hi.seq};
      auto old = s.contacts.find(key);
      if (old != s.contacts.end()) c.entered = old->second.entered;
      next.emplace(key, std::move(c));
    }
  }

  std::map<ContactKey, Contact> previous = std::move(s.contacts);
  s.contacts = std::move(next);

  for (auto& [key, contact] : previous)
    if (contact.entered && !s.contacts.count(key)) Raise(contact, TriggerCall::Exit);

  std::vector<ContactKey> keys;
  keys.reserve(s.contacts.size());
  for (auto& [key, contact] : s.contacts) keys.push_back(key);
  for (const ContactKey& key : keys) {
    auto it = s.contacts.find(key);
    if (it == s.contacts.end()) continue;  // ended by an earlier callback of this step
    if (!it->second.entered) {
      it->second.entered = true;
      Raise(it->second, TriggerCall::Enter);
    } else {
      Raise(it->second, TriggerCall::Stay);
    }
  }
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

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  if (!CleanDirection(direction, maxDistance)) return false;
  bool withTriggers = HitsTriggers(triggers);
  Collider* best = nullptr;
  pd::RayResult bestResult;
  float limit = maxDistance;
  for (Collider* c : S().colliders) {
    if (!Accept(c, layerMask, withTriggers)) continue;
    pd::RayResult r;
    // Strictly nearer only: on a tie the collider created first wins.
    if (pd::Raycast(c->WorldShape(), origin, direction, limit, r) && (!best || r.distance < bestResult.distance)) {
      best = c;
      bestResult = r;
      limit = r.distance;
    }
  }
  if (!best) return false;
  hit = MakeHit(best, bestResult);
  return true;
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
  bool withTriggers = HitsTriggers(triggers);
  for (Collider* c : S().colliders) {
    if (!Accept(c, layerMask, withTriggers)) continue;
    pd::RayResult r;
    if (pd::Raycast(c->WorldShape(), origin, direction, maxDistance, r)) hits.push_back(MakeHit(c, r));
  }
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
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
  bool withTriggers = HitsTriggers(triggers);
  Collider* best = nullptr;
  pd::RayResult bestResult;
  float limit = maxDistance;
  for (Collider* c : S().colliders) {
    if (!Accept(c, layerMask, withTriggers)) continue;
    pd::RayResult r;
    if (pd::SphereCast(c->WorldShape(), origin, radius, direction, limit, r) &&
        (!best || r.distance < bestResult.distance)) {
      best = c;
      bestResult = r;
      limit = r.distance;
    }
  }
  if (!best) return false;
  hit = MakeHit(best, bestResult);
  return true;
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
  return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  if (!(radius >= 0)) return out;
  bool withTriggers = HitsTriggers(triggers);
  Bounds sphere{position, Vector3{radius, radius, radius}};
  for (Collider* c : S().colliders) {
    if (!Accept(c, layerMask, withTriggers)) continue;
    pd::WorldShape shape = c->WorldShape();
    if (pd::BoundsIntersect(pd::ShapeBounds(shape), sphere) && pd::OverlapSphere(shape, position, radius))
      out.push_back(c);
  }
  return out;
}

bool Physics::CheckSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction triggers) {
  if (!(radius >= 0)) return false;
  bool withTriggers = HitsTriggers(triggers);
  for (Collider* c : S().colliders) {
    if (!Accept(c, layerMask, withTriggers)) continue;
    if (pd::OverlapSphere(c->WorldShape(), position, radius)) return true;
  }
  return false;
}

// ---- Simulation ------------------------------------------------------------------------

void Physics::Simulate(float dt) {
  State& s = S();
  // Integration calls no game code, so the list cannot change under it.
  for (Rigidbody* b : s.bodies)
    if (!Dying(b)) b->Integrate(dt, s.gravity);
  UpdateTriggers();
}

// ---- Registration ----------------------------------------------------------------------

void Physics::RegisterCollider(Collider* c) { InsertBySequence(S().colliders, c); }

void Physics::UnregisterCollider(Collider* c, bool raiseExits) {
  State& s = S();
  std::erase(s.colliders, c);
  std::vector<Contact> ended;
  long long seq = Seq(c);
  for (auto it = s.contacts.begin(); it != s.contacts.end();) {
    if (it->first.first == seq || it->first.second == seq) {
      if (it->second.entered) ended.push_back(std::move(it->second));
      it = s.contacts.erase(it);
    } else {
      ++it;
    }
  }
  if (raiseExits)
    for (const Contact& contact : ended) Raise(contact, TriggerCall::Exit);
}

void Physics::RegisterBody(Rigidbody* b) { InsertBySequence(S().bodies, b); }
void Physics::UnregisterBody(Rigidbody* b) { std::erase(S().bodies, b); }
const std::vector<Collider*>& Physics::Colliders() { return S().colliders; }

}  // namespace engine
