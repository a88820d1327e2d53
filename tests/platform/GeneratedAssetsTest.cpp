// The meshes and sounds we ship are what their generators make, and every clip list names
// sound files that are there, decode, and fit their clips.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "platform/audio/SoundFile.h"
#include "platform/image/PngFile.h"
#include "platform/render/MaterialLooks.h"
#include "support/ToolOutput.h"

namespace {

// The tool run into a temporary folder writes exactly the files we ship under `folders`, and
// the folder that is the tool's alone holds nothing the tool no longer makes.
void ExpectShippedFilesAreWhatTheToolWrites(const std::string& tool, const std::vector<std::string>& folders,
                                            const std::string& ownFolder) {
  if (!testing_support::ToolOutput::PythonAvailable()) GTEST_SKIP() << "python3 is not available";
  testing_support::ToolOutput output(tool);
  ASSERT_TRUE(output.Run()) << output.error();
  EXPECT_EQ(output.FirstDifference(folders), "");
  EXPECT_EQ(output.NotWritten(ownFolder), std::vector<std::string>{}) << "no longer made by tools/" << tool;
}

TEST(GeneratedAssets, TheMeshesAndTheMaterialTableAreWhatTheirToolWrites) {
  ExpectShippedFilesAreWhatTheToolWrites("meshes.py", {"meshes", "render"}, "meshes");
}

// The music beds are Ogg files whose bytes depend on the encoder library's version, so the
// sound tool compares them by how they decode: its own check decides.
TEST(GeneratedAssets, TheSoundsAreWhatTheirRecipesMake) {
  if (!testing_support::ToolOutput::PythonAvailable()) GTEST_SKIP() << "python3 is not available";
  const auto tool = engine::Application::AssetsPath().parent_path() / "tools" / "sounds.py";
  const std::string command = "python3 \"" + tool.string() + "\" --check";
  EXPECT_EQ(std::system(command.c_str()), 0) << command << ": regenerate and commit the files it lists";
}

TEST(GeneratedAssets, ThePicturesAreWhatTheirToolDraws) {
  ExpectShippedFilesAreWhatTheToolWrites("pictures.py", {"render/pictures"}, "render/pictures");
}

TEST(GeneratedAssets, EveryClipFileIsThereDecodesAndFitsItsClip) {
  const auto audio = engine::Application::AssetsPath() / "audio";
  std::set<std::string> named;
  for (const auto& entry : std::filesystem::directory_iterator(audio)) {
    if (entry.path().extension() != ".json" || entry.path().stem().string().find("_AC") == std::string::npos) continue;
    std::ifstream in(entry.path());
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << entry.path();
    for (const auto& clip : doc.value("audioDataList", nlohmann::json::array())) {
      const std::string file = clip.value("file", std::string());
      if (file.empty()) continue;
      const std::string name = clip.value("audioName", std::string());
      SCOPED_TRACE(entry.path().filename().string() + " " + name);
      named.insert(name);
      std::string error;
      const auto sound = platform::ReadSoundFile(engine::Application::AssetsPath() / file, error);
      ASSERT_TRUE(sound) << error;
      const double length = clip.value("length", 0.0);
      // Effects are as long as their clips; music beds are shorter loops of them.
      if (name.rfind("BGM_", 0) == 0) EXPECT_LE(sound->seconds(), length + 0.01);
      else EXPECT_NEAR(sound->seconds(), length, 0.01);
    }
  }
  // What a player notices most is heard.
  for (const char* clip : {"SE_All_Gameplay_Start", "SE_All_Gameplay_StartGo", "SE_1PRace_LapCount",
                           "SE_All_Gameplay_Finish", "JINGLE_1P_Race_End", "SE_1PRace_PassLeyRing_A",
                           "SE_1PRace_ItemGet", "SE_1PRace_ItemUsing", "SE_1PBattle_Attack", "SE_1PBattle_Hit",
                           "SE_Room_Hover", "SE_Room_OK", "BGM_Title", "BGM_Room_Default"})
    EXPECT_TRUE(named.count(clip)) << clip << " has no sound file";
}

TEST(GeneratedAssets, EveryStageMapAndTalkSceneHasAMusicBedThatDecodes) {
  // A map without its bed races in silence under the effects; a talk scene's mood is its bed.
  const auto audio = engine::Application::AssetsPath() / "audio";
  int maps = 0;
  for (const auto& entry : std::filesystem::directory_iterator(audio)) {
    const std::string stem = entry.path().stem().string();
    const bool map = stem.rfind("SC_SinglePlayer_Map_", 0) == 0;
    if (!map && stem != "MS_Adventure_AC") continue;
    maps += map ? 1 : 0;
    SCOPED_TRACE(stem);
    std::ifstream in(entry.path());
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    int beds = 0;
    for (const auto& clip : doc.value("audioDataList", nlohmann::json::array())) {
      const std::string name = clip.value("audioName", std::string());
      if (name.rfind("BGM_", 0) != 0) continue;
      const std::string file = clip.value("file", std::string());
      EXPECT_FALSE(file.empty()) << name << " has no sound file";
      if (file.empty()) continue;
      EXPECT_EQ(std::filesystem::path(file).extension(), ".ogg") << name << ": beds are kept small as Ogg";
      std::string error;
      const auto sound = platform::ReadSoundFile(engine::Application::AssetsPath() / file, error);
      ASSERT_TRUE(sound) << error;
      EXPECT_GT(sound->seconds(), 1.0) << name << " is too short to loop";
      ++beds;
    }
    EXPECT_GT(beds, 0);
  }
  EXPECT_GE(maps, 20) << "a stage map's clip list is missing";
}

}  // namespace

