#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/render/Renderer.h"
#include "flight/scenery/EnvironmentObjectManager.h"
#include "flight/scenery/LODManager.h"
#include "flight/scenery/LODObjectResource.h"
#include "support/debug/GameFixture.h"

using namespace engine;

namespace {

class LODSceneChangeTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    LODObjectResource::AddSearchFolder(testing_support::TestAssetsPath());
  }
  // Frames in real time: the grid's jobs run on the worker threads.
  bool RunRealTimeUntil(const std::function<bool()>& done, int frames = 2000) {
    return RunUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::microseconds(200));
          return done();
        },
        frames);
  }
};

// The scene change starts the map's grid (step 21); the next change unloads the map while
// the grid's jobs keep running back to back, and the grid waits for its job as it goes.
TEST_F(LODSceneChangeTest, SceneChangeStartsTheGridAndTheNextOneTakesItAway) {
  StartGame();
  ASSERT_TRUE(RunUntilLoaded());
  gm()->MasterSceneLoad(ISMS_SceneType::MS_TitleScreen_en_US, SC_SceneType::SC_FreeFlight_03_GiantTree, true);
  ASSERT_TRUE(RunUntilLoaded());

  LODManager* grid = LODManager::instance.get();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->CellCount(), 100 * 10 * 100);
  auto* env = FindObjectOfType<EnvironmentObjectManager>();
  ASSERT_NE(env, nullptr);
  ASSERT_EQ(env->lodObjectArray.size(), 1u);
  EXPECT_EQ(env->lodObjectArray[0].controllObjects.size(), 3u);

  // The first cycle applies the first computed state to the trees.
  auto* nearTree = GameObject::Find("NearTree")->GetComponent<MeshRenderer>();
  auto* farTree = GameObject::Find("FarTree")->GetComponent<MeshRenderer>();
  auto* behindTree = GameObject::Find("BehindTree")->GetComponent<MeshRenderer>();
  ASSERT_TRUE(RunRealTimeUntil([&] { return nearTree->sharedMesh() && farTree->sharedMesh(); }));
  ASSERT_TRUE(RunRealTimeUntil([&] { return grid->currentState == LODManager::LODJobState::Schedule; }));
  EXPECT_EQ(nearTree->sharedMesh()->name, "Tree_LOD0");
  EXPECT_EQ(farTree->sharedMesh()->name, "Tree_LOD2");
  EXPECT_EQ(behindTree->sharedMesh(), nullptr);  // out of view at level 3: the entry draws nothing
  EXPECT_EQ(nearTree->sharedMaterial()->name(), "M_Tree");

  // Back to the title: the map and its grid go while jobs keep starting every frame.
  ASSERT_TRUE(RunRealTimeUntil([&] { return grid->jobHandle.has_value() && !grid->jobHandle->IsCompleted(); }));
  gm()->MasterSceneLoad(ISMS_SceneType::MS_TitleScreen_en_US, SC_SceneType::None, true);
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_FALSE(LODManager::instance);
  EXPECT_EQ(FindObjectOfType<LODManager>(), nullptr);
  RunFrames(10);
  // (The bare test map lacks the scene contracts the core checks for; those lines are not ours.)
  for (const auto& line : log.Lines())
    if (line.level == LogLevel::Error && (line.text.find("LOD") != std::string::npos ||
                                          line.text.find("Environment") != std::string::npos))
      ADD_FAILURE() << line.text;
}

}  // namespace
