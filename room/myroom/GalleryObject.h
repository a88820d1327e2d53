#pragma once
// The room's gallery: it only opens and closes.
#include "room/myroom/BaseRoomObject.h"

class GalleryObject : public BaseRoomObject {
 public:
  void Setup() override {
    BaseRoomObject::Setup();
    objectType = MyRoomObjectType::Gallery;
  }
};
