/*
 * Plays a set of fireworks around the player, each on its own random schedule. Init creates one
 * instance per template, places it and draws its first burst time; enabling then lets Update
 * advance the shared clock. When the clock passes a firework's time, Update plays it, draws the
 * next time and moves it to a new point. The clock stands still while disabled, so burst times and
 * the stop time are both measured in enabled time.
 */
#include "race/opening/LumethCupFireFlower.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"

ENGINE_REGISTER_COMPONENT(LumethCupFireFlower)

void LumethCupFireFlower::Fields(engine::Archive& ar) {
  ar("fireFlowerTemplateArray", fireFlowerTemplateArray);
  ar("fireFlowerVolume", fireFlowerVolume);
  ar("minDetonateInterval", minDetonateInterval);
  ar("maxDetonateInterval", maxDetonateInterval);
  ar("fireFlowerCenterOffset", fireFlowerCenterOffset);
  ar("detonateRadius", detonateRadius);
}

float LumethCupFireFlower::NextInterval() const {
  return engine::Random::Range(minDetonateInterval, maxDetonateInterval);
}

void LumethCupFireFlower::Place(FireFlowerData& data) {
  engine::GameObject* go = data.fireFlowerObject.get();
  if (!go) return;
  engine::Vector3 centre = fireFlowerCenterOffset;
  // The offset is in the player's local space, so the box turns with the player; without a player
  // it is used as a world position.
  if (engine::Transform* p = player.get()) centre = p->TransformPoint(fireFlowerCenterOffset);
  // Separate draws per axis fill a cube, not a sphere: radius 5 around a centre 10 up gives
  // heights from 5 to 15.
  const float x = engine::Random::Range(-detonateRadius, detonateRadius);
  const float y = engine::Random::Range(-detonateRadius, detonateRadius);
  const float z = engine::Random::Range(-detonateRadius, detonateRadius);
  go->transform()->SetPosition(centre + engine::Vector3(x, y, z));
}

void LumethCupFireFlower::Init() {
  engine::GameObject* p = engine::GameObject::FindWithTag("Player");
  player = p ? p->transform() : nullptr;
  if (!p) engine::Debug::LogWarning("LumethCupFireFlower: no object tagged Player");
  fireFlowerArray.clear();
  for (const engine::PrefabRef& t : fireFlowerTemplateArray) {
    const engine::Prefab* prefab = t.get();
    if (!prefab) {
      engine::Debug::LogWarning("LumethCupFireFlower: missing firework template " + t.path);
      continue;
    }
    FireFlowerData data;
    data.fireFlowerObject = engine::Instantiate(*prefab, transform());
    engine::GameObject* go = data.fireFlowerObject.get();
    engine::AudioSource* sound = go ? go->GetComponentInChildren<engine::AudioSource>(true) : nullptr;
    data.Init(go ? go->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr, sound);
    if (sound) sound->volume = fireFlowerVolume;
    Place(data);
    fireFlowerArray.push_back(std::move(data));
  }
  // Counted from 0, where the clock starts: with the default intervals the first bursts come 1 to
  // 3 s after enabling.
  for (FireFlowerData& d : fireFlowerArray) d.SetTime(NextInterval());
}

void LumethCupFireFlower::EnableFireFlower() { isFireFlowerEnable = true; }

void LumethCupFireFlower::EnableFireFlower(float stop) {
  isFireFlowerEnable = true;
  isAutoStop = true;
  // Compared with the total run time, not counted from this call: a stop of 10 set after 4 s of
  // running leaves 6 s.
  stopTime = stop;
}

void LumethCupFireFlower::CheckAutoStop() {
  if (elapsedTime > stopTime) DisableFireFlower();
}

void LumethCupFireFlower::Update() {
  if (!isFireFlowerEnable) return;
  elapsedTime += engine::Time::deltaTime();
  for (FireFlowerData& d : fireFlowerArray) {
    if (d.nextDetonateTime < elapsedTime) {
      d.Detonate();
      // Counted from now and not from the missed time, so a long frame gives one burst per
      // firework and no series of catch-up bursts.
      d.SetTime(elapsedTime + NextInterval());
      Place(d);
    }
  }
  // Checked after the loop, so bursts due in the last frame still play.
  if (isAutoStop) CheckAutoStop();
}
