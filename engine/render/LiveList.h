#pragma once
// The components of one kind that a per-frame engine step walks (playing particle systems,
// emitting trails). A step may stop or destroy any of them, so the walk goes over a copy made
// at its start; the copy is kept from frame to frame so that a steady frame allocates
// nothing, and a member of the copy is looked up again only once something has left the list
// during the walk. Members that join during a walk are stepped from the next one.
#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class LiveList {
 public:
  const std::vector<T*>& items() const { return items_; }
  // Room for n members (and the walk's copy of them), made once rather than as they come.
  void Reserve(size_t n) {
    items_.reserve(n);
    walk_.reserve(n);
  }
  void Add(T* item) {
    if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
  }
  void Remove(T* item) {
    if (std::erase(items_, item) > 0) ++removals_;
  }

  template <class Step>
  void ForEach(Step step) {
    // A step that walks again (it should not) gets a copy of its own.
    std::vector<T*> nested;
    std::vector<T*>& walk = walking_ ? nested : walk_;
    walk.assign(items_.begin(), items_.end());
    struct Walking {
      bool& flag;
      bool was;
      ~Walking() { flag = was; }
    } walking{walking_, walking_};
    walking_ = true;
    const unsigned removals = removals_;
    for (T* item : walk) {
      if (removals_ != removals && std::find(items_.begin(), items_.end(), item) == items_.end()) continue;
      step(item);
    }
    walk.clear();
  }

 private:
  std::vector<T*> items_;
  std::vector<T*> walk_;
  unsigned removals_ = 0;
  bool walking_ = false;
};

}  // namespace engine
