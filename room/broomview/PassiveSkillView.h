#pragma once
// The turning rings of the passive-skill panel.
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

class PassiveSkillView : public engine::Component {
 public:
  // Degrees per second before each ring's factor.
  static constexpr engine::Vector3 RotateVec3{0, 30, 0};
  engine::Ref<engine::GameObject> bg;  // not read
  std::vector<engine::Ref<engine::Transform>> decoRings;
  std::vector<float> rotateSpeeds{0.3f, 0.5f};

  void Update() override;
  void Fields(engine::Archive& ar) override {
    ar("bg", bg);
    ar("decoRings", decoRings);
    ar("rotateSpeeds", rotateSpeeds);
  }
};
