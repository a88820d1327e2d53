#pragma once
// Finding the components that implement the small interfaces through which the flight code
// reaches later subsystems (the race scene, its voices, the course-out rules, ...). Those
// components derive from engine::Component and from the interface; the flight code holds
// them through InterfaceRef, which reads as empty once the component is destroyed.
#include <string_view>

#include "engine/Component.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

template <class I>
class InterfaceRef {
 public:
  InterfaceRef() = default;
  InterfaceRef(engine::Component* owner, I* iface) : owner_(owner), iface_(owner ? iface : nullptr) {}

  I* get() const { return owner_ ? iface_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  I* operator->() const { return get(); }
  engine::Component* component() const { return owner_.get(); }
  void reset() {
    owner_.reset();
    iface_ = nullptr;
  }

 private:
  engine::Ref<engine::Component> owner_;
  I* iface_ = nullptr;
};

// The interface of one component (empty when it has none).
template <class I>
InterfaceRef<I> InterfaceOf(engine::Component* c) {
  if (!c) return {};
  I* i = dynamic_cast<I*>(c);
  return i ? InterfaceRef<I>(c, i) : InterfaceRef<I>();
}

// The first component of an object that implements the interface.
template <class I>
InterfaceRef<I> InterfaceOn(engine::GameObject* go) {
  if (!go) return {};
  for (auto& c : go->components())
    if (!c->IsDestroyRequested())
      if (I* i = dynamic_cast<I*>(c.get())) return InterfaceRef<I>(c.get(), i);
  return {};
}

// The interface on the active object of that name.
template <class I>
InterfaceRef<I> InterfaceOnObject(std::string_view objectName) {
  return InterfaceOn<I>(engine::GameObject::Find(objectName));
}

// The first implementer among the loaded scenes' components, in the engine's lookup order.
template <class I>
InterfaceRef<I> FindInterface(bool includeInactive = false) {
  InterfaceRef<I> found;
  engine::ForEachObjectInScenes(includeInactive, [&](engine::GameObject* go) {
    found = InterfaceOn<I>(go);
    return !found;
  });
  return found;
}
