#pragma once
// A loaded scene: its build index, name and root objects in order.
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}
  int buildIndex() const { return buildIndex_; }
  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  const std::vector<GameObject*>& rootObjects() const { return roots_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }

  // Engine internals.
  void SetLoaded(bool loaded) { loaded_ = loaded; }
  void AddRoot(GameObject* go, int index = -1);
  void RemoveRoot(GameObject* go);
  int RootIndex(const GameObject* go) const;

 private:
  int buildIndex_;
  std::string name_;
  bool loaded_ = false;
  std::vector<GameObject*> roots_;
};

}  // namespace engine
