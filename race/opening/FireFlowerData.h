#pragma once
// One cup-race firework: its instance, particles, sound and next burst time (on the
// fireworks' own clock).
#include "engine/Object.h"

namespace engine {
class AudioSource;
class GameObject;
class ParticleSystem;
}  // namespace engine

class FireFlowerData {
 public:
  engine::Ref<engine::GameObject> fireFlowerObject;
  engine::Ref<engine::ParticleSystem> fireFlowerPS;
  engine::Ref<engine::AudioSource> audioSource;
  float nextDetonateTime = 0;

  void Init(engine::ParticleSystem* particles, engine::AudioSource* sound);
  void SetTime(float time) { nextDetonateTime = time; }
  // Plays the particles and the sound.
  void Detonate();
};
