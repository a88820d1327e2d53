#pragma once
// An effect trial: the routine "Sample", started with the scene, logs "1", a second later logs
// "2" and plays `effect`'s particle system, and 0.7 s after that logs "3" and stops it.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Task.h"

class TestParticlePart2 : public engine::Component {
 public:
  // An object with a particle system.
  engine::Ref<engine::GameObject> effect;

  void Start() override;
  void Fields(engine::Archive& ar) override { ar("effect", effect); }

  engine::Task<> Sample();
};
