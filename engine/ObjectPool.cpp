#include "engine/ObjectPool.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/detail/World.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace {

// Depth first, each object's components before its children (the order a copy is built in).
template <class F>
void EachObject(GameObject* go, F& visit) {
  visit(go);
  const auto& children = go->transform()->children();
  for (size_t i = 0; i < children.size(); ++i) EachObject(children[i]->gameObject(), visit);
}

// The scratch lists of a release, kept for their capacity. A release run from inside a
// release's callback (a frame ticked from OnDisable) makes lists of its own.
struct Scratch {
  std::vector<Ref<GameObject>> objects;
  std::vector<Ref<Component>> components;
  bool busy = false;
};
Scratch& SharedScratch() {
  static thread_local Scratch scratch;
  return scratch;
}

ObjectPool* PoolOf(const GameObject* go) {
  const auto& pooled = detail::TheWorld().pooled;
  if (pooled.empty()) return nullptr;
  const auto it = pooled.find(go);
  return it == pooled.end() ? nullptr : it->second;
}

// The most ended lives a pool keeps (more are only ever held when many handles outlive
// their copies' last lives).
constexpr size_t kMostEndedLives = 1024;
// Copies a pool makes room for when it builds its first one.
constexpr size_t kStockedCopies = 16;

}  // namespace

ObjectPool::~ObjectPool() {
  auto& pooled = detail::TheWorld().pooled;
  for (auto& r : out_)
    if (GameObject* go = r.get()) pooled.erase(go);
  for (auto& r : kept_)
    if (GameObject* go = r.get()) {
      pooled.erase(go);
      Object::Destroy(go);
    }
}

void ObjectPool::Renew(Object& object) {
  std::shared_ptr<ObjectLife> fresh;
  for (size_t i = 0; i < ended_.size(); ++i)
    if (ended_[i].use_count() == 1) {
      fresh = std::move(ended_[i]);
      ended_[i] = std::move(ended_.back());
      ended_.pop_back();
      *fresh = ObjectLife{};
      break;
    }
  if (!fresh) fresh = std::make_shared<ObjectLife>();
  std::shared_ptr<ObjectLife>& life = object.life_;
  life->alive = false;
  if (ended_.size() < kMostEndedLives) ended_.push_back(std::move(life));
  life = std::move(fresh);
}

void ObjectPool::SetPrefab(const Prefab* prefab) {
  if (prefab == prefab_) return;
  if (!nodes_.empty()) {
    Debug::LogError("ObjectPool: the template of a pool that has made copies stays as it is");
    return;
  }
  prefab_ = prefab;
}

std::size_t ObjectPool::keptCount() const {
  return static_cast<std::size_t>(std::count_if(kept_.begin(), kept_.end(), [](const Ref<GameObject>& r) { return r.get() != nullptr; }));
}

void ObjectPool::Record(GameObject* root) {
  nodes_.clear();
  enabled_.clear();
  auto record = [this](GameObject* go) {
    const Transform* t = go->transform();
    nodes_.push_back({t->localPosition(), t->localRotation(), t->localScale(), go->activeSelf(), t->childCount(),
                      static_cast<int>(go->components().size())});
    for (const auto& c : go->components()) enabled_.push_back(c->enabled());
  };
  EachObject(root, record);
  // Room for the copies and a stock of lives made with the first copy (a stage's load), so
  // that a steady stream of copies going and coming back allocates nothing; lives still held
  // by old handles are only taken again once those let go.
  const size_t perCopy = nodes_.size() + enabled_.size();
  kept_.reserve(kStockedCopies);
  out_.reserve(kStockedCopies);
  ended_.reserve(std::min(kMostEndedLives, perCopy * kStockedCopies));
  for (size_t i = ended_.size(); i < perCopy * kStockedCopies && i < kMostEndedLives; ++i)
    ended_.push_back(std::make_shared<ObjectLife>());
}

bool ObjectPool::Fits(GameObject* go) const {
  size_t index = 0;
  bool fits = true;
  auto check = [&](GameObject* o) {
    if (!fits) return;
    if (index >= nodes_.size() || nodes_[index].children != o->transform()->childCount() ||
        nodes_[index].components != static_cast<int>(o->components().size())) {
      fits = false;
      return;
    }
    ++index;
  };
  EachObject(go, check);
  return fits && index == nodes_.size();
}

