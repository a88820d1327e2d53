#pragma once
// A scattering tool for the scene editor: fills an area with object templates on the ground.
// Init drops a ray on a random share of a density x density grid and keeps the places that
// land on the target layer; InstantiateTemplate then puts a template chosen by weight at each
// kept place, standing on the ground's normal. No game code runs it.
#include <string>
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Renderer.h"

class TemplateSpawner : public engine::Component {
 public:
  struct SpawnObject {
    engine::PrefabRef templateObject;
    int rate = 1;
  };
  struct PositionInfo {
    engine::Vector3 position;
    engine::Vector3 normal;
    engine::Vector3 rotation;  // Euler angles
  };

  int randomSeed = 0;
  int density = 100;
  float strength = 0.2f;
  std::string targetLayerName = "Default";
  std::vector<SpawnObject> spawnObjects;
  engine::Bounds spawnArea = DefaultSpawnArea();
  bool randomRotate = false;
  engine::Vector3 position{};
  std::vector<PositionInfo> positionList;
  int targetLayerValue = 0;

  static engine::Bounds DefaultSpawnArea();
  // The entry a draw r picks from the weights: the first whose range [T, T + rate] holds
  // r x sum (a value on a boundary goes to the earlier entry); -1 when none does.
  static int PickEntry(const std::vector<int>& rates, float r);

  void Init();
  void InstantiateTemplate();
  void DestroyChildObjects();

  void Fields(engine::Archive& ar) override;
};
