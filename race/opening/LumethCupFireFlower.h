#pragma once
// Fireworks around the player before the cup race: each firework bursts at random intervals at
// a random point of a box ahead of and above the player (the world's seeded random source).
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "race/opening/FireFlowerData.h"

namespace engine {
class Transform;
}

class LumethCupFireFlower : public engine::Component {
 public:
  std::vector<engine::PrefabRef> fireFlowerTemplateArray;
  float fireFlowerVolume = 1;
  float minDetonateInterval = 1, maxDetonateInterval = 3;
  engine::Vector3 fireFlowerCenterOffset{0, 10, 15};
  float detonateRadius = 5;
  std::vector<FireFlowerData> fireFlowerArray;
  bool isFireFlowerEnable = false, isAutoStop = false;
  // Run time while enabled; never reset.
  float elapsedTime = 0;
  engine::Ref<engine::Transform> player;
  float stopTime = 0;

  void Init();
  // Runs until disabled.
  void EnableFireFlower();
  // Runs until elapsedTime passes stopTime.
  void EnableFireFlower(float stopTime);
  void DisableFireFlower() { isFireFlowerEnable = false; }
  void CheckAutoStop();
  void Update() override;
  void Fields(engine::Archive& ar) override;

 private:
  void Place(FireFlowerData& data);
  float NextInterval() const;
};
