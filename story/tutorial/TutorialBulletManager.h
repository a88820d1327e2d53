#pragma once
// A practice bullet: flies straight from where it was fired, defeats the practice ghost it
// enters and ends there; one that hits nothing ends after 10 s.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"

class TutorialBulletManager : public engine::Component {
 public:
  static constexpr float kLifeSeconds = 10.0f;

  float bulletSpeedPerSeconds = 30.0f;
  engine::Vector3 bulletDirection{0, 0, 1};
  bool isInit = false;
  float elapsedTime = 0.0f;

  // Sets the direction (normalised) and starts the flight.
  void init(float x, float y, float z);
  void DestroySelf();

  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void Fields(engine::Archive& ar) override;
};
