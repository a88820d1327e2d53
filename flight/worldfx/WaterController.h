#pragma once
// The water surface of a map. Each frame the water plane follows the player (turned to the
// camera's yaw), the water material gets the player's height-dependent values, and splashes
// burst while the player skims the water in the splash zone; at the end of each frame the
// height map is baked from last frame's height map, scrolled with the player.
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"

class WaterController : public engine::Component {
 public:
  static constexpr const char* PropU = "_U";
  static constexpr const char* PropV = "_V";
  static constexpr const char* PropHeightTex = "_HeightTex";
  static constexpr const char* PropPlayerPosition = "_PlayerPosition";
  static constexpr const char* PropShadowAlpha = "_ShadowAlpha";
  static constexpr const char* PropHeightStrength = "_Height_Strengh";
  // Splashes only happen beyond this x (the map's water side).
  static constexpr float SplashZoneMaxX = -1100.0f;

  // The water's material; when the scene names none, the water plane's renderer's.
  engine::MaterialPtr materialWater;
  engine::Ref<engine::Transform> transformWaterPlane;
  engine::MaterialPtr materialHeightBake;
  engine::RenderTexturePtr renderTextureHeightMap;
  engine::RenderTexturePtr renderTextureHeightMap_2;
  float maxVertexBlendHeightNum = 10;
  engine::Ref<engine::ParticleSystem> particleSystemSplash;
  float waterHeightNum = 0;
  engine::Ref<engine::Transform> transformPlayerTransform;
  float planeSizeNum = 100;
  engine::Ref<engine::Transform> transformCamera;
  int splashBurstCountNum = 0;
  std::vector<engine::ParticleBurst> splashBurstArray;
  int maxSplashBurstCountNum = 60;

  // Scene data: the bake material by name and the height maps' size (both maps alike).
  std::string heightBakeMaterialName = "M_WaterHeightBake";
  int heightMapSize = 256;

  // clamp01(1 - player y / (maxVertexBlendHeightNum + waterHeightNum)).
  float GetHeightAlpha() const;

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void Fields(engine::Archive& ar) override;

  // The end-of-frame height-map pass.
  void HeightMapPass();

 private:
  engine::Task<> EndOfFrameLoop();
  bool ready_ = false;
};
