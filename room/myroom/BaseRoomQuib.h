#pragma once
// What the room's frame asks of the room's mascot controller, which derives from this: the
// pointer hooks at set-up and the mode switches around the start-up dialogs.
#include "engine/Component.h"
#include "engine/Enum.h"

class PlayerInfoQuibPart;

#define QUIB_MODE_MEMBERS(X) X(Off, 0) X(On, 1) X(OpenContent, 2)

class BaseRoomQuib : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(QuibMode, int, QUIB_MODE_MEMBERS)

  virtual void RegisterRaycastEvent() = 0;
  virtual void SetQuibMode(QuibMode mode, bool activeRayLaser) = 0;
  // The mascot's player-info part, or nullptr.
  virtual PlayerInfoQuibPart* PlayerInfoPart() const = 0;
};

ENGINE_ENUM_TABLE(BaseRoomQuib::QuibMode, QUIB_MODE_MEMBERS)

// What the room's frame asks of the stage map, which derives from this.
class BaseRoomStageMap : public engine::Component {
 public:
  virtual void Init() = 0;
};
