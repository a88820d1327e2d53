/*
 * Start checks that both objects and the particle system exist before it stores them and launches
 * Run, which plays a fixed timeline on them.
 */
#include "debug/tools/TestParticle.h"

#include "debug/tools/TestSceneObjects.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"

ENGINE_REGISTER_COMPONENT(TestParticle)

void TestParticle::Start() {
  const auto found = testscene::FindPartners("TestParticle", {GhostName, EffectName});
  if (found.empty()) return;
  auto* particles = found[1]->GetComponent<engine::ParticleSystem>();
  if (!particles) {
    engine::Debug::LogError(std::string("TestParticle: \"") + EffectName + "\" has no particle system; it stays idle");
    return;
  }
  ghost = found[0];
  effect = particles;
  StartRoutine(Run());
}

engine::Task<> TestParticle::Run() {
  // The waits are in milliseconds and add up, so the four steps fall at about 1, 2, 3 and 4
  // seconds.
  co_await engine::DelayScaled(1000);
  // References are tested after each wait because their objects may be destroyed while the routine
  // is suspended.
  if (effect) effect->Play();
  co_await engine::DelayScaled(1000);
  if (ghost) ghost->transform()->SetLocalScale(engine::Vector3::zero());
  co_await engine::DelayScaled(1000);
  if (ghost) ghost->transform()->SetLocalScale(engine::Vector3::one());
  co_await engine::DelayScaled(1000);
  if (effect) effect->Play();
}
