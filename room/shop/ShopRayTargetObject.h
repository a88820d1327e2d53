#pragma once
// Marks a collider of the shop board (tag "MyRoom/Shop") with what a press on it does.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"

#define SHOP_RAY_TARGET_TYPE_MEMBERS(X)                                                                  \
  X(Unknown, -1) X(PickUpBanner, 0) X(EventBanner, 1) X(TabBroom, 2) X(TabMod, 3) X(TabAvatar, 4)      \
  X(TabMagicStone, 5) X(ListItem, 6) X(BuyButton, 7) X(GoBroomCustomButton, 8)

class ShopRayTargetObject : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(Type, int, SHOP_RAY_TARGET_TYPE_MEMBERS)
  static constexpr const char* Tag = "MyRoom/Shop";

  Type type = Type::Unknown;

  // Stored as "rayType": documents use "type" for the component's own type.
  void Fields(engine::Archive& ar) override { ar("rayType", type); }
};

ENGINE_ENUM_TABLE(ShopRayTargetObject::Type, SHOP_RAY_TARGET_TYPE_MEMBERS)
