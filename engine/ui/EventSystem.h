#pragma once
// The interface's focus, per world: the object that is selected (a panel gives its first
// button the focus when it opens).
namespace engine {

class GameObject;

class EventSystem {
 public:
  static GameObject* currentSelectedGameObject();
  static void SetSelectedGameObject(GameObject* selected);
};

}  // namespace engine
