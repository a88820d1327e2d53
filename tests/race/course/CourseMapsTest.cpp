// The shipped courses: every race map and the tutorial race pass the course check, are
// baked, come out of the generator and the bake unchanged, and follow the design rules of
// the stages they serve.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Find.h"
#include "engine/Worksheet.h"
#include "race/course/CourseBaker.h"
#include "race/course/CourseCheck.h"
#include "race/course/NPCRouteSelectionData.h"
#include "race/course/PassPoint.h"
#include "race/course/PassPointManager.h"
#include "support/EngineFixture.h"
#include "support/ToolOutput.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be read gives an empty text, the same as an empty file, so callers have to
// check for that themselves.
std::string ReadText(const fs::path& path) {
  auto text = engine::Files::ReadAll(path);
  return text ? *text : std::string();
}

fs::path ScenePath(const fs::path& assets, const std::string& name) { return assets / "scenes" / (name + ".json"); }

// Log errors other than those for components of classes the map documents name but this
// build does not have yet.
std::vector<std::string> UnexpectedErrors(const engine::LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& line : log.Lines())
    if (line.level == engine::LogLevel::Error && line.text.find("unknown component type") == std::string::npos)
      out.push_back(line.text);
  return out;
}

class CourseMapsTest : public testing_support::EngineFixture {
 protected:
  // Loads a shipped map into the active scene and sets its course up as the race does.
  PassPointManager* LoadCourse(const std::string& name) {
    engine::Scene* scene = engine::SceneManager::CreateScene(name);
    engine::SceneManager::SetActiveScene(scene);
    // For an unreadable map the text is empty and parse throws, so the test fails here. A null
    // result therefore means that the map was read but holds no manager.
    auto doc = nlohmann::json::parse(ReadText(ScenePath(engine::Application::AssetsPath(), name)));
    engine::BuildObjects(doc["objects"], scene, nullptr, name);
    auto* manager = engine::FindObjectOfType<PassPointManager>(true);
    if (!manager) return nullptr;
    // The tutorial has its own set up. The search for branch points follows in both cases, since
    // the tests read isBranch afterwards.
    if (CourseCheck::IsTutorialScene(name)) manager->InitInTutorial();
    else manager->InitInRace();
    manager->SearchBranchPoint();
    return manager;
  }
};

TEST_F(CourseMapsTest, EveryCourseLoadsIsBakedAndPassesTheCourseCheck) {
  const auto names = CourseCheck::CourseSceneNames();
  // Twenty race maps and the tutorial race.
  ASSERT_EQ(names.size(), 21u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string text = ReadText(ScenePath(engine::Application::AssetsPath(), name));
    ASSERT_FALSE(text.empty()) << "no document";
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // faults themselves.
    EXPECT_EQ(CourseCheck::CheckMapDocument(name, text), std::vector<std::string>{});
    CourseBaker::Result baked = CourseBaker::BakeDocument(name, text);
    EXPECT_TRUE(baked.ok);
    EXPECT_EQ(baked.messages, std::vector<std::string>{});
    // The texts are compared inside EXPECT_TRUE so that a difference does not print two whole map
    // documents.
    EXPECT_TRUE(baked.document == text) << "the stored document is not the baked one";
  }
  // The log is not cleared between the maps, so this one check covers the errors of the whole
  // loop.
  EXPECT_EQ(UnexpectedErrors(log), std::vector<std::string>{});
}

TEST_F(CourseMapsTest, TheGeneratorAndTheBakeReproduceTheStoredCourses) {
  if (!testing_support::ToolOutput::PythonAvailable()) GTEST_SKIP() << "python3 is not available";
  const fs::path assets = engine::Application::AssetsPath();
  // The generator gets the shipped assets as its data folder but writes to a folder of its own.
  // The quotes keep a path with spaces in one piece.
  testing_support::ToolOutput tool("course/generate.py", "--assets", "--data '" + assets.string() + "'");
  ASSERT_TRUE(tool.Run()) << tool.error();
  const fs::path out = tool.folder();

  // The bake checks a map against the route files under the assets path, so the path must point at
  // the generated files while the generated maps are baked.
  engine::Application::SetAssetsPath(out);
  for (const std::string& name : CourseCheck::CourseSceneNames()) {
    SCOPED_TRACE(name);
    CourseBaker::Result baked = CourseBaker::BakeDocument(name, ReadText(ScenePath(out, name)));
    ASSERT_TRUE(baked.ok);
    EXPECT_TRUE(baked.document == ReadText(ScenePath(assets, name)))
        << "the regenerated course differs: run tools/course/generate.py, then course_bake";
  }
  engine::Application::SetAssetsPath(assets);
  EXPECT_EQ(tool.FirstDifference({"routes"}), "");
  // One route file for each race map; the tutorial has none.
  EXPECT_EQ(tool.Written({"routes"}).size(), 20u);
}

