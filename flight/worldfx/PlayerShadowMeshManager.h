#pragma once
// A blob shadow under the player: a sprite put where a ray from the player along the scene
// light's direction meets the ground, darkest and smallest close below the player, fading
// and widening with the distance, hidden when the ray meets nothing.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/render/SpriteRenderer.h"

class PlayerShadowMeshManager : public engine::Component {
 public:
  engine::Ref<engine::Transform> playerTr;
  engine::Ref<engine::Transform> shadowMeshTr;
  float maxDistance = 10;
  float maxShadowScale = 5;
  float minShadowScale = 1;
  float sqrMaxDistance = 0;
  engine::Color shadowColor{0, 0, 0, 1};
  // The ray's direction; the light's, taken at the end of each frame's step.
  engine::Vector3 sunLightDir{};
  engine::Ref<engine::SpriteRenderer> sprite;

  static constexpr float MaxAlpha = 0.8f;

  void Start() override;
  void Update() override;
  void Fields(engine::Archive& ar) override;
};
