#pragma once
// One trigger volume of the trigger-volume course-out judge; reports to the manager on its
// parent whether the player's collider is inside it.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Collider;
}
class UnitColliderManager;

class CourseOutColliderDitecter : public engine::Component {
 public:
  static constexpr const char* kPlayerTag = "Player";

  int ditecterID = 0;
  bool isReadyDitection = false;
  engine::Ref<UnitColliderManager> unitColliderManager;

  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};
