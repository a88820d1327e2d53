#pragma once
// Bends the wind particles around the player towards the side of a turn: the pivot of the
// wind effects slides and turns with the bend, and the effects' particles orbit about the
// vertical axis at the bend's rate.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/render/ParticleSystem.h"

class MagicBroomMove;

class PlayerWindEffectBender : public engine::Component {
 public:
  static constexpr float MaxBend = 0.8f;

  float YawBendRate = 0;
  engine::Ref<engine::ParticleSystem> Low;
  engine::Ref<engine::ParticleSystem> Mid;
  engine::Ref<engine::ParticleSystem> High;
  engine::Ref<engine::ParticleSystem> Dash;
  engine::Ref<engine::GameObject> EffectPivot;
  engine::Ref<MagicBroomMove> magicBroomMove;

  void Start() override;
  void Update() override;
  void Fields(engine::Archive& ar) override;
};
