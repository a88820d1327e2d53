#pragma once
// Scene event lists: designer-wired calls that a component raises (a button's click, a
// scripted object's start, a timeline's signal). Each call names a target object, a component
// type on it ("GameObject" for the object itself), an operation registered for that type by
// name, and at most one argument: a plain value or an object.
//
// In a document an event list "OnPlay" is three keys beside each other:
//
//   "OnPlay": [{"component": "PlayableDirector", "operation": "Play"},
//              {"component": "GameObject", "operation": "SetActive", "bool": "true"},
//              {"component": "TalkActiveObjectOneshotEvent", "operation": "SetBlockerTimeline",
//               "argument": "object"}],
//   "OnPlayTargets": ["Intro/Timeline", "Intro/Sparkles", "Intro"],
//   "OnPlayObjects": ["Intro/Timeline"]
//
// "Targets" holds one object per call; "Objects" the object arguments, in the order of the
// calls that take one. A call whose target, component or operation is missing logs an error
// and the rest run.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

namespace engine {

struct EventArgument {
  enum class Kind { None, Int, Float, String, Bool, Object };
  Kind kind = Kind::None;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  bool boolValue = false;
  GameObject* objectValue = nullptr;
  // The component of type T on the object argument, or none.
  template <class T>
  T* ObjectAs() const {
    return objectValue ? objectValue->GetComponent<T>() : nullptr;
  }
};

using EventOperation = std::function<void(Component* component, GameObject* target, const EventArgument& argument)>;

class EventOperations {
 public:
  // Registers `operation` of the component type named `typeName` (the name it is registered
  // under for documents); "GameObject" operations get a null component.
  static void Register(const std::string& typeName, const std::string& operation, EventOperation fn);
  static const EventOperation* Find(const std::string& typeName, const std::string& operation);
};

// Registers at start-up: static const engine::EventOperationRegistration kPlay{"PlayableDirector", "Play", ...};
struct EventOperationRegistration {
  EventOperationRegistration(const std::string& typeName, const std::string& operation, EventOperation fn) {
    EventOperations::Register(typeName, operation, std::move(fn));
  }
};

// The same for a component type T: the function gets the component.
template <class T>
EventOperationRegistration EventOperationOf(const std::string& typeName, const std::string& operation,
                                            std::function<void(T&, const EventArgument&)> fn) {
  return EventOperationRegistration(typeName, operation,
                                    [fn = std::move(fn)](Component* c, GameObject*, const EventArgument& a) {
                                      if (auto* t = dynamic_cast<T*>(c)) fn(*t, a);
                                    });
}

class EventList {
 public:
  // Adds a call in code; `value` is a plain argument as a document writes it ("3", "0.5",
  // "true", a text), `object` the object argument.
  void Add(GameObject* target, std::string component, std::string operation,
           EventArgument::Kind kind = EventArgument::Kind::None, std::string value = {}, GameObject* object = nullptr);
  // Adds a function that runs after the wired calls (listeners added by code).
  void AddListener(std::function<void()> fn) { code_.push_back(std::move(fn)); }
  int callCount() const { return static_cast<int>(rows_.size()); }
  bool empty() const { return rows_.empty() && code_.empty(); }
  void Clear();

  // Runs every call in order; `owner` names the list in error lines.
  void Invoke(const std::string& owner = "event") const;

  // Reads or writes the list under `key` (with key + "Targets" and key + "Objects").
  void Fields(Archive& ar, const std::string& key);

 private:
  // The document's form: one row per call, its target at the same place, the object
  // arguments in the order of the calls that take one.
  std::vector<std::map<std::string, std::string>> rows_;
  std::vector<Ref<GameObject>> targets_;
  std::vector<Ref<GameObject>> objects_;
  std::vector<std::function<void()>> code_;
};

}  // namespace engine
