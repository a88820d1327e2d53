#pragma once
// Turns its object slowly about the world's vertical axis while the map is left alone.
#include "engine/Archive.h"
#include "engine/Component.h"

class SelectMapSceneManager;

class AmbientRotateService : public engine::Component {
 public:
  float rotateSpeed = 20.0f;  // degrees per second

  void Start() override;
  void Update() override;
  void Fields(engine::Archive& ar) override { ar("rotateSpeed", rotateSpeed); }

 private:
  engine::Ref<SelectMapSceneManager> map_;
};
