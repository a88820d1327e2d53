#pragma once
// The wand's swing effect: shown on a swing and hidden again 1.5 s later, on real time so
// that it also ends while the game is paused.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "flight/magic/WandSwingEffect.h"

class WandEffectManager : public engine::Component, public WandSwingEffect {
 public:
  static constexpr float kSwingEffectSeconds = 1.5f;

  engine::Ref<engine::GameObject> swingEffect;
  bool isCanEffectActive = true;

  void SwingEffectActive() override;
  void SwingEffectDeavtive();

  void Fields(engine::Archive& ar) override;
};
