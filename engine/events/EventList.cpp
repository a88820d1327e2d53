/*
 * Turns rows of text into calls on scene objects. Operations are kept in one table under
 * "type.operation"; Invoke reads each row's argument, finds its target, operation and component,
 * and calls the operation, then runs the listeners added by code. Rows and targets match by index,
 * while object arguments are used up in the order of the rows that take one. Argument text is
 * parsed at each Invoke, so a bad value shows up as an error line then and not when the row is
 * added or loaded.
 */
#include "engine/events/EventList.h"

#include <charconv>
#include <cstdlib>

#include "engine/Component.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Built on first use, because registrations run from static objects in several source files, whose
// order of initialisation is not fixed.
std::map<std::string, EventOperation>& Registry() {
  static std::map<std::string, EventOperation> r;
  return r;
}

std::string Key(const std::string& typeName, const std::string& operation) { return typeName + "." + operation; }

// Indexed by EventArgument::Kind, so the order must follow that enum. Add writes with these keys
// and ReadArgument reads with them.
const char* const kKindKeys[] = {"", "int", "float", "string", "bool", "object"};

// The argument of a row, false with the reason when it does not read.
bool ReadArgument(const std::map<std::string, std::string>& row, EventArgument& a, std::string& why) {
  // Tries int, float, string and bool in that order and takes the first key present; a row with
  // both "int" and "bool" passes the int. Object arguments are handled by Invoke.
  for (int k = 1; k <= 4; ++k) {
    auto it = row.find(kKindKeys[k]);
    if (it == row.end()) continue;
    const std::string& v = it->second;
    a.kind = static_cast<EventArgument::Kind>(k);
    switch (a.kind) {
      case EventArgument::Kind::Int: {
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), a.intValue);
        // The whole text must be used up: "12" reads as 12, but "12x" stops at the x and is
        // refused.
        if (ec != std::errc() || end != v.data() + v.size()) return why = "\"" + v + "\" is no whole number", false;
        break;
      }
      case EventArgument::Kind::Float: {
        char* end = nullptr;
        a.floatValue = std::strtof(v.c_str(), &end);
        // The empty text needs its own test, since there strtof stops at the terminator just as it
        // does after a full number.
        if (v.empty() || *end != '\0') return why = "\"" + v + "\" is no number", false;
        break;
      }
      case EventArgument::Kind::String: a.stringValue = v; break;
      case EventArgument::Kind::Bool:
        if (v != "true" && v != "false") return why = "\"" + v + "\" is neither true nor false", false;
        a.boolValue = v == "true";
        break;
      default: break;
    }
    return true;
  }
  // No argument key is no error: the kind stays None.
  return true;
}

}  // namespace

void EventOperations::Register(const std::string& typeName, const std::string& operation, EventOperation fn) {
  // A second registration under the same key replaces the first.
  Registry()[Key(typeName, operation)] = std::move(fn);
}

const EventOperation* EventOperations::Find(const std::string& typeName, const std::string& operation) {
  auto it = Registry().find(Key(typeName, operation));
  return it == Registry().end() ? nullptr : &it->second;
}

void EventList::Add(GameObject* target, std::string component, std::string operation, EventArgument::Kind kind,
                    std::string value, GameObject* object) {
  std::map<std::string, std::string> row{{"component", std::move(component)}, {"operation", std::move(operation)}};
  if (kind == EventArgument::Kind::Object) {
    row["argument"] = "object";
    // Stored even when null, so that the entry count keeps step with the rows that take an object.
    objects_.emplace_back(object);
  } else if (kind != EventArgument::Kind::None) {
    row[kKindKeys[static_cast<int>(kind)]] = std::move(value);
  }
  rows_.push_back(std::move(row));
  // Makes the new target land at the new row's index even if a document gave too few or too many
  // targets: with 3 rows now, the list is brought to 2 entries before the append.
  targets_.resize(rows_.size() - 1);
  targets_.emplace_back(target);
}

void EventList::Clear() {
  rows_.clear();
  targets_.clear();
  objects_.clear();
  code_.clear();
}

void EventList::Invoke(const std::string& owner) const {
  size_t nextObject = 0;
  for (size_t i = 0; i < rows_.size(); ++i) {
    const auto& row = rows_[i];
    auto field = [&row](const char* k) {
      auto it = row.find(k);
      return it == row.end() ? std::string() : it->second;
    };
    const std::string component = field("component"), operation = field("operation");
    const std::string where = owner + " call " + std::to_string(i) + " (" + component + "." + operation + ")";
    EventArgument argument;
    if (field("argument") == "object") {
      argument.kind = EventArgument::Kind::Object;
      argument.objectValue = nextObject < objects_.size() ? objects_[nextObject].get() : nullptr;
      // Moves on before the missing check, so a lost object costs only its own call: if the first
      // of two is gone, the second row still gets objects_[1].
      ++nextObject;
      if (!argument.objectValue) {
        Debug::LogError(where + ": its object argument is missing");
        continue;
      }
    } else if (std::string why; !ReadArgument(row, argument, why)) {
      Debug::LogError(where + ": " + why);
      continue;
    }
    GameObject* target = i < targets_.size() ? targets_[i].get() : nullptr;
    if (!target) {
      Debug::LogError(where + ": its target object is missing");
      continue;
    }
    const EventOperation* op = EventOperations::Find(component, operation);
    if (!op) {
      Debug::LogError(where + ": no such operation");
      continue;
    }
    Component* c = nullptr;
    if (component != "GameObject") {
      // Takes the first component whose type name matches exactly; a base type's name does not
      // find a derived component.
      for (auto& existing : target->components())
        if (existing->TypeName() == component) {
          c = existing.get();
          break;
        }
      if (!c) {
        Debug::LogError(where + ": " + target->name() + " has no " + component);
        continue;
      }
    }
    // A call may destroy what later calls name: each is looked up when its turn comes.
    (*op)(c, target, argument);
  }
  // Runs from a copy, so a listener may add listeners or clear the list without disturbing this
  // loop; additions run from the next Invoke on.
  const auto code = code_;
  for (const auto& fn : code)
    if (fn) fn();
}

void EventList::Fields(Archive& ar, const std::string& key) {
  const std::string targets = key + "Targets", objects = key + "Objects";
  ar(key.c_str(), rows_);
  ar(targets.c_str(), targets_);
  ar(objects.c_str(), objects_);
}

namespace {
// A row without a "bool" key switches its target off, since boolValue starts as false.
const EventOperationRegistration kSetActive{"GameObject", "SetActive",
                                            [](Component*, GameObject* target, const EventArgument& a) {
                                              target->SetActive(a.boolValue);
                                            }};
}  // namespace

}  // namespace engine
