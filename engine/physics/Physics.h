#pragma once
// The physics scene: gravity, the fixed-step simulation of rigid bodies and triggers, and
// queries (rays, sphere casts, sphere overlaps) against the enabled colliders of active
// objects.
//
// Each fixed step (after every FixedUpdate) the bodies are integrated in creation order
// (see Rigidbody.h), then trigger contacts are found. A pair of colliders is in contact when
// their shapes touch, at least one of them is a trigger, at least one of them moves with a
// rigid body (kinematic or not), and they do not move with the same body. For every pair,
// ordered by the colliders' creation order, the step raises on the components of both sides
// (the lower collider's side first):
//   - OnTriggerExit for contacts that ended (all exits of the step come first),
//   - OnTriggerEnter for new contacts, OnTriggerStay for lasting ones.
// A side's components are those of the collider's object, then those of its rigid body's
// object when that is another one; each gets the other collider. Components that are
// disabled still hear the calls; components being destroyed do not.
// When a collider in contact is disabled, deactivated or destroyed, OnTriggerExit is raised
// at once, on both sides, while it still exists.
//
// Two colliders whose layers the layer collision matrix rules out never touch (by default
// every pair of layers may; a pair ruled out while its colliders touch ends at the next step,
// with OnTriggerExit). Nor is a pair followed when no component on either side overrides a
// trigger callback (a crowd of ghosts that only bullets listen to): nobody would hear it, so
// a listener added to a side whose collider already touches another hears OnTriggerEnter at
// the next step.
//
// Queries ignore colliders whose ray or sphere starts inside them, and colliders whose object
// is already marked for destruction. With the default layer mask, layer 2 ("Ignore Raycast")
// is skipped. Queries read the transforms as they are at the call.
//
// The colliders sit in two dynamic bounding-volume trees (Bullet's btDbvt), one for those
// that move with a rigid body and one for the rest: each keeps its world shape and bounds,
// rebuilt only when its transform or one of its shape fields changed, and queries and the
// trigger step test only the colliders whose boxes the trees find near them.
// The order of what they report never depends on the tree: nearest first, then creation
// order.
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class GameObject;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

struct Ray {
  Vector3 origin{};
  Vector3 direction{0, 0, 1};  // unit length

  Ray() = default;
  Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
  Vector3 point{};
  Vector3 normal{};
  float distance = 0;
  Ref<Collider> collider;

  // The hit collider's object and its parts; empty once the collider is gone.
  GameObject* gameObject() const;
  Transform* transform() const;
  Rigidbody* rigidbody() const;
  std::string tag() const;
  int layer() const;
};

class Physics {
 public:
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = ~0;

  static Vector3 gravity();
  static void SetGravity(Vector3 g);
  // Whether queries with QueryTriggerInteraction::UseGlobal see triggers (default true).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  // The nearest hit along the ray within maxDistance.
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every hit along the ray, nearest first (equal distances in the colliders' creation order).
  static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                            int layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                            int layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The first collider a sphere of `radius` meets when moved along the direction. The hit
  // point lies on the collider; the normal points back at the sphere.
  static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                         int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Colliders touching or inside the sphere, in creation order.
  static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = AllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool CheckSphere(Vector3 position, float radius, int layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // The layer collision matrix: whether colliders on the two layers (0..31) may touch, which
  // decides trigger contacts only (queries go by their layer masks). Kept per world; an
  // engine reset lets every pair touch again. Layers out of range are refused with an error.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // One simulation step of `dt` seconds. The engine runs it in every fixed step with
  // Time::fixedDeltaTime(); tools and benchmarks may call it directly.
  static void Simulate(float dt);

  // Engine internals: colliders and bodies register while they are enabled and active.
  static void RegisterCollider(Collider* c);
  static void UnregisterCollider(Collider* c, bool raiseExits);
  static void RegisterBody(Rigidbody* b);
  static void UnregisterBody(Rigidbody* b);
  // The body may move at the next step (it was given a move, a force, or made dynamic).
  static void WakeBody(Rigidbody* b);
  static const std::vector<Collider*>& Colliders();
  // The collider's transform changed; its shape is rebuilt before the next query or step.
  static void ShapeMoved(Collider* c);
  // The collider's or an ancestor's parent changed: it looks for its rigid body again.
  static void BodyMayHaveChanged(Collider* c);
  // A body on the object came, went, was enabled or disabled: the same for every collider
  // on the object and below it.
  static void BodiesChangedBelow(GameObject* go);
  // The rigid body the collider moves with (see Collider::attachedRigidbody).
  static Rigidbody* AttachedBody(Collider* c);
  // A component was added to the object: a trigger listener makes its colliders worth
  // following in the trigger step.
  static void ComponentAdded(GameObject* go, Component* c);
};

}  // namespace engine
