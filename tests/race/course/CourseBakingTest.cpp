// The baking operations: fields from object names, distances to the goal, branch points,
// and checking and writing route weights.
#include <gtest/gtest.h>

#include "race/course/CourseBuilder.h"
#include "support/EngineFixture.h"

using course_test::BuildCourse;
using course_test::BuiltCourse;
using course_test::Line;

namespace {

// Checks the operations that prepare a course before a race, on small courses made by BuildCourse.
// Object names are the source: the bake reads the fields from them, works out each point's
// distance to the goal and writes it back into the name. The branch search then fills the
// manager's branch list from the links between sections, and route weights are compared with that
// list. The last test takes the editor's path instead, which skips the bake.
class CourseBakingTest : public testing_support::EngineFixture {};

TEST_F(CourseBakingTest, NamesCarryTheFieldsInTheirTwoBrackets) {
  struct Case {
    const char* name;
    PassPointManager::PassPointNameInfo info;
  };
  const Case cases[] = {
      {"PF_NPCRacePassPoint_[Section ID:b Type:end]_[Info:PathFinding ID:SectionBEnd Type:IdSetting "
       "LinkID:SectionCStart,SectionDStart DistanceToGoal:812.5]",
       {"Section ID:b Type:end", "b", "end", "SectionBEnd", "IdSetting", "SectionCStart,SectionDStart"}},
      {"PF_NPCRacePassPoint_[Section ID:a Type:]_[Info:PathFinding ID:SectionA_3 Type:FrontAndBack LinkID: "
       "DistanceToGoal:0]",
       {"Section ID:a Type:", "a", "", "SectionA_3", "FrontAndBack", ""}},
      // Words other than ID and Type are kept in the first bracket and ignored.
      {"PF_NPCRacePassPoint_[Hill ID:c Type:start Left]_[Info:PathFinding ID:SectionCStart Type:FrontAndBack]",
       {"Hill ID:c Type:start Left", "c", "start", "SectionCStart", "FrontAndBack", ""}},
      {"PF_NPCRacePassPoint", {}},
  };
  // A missing LinkID gives an empty link, and a name without brackets gives empty fields
  // throughout, not a failure.
  for (const Case& c : cases) {
    auto got = PassPointManager::ParsePassPointName(c.name);
    EXPECT_EQ(got.sectionPart, c.info.sectionPart) << c.name;
    EXPECT_EQ(got.sectionInfoID, c.info.sectionInfoID) << c.name;
    EXPECT_EQ(got.sectionInfoType, c.info.sectionInfoType) << c.name;
    EXPECT_EQ(got.passFindingInfoID, c.info.passFindingInfoID) << c.name;
    EXPECT_EQ(got.passFindingInfoType, c.info.passFindingInfoType) << c.name;
    EXPECT_EQ(got.passFindingInfoLinkID, c.info.passFindingInfoLinkID) << c.name;
  }
  // The reverse of parsing: the first bracket's text goes in unchanged, and the distance is
  // written last.
  EXPECT_EQ(PassPointManager::MakePassPointName("Section ID:b Type:end", "SectionBEnd", "IdSetting", "SectionCStart",
                                                812.5f),
            "PF_NPCRacePassPoint_[Section ID:b Type:end]_[Info:PathFinding ID:SectionBEnd Type:IdSetting "
            "LinkID:SectionCStart DistanceToGoal:812.5]");
}

TEST_F(CourseBakingTest, DistancesAreWrittenAsTheShortestTextThatReadsBack) {
  struct Case {
    float value;
    const char* text;
  };
  // 0.1f has to come out as 0.1, not as its longer exact value. 999999 stays in plain digits,
  // while ten million takes the exponent form.
  const Case cases[] = {{0.0f, "0"}, {1.0f, "1"}, {812.5f, "812.5"}, {0.1f, "0.1"}, {1234.567f, "1234.567"},
                        {999999.0f, "999999"}, {1.0e7f, "1E+07"}, {-2.5f, "-2.5"}};
  for (const Case& c : cases) EXPECT_EQ(PassPointManager::FloatText(c.value), c.text);
  // Exact equality is meant here, as a distance read back from a name must be the same float.
  // 16777216 is 2 to the 24th, where floats stop holding every whole number.
  for (float v : {3.14159274f, 2071.9473f, 1e-3f, 16777216.0f}) {
    EXPECT_EQ(std::stof(PassPointManager::FloatText(v)), v);
  }
}

TEST_F(CourseBakingTest, BakingTakesFieldsFromNamesAndWritesDistancesToTheGoal) {
  // a: 0..100, fork to b (80 m long, left) and c (longer, right), both join d: 240..300.
  BuiltCourse course = BuildCourse({
      {"a", Line(0, 0, 0, 100, 20), {"b", "c"}},
      {"b", Line(-20, 0, 120, 200, 20), {"d"}},
      {"c", {{20, 0, 120}, {40, 0, 160}, {40, 0, 200}, {20, 0, 220}}, {"d"}},
      {"d", Line(0, 0, 240, 300, 20), {"a"}},
  });
  // The stored fields are wrong; the names are right.
  for (PassPoint* p : course.points) {
    // No section has the letter z, so the checks below hold only if the bake overwrites these
    // fields from the names.
    p->sectionInfoID = "z";
    p->passFindingInfoType = "";
  }
  course.manager->AddDistanceToGoalInPassFindingInfo();
  PassPoint* goal = course.points.back();
  EXPECT_EQ(goal->passFindingInfoDistanceToGoal, 0.0f);
  EXPECT_EQ(goal->sectionInfoID, "d");
  // The way through b: 28.28 + 80 + 44.72 + 60 = 213.01. Through c it would be 229.57, so the
  // fork's end takes the shorter way.
  const float d0 = engine::Vector3::Distance({0, 0, 100}, {-20, 0, 120}) + 80.0f +
                   engine::Vector3::Distance({-20, 0, 200}, {0, 0, 240}) + 60.0f;
  PassPoint* first = course.points.front();
  EXPECT_NEAR(first->passFindingInfoDistanceToGoal, 100.0f + d0, 1e-3f);
  // The course's total length is the first point's distance, so it too follows the shortest route
  // and needs the bake first.
  EXPECT_EQ(course.manager->GetTotalDistanceOfThisCourse(), first->passFindingInfoDistanceToGoal);
  // Section c's start measures along c itself.
  const float cLen = engine::Vector3::Distance({20, 0, 120}, {40, 0, 160}) + 40.0f +
                     engine::Vector3::Distance({40, 0, 200}, {20, 0, 220}) +
                     engine::Vector3::Distance({20, 0, 220}, {0, 0, 240}) + 60.0f;
  EXPECT_NEAR(course.Point("SectionCStart")->passFindingInfoDistanceToGoal, cLen, 1e-3f);
  // Distances fall along every section.
  for (size_t i = 0; i + 1 < course.points.size(); ++i)
    if (course.points[i]->sectionInfoID == course.points[i + 1]->sectionInfoID) {
      // Pairs across a section border are left out because list order is not flying order there:
      // b's end has 104.72 left, while c's start, next in the list, has 201.28.
      EXPECT_GT(course.points[i]->passFindingInfoDistanceToGoal, course.points[i + 1]->passFindingInfoDistanceToGoal);
    }
  // The name carries the baked distance.
  EXPECT_EQ(PassPointManager::ParsePassPointName(first->gameObject()->name()).passFindingInfoID, "SectionAStart");
  // The closing bracket makes the whole number match, not just its first digits.
  EXPECT_NE(first->gameObject()->name().find("DistanceToGoal:" + PassPointManager::FloatText(first->passFindingInfoDistanceToGoal) + "]"),
            std::string::npos);
}

TEST_F(CourseBakingTest, AWarpAddsNoDistanceAndAPointCutOffFromTheGoalGetsZero) {
  BuiltCourse course = BuildCourse({
      {"a", Line(0, 0, 0, 100, 20), {"b"}, true},
      {"b", Line(2000, 300, 0, 200, 20), {"a"}},
  });
  // A point that links nowhere.
  engine::GameObject* lone = engine::GameObject::Create(
      PassPointManager::MakePassPointName("Section ID:b Type:", "Lone", "None", "", 0.0f),
      course.generator->transform());
  // Section a holds the six points 0 to 5, so the lone point directly follows the gate in the
  // list. The gate has to reach its exit by link id, not by list neighbour.
  lone->transform()->SetSiblingIndex(6);  // between the gate and its exit
  lone->AddComponent<PassPoint>();
  course.manager->AddDistanceToGoalInPassFindingInfo();
  const auto& list = course.manager->allPassPointList;
  // 100 m of a plus 200 m of b; the jump of over 2000 m between them is not counted.
  EXPECT_NEAR(list.front()->passFindingInfoDistanceToGoal, 300.0f, 1e-3f);
  // Zero is also the goal's value, so a distance of zero does not by itself mark the goal.
  EXPECT_EQ(lone->GetComponent<PassPoint>()->passFindingInfoDistanceToGoal, 0.0f);
  EXPECT_EQ(list.back()->passFindingInfoDistanceToGoal, 0.0f);
  // Before the gate the distance is the rest of a plus all of b.
  EXPECT_NEAR(course.Point("SectionAEnd")->passFindingInfoDistanceToGoal, 200.0f, 1e-3f);
}

TEST_F(CourseBakingTest, BranchSearchMarksSectionEndsWithTwoOrMoreFollowingSections) {
  // Section b names d before c, against their order in the course, to show that the branch's
  // entries follow the links.
  BuiltCourse course = BuildCourse({
      {"a", Line(0, 0, 0, 40, 20), {"b"}},
      {"b", Line(0, 0, 60, 100, 20), {"d", "c"}},
      {"c", Line(20, 0, 120, 160, 20), {"e"}},
      {"d", Line(-20, 0, 120, 160, 20), {"e"}},
      {"e", Line(0, 0, 180, 220, 20), {"a"}},
  });
  course.manager->AddDistanceToGoalInPassFindingInfo();
  course.manager->SearchBranchPoint();
  EXPECT_FALSE(course.Point("SectionAEnd")->isBranch);
  EXPECT_TRUE(course.Point("SectionBEnd")->isBranch);
  const auto& found = course.manager->branchPointList;
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].sectionInfoID, "b");
  ASSERT_EQ(found[0].sectionRateList.size(), 2u);
  EXPECT_EQ(found[0].sectionRateList[0].sectionInfoID, "d");
  EXPECT_EQ(found[0].sectionRateList[1].sectionInfoID, "c");
  // A newly found branch gives every route the same weight, 1.
  EXPECT_EQ(found[0].sectionRateList[0].rate, 1);
  EXPECT_EQ(found[0].sectionRateList[1].rate, 1);

  NPCRouteSelectionData written;
  // Fills the empty asset from the branches just found, so the check has to accept it.
  course.manager->SetRouteSelectionData(written);
  EXPECT_TRUE(course.manager->CheckSaveDataOfBranchPoint(written));

  struct Case {
    const char* what;
    std::vector<NPCRouteSelectionData::BranchPoint> branches;
    bool ok;
  };
  const Case cases[] = {
      {"weights differ", {{"b", {{"d", 3}, {"c", 1}}}}, true},
      {"branch letter differs", {{"x", {{"d", 1}, {"c", 1}}}}, true},
      {"entries in another order", {{"b", {{"c", 1}, {"d", 1}}}}, false},
      {"an entry too many", {{"b", {{"d", 1}, {"c", 1}, {"e", 1}}}}, false},
      {"no branch", {}, false},
      {"a branch too many", {{"b", {{"d", 1}, {"c", 1}}}, {"e", {{"a", 1}}}}, false},
  };
  for (const Case& c : cases) {
    NPCRouteSelectionData asset;
    asset.branchPointList = c.branches;
    // Branches are matched by position: their number and the order of their following sections
    // must agree, while the weights and the branch's own letter are not compared.
    EXPECT_EQ(course.manager->CheckSaveDataOfBranchPoint(asset), c.ok) << c.what;
  }
}

