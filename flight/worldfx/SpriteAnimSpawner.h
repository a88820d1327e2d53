#pragma once
// A flock of birds, butterflies or fireflies: quads scattered over a grid at start, drifting
// through a box and wrapping round at its sides. Every frame one parallel transform job
// moves all quads (and turns them away from the camera for billboards); the job scheduled in
// one frame is completed at the start of the next frame's step.
#include <optional>
#include <string>
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/jobs/JobSystem.h"
#include "engine/jobs/TransformAccess.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

class SpriteAnimSpawner : public engine::Component {
 public:
#define SPRITE_ANIM_TYPE_MEMBERS(X) X(BirdBack, 0) X(BirdSide, 1) X(BirdFront, 2) X(Butterfly, 3) X(FireFly, 4)
  ENGINE_ENUM_IN_CLASS(SpriteAnimType, int, SPRITE_ANIM_TYPE_MEMBERS)

  struct PositionInfo {
    engine::Vector3 position;
    engine::Vector3 normal;
    engine::Vector3 rotation;  // Euler angles
  };

  // The drift of one quad, shared by both jobs: three quarters of the step is taken.
  static engine::Vector3 Drift(engine::Vector3 local, engine::Vector3 moveDirection, engine::Vector3 noise,
                               float velocity, float deltaTime);
  // Moves a position that left the box (centre +- half an extent) by one extent.
  static engine::Vector3 Wrap(engine::Vector3 p, const engine::Bounds& box);

  struct ApplyPosition {
    const std::vector<float>* velocitys;
    float deltaTime;
    engine::Vector3 moveDirection;
    const std::vector<engine::Vector3>* randomNoise;
    engine::Bounds bounds;
    void Execute(int index, engine::TransformAccess& t) const;
  };
  struct ApplyPositionAndRotation {
    const std::vector<float>* velocitys;
    float deltaTime;
    engine::Vector3 moveDirection;
    const std::vector<engine::Vector3>* randomNoise;
    engine::Bounds bounds;
    engine::Vector3 cameraPosition;
    void Execute(int index, engine::TransformAccess& t) const;
  };

  int randomSeed = 0;
  int density = 100;
  float strength = 0.2f;
  engine::Bounds spawnArea = DefaultSpawnArea();
  float boundsScale = 1;
  bool isBillboard = false;
  engine::Vector3 moveDirection{};
  float randomX = 1, randomY = 1, randomZ = 1;
  engine::Vector3 offsetRotation{};
  float randomRotateY = 1;
  float scale = 1;
  SpriteAnimType animType = SpriteAnimType::BirdBack;
  engine::MaterialPtr birdMaterial1, birdMaterial2, birdMaterial3, butterflyMaterial, fireflyMaterial;
  engine::MeshPtr butterflyMesh;
  engine::Vector3 position{};
  std::vector<PositionInfo> positionList;

  std::optional<engine::JobHandle> handle;
  engine::TransformAccessArray transformArray;
  std::vector<float> velocity;
  std::vector<engine::Vector3> randomNoise;

  static constexpr const char* FrameProperty = "_Frame";
  static engine::Bounds DefaultSpawnArea();

  ~SpriteAnimSpawner() override;

  // Set-up: scatters the quads (the component's start).
  void Init();
  // The quads, in the order of positionList.
  const std::vector<engine::GameObject*>& Quads() const { return quads_; }

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void Fields(engine::Archive& ar) override;

 private:
  void CompleteJob();
  std::vector<engine::GameObject*> quads_;
  // Scene data: materials and the butterfly mesh by name.
  std::string birdMaterial1Name_, birdMaterial2Name_, birdMaterial3Name_, butterflyMaterialName_,
      fireflyMaterialName_, butterflyMeshName_;
};

ENGINE_ENUM_TABLE(SpriteAnimSpawner::SpriteAnimType, SPRITE_ANIM_TYPE_MEMBERS)
