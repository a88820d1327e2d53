#pragma once
// An effect trial on a chasing ghost: a second after the scene starts the skull-shaped death
// effect plays, then the ghost shrinks to nothing, comes back, and the effect plays again, a
// second apart.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "engine/render/ParticleSystem.h"

class TestParticle : public engine::Component {
 public:
  static constexpr const char* GhostName = "PF_SinglePlayBattleGhostTypeFollow";
  static constexpr const char* EffectName = "FX_1PBattle_GhostDie_Skull";

  engine::Ref<engine::GameObject> ghost;
  engine::Ref<engine::ParticleSystem> effect;

  void Start() override;

 private:
  engine::Task<> Run();
};
