#pragma once
// A key icon shown for the controller in use: the headset's hand controllers or a gamepad.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

class KeyIcon : public engine::Component {
 public:
  engine::Ref<engine::GameObject> keyIconQuest;
  engine::Ref<engine::GameObject> keyIconGamePad;

  void Start() override;
  void ShowIcon();
  void HideIcon();
  void Fields(engine::Archive& ar) override {
    ar("keyIconQuest", keyIconQuest);
    ar("keyIconGamePad", keyIconGamePad);
  }
};
