#pragma once
// Base of the mascot's menu parts that the head pointer focuses: a focused part grows to 1.3
// over 0.2 s and shrinks back to 1 when the focus leaves.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"

#define QUIB_PART_TYPE_MEMBERS(X) X(Unknown, -1) X(BroomStatus, 0) X(SiderealMenu, 1) X(PlayerInfo, 2)
ENGINE_ENUM(QuibPartType, int, QUIB_PART_TYPE_MEMBERS)

class BaseQuibPart : public engine::Component {
 public:
  static constexpr float FocusedScale = 1.3f;
  static constexpr float FocusSeconds = 0.2f;

  ::QuibPartType GetQuibPartType() const { return quibPartType; }

  virtual void Setup() {}
  virtual void Tick() {}
  virtual void OnFocused();
  virtual void OnUnFocused();

  void Start() override { Setup(); }
  void Update() override { Tick(); }

 protected:
  ::QuibPartType quibPartType = ::QuibPartType::Unknown;
};
