// The pose and face preview scene played with the simulated keyboard (N applies the chosen
// pose, I steps the face presets), the pose cells' text, and the pose exporter's lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "debug/pose/BlendshapeChanger.h"
#include "debug/pose/CharacterHumanoidPoseList.h"
#include "debug/pose/HumanoidMotionChanger.h"
#include "debug/pose/HumanoidMotionExporter.h"
#include "debug/pose/MotionChanger.h"
#include "debug/pose/PoseCells.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/input/Keyboard.h"
#include "engine/render/Renderer.h"
#include "engine/vr/InputTimeline.h"
#include "support/EngineFixture.h"

namespace {

using engine::Quaternion;

// Makes the program count as a release build for as long as the object lives. The destructor puts
// the debug state back even when an assertion leaves the test early.
struct ReleaseBuild {
  ReleaseBuild() { engine::Application::SetDebugBuild(false); }
  ~ReleaseBuild() {
    engine::Application::SetDebugBuild(true);
    engine::Debug::SetEnabled(true);  // a release start switches the log off
  }
};

std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> out;
  std::string cell;
  std::istringstream in(text);
  while (std::getline(in, cell, by)) out.push_back(cell);
  // getline reports no empty cell after a final separator, so it is added here: "a," gives "a" and
  // "". Empty text gives no cells at all.
  if (!text.empty() && text.back() == by) out.push_back("");
  return out;
}

// A worksheet's lines as the designers wrote them (header first).
std::vector<std::vector<std::string>> ReadCsv(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::vector<std::string>> rows;
  // Splits at every comma with no regard for quotes, so a worksheet cell must not contain one.
  for (std::string line; std::getline(in, line);) rows.push_back(Split(line, ','));
  return rows;
}

// Reads the first four numbers of a cell as x, y, z and w and ignores the rest. It does without
// pose::ParseCell, so comparisons against a worksheet do not lean on the parser being tested. `at`
// throws on a cell that is too short.
Quaternion CellRotation(const std::string& cell) {
  const auto n = Split(cell, '|');
  Quaternion q{std::stof(n.at(0)), std::stof(n.at(1)), std::stof(n.at(2)), std::stof(n.at(3))};
  return q.normalized();
}

void ExpectSameRotation(const Quaternion& a, const Quaternion& b, const std::string& what) {
  // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
  // half the angle between the two, so a limit of 1 - 1e-5 lets about half a degree pass.
  EXPECT_GT(std::abs(Quaternion::Dot(a, b)), 1.0f - 1e-5f) << what;
}

class PoseToolTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Scene* scene = engine::SceneManager::LoadScene("DevPosePreview");
    ASSERT_NE(scene, nullptr);
    engine::SceneManager::SetActiveScene(scene);
    // One frame lets the scene's components start before a test uses them.
    RunFrames(1);
    poser = engine::FindObjectOfType<HumanoidMotionChanger>();
    faces = engine::FindObjectOfType<BlendshapeChanger>();
    ASSERT_NE(poser, nullptr);
    ASSERT_NE(faces, nullptr);
  }
  // The key is down for one frame and up for the next. Without the second frame, another tap of
  // the same key would not read as a new press.
  void Tap(engine::KeyCode key) {
    engine::Keyboard::Press(key);
    RunFrames(1);
    engine::Keyboard::Release(key);
    RunFrames(1);
  }
  engine::Animator* ModelOf(CharacterName c) {
    // The enum value serves as the place in the list, which holds because the entries stand in
    // CharacterName order; the first test checks that.
    return faces->characterMeshData.at(static_cast<size_t>(c)).characterModel->GetComponent<engine::Animator>();
  }
  std::vector<float> Weights(CharacterName c, bool eye) {
    const auto& entry = faces->characterMeshData.at(static_cast<size_t>(c));
    auto* mesh = (eye ? entry.eye_mesh : entry.face_mesh)->GetComponent<engine::SkinnedMeshRenderer>();
    std::vector<float> out;
    for (int i = 0; i < mesh->blendShapeCount(); ++i) out.push_back(mesh->GetBlendShapeWeight(i));
    return out;
  }
  // The weights a preset row of the worksheet gives the face and the eyes.
  std::pair<std::vector<float>, std::vector<float>> PresetWeights(int row) {
    const auto rows = ReadCsv(engine::Application::AssetsPath() / "debug/faces/MirtFaceMorphe.csv");
    const auto& r = rows.at(static_cast<size_t>(row) + 1);
    std::vector<float> face, eye;
    // The weights start at column 2. The first 21 (columns 2 to 22) go to the face and the
    // remaining 8 (columns 23 to 30) to the eyes, matching the blend shape counts of the two
    // meshes.
    for (int i = 0; i < 29; ++i) (i < 21 ? face : eye).push_back(std::stof(r.at(static_cast<size_t>(i) + 2)));
    return {face, eye};
  }
  // Local rotations in the order of pose::Bones(), so index b here belongs to cell b of a pose
  // row.
  std::vector<Quaternion> BoneRotations(CharacterName c) {
    std::vector<Quaternion> out;
    for (const pose::PoseBone& b : pose::Bones()) out.push_back(ModelOf(c)->GetBoneTransform(b.bone)->localRotation());
    return out;
  }

  HumanoidMotionChanger* poser = nullptr;
  BlendshapeChanger* faces = nullptr;
};

