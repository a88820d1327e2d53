/*
 * Gives every cell of a box grid a detail level from the camera's view and distance, then has
 * subscribers apply the result in steps. At the end of a frame JobSchedule starts CalculateLOD in
 * the background; a step in the engine's loop calls JobComplete, which collects the job and raises
 * ExecuteLODUpdate. currentState passes the turn between the two: Schedule allows a new job,
 * Complete allows its result to be handed out, so cells are not recalculated halfway through a
 * round. The job writes grid_, so whatever replaces or frees the cells waits for it first.
 */
#include "flight/scenery/LODManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Task.h"
#include "engine/Transform.h"

using namespace engine;

// The job captures `this`, so the object must not go away while it runs.
LODManager::~LODManager() { WaitForJob(); }

void LODManager::WaitForJob() {
  if (!jobHandle) return;
  jobHandle->Complete();
  // An empty handle means that no job is outstanding; JobSchedule relies on this.
  jobHandle.reset();
}

void LODManager::Init() {
  instance = this;
  // A job still running on the old cells finishes before they are replaced.
  WaitForJob();
  if (Camera* cam = Camera::main()) {
    mainCam = cam;
    cameraPosition = cam->transform();
  }
  grid_.clear();
  // Zero counts go with the empty grid, so after invalid settings CalculateLOD loops over nothing.
  splitX_ = splitY_ = splitZ_ = 0;
  if (gridSplitX < 1 || gridSplitY < 1 || gridSplitZ < 1 || gridSize < 1) {
    Debug::LogError(Format("LODManager: grid {0}x{1}x{2} of size {3} is not valid; no cells", gridSplitX, gridSplitY,
                           gridSplitZ, gridSize));
    return;
  }
  // CalculateLOD uses these copies, so editing the settings after Init cannot make it index past
  // grid_.
  splitX_ = gridSplitX;
  splitY_ = gridSplitY;
  splitZ_ = gridSplitZ;
  const Vector3 origin = transform()->position();
  const float size = static_cast<float>(gridSize);
  const int half = gridSize / 2;
  grid_.resize(static_cast<size_t>(splitX_) * static_cast<size_t>(splitY_) * static_cast<size_t>(splitZ_));
  for (int i = 0; i < splitX_; ++i)
    for (int j = 0; j < splitY_; ++j)
      for (int k = 0; k < splitZ_; ++k) {
        GridData& cell = grid_[static_cast<size_t>(CellNumber(i, j, k))];
        cell.LODLevel = 0;
        cell.IsVisible = false;
        // With a size of 10, cell 2 on an axis is centred 25 from the origin and spans 20 to 30.
        cell.BoundingBox.center = origin + Vector3{static_cast<float>(i * gridSize + half),
                                                   static_cast<float>(j * gridSize + half),
                                                   static_cast<float>(k * gridSize + half)};
        cell.BoundingBox.extents = Vector3{size, size, size} * 0.5f;
      }
}

LODManager::GridIndex LODManager::PlayerGrid(Vector3 p) const {
  const Vector3 origin = transform()->position();
  // Avoids dividing by zero below.
  if (gridSize < 1) return {};
  auto axis = [&](float v, float o) {
    float cell = (v - o) / static_cast<float>(gridSize);
    // A camera absurdly far away still gives a cell, just one outside the grid.
    cell = std::clamp(cell, -1.0e9f, 1.0e9f);
    // The clamp above keeps the value within int, where the conversion is defined. With a size of
    // 10, an offset of 37 gives 3 and -3 gives 0.
    return static_cast<int>(cell);  // truncation toward zero
  };
  return {axis(p.x, origin.x), axis(p.y, origin.y), axis(p.z, origin.z)};
}

// Limits are inclusive and tested in order, so they should ascend. With limits 2, 4 and 8, a
// distance of 4 gives level 1 and 9 gives level 3.
int LODManager::GetLODValue(int d) const {
  if (d <= lod0Length) return 0;
  if (d <= lod1Length) return 1;
  if (d <= lod2Length) return 2;
  return 3;
}

