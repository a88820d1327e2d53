// Scene documents and templates nested absurdly deep are refused with a clear error instead
// of exhausting the stack; documents of any sensible depth still load whole.
#include <gtest/gtest.h>

#include <string>

#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// An object with `levels` objects nested below it through "children".
std::string NestedObject(int levels) {
  // The two halves grow in step and the bottom object goes between them, so two levels give
  // {"name":"L","children":[{"name":"L","children":[{"name":"Bottom"}]}]}. A loop builds the text,
  // so the test itself needs no deep stack even for 200000 levels.
  std::string open, close;
  for (int i = 0; i < levels; ++i) {
    open += R"({"name":"L","children":[)";
    close += "]}";
  }
  return open + R"({"name":"Bottom"})" + close;
}

// Nested arrays inside one component field: deep, but no objects at all.
std::string NestedField(int levels) {
  // Two levels give "x":[[]], which is well-formed JSON but no number. The brackets must balance,
  // or the document would be refused as malformed and not for its depth.
  return R"({"name":"Top","components":[{"type":"Transform","x":)" + std::string(levels, '[') +
         std::string(levels, ']') + "}]}";
}

// Counts the steps down the first child of each object, which is enough for the single chain
// NestedObject makes. An object with no children gives 0.
int DepthBelow(GameObject* go) {
  int depth = 0;
  for (Transform* t = go->transform(); t->childCount() > 0; t = t->GetChild(0)) ++depth;
  return depth;
}

class DocumentDepthTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    SceneManager::AddSceneFolder(dataDir);
    Prefab::AddSearchFolder(dataDir);
  }
  // The objects are pasted in as they are, so several need commas between them. A failed write
  // ends only this helper; the calling test goes on.
  void WriteScene(const std::string& name, const std::string& objects) {
    ASSERT_TRUE(Files::WriteAll(dataDir / (name + ".json"), R"({"objects":[)" + objects + "]}"));
  }
};

TEST_F(DocumentDepthTest, ScenesAndTemplatesNestedTooDeeplyAreRefused) {
  struct Case {
    const char* name;
    std::string object;
  };
  // 200000 levels would overflow a reader that recurses without a limit, while 200 is refused only
  // if a limit is really checked. With the 100 levels that must load below, this puts the limit
  // for objects between the two.
  const Case cases[] = {
      {"DeepObjects", NestedObject(200000)},
      {"DeepField", NestedField(200000)},
      {"JustTooDeep", NestedObject(200)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied before each load, so that the scene's message can't satisfy the check made for the
    // template.
    log.Clear();
    WriteScene(c.name, c.object);
    EXPECT_EQ(SceneManager::LoadScene(c.name), nullptr);
    EXPECT_TRUE(log.ContainsSubstring("nested deeper than")) << c.name;

    log.Clear();
    // A template is the bare object, without the "objects" list around it. The prefix in the name
    // keeps this file from replacing the scene's file in the same folder.
    ASSERT_TRUE(Files::WriteAll(dataDir / (std::string("Template") + c.name + ".json"), c.object));
    EXPECT_EQ(Prefab::Load(std::string("Template") + c.name), nullptr);
    EXPECT_TRUE(log.ContainsSubstring("nested deeper than")) << c.name;
  }
}

TEST_F(DocumentDepthTest, ADeepButSensibleHierarchyLoadsWhole) {
  WriteScene("DeepEnough", NestedObject(100));
  Scene* scene = SceneManager::LoadScene("DeepEnough");
  ASSERT_NE(scene, nullptr);
  // Fatal on purpose: the next line indexes the first root, which must exist.
  ASSERT_EQ(scene->rootObjects().size(), 1u);
  EXPECT_EQ(DepthBelow(scene->rootObjects()[0]), 100);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace

namespace {

// Entries of the wrong kind are errors for that entry; the rest of the document loads.
TEST_F(DocumentDepthTest, EntriesOfTheWrongKindAreSkippedAndTheRestLoads) {
  // Each of the first five entries has a fault in another place, and the sixth has none. All six
  // objects are still expected, because a bad component list, field or child list costs that part
  // and not the object that holds it.
  WriteScene("OddEntries", R"({"name":"A","components":[0,0,0]},
                             {"name":"B","components":{"type":"Transform"}},
                             {"name":"C","components":[{"type":5}]},
                             {"name":7,"tag":[1],"layer":"x","active":"yes"},
                             {"name":"D","children":3},
                             {"name":"Last"})");
  Scene* scene = SceneManager::LoadScene("OddEntries");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->rootObjects().size(), 6u);
  EXPECT_NE(GameObject::Find("Last"), nullptr);
  EXPECT_TRUE(log.ContainsSubstring("OddEntries/A: a component entry is not a JSON object"));
  EXPECT_TRUE(log.ContainsSubstring("OddEntries/B: \"components\" is not a list"));
  // A "type" that is a number is reported as an empty type name.
  EXPECT_TRUE(log.ContainsSubstring("unknown component type \"\""));
  EXPECT_TRUE(log.ContainsSubstring("bad \"layer\""));
}

}  // namespace
