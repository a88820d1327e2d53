#pragma once
// The pose preview's entry point: forwards a pose request to the sibling
// HumanoidMotionChanger.
#include "debug/pose/CharacterName.h"
#include "engine/Component.h"
#include "engine/Object.h"

class HumanoidMotionChanger;

class MotionChanger : public engine::Component {
 public:
  engine::Ref<HumanoidMotionChanger> humanoidMotionChanger;

  void Start() override;
  void ChangeMotion(int motionId, CharacterName character);
};
