#pragma once
// Base of all game behaviour attached to game objects. The call order of the callbacks is
// documented once, in engine/Engine.h.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Task.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Archive;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;  // defined below, with GameObject

  // Execution order within each per-frame phase: lower runs first (default 0).
  virtual int ExecutionOrder() const { return 0; }

  // Declares the designers' stored fields once: loading, templates and cloning use it.
  virtual void Fields(Archive& archive) {}

  // The registered type name ("" when the type was never registered).
  std::string TypeName() const;

  // Starts a routine tied to this component: it ends when the component is destroyed or
  // its object stops being active.
  void StartRoutine(Task<> routine);
  void StopAllRoutines();
  size_t RunningRoutineCount() const;

  template <class T>
  T* GetComponent() const;

  // Lifecycle and engine callbacks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}

  // Engine internals.
  struct LifeState {
    bool awoken = false;
    bool started = false;
    bool onEnableCalled = false;
    bool destroyed = false;
    long long sequence = 0;
    // The frame loop's bookkeeping: the execution order taken at Start, the per-frame
    // callbacks the type overrides, and the dispatch lists the component is in.
    int order = 0;
    unsigned char callbacks = 0;
    unsigned char dispatched = 0;
  };
  LifeState& lifeState() { return state_; }
  const LifeState& lifeState() const { return state_; }
  void AttachTo(GameObject* owner) { gameObject_ = owner; }
  // Called once the component is on its object, before any lifecycle callback.
  virtual void Attached() {}

 private:
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  LifeState state_;
  std::vector<Task<>> routines_;
};

}  // namespace engine

#include "engine/GameObject.h"

namespace engine {
inline bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && IsAlive();
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->template GetComponent<T>() : nullptr;
}
}  // namespace engine
