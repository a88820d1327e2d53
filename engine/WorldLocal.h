#pragma once
// Game statics that belong to a world: each world (a client of online play, a test's world)
// has its own value, which starts from the initial one and goes back to it when the world is
// reset. They read and assign like the plain statics they replace:
//
//   struct GameManager { static inline engine::WorldLocal<bool, struct LogoShownSlot> alreadyShown{false}; };
//   GameManager::alreadyShown = true;   if (GameManager::alreadyShown) ...
//
//   static inline engine::WorldRef<VRManager, struct VRManagerSlot> s_Instance;
//   s_Instance = this;   s_Instance.get();   s_Instance.reset();   if (!s_Instance) ...
//
// The tag type tells two statics of the same type apart; declared in the template argument it
// belongs to the enclosing namespace, so each static needs a tag name of its own.
#include "engine/Object.h"
#include "engine/World.h"

namespace engine {

template <class T, class Tag>
class WorldLocal {
 public:
  constexpr WorldLocal() = default;
  constexpr WorldLocal(T initial) : initial_(initial) {}

  T& value() const {
    auto& slot = detail::Local<Slot>();
    if (!slot.set) {
      slot.value = initial_;
      slot.set = true;
    }
    return slot.value;
  }
  operator T&() const { return value(); }
  WorldLocal& operator=(const T& v) {
    value() = v;
    return *this;
  }

 private:
  struct Slot {
    T value{};
    bool set = false;
  };
  T initial_{};
};

template <class U, class Tag>
class WorldRef {
 public:
  U* get() const { return ref().get(); }
  Ref<U>& ref() const { return detail::Local<Slot>().value; }
  void reset() { ref().reset(); }
  explicit operator bool() const { return get() != nullptr; }
  U* operator->() const { return ref().operator->(); }
  operator Ref<U>() const { return ref(); }
  WorldRef& operator=(U* p) {
    ref() = Ref<U>(p);
    return *this;
  }
  WorldRef& operator=(const Ref<U>& r) {
    ref() = r;
    return *this;
  }

 private:
  struct Slot {
    Ref<U> value;
  };
};

}  // namespace engine
