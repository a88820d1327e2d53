#pragma once
// The scenery objects a map's LOD grid controls. At Init it finds the scene objects of every
// LODObjectResource's tag and files them under the cell whose box holds them; each step
// raised by the grid then walks its share of the cells and, for a cell whose state (level,
// box, visibility) differs from the one last applied, gives the cell's objects the shared
// mesh and material of their kind at the cell's level.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/sceneflow/SceneHooks.h"
#include "engine/Archive.h"
#include "engine/Object.h"
#include "engine/Reactive.h"
#include "engine/render/Renderer.h"
#include "flight/scenery/LODManager.h"
#include "flight/scenery/LODObjectResource.h"

class EnvironmentObjectManager : public BaseEnvironmentObjectManager {
 public:
  struct LODObject {
    std::string lodTag;
    std::vector<engine::Ref<engine::GameObject>> controllObjects;
  };

  struct LODControllData {
    LODManager::GridData GridData;
    std::vector<std::string> TypeList;
    // The renderer holds the mesh in this engine, so the mesh holders are renderers too.
    std::vector<engine::Ref<engine::Renderer>> MeshList;
    std::vector<engine::Ref<engine::Renderer>> RendererList;
  };

  // Designers' settings: the grid (looked up when empty) and the kinds of scenery, as asset
  // paths of LODObjectResource documents.
  engine::Ref<LODManager> lodManager;
  std::vector<std::string> lodResourcePaths;
  // The kinds, resolved from the paths at Awake (tests may fill it directly).
  std::vector<std::shared_ptr<const LODObjectResource>> lodResourceArray;

  std::vector<LODObject> lodObjectArray;
  std::map<int, LODControllData> LODDataDictionary;
  int applyStartCount = 0;

  void Init() override;
  // One application step.
  void RenderDataApply(int updateCount);
  // The entry of the first kind with this tag at a level; an empty pair (and an error in the
  // log) when no kind has the tag.
  LODObjectResource::RenderData GetRenderData(const std::string& tagName, int lodLevel) const;

  void Awake() override;
  void OnDestroy() override;
  void Fields(engine::Archive& ar) override;

 private:
  engine::Subscription subscription_;
  engine::Ref<LODManager> subscribedTo_;
};
