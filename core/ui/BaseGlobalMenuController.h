#pragma once
// Base of the hand-opened global menus: each press of the menu button toggles the menu's
// root; a hidden menu is first placed in front of the head on the horizontal, facing it.
// The tutorial's talk scenes keep the menu shut.
#include "core/ui/MenuButtonsOwner.h"
#include "core/ui/UIRaycaster.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

class BaseGlobalMenuController : public engine::Component, public MenuButtonsOwner {
 public:
  engine::Ref<engine::GameObject> rootTransform;
  float distanceCameraToUI = 1.0f;
  engine::Ref<UIRaycaster> dominantHandRaycaster;
  bool isTutorial = false;

  void Start() override;
  void Update() override;
  void Fields(engine::Archive& ar) override;
};