TEST_F(PoseToolTest, ThePreviewSceneHoldsSixteenFullRigsWithTheirFacesAndPoses) {
  ASSERT_EQ(faces->characterMeshData.size(), 16u);
  // Loaded from the same master data the poser uses, so the rows checked are the ones it would
  // apply.
  const auto poses = CharacterHumanoidPoseList::Load(poser->humanoidPoseMasterData);
  for (int c = 0; c < 16; ++c) {
    const auto& entry = faces->characterMeshData[static_cast<size_t>(c)];
    const std::string name = engine::EnumName(static_cast<CharacterName>(c));
    EXPECT_EQ(engine::ToInt(entry.characterName), c) << name;
    // A missing model becomes a null animator and fails the next line with the character's name,
    // where following the reference would crash.
    engine::Animator* anim = entry.characterModel ? entry.characterModel->GetComponent<engine::Animator>() : nullptr;
    ASSERT_NE(anim, nullptr) << name;
    for (const pose::PoseBone& b : pose::Bones()) EXPECT_NE(anim->GetBoneTransform(b.bone), nullptr) << name << " " << b.cell;
    ASSERT_TRUE(entry.face_mesh && entry.eye_mesh) << name;
    EXPECT_EQ(entry.face_mesh->GetComponent<engine::SkinnedMeshRenderer>()->blendShapeCount(), 21) << name;
    EXPECT_EQ(entry.eye_mesh->GetComponent<engine::SkinnedMeshRenderer>()->blendShapeCount(), 8) << name;
    // The preview's chosen pose is number 2, so three rows are the least that lets it exist.
    ASSERT_GE(poses->Of(static_cast<CharacterName>(c)).size(), 3u) << name;
    for (const auto& row : poses->Of(static_cast<CharacterName>(c)))
      for (int b = 0; b < pose::kBoneCount; ++b)
        EXPECT_TRUE(pose::ParseCell(row.cells[static_cast<size_t>(b)])) << name << " " << row.MotionName << " " << b;
  }
  ASSERT_EQ(faces->blendShapeImporter.size(), 8u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << testing::PrintToString(log.Texts());
}

TEST_F(PoseToolTest, ATimelineTappingNAndIPosesTheChosenCharacterAndStepsItsFace) {
  // The scene chooses Pelva's pose 2; Pelva is entry 1 of the list, where the faces go too.
  ASSERT_EQ(poser->CHARA_NAME, CharacterName::Pelva);
  ASSERT_EQ(poser->ID, 2);
  const std::vector<Quaternion> mirtBefore = BoneRotations(CharacterName::Mirt);
  std::string error;
  auto timeline = engine::InputTimeline::Parse("0.1 tap key N\n0.5 tap key I\n", "preview", &error);
  ASSERT_TRUE(timeline) << error;
  timeline->Play();
  // Long enough for both taps, the later of which comes at 0.5 seconds.
  RunSeconds(1.0);

  const auto rows = ReadCsv(engine::Application::AssetsPath() / "debug/poses/Pelva.csv");
  const auto& header = rows.at(0);
  const auto& row = rows.at(3);  // the header, then rows 0, 1, 2
  const std::vector<Quaternion> now = BoneRotations(CharacterName::Pelva);
  for (int b = 0; b < pose::kBoneCount; ++b) {
    const std::string cell = pose::Bones()[static_cast<size_t>(b)].cell;
    // The column is looked up by the bone's header name, so the check does not depend on the
    // worksheet's column order.
    const auto column = std::find(header.begin(), header.end(), cell) - header.begin();
    ExpectSameRotation(now[static_cast<size_t>(b)], CellRotation(row.at(static_cast<size_t>(column))), cell);
  }
  // Exact equality is right here: nothing may have written to these bones at all.
  EXPECT_EQ(BoneRotations(CharacterName::Mirt), mirtBefore) << "only the chosen character moves";

  const auto [face, eye] = PresetWeights(1);
  // The first press moves from preset 0 to 1.
  EXPECT_EQ(faces->a, 1);
  EXPECT_EQ(Weights(CharacterName::Pelva, false), face);
  EXPECT_EQ(Weights(CharacterName::Pelva, true), eye);
}

TEST_F(PoseToolTest, IdZeroTakesTheFirstRowWhateverItsNumberAndAReleaseBuildIgnoresN) {
  const auto poses = CharacterHumanoidPoseList::Load(poser->humanoidPoseMasterData);
  const auto& first = poses->Of(CharacterName::Orvy).at(0);
  // As the first row's number is not 0, a search by number would find nothing for ID 0; only
  // taking the row by its place can succeed.
  ASSERT_NE(first.id, 0) << "the fixture needs an authored number that is not the place";
  const auto& second = poses->Of(CharacterName::Orvy).at(1);
  poser->CHARA_NAME = CharacterName::Orvy;
  poser->ID = 1;
  {
    // The block ends the release state, and the same key with the same ID then works, so it was
    // the build kind alone that held it back.
    ReleaseBuild release;
    const auto before = BoneRotations(CharacterName::Orvy);
    Tap(engine::KeyCode::N);
    EXPECT_EQ(BoneRotations(CharacterName::Orvy), before);
  }
  Tap(engine::KeyCode::N);
  // Bone 5 stands for the whole pose; the timeline test compares every bone.
  ExpectSameRotation(BoneRotations(CharacterName::Orvy)[5], CellRotation(second.cells[5]), "row 1");
  poser->ID = 0;
  Tap(engine::KeyCode::N);
  ExpectSameRotation(BoneRotations(CharacterName::Orvy)[5], CellRotation(first.cells[5]), "row 0");
  poser->ID = 99;
  log.Clear();
  Tap(engine::KeyCode::N);
  EXPECT_TRUE(log.Contains("HumanoidMotionChanger: no pose 99 in the list"));
}

TEST_F(PoseToolTest, ABadCellLeavesThePoseAsItWas) {
  poser->ChangePose(CharacterName::Pelva, 1);
  // These are the cells of the pose just applied. ChangePose without arguments applies whatever
  // the array holds, so a test can put its own cells there.
  const std::vector<std::string> good = poser->cellStringArray;
  const auto posed = BoneRotations(CharacterName::Pelva);
  struct Case {
    const char* cell;
    const char* why;
  };
  const Case cases[] = {
      {"0|0|1", "fewer than four numbers"},
      {"0|0|x|1|0|0|0", "\"x\" is not a number"},
      {"0,5|0|0|1", "\"0,5\" is not a number"},
      {"0|0|0|0|0|0|0", "the rotation has no length"},
      {"", "\"\" is not a number"},
  };
  for (const Case& c : cases) {
    // Restores the good cells first, so each round has one bad cell and the failure has one
    // possible cause.
    poser->cellStringArray = good;
    // Every bone before the bad one would turn if cells were applied one by one.
    poser->cellStringArray[0] = pose::FormatCell(Quaternion::Euler(0, 90, 0), {});
    // Far behind the turned bone 0, so the pose stays unchanged only if all cells are read before
    // the first is applied.
    poser->cellStringArray[30] = c.cell;
    log.Clear();
    EXPECT_FALSE(poser->ChangePose()) << c.cell;
    EXPECT_EQ(BoneRotations(CharacterName::Pelva), posed) << c.cell;
    EXPECT_TRUE(log.ContainsSubstring(c.why)) << c.cell << testing::PrintToString(log.Texts());
  }
}

TEST_F(PoseToolTest, IStepsThePresetsOneToSevenThenZeroAndChangeFaceTakesTheRowByPlace) {
  // The count goes up before the preset is applied, so the first press gives 1, and the eighth
  // wraps from 7 to 0.
  const int expected[] = {1, 2, 3, 4, 5, 6, 7, 0};
  for (int press = 0; press < 8; ++press) {
    Tap(engine::KeyCode::I);
    EXPECT_EQ(faces->a, expected[press]) << "press " << press + 1;
    EXPECT_EQ(Weights(CharacterName::Pelva, false), PresetWeights(expected[press]).first) << "press " << press + 1;
  }
  faces->ChangeFace(3);
  const auto [face, eye] = PresetWeights(3);
  EXPECT_EQ(Weights(CharacterName::Pelva, false), face);
  EXPECT_EQ(Weights(CharacterName::Pelva, true), eye);
  // ChangeFace(3) took the row at place 3, whose number is 4. A lookup by number would have shown
  // different weights.
  EXPECT_EQ(faces->blendShapeImporter[3].id, 4) << "the authored number is not the place";
  ReleaseBuild release;
  Tap(engine::KeyCode::I);
  // The eighth press left the count at 0 and ChangeFace did not alter it, so a press that got
  // through would make it 1.
  EXPECT_EQ(faces->a, 0);
}

TEST(PoseCells, NumbersUseAPointAndSevenDigitsWhateverTheLocale) {
  // A locale with a decimal comma, where the system has one.
  const char* before = std::setlocale(LC_ALL, nullptr);
  // Copied at once, because a later setlocale call may overwrite the string that the pointer
  // refers to.
  const std::string saved = before ? before : "C";
  // Returns null where the system lacks this locale; the test then still runs, in the current
  // locale, and the failure text says so.
  const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  const Quaternion q = Quaternion::Euler(12.5f, -40.25f, 3.0f);
  const std::string cell = pose::FormatCell(q, {0.1f, -0.24f, 1e-8f});
  // The locale is process-wide, so it is put back before any assertion can leave the test.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(cell.find(','), std::string::npos) << cell << (comma ? "" : " (no comma locale here)");
  const auto parts = Split(cell, '|');
  ASSERT_EQ(parts.size(), 7u) << cell;
  // Parts 0 to 3 are the rotation and 4 to 6 the position. Nine digits would show 0.1f as
  // 0.100000001; seven give the plain 0.1.
  EXPECT_EQ(parts[4], "0.1");
  EXPECT_EQ(parts[6], "1e-08");
  const auto back = pose::ParseCell(cell);
  ASSERT_TRUE(back);
  ExpectSameRotation(*back, q, cell);
  // An unnormalised rotation reads normalised.
  const auto doubled = pose::ParseCell("0|0|0|2");
  ASSERT_TRUE(doubled);
  // The cell's w of 2 divided by the length 2 gives 1.
  EXPECT_FLOAT_EQ(doubled->w, 1.0f);
}

class PoseExportTest : public PoseToolTest {
 protected:
  // Makes a new exporter object on each call, all writing to the one file in the test's data
  // folder.
  HumanoidMotionExporter* Exporter(CharacterName c, int id, std::string name) {
    auto* e = engine::GameObject::Create("Exporter")->AddComponent<HumanoidMotionExporter>();
    e->CharacterModel = faces->characterMeshData.at(static_cast<size_t>(c)).characterModel;
    e->ID_NUMBER = id;
    e->motionName = std::move(name);
    e->exportPath = dataDir / "export" / "HumanoidExportData.csv";
    return e;
  }
  std::vector<std::string> Lines() {
    auto text = engine::Files::ReadAll(dataDir / "export" / "HumanoidExportData.csv");
    // A missing file and an empty one both give an empty list; a test that must tell them apart
    // asks for the file itself.
    if (!text) return {};
    auto lines = Split(*text, '\n');
    // The line break that ends the file makes Split return an empty last cell: "a\nb\n" gives "a",
    // "b" and "", and the last is dropped.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }
};

TEST_F(PoseExportTest, EachExportAppendsOneShiftJisLineThatThePoseToolReadsBack) {
  poser->ChangePose(CharacterName::Pelva, 2);
  auto* exporter = Exporter(CharacterName::Pelva, 30, "手を振る");
  ASSERT_TRUE(exporter->CopyCharacterPose());
  ASSERT_TRUE(exporter->CopyCharacterPose());
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u) << "two lines and no header";
  EXPECT_EQ(lines[0], lines[1]) << "an unchanged pose writes the same line";
  const auto utf8 = pose::FromShiftJis(lines[0]);
  ASSERT_TRUE(utf8);
  EXPECT_NE(*utf8, lines[0]) << "the name is stored in Shift_JIS";
  const auto fields = Split(*utf8, ',');
  // The number and the name come first, which leaves 52 fields after them.
  ASSERT_EQ(fields.size(), 54u);
  EXPECT_EQ(fields[0], "30");
  EXPECT_EQ(fields[1], "手を振る");
  EXPECT_EQ(Split(fields[2], '|').size(), 7u);
  // The exporter's columns under the worksheet's header give the pose back.
  const std::filesystem::path folder = dataDir / "poses";
  std::filesystem::create_directories(folder);
  // Pelva's pose is filed under Mirt, because the file's name decides whose poses the rows become.
  ASSERT_TRUE(engine::Files::WriteAll(folder / "Mirt.csv", CharacterHumanoidPoseList::HeaderLine() + "\n" + *utf8 + "\n"));
  const auto before = BoneRotations(CharacterName::Pelva);
  const std::filesystem::path assets = engine::Application::AssetsPath();
  // Load resolves the folder under the assets path, so the path points at the test's data for this
  // one call and is put back before the next assertion.
  engine::Application::SetAssetsPath(dataDir);
  const auto read = CharacterHumanoidPoseList::Load("poses");
  engine::Application::SetAssetsPath(assets);
  ASSERT_EQ(read->Of(CharacterName::Mirt).size(), 1u);
  const auto& row = read->Of(CharacterName::Mirt)[0];
  EXPECT_EQ(row.id, 30);
  EXPECT_EQ(row.MotionName, "手を振る");
  for (int b = 0; b < pose::kBoneCount; ++b)
    ExpectSameRotation(*pose::ParseCell(row.cells[static_cast<size_t>(b)]), before[static_cast<size_t>(b)],
                       pose::Bones()[static_cast<size_t>(b)].cell);
}

TEST_F(PoseExportTest, RefusedExportsWriteNothing) {
  struct Case {
    const char* name;
    const char* log;
  };
  const Case names[] = {
      {"a,b", "holds a \",\" or a line break"},
      {"two\nlines", "holds a \",\" or a line break"},
      {"ほうき🧹", "Shift_JIS cannot write"},
  };
  for (const Case& c : names) {
    log.Clear();
    EXPECT_FALSE(Exporter(CharacterName::Mirt, 1, c.name)->CopyCharacterPose()) << c.name;
    EXPECT_TRUE(log.ContainsSubstring(c.log)) << c.name;
  }
  // A rig without an upper chest.
  engine::Animator* anim = ModelOf(CharacterName::Selka);
  // The ids and the bones are parallel arrays, so clearing the bone at the matching index leaves
  // the id in place with nothing behind it.
  for (size_t i = 0; i < anim->humanBoneIds.size(); ++i)
    if (anim->humanBoneIds[i] == static_cast<int>(engine::HumanBodyBones::UpperChest)) anim->humanBones[i] = {};
  log.Clear();
  EXPECT_FALSE(Exporter(CharacterName::Selka, 1, "立つ")->CopyCharacterPose());
  EXPECT_TRUE(log.ContainsSubstring("no bone UpperChest"));
  EXPECT_TRUE(Lines().empty());
  // Lines() is empty for a file without text too, so this makes sure that a refused export does
  // not even create one.
  EXPECT_FALSE(engine::Files::Exists(dataDir / "export" / "HumanoidExportData.csv"));
}

}  // namespace
