#pragma once
// The scenery level-of-detail grid of a map scene. The box in front of the manager's object
// is cut into gridSplitX x gridSplitY x gridSplitZ cubic cells of gridSize units. A background
// job decides, for every cell, whether it is in the head camera's view and which level of
// detail it gets from its ring distance (in cells) to the camera's cell; the
// EnvironmentObjectManager then swaps the meshes and materials of changed cells over 36
// frames, one step per frame, each step raised through ExecuteLODUpdate.
//
// Per frame: the manager's end-of-frame callback calls JobSchedule, which starts a job when
// the previous cycle has ended; the step the grid inserts into the frame loop at start
// (first in the phase after all end-of-frame work) calls JobComplete on the current grid,
// which collects a finished job and raises the application steps.
//
// A job works on the grid of the manager that started it, and a manager is never torn down
// (or re-initialised) while its job runs: both wait for the job first.
#include "engine/WorldLocal.h"
#include <array>
#include <optional>
#include <vector>

#include "core/sceneflow/SceneHooks.h"
#include "engine/Archive.h"
#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Reactive.h"
#include "engine/jobs/JobSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

class LODManager : public BaseLODManager {
 public:
  struct GridIndex {
    int x = 0, y = 0, z = 0;
    bool operator==(const GridIndex&) const = default;
  };

  struct GridData {
    int LODLevel = 0;
    engine::Bounds BoundingBox;
    bool IsVisible = false;
    bool operator==(const GridData& o) const {
      return LODLevel == o.LODLevel && IsVisible == o.IsVisible && BoundingBox.center == o.BoundingBox.center &&
             BoundingBox.extents == o.BoundingBox.extents;
    }
  };

  struct CurrentFrameData {
    GridIndex playerGrid;
    engine::Vector3 cameraForward;
    engine::Vector3 cameraPosition;
  };

  struct LODJob {
    CurrentFrameData currentFrameData;
  };

#define LOD_JOB_STATE_MEMBERS(X) X(Schedule, 0) X(Complete, 1)
  ENGINE_ENUM_IN_CLASS(LODJobState, int, LOD_JOB_STATE_MEMBERS)

  // Marks the step the grid inserts into the frame loop.
  struct LODManagerUpdate {};
  static constexpr const char* kLoopStepName = "LODManager.LODManagerUpdate";

  // Designers' settings.
  int gridSplitX = 1;
  int gridSplitY = 1;
  int gridSplitZ = 1;
  int gridSize = 10;
  int lod0Length = 0;
  int lod1Length = 0;
  int lod2Length = 0;

  static constexpr int maxLODCount = 9;
  static constexpr bool useJobSystem = true;
  static inline engine::WorldLocal<bool, struct UsePlayerLoopSlot> usePlayerLoop{true};
  static constexpr int LODUpdateMaxCount = 36;

  // The grid of the loaded map (empty once that grid is destroyed).
  static inline engine::WorldRef<LODManager, struct LODManagerInstanceSlot> instance;

  engine::Ref<engine::Camera> mainCam;
  engine::Ref<engine::Transform> cameraPosition;
  std::array<engine::Plane, 6> planes{};
  std::array<engine::Plane, 6> jobPlanes{};  // what the job in flight culls with
  // Raised once per application step with the step number.
  engine::Subject<int> ExecuteLODUpdate;
  bool IsLodChanged = false;
  LODJob lodJob;
  std::optional<engine::JobHandle> jobHandle;
  LODJobState currentState = LODJobState::Schedule;
  int LODUpdateCount = 0;
  GridIndex prePlayerPos{-1, -1, -1};

  ~LODManager() override;

  void Init() override;
  void JobSchedule() override;
  void JobComplete();

  // Installs the frame-loop step; done once per run at start-up.
  static void InitCustomGameLoop();

  // Cells by cell number (x * gridSplitY + y) * gridSplitZ + z.
  const std::vector<GridData>& GridDataArray() const { return grid_; }
  const GridData& GridDataAt(int x, int y, int z) const { return grid_[static_cast<size_t>(CellNumber(x, y, z))]; }
  int CellNumber(int x, int y, int z) const { return (x * splitY_ + y) * splitZ_ + z; }
  int CellCount() const { return static_cast<int>(grid_.size()); }

  // The cell of a world position: per axis (p - origin) / gridSize, truncated toward zero.
  GridIndex PlayerGrid(engine::Vector3 worldPosition) const;
  // The level of a ring distance (already capped at maxLODCount).
  int GetLODValue(int ringDistance) const;
  // The level computation the job runs, on this grid.
  void CalculateLOD(const std::array<engine::Plane, 6>& frustum, GridIndex playerGrid);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Fields(engine::Archive& ar) override;

 private:
  engine::Task<> EndOfFrameLoop();
  void WaitForJob();

  std::vector<GridData> grid_;
  int splitX_ = 0, splitY_ = 0, splitZ_ = 0;
};

ENGINE_ENUM_TABLE(LODManager::LODJobState, LOD_JOB_STATE_MEMBERS)
