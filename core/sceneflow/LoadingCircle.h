#pragma once
// The loading screen's spinner: turns in eight 45-degree steps per revolution,
// rotateCountPerSec revolutions a second.
#include "engine/Component.h"

class LoadingCircle : public engine::Component {
 public:
  float rotateCountPerSec = 1.7f;
  void Fields(engine::Archive& archive) override;

  void OnEnable() override;
  void Update() override;

  float elapsedTime() const { return elapsed_; }

 private:
  float elapsed_ = 0.0f;
};
