#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/jobs/JobSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "flight/scenery/EnvironmentObjectManager.h"
#include "flight/scenery/LODManager.h"
#include "flight/scenery/LODObjectResource.h"
#include "support/EngineFixture.h"
#include "support/WorkerCountScope.h"

using namespace engine;

namespace {

using testing_support::WorkerCountScope;

// Four levels, each with its own mesh, for the tag "LOD/Tree".
std::shared_ptr<LODObjectResource> TreeResource(int levels = 4) {
  auto res = std::make_shared<LODObjectResource>();
  res->tagName = "LOD/Tree";
  for (int i = 0; i < levels; ++i)
    res->lodArray.push_back({std::make_shared<Mesh>("Tree_LOD" + std::to_string(i)),
                             std::make_shared<Material>("M_Tree_LOD" + std::to_string(i))});
  return res;
}

class LODGridTest : public testing_support::EngineFixture {
 protected:
  WorkerCountScope sequential{0};  // jobs finish at once: every frame is repeatable

  Camera* MakeCamera(Vector3 position, Vector3 euler) {
    GameObject* go = GameObject::Create("CenterEyeAnchor");
    go->SetTag("MainCamera");
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles(euler);
    Camera* cam = go->AddComponent<Camera>();
    cam->fieldOfView = 60;
    cam->aspect = 1;
    return cam;
  }
  LODManager* MakeGrid(int x, int y, int z, int size, int l0, int l1, int l2, Vector3 origin = {}) {
    GameObject* go = GameObject::Create("LODManager");
    go->transform()->SetPosition(origin);
    auto* grid = go->AddComponent<LODManager>();
    grid->gridSplitX = x;
    grid->gridSplitY = y;
    grid->gridSplitZ = z;
    grid->gridSize = size;
    grid->lod0Length = l0;
    grid->lod1Length = l1;
    grid->lod2Length = l2;
    return grid;
  }
  EnvironmentObjectManager* MakeEnvironment(std::shared_ptr<const LODObjectResource> res) {
    auto* env = GameObject::Create("EnvironmentObjectManager")->AddComponent<EnvironmentObjectManager>();
    env->lodResourceArray.push_back(std::move(res));
    return env;
  }
  MeshRenderer* MakeTree(Vector3 position, std::string tag = "LOD/Tree") {
    GameObject* go = GameObject::Create("Tree");
    go->SetTag(std::move(tag));
    go->transform()->SetPosition(position);
    return go->AddComponent<MeshRenderer>();
  }
  // What the scene change does once the map is loaded.
  void StartGrid(LODManager* grid, EnvironmentObjectManager* env) {
    grid->Init();
    grid->JobSchedule();
    if (env) env->Init();
  }
  std::vector<int> Levels(const LODManager* grid) {
    std::vector<int> out;
    for (const auto& c : grid->GridDataArray()) out.push_back(c.LODLevel);
    return out;
  }
  std::vector<int> steps;
  void RecordSteps(LODManager* grid) { grid->ExecuteLODUpdate.Subscribe([this](const int& n) { steps.push_back(n); }); }
};

TEST_F(LODGridTest, DefaultGridOfOneCellShowsItsCellAtLevelZero) {
  MakeCamera({5, 5, 5}, {0, 0, 0});
  LODManager* grid = GameObject::Create("LODManager")->AddComponent<LODManager>();
  auto* env = MakeEnvironment(TreeResource());
  MeshRenderer* tree = MakeTree({2, 1, 3});
  RecordSteps(grid);
  StartGrid(grid, env);
  RunFrames(1);

  ASSERT_EQ(grid->CellCount(), 1);
  const auto& cell = grid->GridDataAt(0, 0, 0);
  EXPECT_TRUE(cell.IsVisible);
  EXPECT_EQ(cell.LODLevel, 0);
  EXPECT_EQ(cell.BoundingBox.center, (Vector3{5, 5, 5}));
  EXPECT_EQ(cell.BoundingBox.extents, (Vector3{5, 5, 5}));
  // The job started by the scene change is collected in the same frame, and the first step
  // (which with fewer than 36 cells walks them all) applies the cell.
  EXPECT_EQ(steps, std::vector<int>{0});
  EXPECT_EQ(tree->sharedMesh()->name, "Tree_LOD0");
  EXPECT_EQ(tree->sharedMaterial()->name(), "M_Tree_LOD0");
  EXPECT_EQ(grid->prePlayerPos, (LODManager::GridIndex{0, 0, 0}));
}

TEST_F(LODGridTest, LevelsFollowTheRingDistanceToTheCameraCell) {
  struct Case {
    int l0, l1, l2;
    std::vector<int> levels;  // cells 0..11 along x, camera in cell 0 looking along +x
  };
  const std::vector<Case> cases = {
      {2, 4, 6, {0, 0, 0, 1, 1, 2, 2, 3, 3, 3, 3, 3}},
      {0, 1, 2, {0, 1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
      {0, 0, 0, {0, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
      // Distances of 9 and more count as 9: cells 10 and 11 stay at level 1.
      {0, 9, 12, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      // Length 0 of a lower level with a higher one set: d = 1 skips straight to level 1.
      {0, 3, 3, {0, 1, 1, 1, 3, 3, 3, 3, 3, 3, 3, 3}},
  };
  MakeCamera({5, 5, 5}, {0, 90, 0});
  for (const Case& c : cases) {
    LODManager* grid = MakeGrid(12, 1, 1, 10, c.l0, c.l1, c.l2);
    StartGrid(grid, nullptr);
    for (const auto& cell : grid->GridDataArray()) EXPECT_TRUE(cell.IsVisible);
    EXPECT_EQ(Levels(grid), c.levels) << c.l0 << " " << c.l1 << " " << c.l2;
    Object::DestroyImmediate(grid->gameObject());
  }
}

TEST_F(LODGridTest, AllLengthsZeroGiveLevelThreeEverywhereButThePlayersCell) {
  MakeCamera({15, 15, 15}, {0, 0, 0});
  LODManager* grid = MakeGrid(3, 3, 3, 10, 0, 0, 0);
  StartGrid(grid, nullptr);
  int visible = 0;
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y)
      for (int z = 0; z < 3; ++z) {
        const auto& cell = grid->GridDataAt(x, y, z);
        visible += cell.IsVisible;
        EXPECT_EQ(cell.LODLevel, (x == 1 && y == 1 && z == 1) ? 0 : 3) << x << y << z;
      }
  EXPECT_GT(visible, 1);
  EXPECT_TRUE(grid->GridDataAt(1, 1, 1).IsVisible);
}

TEST_F(LODGridTest, CellsAndThePlayersCellFollowTheGridOrigin) {
  LODManager* grid = MakeGrid(3, 2, 2, 5, 0, 1, 2, {100, 0, -50});
  MakeCamera({0, 0, 0}, {0, 0, 0});
  grid->Init();
  // Integer offsets: an odd cell size puts the centre half a unit low.
  EXPECT_EQ(grid->GridDataAt(1, 0, 1).BoundingBox.center, (Vector3{107, 2, -43}));
  EXPECT_EQ(grid->GridDataAt(1, 0, 1).BoundingBox.extents, (Vector3{2.5f, 2.5f, 2.5f}));
  EXPECT_EQ(grid->CellNumber(2, 1, 0), (2 * 2 + 1) * 2 + 0);
  struct Case {
    Vector3 p;
    LODManager::GridIndex cell;
  };
  for (Case c : {Case{{101, 1, -49}, {0, 0, 0}}, Case{{112.5f, 9.9f, -40}, {2, 1, 2}},
                 // Less than a cell below the origin still truncates to 0; further is -1.
                 Case{{97, -4, -54.9f}, {0, 0, 0}}, Case{{94, -6, -56}, {-1, -1, -1}},
                 Case{{200, 0, -50}, {20, 0, 0}}})
    EXPECT_EQ(grid->PlayerGrid(c.p), c.cell) << c.p.x << " " << c.p.y << " " << c.p.z;
}

TEST_F(LODGridTest, CameraOutsideTheGridMeasuresFromItsOutsideCell) {
  MakeCamera({-15, 5, 5}, {0, 90, 0});
  LODManager* grid = MakeGrid(5, 1, 1, 10, 0, 1, 2);
  StartGrid(grid, nullptr);
  EXPECT_EQ(grid->prePlayerPos, (LODManager::GridIndex{-1, 0, 0}));
  EXPECT_EQ(Levels(grid), (std::vector<int>{1, 2, 3, 3, 3}));
}

TEST_F(LODGridTest, CellsOutsideASidePlaneAreHiddenAtLevelThree) {
  // Looking along +x from the middle of a 5 x 1 x 5 slab: cells well to the side or behind
  // fall outside the left or right plane; the camera's own cell and those ahead stay.
  MakeCamera({25, 5, 25}, {0, 90, 0});
  LODManager* grid = MakeGrid(5, 1, 5, 10, 9, 9, 9);
  StartGrid(grid, nullptr);
  EXPECT_TRUE(grid->GridDataAt(2, 0, 2).IsVisible);
  EXPECT_TRUE(grid->GridDataAt(4, 0, 2).IsVisible);
  EXPECT_FALSE(grid->GridDataAt(0, 0, 0).IsVisible);
  EXPECT_FALSE(grid->GridDataAt(0, 0, 4).IsVisible);
  EXPECT_EQ(grid->GridDataAt(0, 0, 0).LODLevel, 3);
  EXPECT_EQ(grid->GridDataAt(4, 0, 2).LODLevel, 0);
}

TEST_F(LODGridTest, HundredCellsApplyTwoPerStepThenThirtyInTheLastStep) {
  MakeCamera({5, 5, 5}, {0, 45, 0});
  LODManager* grid = MakeGrid(10, 1, 10, 10, 1, 3, 5);
  auto* env = MakeEnvironment(TreeResource());
  std::vector<MeshRenderer*> trees;
  for (int x = 0; x < 10; ++x)
    for (int z = 0; z < 10; ++z) trees.push_back(MakeTree({x * 10.0f + 5, 5, z * 10.0f + 5}));
  RecordSteps(grid);
  StartGrid(grid, env);

  auto applied = [&] {
    int n = 0;
    for (auto* t : trees) n += t->sharedMesh() != nullptr;
    return n;
  };
  // Every cell differs from the recorded start state (level 0, hidden): the visible ones by
  // their visibility, the hidden ones by level 3.
  std::vector<int> perStep;
  int before = 0;
  for (int frame = 0; frame < 36; ++frame) {
    RunFrames(1);
    perStep.push_back(applied() - before);
    before = applied();
  }
  std::vector<int> expected(35, 2);
  expected.push_back(30);
  EXPECT_EQ(perStep, expected);
  for (int i = 0; i < 100; ++i) {
    const auto& cell = grid->GridDataArray()[static_cast<size_t>(i)];
    EXPECT_EQ(trees[static_cast<size_t>(i)]->sharedMesh()->name, "Tree_LOD" + std::to_string(cell.LODLevel));
  }

  // The 37th frame closes the cycle and raises step 0 once more; the next cycle then
  // starts at step 1.
  RunFrames(1);
  std::vector<int> expectedSteps;
  for (int i = 0; i < 36; ++i) expectedSteps.push_back(i);
  expectedSteps.push_back(0);
  EXPECT_EQ(steps, expectedSteps);
  EXPECT_EQ(grid->LODUpdateCount, 1);
  EXPECT_EQ(grid->currentState, LODManager::LODJobState::Schedule);
  EXPECT_FALSE(grid->IsLodChanged);
  EXPECT_EQ(env->applyStartCount, 2);
}

TEST_F(LODGridTest, OnlyVisibilityChangesStartACycleAndLevelsWaitForIt) {
  Camera* cam = MakeCamera({5, 5, 5}, {0, 90, 0});
  LODManager* grid = MakeGrid(6, 1, 1, 10, 0, 1, 2);
  auto* env = MakeEnvironment(TreeResource());
  MeshRenderer* tree = MakeTree({25, 5, 5});  // cell 2
  RecordSteps(grid);
  StartGrid(grid, env);
  RunFrames(37);
  ASSERT_EQ(steps.size(), 37u);
  EXPECT_EQ(tree->sharedMesh()->name, "Tree_LOD2");

  // Straight ahead into the next cell: the ring distances and levels change, but no cell
  // leaves or enters the view, so no cycle runs and the tree keeps its level-2 mesh.
  steps.clear();
  cam->transform()->SetPosition({15, 5, 5});
  RunFrames(10);
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(grid->GridDataAt(2, 0, 0).LODLevel, 1);
  EXPECT_EQ(tree->sharedMesh()->name, "Tree_LOD2");
  EXPECT_EQ(grid->currentState, LODManager::LODJobState::Schedule);

  // Turning round hides the cells far behind: a cycle runs and applies the new levels too.
  cam->transform()->SetEulerAngles({0, -90, 0});
  RunFrames(1);
  EXPECT_FALSE(grid->GridDataAt(5, 0, 0).IsVisible);
  EXPECT_TRUE(grid->GridDataAt(2, 0, 0).IsVisible);
  RunFrames(36);
  EXPECT_FALSE(steps.empty());
  EXPECT_EQ(tree->sharedMesh()->name, "Tree_LOD1");
}

TEST_F(LODGridTest, NoNewJobStartsWhileACycleRuns) {
  Camera* cam = MakeCamera({5, 5, 5}, {0, 90, 0});
  LODManager* grid = MakeGrid(4, 1, 1, 10, 0, 1, 2);
  StartGrid(grid, nullptr);
  RunFrames(5);
  // Mid-cycle the camera moves; the cells keep the state of the cycle's computation.
  cam->transform()->SetPosition({35, 5, 5});
  RunFrames(5);
  EXPECT_EQ(grid->prePlayerPos, (LODManager::GridIndex{0, 0, 0}));
  RunFrames(27);  // frame 37 closes the cycle; frame 38 computes again
  EXPECT_EQ(grid->prePlayerPos, (LODManager::GridIndex{0, 0, 0}));
  RunFrames(1);
  EXPECT_EQ(grid->prePlayerPos, (LODManager::GridIndex{3, 0, 0}));
}

TEST_F(LODGridTest, WithoutAMainCameraNothingIsScheduled) {
  LODManager* grid = MakeGrid(2, 1, 1, 10, 0, 1, 2);
  RecordSteps(grid);
  StartGrid(grid, nullptr);
  RunFrames(3);
  EXPECT_TRUE(steps.empty());
  EXPECT_FALSE(grid->jobHandle.has_value());
  EXPECT_EQ(grid->currentState, LODManager::LODJobState::Schedule);
  EXPECT_EQ(grid->prePlayerPos, (LODManager::GridIndex{-1, -1, -1}));
}

TEST_F(LODGridTest, SceneryObjectsAreFiledByCellTagAndActivity) {
  MakeCamera({5, 5, 5}, {0, 90, 0});
  LODManager* grid = MakeGrid(3, 1, 1, 10, 0, 1, 2);
  auto rock = std::make_shared<LODObjectResource>();
  rock->tagName = "LOD/Rock";
  rock->lodArray.push_back({std::make_shared<Mesh>("Rock"), std::make_shared<Material>("M_Rock")});
  auto* env = MakeEnvironment(TreeResource());
  env->lodResourceArray.push_back(rock);
  MeshRenderer* treeIn1 = MakeTree({15, 5, 5});
  MeshRenderer* rockIn1 = MakeTree({12, 2, 8}, "LOD/Rock");
  MeshRenderer* outside = MakeTree({45, 5, 5});
  MeshRenderer* untagged = MakeTree({15, 5, 5}, "Untagged");
  MeshRenderer* inactive = MakeTree({25, 5, 5});
  inactive->gameObject()->SetActive(false);
  MeshRenderer* onFace = MakeTree({10, 5, 5});  // on the face between cells 0 and 1
  StartGrid(grid, env);

  ASSERT_EQ(env->lodObjectArray.size(), 2u);
  EXPECT_EQ(env->lodObjectArray[0].lodTag, "LOD/Tree");
  EXPECT_EQ(env->lodObjectArray[0].controllObjects.size(), 3u);  // the inactive tree is not found
  EXPECT_EQ(env->LODDataDictionary.at(0).TypeList, (std::vector<std::string>{"LOD/Tree"}));
  EXPECT_EQ(env->LODDataDictionary.at(1).TypeList, (std::vector<std::string>{"LOD/Tree", "LOD/Tree", "LOD/Rock"}));
  EXPECT_TRUE(env->LODDataDictionary.at(2).TypeList.empty());
  EXPECT_FALSE(env->LODDataDictionary.at(1).GridData.IsVisible);

  RunFrames(1);
  EXPECT_EQ(treeIn1->sharedMesh()->name, "Tree_LOD1");
  EXPECT_EQ(rockIn1->sharedMesh()->name, "Rock");  // one entry serves every level
  EXPECT_EQ(onFace->sharedMesh()->name, "Tree_LOD1");  // cell 1 was applied after cell 0
  EXPECT_EQ(outside->sharedMesh(), nullptr);
  EXPECT_EQ(untagged->sharedMesh(), nullptr);
  EXPECT_EQ(inactive->sharedMesh(), nullptr);
}

TEST_F(LODGridTest, RenderDataByTagAndLevel) {
  auto res = TreeResource(3);
  res->lodArray[2].mesh = nullptr;  // the farthest entry draws nothing
  auto* env = MakeEnvironment(res);
  EXPECT_EQ(env->GetRenderData("LOD/Tree", 0).mesh->name, "Tree_LOD0");
  EXPECT_EQ(env->GetRenderData("LOD/Tree", 1).mesh->name, "Tree_LOD1");
  // Level 3 takes the last of three entries: here it hides the object.
  EXPECT_EQ(env->GetRenderData("LOD/Tree", 3).mesh, nullptr);
  EXPECT_EQ(env->GetRenderData("LOD/Tree", 3).material->name(), "M_Tree_LOD2");
  EXPECT_FALSE(log.Contains("LODObjectType not found"));
  auto none = env->GetRenderData("LOD/Bush", 0);
  EXPECT_EQ(none.mesh, nullptr);
  EXPECT_EQ(none.material, nullptr);
  EXPECT_TRUE(log.Contains("LODObjectType not found"));
  EXPECT_EQ(LODObjectResource{}.GetRenderData(0).mesh, nullptr);
}

TEST(LODObjectResourceTest, ReadsDocumentsAndRejectsBadOnes) {
  LogCapture log;
  auto res = LODObjectResource::FromJson(R"({"tagName": "LOD/Tree", "lodArray": [
      {"mesh": "Tree_LOD0", "material": "M_Tree"}, {"mesh": "Tree_LOD1", "material": "M_Tree"},
      {"mesh": "", "material": ""}]})",
                                         "lod/Tree");
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(res->tagName, "LOD/Tree");
  ASSERT_EQ(res->lodArray.size(), 3u);
  EXPECT_EQ(res->lodArray[0].material, res->lodArray[1].material);  // one shared material
  EXPECT_EQ(res->lodArray[1].mesh->name, "Tree_LOD1");
  EXPECT_EQ(res->lodArray[2].mesh, nullptr);
  EXPECT_EQ(res->GetRenderData(7).mesh, nullptr);

  for (const char* bad : {"not json", R"({"lodArray": [{"mesh": "A"}]})", R"({"tagName": "T", "lodArray": []})",
                          R"({"tagName": "T", "lodArray": [3]})", "[1, 2]"}) {
    log.Clear();
    EXPECT_EQ(LODObjectResource::FromJson(bad, "lod/Bad"), nullptr) << bad;
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << bad;
  }
  EXPECT_EQ(LODObjectResource::Load("lod/NoSuchResource"), nullptr);
  EXPECT_TRUE(log.ContainsSubstring("lod/NoSuchResource"));
  for (const char* outside : {"../CMakeLists", "lod/../../CMakeLists", "/etc/passwd", ""}) {
    log.Clear();
    EXPECT_EQ(LODObjectResource::Load(outside), nullptr) << outside;
    EXPECT_TRUE(log.ContainsSubstring("not an asset path")) << outside;
  }

  LODObjectResource::AddSearchFolder(testing_support::TestAssetsPath());
  auto tree = LODObjectResource::Load("lod/TestTree");
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->lodArray.size(), 4u);
  EXPECT_EQ(LODObjectResource::Load("lod/TestTree"), tree);  // loaded once
}

TEST_F(LODGridTest, DestroyedEnvironmentManagerLeavesTheGrid) {
  MakeCamera({5, 5, 5}, {0, 90, 0});
  LODManager* grid = MakeGrid(2, 1, 1, 10, 0, 1, 2);
  auto* env = MakeEnvironment(TreeResource());
  StartGrid(grid, env);
  RunFrames(3);
  EXPECT_EQ(grid->ExecuteLODUpdate.ObserverCount(), 1u);
  Object::Destroy(env->gameObject());
  RunFrames(40);
  EXPECT_EQ(grid->ExecuteLODUpdate.ObserverCount(), 0u);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(LODGridTest, TheFrameLoopStepCollectsOnlyTheCurrentGrid) {
  MakeCamera({5, 5, 5}, {0, 90, 0});
  LODManager* first = MakeGrid(2, 1, 1, 10, 0, 1, 2);
  StartGrid(first, nullptr);
  LODManager* second = MakeGrid(2, 1, 1, 10, 0, 1, 2);
  StartGrid(second, nullptr);
  EXPECT_EQ(LODManager::instance.get(), second);
  RunFrames(1);
  EXPECT_EQ(second->LODUpdateCount, 1);
  EXPECT_EQ(first->LODUpdateCount, 0);

  LODManager::usePlayerLoop = false;
  RunFrames(1);
  LODManager::usePlayerLoop = true;
  EXPECT_EQ(second->LODUpdateCount, 1);
  RunFrames(1);
  EXPECT_EQ(second->LODUpdateCount, 2);
}

TEST_F(LODGridTest, BadGridSettingsGiveNoCells) {
  MakeCamera({5, 5, 5}, {0, 0, 0});
  LODManager* grid = MakeGrid(0, 1, -3, 10, 0, 1, 2);
  auto* env = MakeEnvironment(TreeResource());
  StartGrid(grid, env);
  RunFrames(3);
  EXPECT_EQ(grid->CellCount(), 0);
  EXPECT_TRUE(env->LODDataDictionary.empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  LODManager* zeroSize = MakeGrid(2, 2, 2, 0, 0, 1, 2);
  StartGrid(zeroSize, nullptr);
  RunFrames(1);
  EXPECT_EQ(zeroSize->CellCount(), 0);
}

// The scene change unloads the map while the grid's job is still running: the grid waits
// for its job before it goes, and the frame-loop step finds no grid afterwards.
TEST_F(LODGridTest, GridJobSurvivesASceneChangeThatDestroysTheGridMidJob) {
  WorkerCountScope workers(4);
  Scene* map = SceneManager::CreateScene("SC_LODTestMap");
  SceneManager::SetActiveScene(map);
  MakeCamera({5, 5, 5}, {0, 45, 0});
  LODManager* grid = MakeGrid(200, 5, 200, 10, 2, 4, 6);  // 200,000 cells
  auto* env = MakeEnvironment(TreeResource());
  MakeTree({5, 5, 5});
  StartGrid(grid, env);
  // After the first cycle a new job starts at the end of a frame; the step of that frame
  // finds it still running.
  ASSERT_TRUE(RunUntil([&] { return grid->jobHandle.has_value() && !grid->jobHandle->IsCompleted(); }, 80));
  JobHandle job = *grid->jobHandle;

  bool jobDoneWhenUnloaded = false;
  int handler = SceneManager::AddSceneUnloadedHandler([&](Scene*) { jobDoneWhenUnloaded = job.IsCompleted(); });
  auto unload = SceneManager::UnloadSceneAsync(map);
  RunUntil([&] { return unload->isDone(); }, 10);
  SceneManager::RemoveHandler(handler);
  ASSERT_TRUE(unload->isDone());
  EXPECT_TRUE(jobDoneWhenUnloaded);
  EXPECT_FALSE(LODManager::instance);
  RunFrames(3);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);

  // The next map's grid takes over.
  SceneManager::SetActiveScene(SceneManager::CreateScene("SC_LODTestMap2"));
  MakeCamera({5, 5, 5}, {0, 0, 0});
  LODManager* next = MakeGrid(2, 1, 1, 10, 0, 1, 2);
  StartGrid(next, nullptr);
  ASSERT_TRUE(RunUntil(
      [&] {
        // Workers run in real time, the test's frames take next to none.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return next->LODUpdateCount > 0;
      },
      500));
  EXPECT_EQ(LODManager::instance.get(), next);
}

TEST_F(LODGridTest, DestroyingAGridWaitsForItsJob) {
  WorkerCountScope workers(2);
  MakeCamera({5, 5, 5}, {0, 45, 0});
  for (int round = 0; round < 3; ++round) {
    LODManager* grid = MakeGrid(100, 10, 100, 10, 2, 4, 6);
    StartGrid(grid, nullptr);
    JobHandle job = *grid->jobHandle;
    Object::DestroyImmediate(grid->gameObject());
    EXPECT_TRUE(job.IsCompleted());
  }
  // Re-initialising a grid with a job in flight also waits before the cells are replaced.
  LODManager* grid = MakeGrid(100, 10, 100, 10, 2, 4, 6);
  StartGrid(grid, nullptr);
  JobHandle job = *grid->jobHandle;
  grid->gridSplitX = 3;
  grid->Init();
  EXPECT_TRUE(job.IsCompleted());
  EXPECT_EQ(grid->CellCount(), 3 * 10 * 100);
}

}  // namespace

namespace {

// The grid's step runs after every end-of-frame callback and before the later steps of
// that phase; a step inserted first afterwards goes before it.
TEST_F(LODGridTest, FrameLoopStepRunsAfterEndOfFrameWorkAndFirstInItsPhase) {
  MakeCamera({5, 5, 5}, {0, 90, 0});
  LODManager* grid = MakeGrid(2, 1, 1, 10, 0, 1, 2);
  std::vector<std::string> order;
  grid->ExecuteLODUpdate.Subscribe([&](const int&) { order.push_back("grid step"); });
  int late = Engine::AddSystem(Phase::AfterEndOfFrame, "late probe", [&] { order.push_back("late"); });
  int first = Engine::InsertStepFirst(Phase::AfterEndOfFrame, "first probe", [&] { order.push_back("first"); });
  int endOfFrame = Engine::AddSystem(Phase::EndOfFrame, "end probe", [&] { order.push_back("end of frame"); });
  grid->Init();
  RunFrames(1);  // the grid's own end-of-frame callback starts the job, its step collects it
  Engine::RemoveSystem(late);
  Engine::RemoveSystem(first);
  Engine::RemoveSystem(endOfFrame);
  EXPECT_EQ(order, (std::vector<std::string>{"end of frame", "first", "grid step", "late"}));
}

}  // namespace
