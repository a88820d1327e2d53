#pragma once
// A press of one particular object of a room board (a shop row, an accessory's list slot),
// where several objects share a name: the wand is turned to the object's collider, and the
// trigger is pulled once the pointer rests on it.
#include <string>

#include "debug/driver/PlanContext.h"
#include "debug/driver/Pointer.h"
#include "debug/driver/Status.h"
#include "debug/driver/Target.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"

namespace driver {

class ObjectPress {
 public:
  ObjectPress(engine::GameObject* object, std::string what) : object_(object), what_(std::move(what)) {}

  Status Tick(PlanContext& context) {
    Pointer& pointer = context.pointer();
    engine::GameObject* object = object_.get();
    if (!object || !object->activeInHierarchy()) return context.Fail("cannot press " + what_ + ": it is gone");
    if (down_) {
      pointer.SetTrigger(false);
      return Status::Done;
    }
    engine::Collider* collider = object->GetComponent<engine::Collider>();
    if (!collider) collider = object->GetComponentInChildren<engine::Collider>();
    if (!collider) return context.Fail("cannot press " + what_ + ": it has no collider");
    // A part of it the ray reaches first, else its middle (the reason is kept for a failure).
    engine::Vector3 point = collider->transform()->TransformPoint(collider->center);
    std::string blocked;
    if (pointer.FindAimPoint(collider, point, blocked)) blocked.clear();
    std::string why;
    if (!pointer.AimAt(point, &why)) return context.Fail("cannot press " + what_ + ": " + why);
    engine::GameObject* hovered = pointer.Hovered();
    if (hovered && IsWithin(hovered, object)) {
      pointer.SetTrigger(true);
      down_ = true;
      return Status::Running;
    }
    if (++frames_ > kReachFrames)
      return context.Fail("cannot press " + what_ + ": " +
                          (!blocked.empty() ? blocked
                                            : "the ray rests on " +
                                                  (hovered ? "\"" + PathOf(hovered) + "\"" : std::string("nothing")) +
                                                  " instead"));
    return Status::Running;
  }

 private:
  static constexpr int kReachFrames = 216;  // 3 s at 72 frames a second
  engine::Ref<engine::GameObject> object_;
  std::string what_;
  bool down_ = false;
  int frames_ = 0;
};

}  // namespace driver