TEST_F(CourseMapsTest, LapsSuitTheStagesClearTimesWithTheStartingBroom) {
  const fs::path data = engine::Application::AssetsPath() / "data";
  auto setting = engine::Worksheet::Load(data / "StageSetting.csv", "StageSetting");
  auto judge = engine::Worksheet::Load(data / "StageClearJudge.csv", "StageClearJudge");
  auto brooms = engine::Worksheet::Load(data / "Brooms.csv", "Brooms");
  ASSERT_TRUE(setting && judge && brooms);
  // Stage rows are keyed by stage id; a row's stage_id column names it again.
  auto cell = [](const engine::Worksheet::ParseResult& sheet, const std::string& key, const char* column) {
    // A missing cell reads as "0". For the stage id that differs from every stage number and stops
    // the test, and a clear time of 0 fails the upper limit.
    const std::string* text = sheet.sheet->Cell(key, column);
    return text ? *text : std::string("0");
  };
  // A good player flies the starting broom near its top speed, losing some in the turns;
  // the ring combo's bonus is left out.
  const float topSpeed = std::stof(cell(brooms, "1", "defaultSpeed"));
  // As an example, with a top speed of 20 and three laps of 600 m, the good player needs 1800 / 18
  // = 100 s, which the clear time must allow. The fastest race takes 1800 / 23, about 78 s, so the
  // clear time must not exceed about 196 s.
  const float goodSpeed = topSpeed * 0.9f;
  for (int stage = 1; stage <= 20; ++stage) {
    char name[64];
    std::snprintf(name, sizeof name, "SC_SinglePlayer_Map_%02d%s", stage, (stage == 4 || stage == 6 || stage == 8) ? "_Hunt" : "");
    SCOPED_TRACE(name);
    // The previous map has to go first, or the search for the manager could find that one's.
    engine::Engine::Reset();
    PassPointManager* m = LoadCourse(name);
    ASSERT_NE(m, nullptr);
    const std::string id = std::to_string(stage);
    ASSERT_EQ(cell(setting, id, "stage_id"), id);
    const int laps = std::stoi(cell(setting, id, "rap"));
    const float clear = std::stof(cell(judge, id, "clear_time"));
    const float lap = m->GetTotalDistanceOfThisCourse();
    EXPECT_LE(laps * lap / goodSpeed, clear);
    // Not a sprint either: even at top speed with the full combo bonus the race lasts
    // more than 40 % of the clear time.
    EXPECT_GE(laps * lap / (topSpeed * 1.15f), clear * 0.4f);
    if (CourseCheck::IsHuntScene(name)) { EXPECT_EQ(laps, 1); }
  }
}

// What one course offers, gathered over its point list. Climb and dive are both sums of positive
// metres: heights of 10, 25 and 5 in a section give a climb of 15 and a dive of 20.
struct CourseFeatures {
  bool branch = false;
  bool warpToAnotherField = false;
  float climb = 0.0f, dive = 0.0f;
};

