#pragma once
// Marks a collider of the customisation board (tag "MyRoom/BroomCustomization") with what a
// press on it does, and the object the mascot shows while its pointer rests on a broom.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

#define BROOM_CUSTOMIZATION_OBJECT_TYPE_MEMBERS(X) \
  X(Unknown, -1) X(CustomizeBroom, 0) X(CustomizeBroomSubmit, 4) X(ChangeCategory, 6) X(ModListSlot, 7) X(ModListSlotReset, 8)

class BroomCustomizationObject : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(Type, int, BROOM_CUSTOMIZATION_OBJECT_TYPE_MEMBERS)
  static constexpr const char* Tag = "MyRoom/BroomCustomization";

  Type type = Type::Unknown;
  engine::Ref<engine::GameObject> displayRaycastEnterObject;

  // The type is stored as "objectType": documents use "type" for the component's own type.
  void Fields(engine::Archive& ar) override {
    ar("objectType", type);
    ar("displayRaycastEnterObject", displayRaycastEnterObject);
  }
};

ENGINE_ENUM_TABLE(BroomCustomizationObject::Type, BROOM_CUSTOMIZATION_OBJECT_TYPE_MEMBERS)
