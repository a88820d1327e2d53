/*
 * Checks its effect, then runs a timed sample that plays the particles after one second and stops
 * them 0.7 seconds later, logging a number at each stage.
 */
#include "debug/tools/TestParticlePart2.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/render/ParticleSystem.h"

ENGINE_REGISTER_COMPONENT(TestParticlePart2)

void TestParticlePart2::Start() {
  // Checked up front, so a wrong setup gives one error naming the cause and no routine starts.
  if (!effect || !effect->GetComponent<engine::ParticleSystem>()) {
    engine::Debug::LogError(std::string("TestParticlePart2: ") +
                            (effect ? "\"" + effect->name() + "\" has no particle system" : "no effect is set") +
                            "; it stays idle");
    return;
  }
  StartRoutine(Sample());
}

engine::Task<> TestParticlePart2::Sample() {
  engine::Debug::Log("1");
  co_await engine::DelayScaled(1000);
  engine::Debug::Log("2");
  // Looked up afresh after each wait, as the object may have gone meanwhile.
  if (auto* particles = effect ? effect->GetComponent<engine::ParticleSystem>() : nullptr) particles->Play();
  co_await engine::DelayScaled(700);
  engine::Debug::Log("3");
  if (auto* particles = effect ? effect->GetComponent<engine::ParticleSystem>() : nullptr) particles->Stop();
}