void LODManager::CalculateLOD(const std::array<Plane, 6>& frustum, GridIndex player) {
  prePlayerPos = player;
  for (int x = 0; x < splitX_; ++x)
    for (int y = 0; y < splitY_; ++y)
      for (int z = 0; z < splitZ_; ++z) {
        GridData& cell = grid_[static_cast<size_t>(CellNumber(x, y, z))];
        const Vector3 lo = cell.BoundingBox.min(), hi = cell.BoundingBox.max();
        bool outside = false;
        // The side planes only (left, right, bottom, top): near and far do not cull.
        for (int p = 0; p < 4 && !outside; ++p) {
          // A cell is culled only when all eight corners lie behind the same plane, so one that
          // straddles the view is kept.
          bool allOut = true;
          for (int c = 0; c < 8 && allOut; ++c) {
            // The bits of c pick the corner: c = 5 is high x, low y, high z.
            Vector3 corner{(c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z};
            if (frustum[static_cast<size_t>(p)].GetDistanceToPoint(corner) >= 0) allOut = false;
          }
          outside = allOut;
        }
        if (outside) {
          cell.LODLevel = 3;
          // Raised here and lowered in JobComplete after a round, so a change stays pending while
          // the steps are handed out.
          if (cell.IsVisible) IsLodChanged = true;
          cell.IsVisible = false;
          continue;
        }
        if (!cell.IsVisible) IsLodChanged = true;
        cell.IsVisible = true;
        if (x == player.x && y == player.y && z == player.z) {
          cell.LODLevel = 0;
          continue;
        }
        // The largest axis difference counts, so levels form cubic shells: from (2, 0, 2) to (5,
        // 1, 2) the distance is 3.
        int d = std::max({std::abs(x - player.x), std::abs(y - player.y), std::abs(z - player.z)});
        if (d >= maxLODCount) d = maxLODCount;
        cell.LODLevel = GetLODValue(d);
      }
}

void LODManager::JobSchedule() {
  Camera* cam = mainCam.get();
  if (!cam) return;
  planes = cam->FrustumPlanes();
  const Transform* camT = cam->transform();
  const Vector3 camPos = camT->position();
  CurrentFrameData frame{PlayerGrid(camPos), camT->forward(), camPos};
  if (currentState != LODJobState::Schedule) return;
  currentState = LODJobState::Complete;
  // A job still held is left for JobComplete to collect, not replaced.
  if (jobHandle) return;
  lodJob.currentFrameData = frame;
  // The job reads its own copy of the planes, untouched until it is complete; later calls
  // change only `planes`.
  jobPlanes = planes;
  jobHandle = JobSystem::ScheduleBackground([this] { CalculateLOD(jobPlanes, lodJob.currentFrameData.playerGrid); });
}

void LODManager::JobComplete() {
  if (!mainCam || currentState != LODJobState::Complete) return;
  if (jobHandle) {
    // Polling keeps the frame from stalling; the wait that follows only releases a finished job.
    if (!jobHandle->IsCompleted()) return;
    WaitForJob();
  }
  if (!IsLodChanged) {
    currentState = LODJobState::Schedule;
    return;
  }
  // After the last step this goes on to raise step 0 in the same call, leaving the count at 1. The
  // next change therefore resumes at step 1 and its round ends with step 0.
  if (LODUpdateCount == LODUpdateMaxCount) {
    currentState = LODJobState::Schedule;
    IsLodChanged = false;
    LODUpdateCount = 0;
  }
  ExecuteLODUpdate.OnNext(LODUpdateCount);
  ++LODUpdateCount;
}

void LODManager::InitCustomGameLoop() {
  // The step is added once per program and looks up `instance` on each run, so it serves whichever
  // grid was initialised last.
  static bool installed = false;
  if (installed) return;
  installed = true;
  Engine::InsertStepFirst(Phase::AfterEndOfFrame, kLoopStepName, [] {
    if (!usePlayerLoop) return;
    if (LODManager* grid = instance.get()) grid->JobComplete();
  });
}

Task<> LODManager::EndOfFrameLoop() {
  for (;;) {
    // Waiting for the end of the frame lets the camera finish moving before its planes are read.
    co_await EndOfFrame{};
    JobSchedule();
  }
}

void LODManager::OnEnable() { StartRoutine(EndOfFrameLoop()); }

// Stops new jobs only; one already running is still collected by the loop step.
void LODManager::OnDisable() { StopAllRoutines(); }

void LODManager::OnDestroy() { WaitForJob(); }

void LODManager::Fields(Archive& ar) {
  ar("gridSplitX", gridSplitX);
  ar("gridSplitY", gridSplitY);
  ar("gridSplitZ", gridSplitZ);
  ar("gridSize", gridSize);
  ar("lod0Length", lod0Length);
  ar("lod1Length", lod1Length);
  ar("lod2Length", lod2Length);
}

ENGINE_REGISTER_COMPONENT(LODManager)

namespace {
// The step goes in once, when the program starts.
const bool kLoopInstalled = (LODManager::InitCustomGameLoop(), true);
}  // namespace
