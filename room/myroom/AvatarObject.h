#pragma once
// The room's avatar corner: it only opens and closes.
#include "room/myroom/BaseRoomObject.h"

class AvatarObject : public BaseRoomObject {
 public:
  void Setup() override {
    BaseRoomObject::Setup();
    objectType = MyRoomObjectType::Avatar;
  }
};
