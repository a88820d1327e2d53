/*
 * Swaps the meshes and materials of tagged scenery when the grid cells around it change. Awake
 * loads the kinds and has to run before Init, which files the objects by cell and subscribes to
 * the grid. From then on the grid's steps drive RenderDataApply, and applyStartCount carries the
 * place reached from one step to the next.
 */
#include "flight/scenery/EnvironmentObjectManager.h"

#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"

using namespace engine;

void EnvironmentObjectManager::Awake() {
  // A path that does not load is left out, and the other kinds still work.
  for (const std::string& path : lodResourcePaths)
    if (auto res = LODObjectResource::Load(path)) lodResourceArray.push_back(std::move(res));
}

void EnvironmentObjectManager::Init() {
  if (!lodManager) lodManager = FindObjectOfType<LODManager>();
  LODManager* grid = lodManager.get();
  if (!grid) {
    Debug::LogError("EnvironmentObjectManager: no LODManager in the loaded scenes");
    return;
  }

  lodObjectArray.clear();
  for (const auto& res : lodResourceArray) {
    if (!res) continue;
    LODObject kind;
    kind.lodTag = res->tagName;
    for (GameObject* go : GameObject::FindGameObjectsWithTag(res->tagName)) kind.controllObjects.emplace_back(go);
    lodObjectArray.push_back(std::move(kind));
  }

  // The grid's job may be running: read only the boxes, which it never writes.
  LODDataDictionary.clear();
  applyStartCount = 0;
  const auto& cells = grid->GridDataArray();
  for (int n = 0; n < static_cast<int>(cells.size()); ++n) {
    LODControllData entry;
    // CalculateLOD gives a cell either visibility or level 3, never level 0 while hidden, so every
    // cell differs from this record the first time its result is applied.
    entry.GridData.LODLevel = 0;
    entry.GridData.IsVisible = false;
    entry.GridData.BoundingBox = cells[static_cast<size_t>(n)].BoundingBox;
    const Bounds& box = entry.GridData.BoundingBox;
    for (const LODObject& kind : lodObjectArray)
      for (const auto& ref : kind.controllObjects) {
        GameObject* go = ref.get();
        // The object's position decides, not its extent, and only at this moment: one that moves
        // later stays with its first cell, and one outside every box is never swapped.
        if (!go || !box.Contains(go->transform()->position())) continue;
        Renderer* r = go->GetComponent<Renderer>();
        // The three lists grow together, so one index means the same object in each. The renderer
        // may be null and is checked when used.
        entry.TypeList.push_back(kind.lodTag);
        entry.MeshList.emplace_back(r);
        entry.RendererList.emplace_back(r);
      }
    LODDataDictionary.emplace(n, std::move(entry));
  }

  // Dropping the old subscription first keeps a second Init from applying every step twice.
  subscription_.Dispose();
  subscription_ = grid->ExecuteLODUpdate.Subscribe([this](const int& step) { RenderDataApply(step); });
  subscription_.AddTo(*this);
  subscribedTo_ = grid;
}

void EnvironmentObjectManager::RenderDataApply(int updateCount) {
  LODManager* grid = lodManager.get();
  if (!grid) return;
  const auto& cells = grid->GridDataArray();
  const int total = static_cast<int>(cells.size());
  // The last step also takes the remainder. With 103 cells and 10 steps, step 0 ends at 10, step 8
  // at 90, and step 9 covers cells 90 to 102.
  const int end = updateCount == LODManager::LODUpdateMaxCount - 1
                      ? total
                      : (total / LODManager::LODUpdateMaxCount) * (updateCount + 1);
  // An end before the stored start means that the steps began again, so the walk does too.
  if (end < applyStartCount) applyStartCount = 0;
  for (int n = 0; n < total; ++n) {
    if (n < applyStartCount) continue;
    auto it = LODDataDictionary.find(n);
    if (it != LODDataDictionary.end()) {
      LODControllData& entry = it->second;
      const LODManager::GridData& current = cells[static_cast<size_t>(n)];
      if (!(current == entry.GridData)) {
        entry.GridData = current;
        for (size_t i = 0; i < entry.TypeList.size(); ++i) {
          LODObjectResource::RenderData data = GetRenderData(entry.TypeList[i], current.LODLevel);
          if (Renderer* holder = entry.MeshList[i].get()) holder->SetSharedMesh(data.mesh);
          if (Renderer* r = entry.RendererList[i].get()) r->SetSharedMaterial(data.material);
        }
      }
    }
    // Remembers where the next step begins; after the last cell that is 0 again.
    if (n + 1 == end) {
      applyStartCount = end < total ? end : 0;
      return;
    }
  }
}

LODObjectResource::RenderData EnvironmentObjectManager::GetRenderData(const std::string& tagName, int lodLevel) const {
  for (const auto& res : lodResourceArray)
    if (res && res->tagName == tagName) return res->GetRenderData(lodLevel);
  Debug::LogError("LODObjectType not found");
  return {};
}

void EnvironmentObjectManager::OnDestroy() {
  if (subscribedTo_) subscription_.Dispose();
}

void EnvironmentObjectManager::Fields(Archive& ar) {
  ar("lodManager", lodManager);
  // The key "lodResourceArray" stores the paths, not the member of that name.
  ar("lodResourceArray", lodResourcePaths);
}

ENGINE_REGISTER_COMPONENT(EnvironmentObjectManager)
