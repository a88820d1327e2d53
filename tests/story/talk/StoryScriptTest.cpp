// The shipped story: every talk scene's rows hold together (jumps, unions, speakers, both
// languages, the scene's own clips), every row is reachable by some choice, and the shipped
// files are what the generator makes of the script source.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <deque>
#include <map>
#include <set>
#include <sstream>

#include "core/types/SceneTypes.h"
#include "engine/Application.h"
#include "engine/Enum.h"
#include "story/talk/TalkManager.h"
#include "story/talk/TalkSceneRoute.h"
#include "story/talk/TalkScriptData.h"
#include "support/EngineFixture.h"
#include "support/ToolOutput.h"

namespace {

namespace fs = std::filesystem;
using Talk::TalkManager;
using Talk::TalkScriptData;

// One talk to check. The name is the stem of the scene's file and also its SC_SceneType
// enumerator; stage and part (0 going out, 1 coming home) select its rows.
struct TalkScene {
  std::string name;
  int stage;
  int part;
};

// Every talk child scene: the tutorial's two, the going-out and coming-home talks of stages
// 1 to 12 and 14, and the cup's coming-home talks 15 to 21.
std::vector<TalkScene> TalkScenes() {
  // The list comes to 35 scenes: these two, 13 episodes with two each, and seven with a
  // coming-home talk only.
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

// A file that cannot be opened reads as empty text, which parse() rejects by throwing, so the test
// fails instead of going on without data.
nlohmann::json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

// The clip names in the scene's Japanese audio container, the set that the rows' voice names are
// held against.
std::set<std::string> ClipNames(const std::string& scene) {
  std::set<std::string> out;
  const fs::path path = engine::Application::AssetsPath() / "audio" / (scene + "_AC_ja_JP.json");
  const nlohmann::json container = ReadJson(path);
  for (const auto& clip : container.at("audioDataList")) out.insert(clip.at("audioName").get<std::string>());
  return out;
}

// Every object of a scene document by name, with the component types it carries, templates
// followed (an object's own name or components come over its template's).
struct SceneObjects {
  // Objects of the same name share one entry that gathers the types of them all.
  std::map<std::string, std::set<std::string>> components;  // name -> component types
  std::set<std::string> roots;
  // Stays at -1, -1 when the scene has no EpisodeInfo, which matches no talk.
  std::pair<int, int> episode{-1, -1};                       // EpisodeInfo's stage and part

  // Records an object and then its children, each of which may name a template of its own. Only
  // top-level objects are added to roots.
  void Add(const nlohmann::json& object, bool root) {
    nlohmann::json merged = object;
    if (object.contains("template")) {
      const fs::path path = engine::Application::AssetsPath() / (object.at("template").get<std::string>() + ".json");
      nlohmann::json base = ReadJson(path);
      // Whole keys are replaced, not joined: an object that lists components of its own loses the
      // template's list.
      for (auto it = object.begin(); it != object.end(); ++it)
        if (it.key() != "template") base[it.key()] = it.value();
      merged = base;
      if (!object.contains("children") && base.contains("children")) merged["children"] = base["children"];
    }
    const std::string name = merged.value("name", "");
    if (root) roots.insert(name);
    // Creates the entry even for an object without components, so that a look target can be found
    // by its name alone.
    auto& types = components[name];
    for (const auto& c : merged.value("components", nlohmann::json::array())) {
      const std::string type = c.value("type", "");
      types.insert(type);
      if (type == "EpisodeInfo") episode = {c.value("stageID", -1), c.value("advPart", -1)};
    }
    for (const auto& child : merged.value("children", nlohmann::json::array())) Add(child, false);
  }
};

SceneObjects ObjectsOf(const std::string& scene) {
  SceneObjects out;
  const nlohmann::json document = ReadJson(engine::Application::AssetsPath() / "scenes" / (scene + ".json"));
  for (const auto& object : document.at("objects")) out.Add(object, true);
  return out;
}

class StoryScriptTest : public testing_support::EngineFixture, public ::testing::WithParamInterface<TalkScene> {};

TEST_P(StoryScriptTest, TheScenesRowsHoldTogether) {
  const TalkScene& scene = GetParam();
  TalkScriptData data;
  ASSERT_TRUE(data.LoadFrom(TalkScriptData::DefaultFolder()));
  // The same rows once in Japanese and once in English. Row i of one is compared with row i of the
  // other.
  const auto ja = TalkManager::ResolveRows(data, scene.stage, scene.part, true);
  const auto en = TalkManager::ResolveRows(data, scene.stage, scene.part, false);
  ASSERT_FALSE(ja.empty());
  // Has to stop the test, because the loop below uses the Japanese index on the English rows.
  ASSERT_EQ(ja.size(), en.size());

  // Maps a row's id to its place in the list; jumps name ids, while the walk below moves by place.
  std::map<int, size_t> indexOf;
  for (size_t i = 0; i < ja.size(); ++i) EXPECT_TRUE(indexOf.emplace(ja[i].id, i).second) << "id twice: " << ja[i].id;
  const std::set<std::string> clips = ClipNames(scene.name);
  const SceneObjects objects = ObjectsOf(scene.name);
  EXPECT_EQ(objects.episode, std::make_pair(scene.stage, scene.part)) << "the scene's EpisodeInfo picks its rows";
  std::set<std::string> spoken;
  for (size_t i = 0; i < ja.size(); ++i) {
    const auto& row = ja[i];
    SCOPED_TRACE("row " + std::to_string(row.id));
    EXPECT_TRUE(row.charaId >= 0 && row.charaId <= TalkManager::kCharacterCount);
    // Only rows that offer no choice need a stand point. It must be a root of the scene: position
    // 2 asks for PF_CharacterPosition_2.
    if (row.choice1_go_to_id == -1) {
      EXPECT_TRUE(objects.roots.count("PF_CharacterPosition_" + std::to_string(row.position))) << "stand point " << row.position;
    }
    // Empty and "OFF" name no object; anything else must exist somewhere in the scene, at whatever
    // depth.
    if (!row.lookTarget.empty() && row.lookTarget != "OFF") {
      EXPECT_TRUE(objects.components.count(row.lookTarget)) << "looks at " << row.lookTarget;
    }
    // The two SeriousMode words are switches, not objects of the scene.
    if (!row.activeObject.empty() && row.activeObject != "SeriousMode_On" && row.activeObject != "SeriousMode_Off") {
      auto it = objects.components.find(row.activeObject);
      // Stops the test when the object is not there, since the next line reads through the
      // iterator.
      ASSERT_NE(it, objects.components.end()) << "starts " << row.activeObject;
      EXPECT_TRUE(it->second.count("TalkActiveObjectOneshotEvent")) << row.activeObject << " cannot be started";
    }
    if (!row.text.empty()) {
      EXPECT_FALSE(en[i].text.empty()) << "no English line";
      EXPECT_FALSE(row.charaName.empty());
      EXPECT_FALSE(en[i].charaName.empty());
      EXPECT_TRUE(clips.count(row.voiceFileName)) << row.voiceFileName << " is not a clip of " << scene.name;
      // Fails when a voice name is already in the set, so each line has a clip to itself.
      EXPECT_TRUE(spoken.insert(row.voiceFileName).second) << row.voiceFileName << " is spoken twice";
    }
    // A union id above 0 marks a choice row. It is the id of the row where the branches meet
    // again, and -1 in a go-to means that there is no such branch.
    if (row.union_id > 0) {
      EXPECT_TRUE(indexOf.count(row.union_id)) << "union " << row.union_id;
      for (int go : {row.choice1_go_to_id, row.choice2_go_to_id, row.choice3_go_to_id})
        if (go != -1) { EXPECT_TRUE(indexOf.count(go)) << "go-to " << go; }
      // Only the first two choices carry a text. Each must read in both languages.
      for (int text : {row.choice1_text_id, row.choice2_text_id})
        EXPECT_FALSE(TalkManager::ChoiceText(data, text, true).empty() || TalkManager::ChoiceText(data, text, false).empty());
    }
  }
  // The rows above showed that each voice is a clip; equal sets show the reverse, that no clip is
  // left unspoken.
  EXPECT_EQ(spoken, clips) << "every clip of the scene is spoken once";

  // Every row is reached by some path of choices, following the runner's rules.
  std::set<size_t> reached;
  // Follows the rows from place i. skip is the id where the next branch begins, or -1, and join is
  // the row where the branches meet. With go-tos 10 and 20 and union 30, the first branch starts
  // at row 10 with skip 20.
  std::function<void(size_t, int, int)> walk = [&](size_t i, int skip, int join) {
    while (i < ja.size()) {
      const auto& row = ja[i];
      // The branch has run into the next one, so it jumps to the meeting row and goes on as
      // ordinary rows. In the example, row 20 leads straight to 30 and skip is cleared.
      if (skip >= 0 && row.id >= skip && row.id < join) {
        i = indexOf.at(join);
        skip = -1;
        continue;
      }
      // A row seen before ends the path, as everything after it has been walked. While a skip is
      // pending the path goes on, because its jump to the meeting row is still to come.
      if (!reached.insert(i).second && skip < 0) return;
      if (row.union_id > 0) {
        const int c[3] = {row.choice1_go_to_id, row.choice2_go_to_id, row.choice3_go_to_id};
        for (int k = 0; k < 3 && c[k] != -1; ++k) {
          // The last branch has no follower: the next go-to is -1, fails the comparison and leaves
          // skip at -1, so that branch simply runs on into the meeting row. k < 2 keeps the index
          // within the three.
          const int nextSkip = k < 2 && c[k + 1] >= c[k] ? c[k + 1] : -1;
          walk(indexOf.at(c[k]), nextSkip, row.union_id);
        }
        // The branches have walked everything after the choice, the meeting row included, so
        // nothing is left for this call.
        return;
      }
      ++i;
    }
  };
  // Starts at the first row outside any branch; join is not looked at while skip is -1.
  walk(0, -1, 0);
  EXPECT_EQ(reached.size(), ja.size()) << "rows no path of choices reaches";
}

// Names each test after its scene, so a failure says which talk broke. The names must differ and
// hold only letters, digits and underscores.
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
  // Covers the same range, 0 to kCharacterCount, that the rows' speaker ids are held to above, so
  // each id a row may use has a name.
  for (int id = 0; id <= TalkManager::kCharacterCount; ++id) EXPECT_TRUE(named.count(id)) << id;
}

// Runs the generator and compares its output with the shipped folders, so a file edited by hand,
// or a script changed without a new run, fails here.
TEST(StoryGeneratorTest, TheShippedFilesAreWhatTheScriptMakes) {
  if (!testing_support::ToolOutput::PythonAvailable()) GTEST_SKIP() << "python3 is not available";
  testing_support::ToolOutput tool("story_script.py");
  ASSERT_TRUE(tool.Run()) << tool.error();
  const std::vector<std::string> folders = {"data/story", "scenes", "templates/story"};
  EXPECT_EQ(tool.FirstDifference(folders), "");
  // Guards against a run that wrote next to nothing, which would leave little to compare.
  EXPECT_GT(tool.Written(folders).size(), 40u);
}

// Every talk is reached from the opening's request (the first tutorial's going-out talk) along
// the campaign's ways: each talk's own routing in every save state and on both headset kinds
// that matter, the lessons into their stages, each race home to its stage's coming-home talk,
// the cup race home to its partner's, and the room's map pins and cup panel.
TEST(StoryRoutesTest, EveryTalkIsReachedFromTheOpeningAndTheEndingFromThem) {
  using SC = SC_SceneType;
  // Steps through the scene enum by number, which relies on its enumerators being in sequence.
  auto at = [](SC base, int offset) { return static_cast<SC>(static_cast<int>(base) + offset); };
  const SC room = SC::SC_MyRoom_LIGHTING_02_Noon;  // the private room, whatever its lighting
  const SC cupRace = SC::SC_SinglePlayer_Map_13;
  const SC ending = SC::None;                      // the ending has no child scene
  // The ways out of each scene. The talks' own come from the routing code, the others are written
  // out below.
  std::map<SC, std::set<SC>> next;
  for (const TalkScene& t : TalkScenes()) {
    const auto child = engine::EnumParse<SC>(t.name);
    ASSERT_TRUE(child.has_value()) << t.name;
    // Two clear counts, two headsets and two partner states make eight inputs for each talk;
    // wherever one of them leads becomes a way out.
    for (int cleared : {0, 1})
      for (HMDDeivceType headset : {HMDDeivceType::OculusQuest, HMDDeivceType::OculusQuest2})
        for (bool allPartners : {false, true}) {
          Talk::TalkSceneRoute::Inputs in;
          in.stageID = t.stage;
          in.advPart = t.part;
          in.currentChild = *child;
          in.headset = headset;
          in.allPartnersJoined = allPartners;
          in.clearCount = [cleared](int) { return cleared; };
          const Talk::TalkSceneRoute r = Talk::TalkSceneRoute::For(in);
          // Every route into the private room becomes the one room node, so that the ways from the
          // room need to be listed only once.
          next[*child].insert(r.toMyRoom || r.master == ISMS_SceneType::MS_MyRoom_ja_JP ? room : r.child);
        }
  }
  next[SC::SC_Tutorial_00] = {SC::SC_Tutorial_00_GamePlay};
  next[SC::SC_Tutorial_00_GamePlay] = {SC::SC_Tutorial_00_ReturnScene};
  // Each of the lessons 1 to 4 leads into the stage of the same number: lesson 1 into map 01.
  for (int stage = 1; stage <= 4; ++stage) next[at(SC::SC_Tutorial_00, stage)] = {at(SC::SC_SinglePlayer_Map_01, stage - 1)};
  for (int stage = 1; stage <= 14; ++stage) {
    if (stage == 13) continue;  // the cup's stage: no pin, no talks of its own
    // Going-out and coming-home talks alternate in the enum, hence the step of two: stage 3 is 4
    // places after episode 1's coming-home talk.
    next[at(SC::SC_SinglePlayer_Map_01, stage - 1)].insert(at(SC::SC_Episode_01_ReturnScene, 2 * (stage - 1)));
    next[room].insert(at(SC::SC_Episode_01_GoScene, 2 * (stage - 1)));
  }
  next[room].insert(cupRace);
  // After episode 14 there are only coming-home talks, so they lie one apart: partner 1 has
  // episode 15's and partner 7 episode 21's.
  for (int partner = 1; partner <= 7; ++partner) next[cupRace].insert(at(SC::SC_Episode_14_ReturnScene, partner));

  std::set<SC> reached = {SC::SC_Tutorial_00_GoScene};
  std::deque<SC> todo = {SC::SC_Tutorial_00_GoScene};
  while (!todo.empty()) {
    const SC s = todo.front();
    todo.pop_front();
    // A scene goes on the list only when first reached, so the loops between room and talks come
    // to an end. A scene without ways out, like the ending, gets an empty set from the map.
    for (SC n : next[s])
      if (reached.insert(n).second) todo.push_back(n);
  }
  for (const TalkScene& t : TalkScenes()) EXPECT_TRUE(reached.count(*engine::EnumParse<SC>(t.name))) << t.name;
  EXPECT_TRUE(reached.count(ending)) << "the story ends";
  // In all eight combinations the last talk must lead to the ending and nowhere else.
  EXPECT_EQ(next[SC::SC_Episode_14_ReturnScene], std::set<SC>{ending}) << "only the last talk ends it";
}

// A fault in the script stops the generator and names the file and line, before anything is
// written; each case spoils the first episode's going-out script at one place.
struct ScriptFault {
  // Becomes part of both the working folder's name and the test's name, so it must be unique and
  // hold letters and digits only.
  const char* name;
  const char* after;   // the fault goes after the first line holding this text ("" = after the header)
  // May hold several rows, divided by line breaks.
  const char* insert;  // the faulty row
  // Looked for anywhere in the output, so a characteristic piece of the message is enough.
  const char* says;    // what the generator says
  const char* header = "";  // a header line added before "---" (an object the fault uses)
};

class StoryGeneratorFaultTest : public ::testing::TestWithParam<ScriptFault> {};

// Copies one real script with the fault put in, runs the generator on the copy, and expects an
// error exit, the right message and no output data.
TEST_P(StoryGeneratorFaultTest, AFaultyScriptIsRefusedWithItsFileAndLine) {
  if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not available";
  const ScriptFault& c = GetParam();
  const fs::path assets = engine::Application::AssetsPath();
  // The process id and the case's name keep runs at the same time out of each other's folders;
  // leftovers under the same name are removed first.
  const fs::path root = fs::temp_directory_path() / ("story_fault_" + std::to_string(::getpid()) + "_" + c.name);
  fs::remove_all(root);
  fs::create_directories(root / "script");
  std::ifstream in(assets.parent_path() / "story" / "script" / "SC_Episode_01_GoScene.txt");
  std::ofstream out(root / "script" / "SC_Episode_01_GoScene.txt");
  std::string line;
  int n = 0, faultLine = 0;
  bool inBody = false;
  // Copies line by line, adding the rows on the way. n counts the lines written to the copy, not
  // those read, since the generator sees the copy.
  while (std::getline(in, line)) {
    out << line << "\n";
    ++n;
    if (line == "---") inBody = true;
    // An extra object is declared after a cast line, while still in the header.
    if (!inBody && std::string(c.header).size() && line.rfind("cast ", 0) == 0) {
      out << c.header << "\n";
      ++n;
    }
    // Without an anchor text the fault follows the "---" line itself; otherwise it follows a
    // matching line of the body, never one of the header.
    const bool here = std::string(c.after).empty() ? line == "---" : inBody && line.find(c.after) != std::string::npos;
    // faultLine doubles as the mark that the fault is in, so later lines that also match add no
    // second one.
    if (here && !faultLine) {
      out << c.insert << "\n";
      faultLine = ++n;
    }
  }
  // Closed before the generator starts, so that it reads the whole script and not just what has
  // been flushed.
  out.close();
  ASSERT_GT(faultLine, 0) << "the fixture's anchor is gone from the script";
  // Both output streams go into one file, so the message is found whichever one the tool uses. The
  // quotes allow for spaces in the paths.
  const std::string command = "python3 \"" + (assets.parent_path() / "tools" / "story_script.py").string() +
                              "\" --script \"" + (root / "script").string() + "\" --out \"" + (root / "out").string() +
                              "\" > \"" + (root / "said").string() + "\" 2>&1";
  EXPECT_NE(std::system(command.c_str()), 0) << c.insert;
  std::ifstream said(root / "said");
  std::stringstream text;
  text << said.rdbuf();
  EXPECT_NE(text.str().find(c.says), std::string::npos) << text.str();
  // The clip count is taken over the whole scene, so its message belongs to no single line; the
  // other faults must name the script and a line.
  if (std::string(c.says).find("lines for the") == std::string::npos) {
    EXPECT_NE(text.str().find("SC_Episode_01_GoScene.txt line "), std::string::npos) << text.str();
  }
  EXPECT_FALSE(fs::exists(root / "out" / "data" / "story" / "talkDataControlList.csv")) << "nothing is written";
  fs::remove_all(root);
}

// All cases use the empty anchor, so their rows come first in the body. AClipSpokenTwice adds one
// line to a script with 15 clips, hence 16 for 15. HoldingObjectOnASilentRow also needs its header
// line, which declares the Burst object that it plays.
INSTANTIATE_TEST_SUITE_P(
    Faults, StoryGeneratorFaultTest,
    ::testing::Values(
        ScriptFault{"UnknownSpeaker", "", "Nobody: だれ？ | Who?", "unknown speaker"},
        ScriptFault{"UnknownLookTarget", "", "stage Mirt look Nobody", "unknown look target"},
        ScriptFault{"MoveWithText", "", "move @1: やあ | Hi", "a move row has no text"},
        ScriptFault{"MoveStartingAnObject", "", "play CupPoster\nmove @1", "a move row starts no object"},
        ScriptFault{"HoldingObjectOnASilentRow", "", "play Burst\nstage Mirt", "holds its row", "object Burst particle 2"},
        ScriptFault{"AClipSpokenTwice", "", "Mirt: もう一度 | Once more", "16 lines for the 15 clips"},
        ScriptFault{"AChoiceWithOneBranch", "", "choice\n- はい | Yes\n  Mirt: うん | Right\nend", "two or three branches"},
        ScriptFault{"UnknownMusic", "", "music BGM_Nowhere", "unknown music"}),
    [](const ::testing::TestParamInfo<ScriptFault>& info) { return std::string(info.param.name); });

}  // namespace
