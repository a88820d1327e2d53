#pragma once
// Copies of one template that come back to be used again: a stream of short-lived objects
// (a race's item boxes, taken and made again all race long) then allocates nothing once warm.
//
// Take places a copy as Instantiate(template, position, rotation, parent) places a new one,
// and a reused copy comes back as a new one would: under a new identity (every handle to its
// last life reads as empty, as after Destroy), with the template's local poses, active flags
// and enabled flags, a place after every object made before it (the frame loop's and the
// physics' order), and Awake, OnEnable and Start again. The components' own fields are left as
// its last life left them: the user of the pool sets what a new copy would hold otherwise.
//
// Release ends a copy at the end of the frame, in the place of Destroy: its components hear
// OnDisable (not OnDestroy: the object lives on), it leaves its scene and waits in the pool,
// in no scene, for the next Take. A copy whose children or components were changed since it
// was made is destroyed instead, and so is any object that came from no pool. Copies still
// waiting when the pool goes are destroyed; those still out are left to their scene.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Component;
class GameObject;
class Prefab;
class Transform;

class ObjectPool {
 public:
  ObjectPool() = default;
  explicit ObjectPool(const Prefab* prefab) : prefab_(prefab) {}
  ~ObjectPool();
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  const Prefab* prefab() const { return prefab_; }
  // Only while no copy has been made.
  void SetPrefab(const Prefab* prefab);

  // A copy at `position` and `rotation` (world values) under `parent` (nullptr: a root object
  // of the active scene); nullptr without a template.
  GameObject* Take(Vector3 position, Quaternion rotation, Transform* parent = nullptr);
  // Ends `go` at the end of the frame: back to its pool when it came from one, else destroyed.
  // Nothing happens when it is already gone or on its way.
  static void Release(GameObject* go);
  // Copies waiting for a Take.
  std::size_t keptCount() const;

  // Engine internals: the end of the frame for a released copy.
  static void ReleaseNow(GameObject* go);

 private:
  // The template's state as first built, object by object depth first.
  struct Node {
    Vector3 localPosition{};
    Quaternion localRotation{};
    Vector3 localScale{1, 1, 1};
    bool active = true;
    int children = 0;
    int components = 0;
  };
  void Record(GameObject* root);
  bool Fits(GameObject* go) const;
  void Reuse(GameObject* go, Vector3 position, Quaternion rotation, Transform* parent);
  // Gives `object` a new life; the old one reads as gone to every handle that holds it.
  void Renew(Object& object);

  const Prefab* prefab_ = nullptr;
  std::vector<Node> nodes_;
  std::vector<bool> enabled_;  // every component's flag, in the same order
  std::vector<Ref<GameObject>> kept_;
  std::vector<Ref<GameObject>> out_;
  // Lives given up by reused copies. One that no handle holds any more is taken again for
  // the next new identity: nobody can tell, and a steady stream of reuses allocates nothing.
  std::vector<std::shared_ptr<ObjectLife>> ended_;
};

}  // namespace engine
