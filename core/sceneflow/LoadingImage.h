#pragma once
// The loading screen's sprite animation: plays its frames backwards, 16 frames per unit of
// animationCountPerSec each second, starting from the last frame whenever it is shown.
#include <vector>

#include "engine/Component.h"
#include "engine/render/SpriteRenderer.h"

class LoadingImage : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  std::vector<engine::SpritePtr> sprites;
  float animationCountPerSec = 1.0f;
  void Fields(engine::Archive& archive) override;

  void OnEnable() override;
  void Update() override;

  int index() const { return index_; }

 private:
  void Show();
  int index_ = 0;
  float elapsed_ = 0.0f;
};
