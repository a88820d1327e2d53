#pragma once
// A named object in a scene: tag, layer, active flag, transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

class Component;
class Scene;

class GameObject : public Object {
 public:
  // Creates a root object in the active scene (or under `parent`). Components are added with
  // AddComponent; the object is active.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  // This object's flag and those of all its parents are on (kept up to date on every change
  // of a flag or a parent, so asking is a load).
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AddComponentInternal(std::move(owned));
    return raw;
  }
  // Adds a component by registered type name; nullptr when the name is unknown.
  Component* AddComponentByName(std::string_view typeName);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && IsLiveComponent(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && IsLiveComponent(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    T* found = nullptr;
    VisitHierarchy(includeInactive, [&](GameObject* go) {
      found = go->GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    ForEachComponentInChildren<T>(includeInactive, [&](T* t) { out.push_back(t); });
    return out;
  }
  // The same components in the same order, handed to `visit` one by one without a list.
  template <class T, class F>
  void ForEachComponentInChildren(bool includeInactive, F&& visit) {
    VisitHierarchy(includeInactive, [&](GameObject* go) {
      for (size_t i = 0; i < go->components_.size(); ++i)
        if (auto* t = dynamic_cast<T*>(go->components_[i].get()); t && IsLiveComponent(t)) visit(t);
      return true;
    });
  }
  template <class T>
  T* GetComponentInParent() {
    for (Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Visits this object and its descendants depth first; `visit` returns false to stop.
  // Without includeInactive, inactive objects and everything below them are skipped.
  template <class F>
  bool VisitHierarchy(bool includeInactive, F&& visit) {
    if (!includeInactive && !activeInHierarchy()) return true;
    return VisitHierarchyFrom(this, includeInactive, visit);
  }

  // Lookups over all loaded scenes: scenes in load order, root objects in order, each
  // hierarchy depth first. Find and the tag lookups see active objects only.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  // Engine internals.
  // A component not yet handed to Destroy.
  static bool IsLiveComponent(const Component* c);
  explicit GameObject(std::string name);
  void SetSceneRaw(Scene* scene) { scene_ = scene; }
  void SetActiveRaw(bool active) {
    activeSelf_ = active;
    RecomputeActiveInHierarchy();
  }
  // The parent or the own flag changed: activeInHierarchy of this hierarchy again.
  void RecomputeActiveInHierarchy();
  void AddComponentInternal(std::unique_ptr<Component> component);
  void RemoveComponentInternal(Component* component);
  // Brings every component of this hierarchy in line with its active state (Awake, OnEnable,
  // OnDisable).
  void RefreshActiveState();

 private:
  template <class F>
  static bool VisitHierarchyFrom(GameObject* go, bool includeInactive, F& visit) {
    if (!includeInactive && !go->activeSelf_) return true;
    if (!visit(go)) return false;
    // Index loop: a visitor may add children.
    for (size_t i = 0; i < go->transform_.children().size(); ++i)
      if (!VisitHierarchyFrom(go->transform_.children()[i]->gameObject(), includeInactive, visit)) return false;
    return true;
  }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  Transform transform_;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