namespace {

// Every mesh renderer below `node` that names no mesh, or one without a file.
void MissingMeshes(const nlohmann::json& node, const std::string& path, std::vector<std::string>& out) {
  if (node.is_object()) {
    const std::string here = node.contains("name") ? path + "/" + node.value("name", std::string()) : path;
    if (node.value("type", std::string()) == "MeshRenderer") {
      const std::string mesh = node.value("mesh", std::string());
      if (mesh.empty() || !std::filesystem::exists(engine::Application::AssetsPath() / "meshes" / (mesh + ".gltf")))
        out.push_back(path + (mesh.empty() ? " names no mesh" : " names " + mesh + ", which has no file"));
    }
    for (const auto& [key, value] : node.items()) MissingMeshes(value, here, out);
  } else if (node.is_array()) {
    for (const auto& value : node) MissingMeshes(value, path, out);
  }
}

TEST(GeneratedAssets, WhatThePlayerHoldsAndSeesUpCloseIsDrawnFromMeshFiles) {
  // Boxes of a default size in front of the eyes hide the view: the rig's laser, its marker and
  // the screen wipe must have shapes of their own.
  for (const char* name : {"PF_PlayerRig.json", "battle/PF_SinglePlayBattleLaserPointer.json"}) {
    SCOPED_TRACE(name);
    std::ifstream in(engine::Application::AssetsPath() / "templates" / name);
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    std::vector<std::string> missing;
    MissingMeshes(doc, "", missing);
    EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
  }
}

}  // namespace

namespace {

TEST(GeneratedAssets, StretchedMeshesLieAlongTheAxisTheGameStretchesThem) {
  // The lines between brooms start where they are placed and are scaled by 0.1 across and by
  // 0.1 x their length along z; the pointer's laser runs back from the hand 0.6 m along -z; the
  // wand's beam is scaled to its length along z about its middle.
  struct Case {
    const char* mesh;
    float minZ, maxZ, across;
  } cases[] = {{"SM_Leyline", 0.0f, 10.0f, 0.3f}, {"SM_PointerLaser", -0.6f, 0.0f, 0.03f}, {"SM_Beam", -0.5f, 0.5f, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mesh);
    std::ifstream in(engine::Application::AssetsPath() / "meshes" / (std::string(c.mesh) + ".gltf"));
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    const auto& position = doc["accessors"][doc["meshes"][0]["primitives"][0]["attributes"]["POSITION"].get<int>()];
    const auto lo = position["min"].get<std::vector<float>>(), hi = position["max"].get<std::vector<float>>();
    EXPECT_NEAR(lo[2], c.minZ, 1e-3);
    EXPECT_NEAR(hi[2], c.maxZ, 1e-3);
    for (int axis : {0, 1}) {
      EXPECT_NEAR(lo[axis], -c.across, 1e-3);
      EXPECT_NEAR(hi[axis], c.across, 1e-3);
    }
  }
}

}  // namespace

namespace {

// Every string value naming a picture ("UI_...") below `node`.
void NamedPictures(const nlohmann::json& node, std::set<std::string>& out) {
  if (node.is_string()) {
    const std::string v = node.get<std::string>();
    if (v.rfind("UI_", 0) == 0) out.insert(v);
  } else if (node.is_object() || node.is_array()) {
    for (const auto& [key, value] : node.items()) NamedPictures(value, out);
  }
}

TEST(GeneratedAssets, EveryPictureTheStageShowsHasArt) {
  const auto assets = engine::Application::AssetsPath();
  std::set<std::string> names;
  auto read = [&](const std::filesystem::path& file) {
    std::ifstream in(file);
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << file;
    NamedPictures(doc, names);
  };
  for (const char* folder : {"templates/race", "templates/battle"})
    for (const auto& e : std::filesystem::directory_iterator(assets / folder))
      if (e.path().extension() == ".json") read(e.path());
  for (const auto& e : std::filesystem::directory_iterator(assets / "scenes")) {
    const std::string name = e.path().filename().string();
    if (name.rfind("MS_SinglePlayer_Gameplay", 0) == 0 || name.rfind("SC_SinglePlayer_Map_", 0) == 0) read(e.path());
  }
  // The HUD's boards at least: a scan that finds nothing proves nothing.
  for (const char* shown : {"UI_LapTime_Num_0", "UI_Rank_1", "UI_LapNum_1_On", "UI_CharaIcon_PLAYER", "UI_Countdown_Go"})
    EXPECT_TRUE(names.count(shown)) << shown;
  const platform::MaterialLooks looks = platform::MaterialLooks::Load(assets / "render" / "materials.json");
  std::vector<std::string> without;
  for (const std::string& name : names) {
    const platform::SpriteLook* look = looks.Sprite(name);
    platform::Image image;
    std::string error;
    if (!look || look->picture.empty() || !platform::ReadPng(look->picture, image, error) || image.width == 0)
      without.push_back(name);
  }
  EXPECT_TRUE(without.empty()) << "named pictures without art: " << testing::PrintToString(without);
}

}  // namespace
