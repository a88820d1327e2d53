/*
 * Runs the life of objects and components: creation, activation, lookup, routines and destruction.
 * The world's map owns the objects and an object owns its components, while scenes and transforms
 * link them by raw pointer, so links are cut before memory is freed. Activation first settles the
 * flags of a hierarchy and then runs callbacks. Destroy marks and queues, ProcessPendingDestroy
 * works the queue off, and DestroyImmediate acts on the spot. Callbacks can re-enter this code, so
 * state flags are set before a call and liveness is checked after it.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <deque>

#include "engine/Component.h"
#include "engine/Find.h"
#include "engine/ObjectPool.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/detail/World.h"
#include "engine/physics/Physics.h"

namespace engine {

using detail::TheWorld;

// ---- Scene ---------------------------------------------------------------------------

void Scene::AddRoot(GameObject* go, int index) {
  // An index outside 0 to size appends; an index equal to the size inserts at the end, which is
  // the same place.
  if (index < 0 || index > static_cast<int>(roots_.size())) roots_.push_back(go);
  else roots_.insert(roots_.begin() + index, go);
  detail::ForgetFindsIn(go, true);
}
void Scene::RemoveRoot(GameObject* go) {
  auto it = std::find(roots_.begin(), roots_.end(), go);
  if (it == roots_.end()) return;
  // Done only for a real root of this scene, and while the subtree still exists, because the
  // notice walks its components.
  detail::ForgetFindsIn(go, true);
  roots_.erase(it);
}
int Scene::RootIndex(const GameObject* go) const {
  auto it = std::find(roots_.begin(), roots_.end(), go);
  return it == roots_.end() ? -1 : static_cast<int>(it - roots_.begin());
}

// ---- GameObject ----------------------------------------------------------------------

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() {
  // Components go first; they may still look at their object while they are destroyed.
  components_.clear();
}

bool GameObject::IsLiveComponent(const Component* c) { return c && !c->IsDestroyRequested(); }

GameObject* GameObject::Create(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  // The map takes ownership under the raw pointer as key; erasing that key later is what frees the
  // object.
  TheWorld().objects.emplace(go, std::move(owned));
  if (parent) {
    go->transform_.SetParentRaw(parent);
    parent->AttachChildRaw(&go->transform_);
    go->scene_ = parent->gameObject()->scene();
  } else {
    Scene* scene = SceneManager::GetActiveScene();
    // A root needs a scene, so one is made when none is active.
    if (!scene) scene = SceneManager::CreateScene("Untitled");
    go->scene_ = scene;
    scene->AddRoot(go);
  }
  return go;
}

void GameObject::RecomputeActiveInHierarchy() {
  const Transform* parent = transform_.parent();
  // The parent's cached flag already covers everything above it, so one look upwards is enough.
  // This relies on going top down: the parent must be up to date before its children ask.
  const bool active = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
  // Unchanged here means unchanged below.
  if (active == activeInHierarchy_) return;
  activeInHierarchy_ = active;
  // Only this object's components are reported here; the recursion reports those of each child
  // whose state changes.
  detail::ForgetFindsIn(this, false);
  for (auto& c : components_) detail::UpdateDispatch(c.get());
  for (Transform* t : transform_.children()) t->gameObject()->RecomputeActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool before = activeInHierarchy_;
  activeSelf_ = active;
  RecomputeActiveInHierarchy();
  // Callbacks run only after the whole hierarchy has its new flags, so they see a consistent
  // state. Switching an object under an inactive parent changes its own flag alone and runs none.
  if (before != activeInHierarchy_) RefreshActiveState();
}

// Brings one component in line with its object's state. Awake runs once in a component's life, and
// onEnableCalled pairs OnEnable with OnDisable. Both flags are set before their call, so a
// callback that leads back here does not run the same one twice.
static void ApplyActive(Component* c, bool active) {
  auto& st = c->lifeState();
  if (st.destroyed || c->IsDestroyRequested()) return;
  if (active) {
    if (!st.awoken) {
      st.awoken = true;
      detail::SafeCall(c, "Awake", [&] { c->Awake(); });
    }
    // Looked at after Awake, which may have disabled the component or already caused its OnEnable
    // through SetEnabled.
    if (c->enabled() && !st.onEnableCalled && !st.destroyed) {
      st.onEnableCalled = true;
      detail::SafeCall(c, "OnEnable", [&] { c->OnEnable(); });
    }
  } else {
    if (st.onEnableCalled) {
      st.onEnableCalled = false;
      detail::SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
    }
    // Routines stop even for a component whose OnEnable never ran, since disabling a component
    // does not stop them but deactivating its object does.
    c->StopAllRoutines();
  }
}

namespace {
// The children lists of the RefreshActiveState calls under way, one a nesting level, kept
// for their capacity (a callback may change the children being walked, so the walk goes
// over a copy). A deque: a deeper level never moves the lists of those above it.
struct ChildWalks {
  std::deque<std::vector<Transform*>> lists;
  size_t depth = 0;
};
ChildWalks& TheChildWalks() {
  thread_local ChildWalks walks;
  return walks;
}
}  // namespace

void GameObject::RefreshActiveState() {
  // While a document is being built, callbacks are held back; a refresh after the build has to run
  // them.
  if (TheWorld().buildingDocument > 0 || !IsAlive()) return;
  bool active = activeInHierarchy();
  // A callback may destroy this object, and the handle then turns false, so no member is touched
  // afterwards.
  Ref<GameObject> self(this);
  // Indexed with the size read anew each round, because a callback may add components and move the
  // vector's storage.
  for (size_t i = 0; i < components_.size(); ++i) {
    ApplyActive(components_[i].get(), active);
    if (!self) return;
  }
  if (transform_.children().empty()) return;
  ChildWalks& walks = TheChildWalks();
  if (walks.lists.size() <= walks.depth) walks.lists.resize(walks.depth + 1);
  std::vector<Transform*>& children = walks.lists[walks.depth];
  children.assign(transform_.children().begin(), transform_.children().end());
  ++walks.depth;
  // Empties the list and steps back a level on each way out, including an exception, so the next
  // walk finds its level free.
  struct Leave {
    ChildWalks& walks;
    std::vector<Transform*>& children;
    ~Leave() {
      children.clear();
      --walks.depth;
    }
  } leave{walks, children};
  // Children whose own flag is off stay as they are.
  for (Transform* t : children) {
    GameObject* child = t->gameObject();
    if (child->activeSelf_ && child->IsAlive()) child->RefreshActiveState();
  }
}

// The component is attached and listed before any hook runs, so those hooks can already reach
// their object and find the component on it. Remembered lookups are dropped before Attached for
// the same reason: an older "none found" answer must not hide it. Awake and OnEnable come last,
// and not while a document is being built.
void GameObject::AddComponentInternal(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->AttachTo(this);
  c->lifeState().sequence = TheWorld().nextSequence++;
  components_.push_back(std::move(component));
  detail::ForgetFindsOf(c);
  c->Attached();
  Physics::ComponentAdded(this, c);
  TheWorld().pendingStart.emplace_back(c);
  TheWorld().startPending = true;
  if (TheWorld().buildingDocument == 0 && activeInHierarchy()) ApplyActive(c, true);
}

void GameObject::RemoveComponentInternal(Component* component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [&](const std::unique_ptr<Component>& p) { return p.get() == component; });
  if (it == components_.end()) return;
  // Must come before the erase, which frees the component that the type match looks at.
  detail::ForgetFindsOf(component);
  components_.erase(it);
}

Component* GameObject::AddComponentByName(std::string_view typeName) {
  auto c = ComponentRegistry::Create(typeName);
  if (!c) return nullptr;
  Component* raw = c.get();
  AddComponentInternal(std::move(c));
  return raw;
}

GameObject* GameObject::Find(std::string_view name) {
  GameObject* found = nullptr;
  ForEachObjectInScenes(false, [&](GameObject* go) {
    // An object handed to Destroy stays in the scene until the queue is processed, so it is passed
    // over here.
    if (go->name() == name && !go->IsDestroyRequested()) found = go;
    return found == nullptr;
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  ForEachObjectInScenes(false, [&](GameObject* go) {
    if (go->tag() == tag && !go->IsDestroyRequested()) found = go;
    return found == nullptr;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  ForEachObjectInScenes(false, [&](GameObject* go) {
    if (go->tag() == tag && !go->IsDestroyRequested()) out.push_back(go);
    return true;
  });
  return out;
}

// ---- Component -----------------------------------------------------------------------

Component::~Component() {
  // Routines go while the component's other members still exist, as their frames may refer to
  // them.
  routines_.clear();
  if (state_.dispatched) detail::LeaveDispatch(this);
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& t) const { return gameObject_ && gameObject_->CompareTag(t); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  detail::UpdateDispatch(this);
  // Before Awake only the flag is kept; ApplyActive reads it later and calls OnEnable then. The
  // same holds for a component on an inactive object.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || !state_.awoken || state_.destroyed) return;
  if (enabled && !state_.onEnableCalled) {
    state_.onEnableCalled = true;
    detail::SafeCall(this, "OnEnable", [&] { OnEnable(); });
  } else if (!enabled && state_.onEnableCalled) {
    state_.onEnableCalled = false;
    detail::SafeCall(this, "OnDisable", [&] { OnDisable(); });
  }
}


// typeid on the dereferenced pointer gives the derived type, not Component.
std::string Component::TypeName() const { return ComponentRegistry::NameOf(typeid(*this)); }

void Component::StartRoutine(Task<> routine) {
  if (!routine.Valid()) return;
  // A dead or inactive owner cannot hold a routine; one still waiting at its start is
  // dropped without running.
  if (detail::RoutineOwnerInactive(this)) {
    if (routine.Started()) routine.MarkOwned();
    return;
  }
  routine.MarkOwned();
  routine.Begin();
  // Begin may have finished the routine or deactivated its owner; the task is then dropped on
  // return instead of stored.
  if (routine.IsDone() || detail::RoutineOwnerInactive(this)) return;
  // Finished routines are cleared out when another one is stored, which is why RunningRoutineCount
  // has to skip those still listed.
  std::erase_if(routines_, [](const Task<>& t) { return t.IsDone(); });
  routines_.push_back(std::move(routine));
}

bool detail::RoutineOwnerInactive(const Component* c) {
  return !c->IsAlive() || c->lifeState().destroyed || !c->gameObject() ||
         !c->gameObject()->activeInHierarchy();
}

void Component::StopAllRoutines() {
  // Moved to a local first, so that anything run while the tasks are destroyed sees an empty list
  // and not one being torn down.
  auto stopped = std::move(routines_);
  routines_.clear();
  // Destroying the tasks retires their frames safely (see Scheduler::Retire).
}

size_t Component::RunningRoutineCount() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                           [](const Task<>& t) { return !t.IsDone(); }));
}

// ---- Destruction ---------------------------------------------------------------------

void Object::Destroy(Object* object) { detail::RequestEnd(object, false); }

// Marks the object and queues its end. A second request is ignored, so the first one's `release`
// decides between pool and destruction. Children are not marked here; DestroyGameObjectNow marks
// them when it runs.
void detail::RequestEnd(Object* object, bool release) {
  if (!object || !object->IsAlive() || object->IsDestroyRequested()) return;
  object->life()->destroyRequested = true;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    // Components of a destroyed object no longer answer lookups.
    for (auto& c : go->components()) c->life()->destroyRequested = true;
    ForgetFindsIn(go, false);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    ForgetFindsOf(c);
  }
  // The shared life outlasts the object, so the queue can tell whether the raw pointer beside it
  // may still be used.
  TheWorld().pendingDestroy.push_back({object->life(), object, release});
}

void Object::DestroyImmediate(Object* object) {
  if (!object || !object->IsAlive()) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) detail::DestroyGameObjectNow(go);
  else if (auto* c = dynamic_cast<Component*>(object)) detail::DestroyComponentNow(c);
}

namespace detail {

// One object of a subtree being destroyed, with its liveness: a callback run on the way
// (OnDisable, OnDestroy) may itself destroy objects of the same subtree, or the whole of it,
// at once. Nothing is touched again once its life says it is gone.
struct Doomed {
  std::shared_ptr<ObjectLife> life;
  GameObject* object;
};

// Parents come before their children; the erase at the end of DestroyGameObjectNow relies on this
// order.
static void CollectSubtree(GameObject* go, std::vector<Doomed>& out) {
  out.push_back({go->life(), go});
  for (Transform* c : go->transform()->children()) CollectSubtree(c->gameObject(), out);
}

// The components of an object as they are now, each with its liveness.
static std::vector<std::pair<std::shared_ptr<ObjectLife>, Component*>> ComponentsOf(GameObject* o) {
  std::vector<std::pair<std::shared_ptr<ObjectLife>, Component*>> out;
  for (auto& c : o->components()) out.emplace_back(c->life(), c.get());
  return out;
}

// Works in passes over a fixed list of the subtree: mark, OnDisable for all, OnDestroy for all,
// mark dead, unlink, free. No memory is freed by this call before the last pass, so an OnDestroy
// can still reach the other objects of the subtree unless a callback destroyed them itself.
void DestroyGameObjectNow(GameObject* go) {
  if (!go || !go->IsAlive()) return;
  const std::shared_ptr<ObjectLife> rootLife = go->life();
  std::vector<Doomed> subtree;
  CollectSubtree(go, subtree);
  // Marked before the first callback, so a Destroy on one of these objects from inside a callback
  // is ignored.
  for (auto& d : subtree) d.life->destroyRequested = true;
  for (auto& d : subtree) {
    if (!d.life->alive) continue;
    // Goes over a copy, since a callback may add or remove components. The life of both component
    // and object is checked each time, as either may have ended in the callback before.
    for (auto& [life, c] : ComponentsOf(d.object)) {
      if (!life->alive || !d.life->alive) continue;
      if (c->lifeState().onEnableCalled) {
        c->lifeState().onEnableCalled = false;
        SafeCall(c, "OnDisable", [c = c] { c->OnDisable(); });
      }
    }
  }
  for (auto& d : subtree) {
    if (!d.life->alive) continue;
    for (auto& [life, c] : ComponentsOf(d.object)) {
      if (!life->alive || !d.life->alive) continue;
      if (c->lifeState().awoken && !c->lifeState().destroyed) {
        c->lifeState().destroyed = true;
        SafeCall(c, "OnDestroy", [c = c] { c->OnDestroy(); });
      }
      // Covers components that never awoke, which get no OnDestroy but must not be awakened later
      // either.
      if (life->alive) c->lifeState().destroyed = true;
    }
  }
  // A callback that destroyed the root at once has finished the job.
  if (!rootLife->alive) return;
  std::vector<GameObject*> dying;
  auto& pooled = TheWorld().pooled;
  for (auto& d : subtree) {
    if (!d.life->alive) continue;
    d.life->alive = false;
    if (!pooled.empty()) pooled.erase(d.object);
    for (auto& c : d.object->components()) {
      c->life()->alive = false;
      LeaveDispatch(c.get());
    }
    dying.push_back(d.object);
  }
  // Unlinking comes before freeing: the parent or scene holds a raw pointer to the root, and
  // RemoveRoot still walks the subtree to drop remembered lookups.
  if (Transform* p = go->transform()->parent()) p->DetachChild(go->transform());
  else if (Scene* s = go->scene()) s->RemoveRoot(go);
  auto& objects = TheWorld().objects;
  // Freed in reverse, children before parents: a root with child A, its child A1, and child B goes
  // B, A1, A, root.
  for (auto it = dying.rbegin(); it != dying.rend(); ++it) objects.erase(*it);
}

void DestroyComponentNow(Component* c) {
  if (!c || !c->IsAlive()) return;
  const std::shared_ptr<ObjectLife> life = c->life();
  life->destroyRequested = true;
  ForgetFindsOf(c);
  if (c->lifeState().onEnableCalled) {
    c->lifeState().onEnableCalled = false;
    SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
    if (!life->alive) return;  // destroyed at once by its own callback
  }
  if (c->lifeState().awoken && !c->lifeState().destroyed) {
    c->lifeState().destroyed = true;
    SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
    if (!life->alive) return;
  }
  c->lifeState().destroyed = true;
  life->alive = false;
  LeaveDispatch(c);
  // This frees the component, so nothing may use `c` after it.
  if (GameObject* go = c->gameObject()) go->RemoveComponentInternal(c);
}

void ProcessPendingDestroy() {
  auto& pending = TheWorld().pendingDestroy;
  // OnDestroy may destroy more objects: keep going until none are left.
  for (size_t i = 0; i < pending.size(); ++i) {
    // Copied out of the queue, because a callback may queue more and move the vector's storage
    // under a reference.
    auto [life, object, release] = pending[i];
    if (!life->alive) continue;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
      // A released object goes to the pool here instead of being destroyed.
      if (release) ObjectPool::ReleaseNow(go);
      else DestroyGameObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
      DestroyComponentNow(c);
    }
  }
  pending.clear();
}

void DestroyAllObjects() {
  // The scene list is copied, as callbacks run in the loop could load or unload scenes.
  for (Scene* s : std::vector<Scene*>(SceneManager::LoadedScenes())) {
    // Held as handles: destroying one root may take others with it.
    std::vector<Ref<GameObject>> roots(s->rootObjects().begin(), s->rootObjects().end());
    for (auto& r : roots) DestroyGameObjectNow(r.get());
  }
  auto& objects = TheWorld().objects;
  // Anything left (objects without a scene) goes too.
  while (!objects.empty()) {
    GameObject* go = objects.begin()->first;
    // Starting from the topmost parent takes the whole hierarchy in one call, rather than cutting
    // a child out of it first.
    Transform* root = go->transform()->root();
    DestroyGameObjectNow(root->gameObject());
    // Does nothing if the call above already removed it; otherwise it makes sure the loop gets
    // shorter each round.
    objects.erase(go);
  }
  // Cleared after the objects are gone, because their last callbacks may have added entries to
  // these lists.
  TheWorld().pendingDestroy.clear();
  TheWorld().pooled.clear();
  for (auto& list : TheWorld().dispatch) list = detail::DispatchList{};
  TheWorld().pendingStart.clear();
  TheWorld().startPending = false;
}

}  // namespace detail
}  // namespace engine
