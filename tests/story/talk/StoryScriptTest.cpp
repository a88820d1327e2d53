// The shipped story: every talk scene's rows hold together (jumps, unions, speakers, both
// languages, the scene's own clips), every row is reachable by some choice, and the shipped
// files are what the generator makes of the script source.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "core/types/SceneTypes.h"
#include "engine/Application.h"
#include "engine/Enum.h"
#include "story/talk/TalkManager.h"
#include "story/talk/TalkScriptData.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using Talk::TalkManager;
using Talk::TalkScriptData;

struct TalkScene {
  std::string name;
  int stage;
  int part;
};

// Every talk child scene: the tutorial's two, the going-out and coming-home talks of stages
// 1 to 12 and 14, and the cup's coming-home talks 15 to 21.
std::vector<TalkScene> TalkScenes() {
  std::vector<TalkScene> out = {{"SC_Tutorial_00_GoScene", 0, 0}, {"SC_Tutorial_00_ReturnScene", 0, 1}};
  char name[64];
  for (int ep = 1; ep <= 14; ++ep) {
    if (ep == 13) continue;
    std::snprintf(name, sizeof name, "SC_Episode_%02d_GoScene", ep);
    out.push_back({name, ep, 0});
    std::snprintf(name, sizeof name, "SC_Episode_%02d_ReturnScene", ep);
    out.push_back({name, ep, 1});
  }
  for (int ep = 15; ep <= 21; ++ep) {
    std::snprintf(name, sizeof name, "SC_Episode_%02d_ReturnScene", ep);
    out.push_back({name, ep, 1});
  }
  return out;
}

nlohmann::json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

std::set<std::string> ClipNames(const std::string& scene) {
  std::set<std::string> out;
  const fs::path path = engine::Application::AssetsPath() / "audio" / (scene + "_AC_ja_JP.json");
  const nlohmann::json container = ReadJson(path);
  for (const auto& clip : container.at("audioDataList")) out.insert(clip.at("audioName").get<std::string>());
  return out;
}

std::set<std::string> ObjectNames(const std::string& scene) {
  std::set<std::string> out;
  const fs::path path = engine::Application::AssetsPath() / "scenes" / (scene + ".json");
  const nlohmann::json document = ReadJson(path);
  for (const auto& object : document.at("objects"))
    if (object.contains("name")) out.insert(object.at("name").get<std::string>());
  return out;
}

class StoryScriptTest : public testing_support::EngineFixture, public ::testing::WithParamInterface<TalkScene> {};

