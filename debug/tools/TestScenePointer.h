#pragma once
// Lets the dominant hand's pointer press the buttons of a development test scene: it turns the
// ray on and passes the hover and the trigger to the engine button the ray rests on, which
// runs the calls the scene wires to it.
#include "engine/Component.h"
#include "engine/Object.h"

class UIRaycaster;

class TestScenePointer : public engine::Component {
 public:
  void Update() override;

 private:
  engine::Ref<UIRaycaster> pointer_;
  int generation_ = -1;
};
