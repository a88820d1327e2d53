#pragma once
// What a person looks for on a screen: an object by its name, by the last names of its chain
// of parents ("Board/Buttons/OK"), or by the text it shows. Locate turns a target into the
// collider the pointer's ray must land on, or says what keeps a person from pressing it.
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/physics/Collider.h"

namespace driver {

struct Target {
  enum class By { Name, Path, Text, Object, Anywhere };
  By by = By::Name;
  std::string what;
  engine::Ref<engine::GameObject> object{};  // By::Object

  static Target Named(std::string name) { return {By::Name, std::move(name)}; }
  static Target AtPath(std::string path) { return {By::Path, std::move(path)}; }
  // Text as shown (rich-text tags left out); the target is the nearest object at or above
  // the text that holds a collider.
  static Target Showing(std::string text) { return {By::Text, std::move(text)}; }
  // One particular object, where several share a name (a shop row, a list slot); `what` is how
  // the log names it ("the row of broom 3").
  static Target Exactly(engine::GameObject* object, std::string what) { return {By::Object, std::move(what), object}; }
  // No aim: wherever the ray rests (a tap that moves a conversation on or wakes the mascot).
  static Target Anywhere(std::string what) { return {By::Anywhere, std::move(what)}; }

  // As the log names it: "OKButton", the path "Board/OK", the text "Next" (an object or a tap
  // anywhere as it was named).
  std::string Describe() const;
};

struct Located {
  engine::GameObject* object = nullptr;      // the target as found (active), else nullptr
  engine::Collider* collider = nullptr;      // the collider the ray has to land on
  std::string problem;                       // empty when the target can be aimed at
};

// Finds the target among the loaded scenes (active ones first) and the collider to hit: the
// button's own (a button view's collider), else the object's, else the first one below it.
// `layerMask` is the pointer's.
Located Locate(const Target& target, int layerMask);

// The text a person reads on a text mesh: its characters without rich-text tags.
std::string ShownText(const std::string& text);

// Whether `hit` is the object or one of its descendants.
bool IsWithin(const engine::GameObject* hit, const engine::GameObject* object);

// "Name" with the names of its parents: "Board/Buttons/OK".
std::string PathOf(const engine::GameObject* object);

}  // namespace driver