TEST_P(StoryScriptTest, TheScenesRowsHoldTogether) {
  const TalkScene& scene = GetParam();
  TalkScriptData data;
  ASSERT_TRUE(data.LoadFrom(TalkScriptData::DefaultFolder()));
  const auto ja = TalkManager::ResolveRows(data, scene.stage, scene.part, true);
  const auto en = TalkManager::ResolveRows(data, scene.stage, scene.part, false);
  ASSERT_FALSE(ja.empty());
  ASSERT_EQ(ja.size(), en.size());

  std::map<int, size_t> indexOf;
  for (size_t i = 0; i < ja.size(); ++i) EXPECT_TRUE(indexOf.emplace(ja[i].id, i).second) << "id twice: " << ja[i].id;
  const std::set<std::string> clips = ClipNames(scene.name);
  const std::set<std::string> objects = ObjectNames(scene.name);
  std::set<std::string> spoken;
  for (size_t i = 0; i < ja.size(); ++i) {
    const auto& row = ja[i];
    SCOPED_TRACE("row " + std::to_string(row.id));
    EXPECT_TRUE(row.charaId >= 0 && row.charaId <= TalkManager::kCharacterCount);
    if (row.choice1_go_to_id == -1) {
      EXPECT_TRUE(objects.count("PF_CharacterPosition_" + std::to_string(row.position))) << "stand point " << row.position;
    }
    if (!row.text.empty()) {
      EXPECT_FALSE(en[i].text.empty()) << "no English line";
      EXPECT_FALSE(row.charaName.empty());
      EXPECT_FALSE(en[i].charaName.empty());
      EXPECT_TRUE(clips.count(row.voiceFileName)) << row.voiceFileName << " is not a clip of " << scene.name;
      EXPECT_TRUE(spoken.insert(row.voiceFileName).second) << row.voiceFileName << " is spoken twice";
    }
    if (row.union_id > 0) {
      EXPECT_TRUE(indexOf.count(row.union_id)) << "union " << row.union_id;
      for (int go : {row.choice1_go_to_id, row.choice2_go_to_id, row.choice3_go_to_id})
        if (go != -1) { EXPECT_TRUE(indexOf.count(go)) << "go-to " << go; }
      for (int text : {row.choice1_text_id, row.choice2_text_id})
        EXPECT_FALSE(TalkManager::ChoiceText(data, text, true).empty() || TalkManager::ChoiceText(data, text, false).empty());
    }
  }
  EXPECT_EQ(spoken, clips) << "every clip of the scene is spoken once";

  // Every row is reached by some path of choices, following the runner's rules.
  std::set<size_t> reached;
  std::function<void(size_t, int, int)> walk = [&](size_t i, int skip, int join) {
    while (i < ja.size()) {
      const auto& row = ja[i];
      if (skip >= 0 && row.id >= skip && row.id < join) {
        i = indexOf.at(join);
        skip = -1;
        continue;
      }
      if (!reached.insert(i).second && skip < 0) return;
      if (row.union_id > 0) {
        const int c[3] = {row.choice1_go_to_id, row.choice2_go_to_id, row.choice3_go_to_id};
        for (int k = 0; k < 3 && c[k] != -1; ++k) {
          const int nextSkip = k < 2 && c[k + 1] >= c[k] ? c[k + 1] : -1;
          walk(indexOf.at(c[k]), nextSkip, row.union_id);
        }
        return;
      }
      ++i;
    }
  };
  walk(0, -1, 0);
  EXPECT_EQ(reached.size(), ja.size()) << "rows no path of choices reaches";
}

INSTANTIATE_TEST_SUITE_P(Scenes, StoryScriptTest, ::testing::ValuesIn(TalkScenes()),
                         [](const ::testing::TestParamInfo<TalkScene>& info) { return info.param.name; });

TEST(StoryNamesTest, EverySpeakerHasANameInBothLanguages) {
  TalkScriptData data;
  ASSERT_TRUE(data.LoadFrom(TalkScriptData::DefaultFolder()));
  std::set<int> named;
  for (const auto& n : data.name.talkDataNameList) {
    EXPECT_FALSE(n.name.empty());
    EXPECT_FALSE(n.en_name.empty());
    named.insert(n.id);
  }
  for (int id = 0; id <= TalkManager::kCharacterCount; ++id) EXPECT_TRUE(named.count(id)) << id;
}

TEST(StoryGeneratorTest, TheShippedFilesAreWhatTheScriptMakes) {
  if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not available";
  const fs::path assets = engine::Application::AssetsPath();
  const fs::path out = fs::temp_directory_path() / ("story_script_" + std::to_string(::getpid()));
  fs::remove_all(out);
  const std::string command = "python3 \"" + (assets.parent_path() / "tools" / "story_script.py").string() +
                              "\" --out \"" + out.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  auto text = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  int compared = 0;
  for (const char* folder : {"data/story", "scenes", "templates/story"}) {
    for (const auto& entry : fs::directory_iterator(out / folder)) {
      ++compared;
      EXPECT_EQ(text(entry.path()), text(assets / folder / entry.path().filename()))
          << folder << "/" << entry.path().filename().string() << " differs: run tools/story_script.py";
    }
  }
  EXPECT_GT(compared, 40);
  fs::remove_all(out);
}

}  // namespace
