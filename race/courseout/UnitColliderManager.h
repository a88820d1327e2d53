#pragma once
// A course-out judge made of trigger volumes: one CourseOutColliderDitecter on each child.
// Being inside any volume but the last puts the player on course; being outside the last
// one puts the player off course. Idle until Init is called.
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"

class CourseOutColliderDitecter;
class CourseOutManager;

class UnitColliderManager : public engine::Component {
 public:
  int ditecterCount = 0;
  // One entry per detector: true while the player is outside it.
  std::vector<bool> ditecterReactionArray;
  engine::Ref<CourseOutColliderDitecter> co_Ditecter;
  engine::Ref<CourseOutManager> courseOutManager;

  void Init();
  // A detector's report: the player is inside it (false) or has left it (true).
  void SetDitecterReaction(int ditecterID, bool isOutside);

  void Update() override;
};