TEST_F(CourseMapsTest, TheCoursesVaryAndTheTutorialEntersItsLastSectionThroughAWarp) {
  std::map<std::string, CourseFeatures> features;
  for (const std::string& name : CourseCheck::CourseSceneNames()) {
    engine::Engine::Reset();
    PassPointManager* m = LoadCourse(name);
    ASSERT_NE(m, nullptr) << name;
    CourseFeatures f;
    const auto& list = m->allPassPointList;
    // The bound is written as i + 1 because size() - 1 would wrap round to a huge number on an
    // empty list.
    for (size_t i = 0; i + 1 < list.size(); ++i) {
      f.branch |= list[i]->isBranch;
      if (list[i]->isWarpEntrance) {
        PassPoint* exit = m->GetNextPassPointOfNPC(list[i].get());
        // A warp counts only if its exit lies in a named field other than the entrance's; a jump
        // within one field does not.
        f.warpToAnotherField |= exit && exit->fieldName != list[i]->fieldName && !exit->fieldName.empty();
      }
      const float dy = list[i + 1]->position().y - list[i]->position().y;
      // Height is compared only inside a section. Neighbours in the list from different sections
      // may be the two sides of a gate or parallel branches, and the step between them is not
      // flown.
      if (list[i + 1]->sectionInfoID == list[i]->sectionInfoID) (dy > 0 ? f.climb : f.dive) += std::abs(dy);
    }
    features[name] = f;
    if (CourseCheck::IsTutorialScene(name)) {
      // The warp leads into the section of the last pass point, where the free flight starts.
      PassPoint* last = list.back().get();
      PassPoint* exit = m->GetStartPassPointOfSection(last->sectionInfoID);
      ASSERT_NE(exit, nullptr);
      EXPECT_TRUE(exit->isWarpExit);
      // The index must be above 0, since the next line reads the point before the exit.
      ASSERT_GT(exit->allPassPointListIndex, 0);
      EXPECT_TRUE(list[exit->allPassPointListIndex - 1]->isWarpEntrance);
    }
    if (CourseCheck::IsHuntScene(name) || CourseCheck::IsTutorialScene(name)) { EXPECT_FALSE(f.branch) << name; }
  }
  int branches = 0, warps = 0;
  for (const auto& [name, f] : features) {
    if (CourseCheck::IsTutorialScene(name)) continue;
    branches += f.branch;
    warps += f.warpToAnotherField;
    EXPECT_GE(f.climb, 30.0f) << name << " hardly climbs";
    EXPECT_GE(f.dive, 30.0f) << name << " hardly dives";
  }
  EXPECT_GE(branches, 4);
  EXPECT_GE(warps, 2);
}

TEST_F(CourseMapsTest, DistancesOnAShippedCourseWithWarps) {
  PassPointManager* m = LoadCourse("SC_SinglePlayer_Map_07");
  ASSERT_NE(m, nullptr);
  const auto& list = m->allPassPointList;
  EXPECT_EQ(list.back()->passFindingInfoDistanceToGoal, 0.0f);
  // The lap measured along the list, leaving out the jumps through the gates.
  double lap = 0.0;
  int gates = 0;
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    if (list[i]->isWarpEntrance) {
      ++gates;
      // Going through a gate adds no distance, so the entrance is as far from the goal as the exit
      // that follows it in the list.
      EXPECT_FLOAT_EQ(list[i]->passFindingInfoDistanceToGoal, list[i + 1]->passFindingInfoDistanceToGoal);
      continue;
    }
    lap += engine::Vector3::Distance(list[i]->position(), list[i + 1]->position());
  }
  EXPECT_EQ(gates, 2);
  // The tolerance grows with the lap, 0.1 m for 1000 m, as the course adds up its distance
  // separately. The sum along the list equals a lap only where sections do not run side by side,
  // since it would count both branches.
  EXPECT_NEAR(m->GetTotalDistanceOfThisCourse(), lap, lap * 1e-4);
}

TEST_F(CourseMapsTest, RouteWeightsListedInAnotherOrderFailTheCheck) {
  const fs::path assets = engine::Application::AssetsPath();
  const fs::path copy = dataDir / "assets";
  fs::create_directories(copy / "routes");
  // The altered route file goes into a copy, so the shipped ones stay as they are for the other
  // tests.
  for (const auto& entry : fs::directory_iterator(assets / "routes")) fs::copy_file(entry.path(), copy / "routes" / entry.path().filename());
  auto data = NPCRouteSelectionData::Load("routes/NPCRouteSelectionData_Map_12");
  ASSERT_TRUE(data);
  ASSERT_EQ(data->branchPointList.size(), 2u);
  auto& rates = data->branchPointList[1].sectionRateList;
  // Each weight stays with its section and only the order changes, so the fault found below can
  // come from nothing but the order.
  std::swap(rates[0], rates[1]);
  ASSERT_TRUE(engine::Files::WriteAll(copy / "routes" / "NPCRouteSelectionData_Map_12.json", data->ToJson()));

  engine::Application::SetAssetsPath(copy);
  // The map is read from the shipped assets by its full path, because the copy holds only the
  // route files.
  const std::string text = ReadText(ScenePath(assets, "SC_SinglePlayer_Map_12"));
  auto faults = CourseCheck::CheckMapDocument("SC_SinglePlayer_Map_12", text);
  EXPECT_FALSE(CourseBaker::BakeDocument("SC_SinglePlayer_Map_12", text).ok);
  engine::Application::SetAssetsPath(assets);
  // Exactly one fault is expected, so the swap must not set off other checks as well.
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("do not list the branches' sections in link order"), std::string::npos);
}

}  // namespace