TEST_F(CourseBakingTest, RouteAssetsReadBackWhatTheyStore) {
  NPCRouteSelectionData data;
  // The weight 0 is there to show that it survives storing and is not dropped as unset.
  data.branchPointList = {{"b", {{"c", 3}, {"d", 1}}}, {"f", {{"g", 2}, {"h", 0}}}};
  auto back = NPCRouteSelectionData::Parse(data.ToJson(), "test");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ToJson(), data.ToJson());
  ASSERT_EQ(back->branchPointList.size(), 2u);
  EXPECT_EQ(back->branchPointList[1].sectionRateList[0].rate, 2);
  EXPECT_EQ(NPCRouteSelectionData::Parse("[1, 2]", "bad"), nullptr);
  // A branch without a rate list is accepted and kept, but one without its letter makes the whole
  // parse return null and logs the name given as second argument.
  EXPECT_EQ(NPCRouteSelectionData::Parse(R"({"branchPointList":[{"sectionInfoID":"b"}]})", "no rates")->branchPointList.size(), 1u);
  EXPECT_EQ(NPCRouteSelectionData::Parse(R"({"branchPointList":[{"sectionRateList":[]}]})", "no letter"), nullptr);
  EXPECT_TRUE(log.ContainsSubstring("NPCRouteSelectionData 'no letter': broken entry"));
}

TEST_F(CourseBakingTest, TheEditorSetUpReadsTheStoredFields) {
  BuiltCourse course = BuildCourse({{"a", Line(0, 0, 0, 60, 20), {"a"}}});
  course.manager->InitInEditor();
  ASSERT_EQ(course.manager->allPassPointList.size(), 4u);
  // An inner point has two edges, one back and one on.
  EXPECT_EQ(course.manager->allPassPointList[1]->edgesTo.size(), 2u);
  course.manager->GenerateNodeList();
  ASSERT_EQ(course.manager->pathFindingNodeList.size(), 4u);
  PassPointManager::Node* second = course.manager->GetNodeByID(2);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->edgesTo.size(), 2u);
  // The edge onward comes second, and its cost is the 20 m between the points.
  EXPECT_EQ(second->edgesTo[1]->id, 3);
  EXPECT_FLOAT_EQ(second->edgesCost[1], 20.0f);
  // An unknown id gives null, so callers have to test the result.
  EXPECT_EQ(course.manager->GetNodeByID(99), nullptr);
}

}  // namespace