GameObject* ObjectPool::Take(Vector3 position, Quaternion rotation, Transform* parent) {
  while (!kept_.empty()) {
    Ref<GameObject> kept = std::move(kept_.back());
    kept_.pop_back();
    if (GameObject* go = kept.get()) {
      out_.push_back(kept);
      Reuse(go, position, rotation, parent);
      return go;
    }
  }
  if (!prefab_) return nullptr;
  GameObject* go = detail::BuildPlaced(*prefab_, position, rotation, parent);
  if (!go) return nullptr;
  if (nodes_.empty()) Record(go);
  // A template that builds another shape each time is not kept.
  if (Fits(go)) detail::TheWorld().pooled[go] = this;
  out_.push_back(Ref<GameObject>(go));
  if (go->activeInHierarchy()) go->RefreshActiveState();
  return go;
}

void ObjectPool::Reuse(GameObject* go, Vector3 position, Quaternion rotation, Transform* parent) {
  auto& world = detail::TheWorld();
  size_t node = 0, component = 0;
  // The template's poses and flags, and for each component a place after everything made
  // so far and a Start to come, as a new copy is built.
  auto renew = [&](GameObject* o) {
    const Node& n = nodes_[node];
    Transform* t = o->transform();
    t->SetLocalPosition(n.localPosition);
    t->SetLocalRotation(n.localRotation);
    t->SetLocalScale(n.localScale);
    if (node > 0) o->SetActiveRaw(n.active);
    ++node;
    for (const auto& owned : o->components()) {
      Component* c = owned.get();
      c->SetEnabled(enabled_[component++]);
      c->lifeState().sequence = world.nextSequence++;
      Physics::ComponentAdded(o, c);
      world.pendingStart.emplace_back(c);
      world.startPending = true;
    }
  };
  EachObject(go, renew);
  Transform* t = go->transform();
  Scene* scene = nullptr;
  if (parent) {
    t->SetParentRaw(parent);
    parent->AttachChildRaw(t);
    scene = parent->gameObject()->scene();
  } else {
    scene = SceneManager::GetActiveScene();
    if (!scene) scene = SceneManager::CreateScene("Untitled");
    scene->AddRoot(go);
  }
  auto place = [scene](GameObject* o) { o->SetSceneRaw(scene); };
  EachObject(go, place);
  go->SetActiveRaw(nodes_[0].active);
  t->SetPosition(position);
  t->SetRotation(rotation);
  if (go->activeInHierarchy()) go->RefreshActiveState();
}

void ObjectPool::Release(GameObject* go) { detail::RequestEnd(go, true); }

void ObjectPool::ReleaseNow(GameObject* go) {
  if (!go || !go->IsAlive()) return;
  if (!PoolOf(go)) {
    detail::DestroyGameObjectNow(go);
    return;
  }
  Scratch shared;
  Scratch& scratch = SharedScratch().busy ? shared : SharedScratch();
  scratch.busy = true;
  auto collect = [&scratch](GameObject* o) {
    scratch.objects.emplace_back(o);
    for (const auto& c : o->components()) scratch.components.emplace_back(c.get());
  };
  EachObject(go, collect);
  for (auto& o : scratch.objects) o->life()->destroyRequested = true;
  // OnDisable of the whole copy, as a destroyed one hears it.
  for (auto& r : scratch.components) {
    Component* c = r.get();
    if (!c || !go->IsAlive()) continue;
    if (c->lifeState().onEnableCalled) {
      c->lifeState().onEnableCalled = false;
      detail::SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
    }
  }
  // A callback may have destroyed part of the copy at once, changed it or ended its pool: it
  // then ends as a destroyed one does.
  ObjectPool* pool = go->IsAlive() ? PoolOf(go) : nullptr;
  bool whole = pool != nullptr;
  for (auto& o : scratch.objects) whole = whole && o;
  for (auto& c : scratch.components) whole = whole && c;
  if (!whole || !pool->Fits(go)) {
    scratch.objects.clear();
    scratch.components.clear();
    scratch.busy = false;
    if (go->IsAlive()) detail::DestroyGameObjectNow(go);
    return;
  }
  for (auto& r : scratch.components) r->StopAllRoutines();
  Transform* t = go->transform();
  if (Transform* parent = t->parent()) parent->DetachChild(t);
  else if (Scene* s = go->scene()) s->RemoveRoot(go);
  go->SetActiveRaw(false);
  t->SetParentRaw(nullptr);
  // Every handle to this life reads as empty from here on; the copy waits as one not yet
  // awake.
  for (auto& r : scratch.components) {
    Component* c = r.get();
    detail::LeaveDispatch(c);
    pool->Renew(*c);
    c->lifeState() = Component::LifeState{};
  }
  for (auto& r : scratch.objects) {
    GameObject* o = r.get();
    o->SetSceneRaw(nullptr);
    pool->Renew(*o);
  }
  scratch.objects.clear();
  scratch.components.clear();
  scratch.busy = false;
  std::erase_if(pool->out_, [](const Ref<GameObject>& r) { return !r; });
  pool->kept_.emplace_back(go);
}

}  // namespace engine
