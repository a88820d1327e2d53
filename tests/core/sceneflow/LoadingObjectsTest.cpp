// The sprite-animation loading image and the renderers a scene enables in batches.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/sceneflow/BaseSCSceneManager.h"
#include "core/sceneflow/LoadingImage.h"
#include "core/sceneflow/LoadingObjectControl.h"
#include "core/sceneflow/LobbySceneManager.h"
#include "engine/Files.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A manager with no scene work of its own, used to read the loading record through
// BaseSCSceneManager beside a field added by a subclass.
class LoadingTestChildManager : public BaseSCSceneManager {
 public:
  int own = 0;
  void Fields(Archive& ar) override {
    // The base call is what reads the loading record. Without it `own` would still load but the
    // renderer list would stay empty.
    BaseSCSceneManager::Fields(ar);
    ar("own", own);
  }
  Task<> SceneInit() override { co_return; }
  void SceneStart() override {}
  void Dispose() override {}
};
// Registration lets the scene document below create this component from its type name.
ENGINE_REGISTER_COMPONENT(LoadingTestChildManager)

class LoadingObjectsTest : public testing_support::EngineFixture {
 protected:
  int Enabled(const std::vector<MeshRenderer*>& rs) const {
    int n = 0;
    for (auto* r : rs) n += r->enabled() ? 1 : 0;
    return n;
  }
};

TEST_F(LoadingObjectsTest, TheLoadingImagePlaysBackwardsFromTheLastFrame) {
  GameObject* go = GameObject::Create("LoadingImageAnimation");
  // The sprites must be in place before the object is enabled, because enabling picks the last one
  // as the starting frame.
  go->SetActive(false);
  auto* sr = go->AddComponent<SpriteRenderer>();
  auto* image = go->AddComponent<LoadingImage>();
  for (int i = 0; i < 4; ++i) image->sprites.push_back(std::make_shared<Sprite>("Loading_0" + std::to_string(i)));
  image->animationCountPerSec = 1.0f;  // a frame every 0.0625 s
  go->SetActive(true);
  EXPECT_EQ(image->index(), 3);
  EXPECT_EQ(sr->sprite->name, "Loading_03");
  RunFrames(4);  // 0.0556 s
  EXPECT_EQ(image->index(), 3);
  RunFrames(1);  // 0.0694 s: past the step
  EXPECT_EQ(sr->sprite->name, "Loading_02");
  // Fifteen frames make three more steps, from 2 to 1, to 0 and round to 3.
  RunFrames(15);
  EXPECT_EQ(sr->sprite->name, "Loading_03");  // wrapped from 0 to the last frame
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(image->index(), 3);
}

TEST_F(LoadingObjectsTest, AnImageWithoutFramesDoesNothing) {
  GameObject* go = GameObject::Create("Empty");
  go->AddComponent<SpriteRenderer>();
  auto* image = go->AddComponent<LoadingImage>();
  RunFrames(10);
  // With no sprites there is no valid frame, so the index stays at -1 instead of stepping or
  // wrapping.
  EXPECT_EQ(image->index(), -1);
}

// Twelve renderers with the default batch of 5 come on as slot 0, slots 1 to 5, slots 6 to 10 and
// finally slot 11. One is destroyed beforehand to show that a dead entry is skipped but still uses
// up its place in the batch, so that batch enables only four.
TEST_F(LoadingObjectsTest, RenderersComeOnOneThenABatchPerFrame) {
  std::vector<MeshRenderer*> rs;
  LoadingObjectControl control;
  for (int i = 0; i < 12; ++i) {
    auto* r = GameObject::Create("R" + std::to_string(i))->AddComponent<MeshRenderer>();
    r->SetEnabled(false);
    rs.push_back(r);
    control.rendererObjectArray.emplace_back(r);
  }
  Object::DestroyImmediate(rs[3]->gameObject());
  // Only the test's raw pointers are trimmed, since Enabled() would otherwise touch a destroyed
  // renderer. The control keeps its dead entry.
  rs.erase(rs.begin() + 3);
  // The routine runs up to its first wait inside the call, so one renderer is on before any frame
  // passes. The task is kept in a variable so that its completion can be checked later.
  Task<> routine = control.EnabaleSceneObjectsAsync();
  EXPECT_EQ(Enabled(rs), 1);  // renderer 0, then the end of this frame
  RunFrames(1);
  EXPECT_EQ(Enabled(rs), 5);  // 1 to 5 (3 is gone)
  RunFrames(1);
  EXPECT_EQ(Enabled(rs), 10);
  EXPECT_FALSE(routine.IsDone());
  RunFrames(1);
  EXPECT_EQ(Enabled(rs), 11);
  EXPECT_TRUE(routine.IsDone());
}

