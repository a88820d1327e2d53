#pragma once
// A development door that opens when the player flies into it. Its rotation is set on a few
// frames only (`time` counts frames up to `maxtime`) towards the time since start-up times
// `speed`; ten seconds after each entry its collider switches off.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"

class TEMP_OpenDoor : public engine::Component {
 public:
  static constexpr float ColliderOffSeconds = 10.0f;

  engine::Vector3 from;  // Euler angles, closed
  engine::Vector3 to;    // Euler angles, open
  float maxtime = 3.0f;
  float speed = 0.1f;
  float time = 0.0f;
  bool startOpeningGate = false;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void Fields(engine::Archive& ar) override;
};
