#pragma once
// The shooting lessons' target ghost: the first hit hides its model and plays the defeat
// effect once; later hits change nothing.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/render/ParticleSystem.h"

class TutorialGhostManager : public engine::Component {
 public:
  engine::Ref<engine::GameObject> ghostModel;
  engine::Ref<engine::ParticleSystem> defeatEffect;
  bool isDefeatedGhost = false;

  void DefeatGhost();
  void Fields(engine::Archive& ar) override;
};