TEST_F(LoadingObjectsTest, NoRenderersEndsAtOnceAndTheEditingToolRemembersTheEnabledOnes) {
  LoadingObjectControl control;
  // An empty list never reaches a wait, so the task is already finished when the call returns.
  EXPECT_TRUE(control.EnabaleSceneObjectsAsync().IsDone());
  auto* on = GameObject::Create("On")->AddComponent<MeshRenderer>();
  auto* off = GameObject::Create("Off")->AddComponent<MeshRenderer>();
  off->SetEnabled(false);
  // Collects the renderers that are enabled at this moment, which leaves `off` out. Hiding has to
  // come after this, because a hidden renderer would not be collected.
  control.AttachRendererObjects();
  ASSERT_EQ(control.rendererObjectArray.size(), 1u);
  EXPECT_EQ(control.rendererObjectArray[0].get(), on);
  control.HideRendererObjects();
  EXPECT_FALSE(on->enabled());
  control.ShowRendererObjects();
  EXPECT_TRUE(on->enabled());
  // A batch size of 0 still advances, one renderer a frame.
  control.EnableObjectCount = 0;
  // The list still holds `on` from the attach step, so it is switched off again to make the
  // routine's effect visible.
  on->SetEnabled(false);
  Task<> t = control.EnabaleSceneObjectsAsync();
  RunFrames(2);
  EXPECT_TRUE(t.IsDone());
  EXPECT_TRUE(on->enabled());
}

}  // namespace

TEST_F(LoadingObjectsTest, SceneDocumentsFillTheRenderersOfBothSceneManagerBases) {
  SceneManager::AddSceneFolder(dataDir);
  // The managers come before "Heavy" in the document, so their renderer paths point at objects
  // listed later and must still resolve. "Lobby" and "Child" nest the record under its own key,
  // while "Flat" puts the same keys directly on the component. Both renderers start disabled so
  // that enabling them at the end can be observed.
  ASSERT_TRUE(Files::WriteAll(dataDir / "LoadingFields.json", R"({"objects": [
    {"name": "Lobby", "components": [{"type": "LobbySceneManager",
      "LoadingObjectControl": {"rendererObjectArray": ["Heavy/A", "Heavy/B"], "EnableObjectCount": 2}}]},
    {"name": "Child", "components": [{"type": "LoadingTestChildManager", "own": 7,
      "LoadingObjectControl": {"rendererObjectArray": ["Heavy/B"]}}]},
    {"name": "Flat", "components": [{"type": "LoadingTestChildManager",
      "rendererObjectArray": ["Heavy/A"], "EnableObjectCount": 3}]},
    {"name": "Heavy", "children": [
      {"name": "A", "components": [{"type": "MeshRenderer", "enabled": false}]},
      {"name": "B", "components": [{"type": "MeshRenderer", "enabled": false}]}]}
  ]})"));
  Scene* scene = SceneManager::LoadScene("LoadingFields");
  ASSERT_NE(scene, nullptr);
  auto* lobby = FindObjectOfType<LobbySceneManager>();
  auto* child = GameObject::Find("Child")->GetComponent<LoadingTestChildManager>();
  auto* flat = GameObject::Find("Flat")->GetComponent<LoadingTestChildManager>();
  ASSERT_EQ(flat->LoadingObjectControl.rendererObjectArray.size(), 1u) << "the keys at the component's level";
  EXPECT_EQ(flat->LoadingObjectControl.EnableObjectCount, 3);
  ASSERT_NE(lobby, nullptr);
  ASSERT_NE(child, nullptr);
  GameObject* a = GameObject::Find("A");
  GameObject* b = GameObject::Find("B");
  ASSERT_EQ(lobby->LoadingObjectControl.rendererObjectArray.size(), 2u);
  // The list stores base Renderer references, so the MeshRenderer is looked up through its base
  // type for the comparison.
  EXPECT_EQ(lobby->LoadingObjectControl.rendererObjectArray[0].get(), a->GetComponent<Renderer>());
  EXPECT_EQ(lobby->LoadingObjectControl.rendererObjectArray[1].get(), b->GetComponent<Renderer>());
  EXPECT_EQ(lobby->LoadingObjectControl.EnableObjectCount, 2);
  ASSERT_EQ(child->LoadingObjectControl.rendererObjectArray.size(), 1u);
  EXPECT_EQ(child->LoadingObjectControl.EnableObjectCount, 5) << "the default stays";
  EXPECT_EQ(child->own, 7) << "the manager's own fields still read";
  // Neither layout of the record may log an error, and the collected texts are printed if one
  // does.
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << testing::PrintToString(log.Texts());

  // A copy of the manager's object keeps the record (its renderers lie outside the copy).
  GameObject* copy = Instantiate(lobby->gameObject());
  auto* copied = copy->GetComponent<LobbySceneManager>();
  ASSERT_EQ(copied->LoadingObjectControl.rendererObjectArray.size(), 2u);
  // The copied entry must still point at the scene's own renderer, neither emptied nor redirected.
  EXPECT_EQ(copied->LoadingObjectControl.rendererObjectArray[1].get(), b->GetComponent<Renderer>());
  EXPECT_EQ(copied->LoadingObjectControl.EnableObjectCount, 2);

  // Enabling them during set-up works from the scene's data.
  Task<> t = lobby->LoadingObjectControl.EnabaleSceneObjectsAsync();
  RunFrames(2);
  EXPECT_TRUE(t.IsDone());
  EXPECT_TRUE(a->GetComponent<Renderer>()->enabled());
  EXPECT_TRUE(b->GetComponent<Renderer>()->enabled());
}
