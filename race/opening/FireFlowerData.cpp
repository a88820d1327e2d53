/*
 * Binds one firework's particles and sound and plays both on a burst, skipping whichever of the
 * two is missing.
 */
#include "race/opening/FireFlowerData.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"

void FireFlowerData::Init(engine::ParticleSystem* particles, engine::AudioSource* sound) {
  fireFlowerPS = particles;
  audioSource = sound;
}

void FireFlowerData::Detonate() {
  if (engine::ParticleSystem* ps = fireFlowerPS.get()) ps->Play();
  if (engine::AudioSource* s = audioSource.get()) s->Play();
}
