// Loading one scene as the only scene: every other one goes first, the new one is active, and
// a name without a document changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "support/EngineFixture.h"

namespace {

using engine::SceneManager;

class SceneSingleLoadTest : public testing_support::EngineFixture {};

TEST_F(SceneSingleLoadTest, EveryOtherSceneIsUnloadedAndTheNewOneIsActive) {
  engine::Scene* first = SceneManager::CreateScene("First");
  SceneManager::CreateScene("Second");
  engine::GameObject::Create("InFirst");
  // Creating the second scene did not change the active one, so InFirst belongs to the first and
  // must vanish with it.
  ASSERT_EQ(SceneManager::GetActiveScene(), first);
  std::vector<std::string> unloaded, loaded;
  SceneManager::AddSceneUnloadedHandler([&](engine::Scene* s) { unloaded.push_back(s->name()); });
  // Stores how many unloads were reported before this load, so "after 2" shows that both old
  // scenes were gone by then.
  SceneManager::AddSceneLoadedHandler([&](engine::Scene* s) { loaded.push_back(s->name() + " after " + std::to_string(unloaded.size())); });

  auto op = SceneManager::LoadSceneSingleAsync("TestObjects");
  EXPECT_EQ(SceneManager::sceneCount(), 2) << "nothing happens before the next frame";
  RunFrames(1);
  ASSERT_TRUE(op->isDone());
  ASSERT_FALSE(op->failed()) << op->error();
  EXPECT_EQ(unloaded, (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(loaded, (std::vector<std::string>{"TestObjects after 2"}));
  ASSERT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "TestObjects");
  // One object from an unloaded scene and one from the new document confirm that the contents
  // changed, not just the scene list.
  EXPECT_EQ(engine::GameObject::Find("InFirst"), nullptr);
  EXPECT_NE(engine::GameObject::Find("Holder"), nullptr);

  // Loading the same scene again makes it anew.
  engine::GameObject::Find("Holder")->SetName("Renamed");
  // The new name marks the old copy. Had the loaded scene been kept, "Renamed" would still be
  // found and "Holder" would not.
  SceneManager::LoadSceneSingleAsync("TestObjects");
  RunFrames(1);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_NE(engine::GameObject::Find("Holder"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("Renamed"), nullptr);
}

TEST_F(SceneSingleLoadTest, ANameWithoutADocumentFailsAndKeepsTheLoadedScenes) {
  SceneManager::CreateScene("Kept");
  engine::GameObject::Create("StaysHere");
  auto op = SceneManager::LoadSceneSingleAsync("NoSuchScene");
  RunFrames(1);
  EXPECT_TRUE(op->failed());
  EXPECT_TRUE(log.ContainsSubstring("NoSuchScene"));
  // The failure comes before any unloading, so the scene count stays at 1 and the object in the
  // kept scene can still be found.
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_NE(engine::GameObject::Find("StaysHere"), nullptr);
}

}  // namespace
