#pragma once
// Base of everything the engine owns (game objects and components) and Ref<T>, the handle
// the game keeps to them. Objects are destroyed by other code at any time (a taken item
// box, a ghost, a leaving player's avatar), so a Ref reads as empty once its object is gone.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

// Shared between an object and every Ref to it; outlives the object.
struct ObjectLife {
  bool alive = true;
  bool destroyRequested = false;
};

// Thrown when a Ref to a destroyed object is dereferenced.
class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class T>
class Ref;
class ObjectPool;

class Object {
 public:
  Object() : life_(std::make_shared<ObjectLife>()) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<ObjectLife>& life() const { return life_; }
  bool IsAlive() const { return life_->alive; }
  bool IsDestroyRequested() const { return life_->destroyRequested; }

  // Destroys a game object (with its children) or a component at the end of the frame.
  static void Destroy(Object* object);
  // Destroys at once. Not for use on the object whose code is running.
  static void DestroyImmediate(Object* object);
  // The same through a handle: nothing happens when its object is already gone, so a list
  // of handles can be destroyed in any order (a parent takes its listed children with it).
  template <class T>
  static void Destroy(const Ref<T>& object) {
    Destroy(static_cast<Object*>(object.get()));
  }
  template <class T>
  static void DestroyImmediate(const Ref<T>& object) {
    DestroyImmediate(static_cast<Object*>(object.get()));
  }

 private:
  // A pool is the one place that gives a live object a new life (a reused copy).
  friend class ObjectPool;
  std::shared_ptr<ObjectLife> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object), life_(object ? object->life() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.get()), life_(other.get() ? other.life_ : nullptr) {}

  T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* p = get();
    if (!p) throw MissingReferenceError("the referenced object has been destroyed");
    return p;
  }
  T& operator*() const { return *operator->(); }
  void reset() { ptr_ = nullptr; life_.reset(); }

  // Two refs are equal when they read the same object (or both read as empty).
  template <class U>
  bool operator==(const Ref<U>& o) const { return static_cast<const void*>(get()) == static_cast<const void*>(o.get()); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }

  template <class U>
  Ref<U> As() const {
    U* p = dynamic_cast<U*>(get());
    Ref<U> r;
    if (p) r = Ref<U>(p);
    return r;
  }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
