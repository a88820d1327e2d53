// The course graph: links and edge costs, the computer racers' next targets and route
// choice, look-ahead walks and lookups.
#include <gtest/gtest.h>

#include <map>

#include "engine/Random.h"
#include "race/items/ItemGeneratePoint.h"
#include "race/course/CourseBuilder.h"
#include "support/EngineFixture.h"

using course_test::BuildCourse;
using course_test::BuiltCourse;
using course_test::Line;
using course_test::SectionSpec;
using engine::Vector3;

namespace {

// Tests first build a course, then alter its points or route data, and only then run the set up,
// because links, edge costs and aim spots are worked out from those fields at that moment. A field
// such as a link id that is changed after the set up would leave the old links in place.
class CourseGraphTest : public testing_support::EngineFixture {
 protected:
  // a (0..100) forks into b (left, 80 m) and c (right, longer), both join d; d's end is
  // the goal, linked back to a.
  BuiltCourse BuildFork() {
    // Points are spaced by the last number of Line, so a has its start at z = 0, SectionA_1 to
    // SectionA_4 at 20 to 80 and its end at 100. The order of the rows is also the order of the
    // point list, which the fallback tests rely on: the point after b's end is c's start.
    return BuildCourse({
        {"a", Line(0, 0, 0, 100, 20), {"b", "c"}},
        {"b", Line(-20, 0, 120, 200, 20), {"d"}},
        {"c", {{20, 0, 120}, {40, 0, 160}, {40, 0, 200}, {20, 0, 220}}, {"d"}},
        {"d", Line(0, 0, 240, 300, 20), {"a"}},
    });
  }
  // The weights are relative shares, not percentages: 3 and 1 send three quarters of the racers to
  // b. The entry is tied to the fork by the id of the section that ends there, "a".
  std::shared_ptr<NPCRouteSelectionData> Weights(int b, int c) {
    auto data = std::make_shared<NPCRouteSelectionData>();
    NPCRouteSelectionData::BranchPoint branch;
    branch.Init();
    branch.sectionInfoID = "a";
    branch.sectionRateList = {{"b", b}, {"c", c}};
    data->branchPointList.push_back(branch);
    return data;
  }
  // Branch points are searched after the set up has made the links. Tests that look only at links,
  // costs or aim spots call InitInRace alone; those that ask for routes or look-ahead walks need
  // both steps.
  void InitRace(BuiltCourse& course) {
    course.manager->InitInRace();
    course.manager->SearchBranchPoint();
  }
};

TEST_F(CourseGraphTest, SetUpNumbersPointsAndLinksSectionEndsToFollowingStarts) {
  BuiltCourse course = BuildFork();
  course.manager->InitInRace();
  const auto& list = course.manager->allPassPointList;
  ASSERT_EQ(list.size(), course.points.size());
  for (size_t i = 0; i < list.size(); ++i) {
    // Ids count from 1 and list indexes from 0, so the first point has id 1 and index 0.
    EXPECT_EQ(list[i]->id, static_cast<int>(i) + 1);
    EXPECT_EQ(list[i]->allPassPointListIndex, static_cast<int>(i));
  }
  PassPoint* aEnd = course.Point("SectionAEnd");
  EXPECT_EQ(aEnd->toSectionIDArray, (std::vector<std::string>{"b", "c"}));
  // Units number the sections from 0 in list order, which gives a the number 0 and d, the fourth
  // section, the number 3.
  EXPECT_EQ(aEnd->unitNum, 0);
  EXPECT_EQ(course.Point("SectionDEnd")->unitNum, 3);
  auto links = course.manager->GetLinkPassPointListInSectionEnd(aEnd);
  // The links keep the order in which the section names its followers, here b before c. Route
  // choice falls back on the first of them, so this order matters beyond this test.
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0].get(), course.Point("SectionBStart"));
  EXPECT_EQ(links[1].get(), course.Point("SectionCStart"));
  // A middle point links to the previous point, then the next.
  PassPoint* mid = course.Point("SectionA_2");
  ASSERT_EQ(mid->edgesTo.size(), 2u);
  EXPECT_EQ(mid->edgesTo[0].get(), course.Point("SectionA_1"));
  EXPECT_EQ(mid->edgesTo[1].get(), course.Point("SectionA_3"));
  // The last edge is the way forward because the previous point is entered first.
  EXPECT_EQ(mid->LastEdgeToTransform(), course.Point("SectionA_3")->transform());
  EXPECT_EQ(course.manager->mapNumBeingEdited, "02");
}

TEST_F(CourseGraphTest, EdgeCostsCloseTheWayBackAndIntoOtherSectionEndsButNotAWarp) {
  BuiltCourse course = BuildCourse({
      {"a", Line(0, 0, 0, 40, 20), {"b"}, true},
      // The warp exit is also b's end: the gate's edge stays open.
      {"b", {{500, 0, 0}, {500, 0, 20}}, {"c"}},
      {"c", Line(500, 0, 40, 80, 20), {"a"}},
  });
  // Make the warp exit the section end of b, and add a link from a's middle into it.
  PassPoint* bStart = course.Point("SectionBStart");
  // The old end gives up its id before the warp exit takes it, so at set up the links that name
  // SectionBEnd can mean only the exit.
  course.Point("SectionBEnd")->passFindingInfoID = "SectionB_old_end";
  bStart->passFindingInfoID = "SectionBEnd";
  PassPoint* aEnd = course.Point("SectionAEnd");
  aEnd->passFindingInfoLinkID = "SectionBEnd";
  PassPoint* aMid = course.Point("SectionA_1");
  // With this type the point links to the listed ids instead of its neighbours, and the edges keep
  // the written order: edge 0 goes to a's start, edge 1 to a's end and edge 2 to the warp exit.
  aMid->passFindingInfoType = "IdSetting";
  aMid->passFindingInfoLinkID = "SectionAStart,SectionAEnd,SectionBEnd";
  course.manager->InitInRace();

  struct Case {
    PassPoint* from;
    size_t edge;
    float cost;
  };
  // An open edge costs its length: SectionA_1 at z = 20 to a's end at z = 40 gives 20. The way
  // back to z = 0 is just as long but closed. The gate's two points lie about 500 m apart, yet
  // passing through costs nothing.
  const Case cases[] = {
      {aEnd, 0, 0.0f},                                        // entrance -> exit, though the exit is an end
      {aMid, 0, PassPoint::kClosedEdgeCost},                  // back inside the section
      {aMid, 1, 20.0f},                                       // forward inside the section
      {aMid, 2, PassPoint::kClosedEdgeCost},                  // into another section's end
      {course.Point("SectionC_1"), 0, PassPoint::kClosedEdgeCost},
      {course.Point("SectionC_1"), 1, 20.0f},
  };
  for (const Case& c : cases) {
    // A missing edge must end the test here, since the next line would read past the end of the
    // costs.
    ASSERT_LT(c.edge, c.from->edgesCost.size()) << c.from->passFindingInfoID;
    EXPECT_FLOAT_EQ(c.from->edgesCost[c.edge], c.cost) << c.from->passFindingInfoID << " edge " << c.edge;
  }
}

TEST_F(CourseGraphTest, AimSpotsLieInTheSquareAcrossThePointAndAreDrawnAnewEachSetUp) {
  BuiltCourse course = BuildFork();
  // A fixed seed makes the draws repeatable, so the comparison of two set ups below does not
  // depend on the run.
  engine::Random::InitState(7);
  course.manager->InitInRace();
  PassPoint* p = course.Point("SectionA_2");
  ASSERT_EQ(p->passPositionList.size(), 3u);
  // This has to be a copy: a reference would show the second set up's spots and compare the list
  // with itself.
  const auto first = p->passPositionList;
  for (const Vector3& spot : first) {
    // A point may be turned on the course, so the spot is taken back into the point's own space,
    // where lying across the point means z = 0 and the range limits x and y separately.
    Vector3 local = p->transform()->InverseTransformPoint(spot);
    EXPECT_NEAR(local.z, 0.0f, 1e-4f);
    EXPECT_LE(std::abs(local.x), PassPoint::RANGE_OF_POSITION);
    EXPECT_LE(std::abs(local.y), PassPoint::RANGE_OF_POSITION);
  }
  // Racer numbers start at 1, so racer 2 gets the spot at index 1.
  EXPECT_EQ(p->PassPosition(2), first[1]);
  // The generator is not seeded again, so the second set up goes on in the random sequence and
  // draws other spots.
  course.manager->InitInRace();
  EXPECT_NE(p->PassPosition(2), first[1]);
  // Racer numbers outside 1 to 3 aim at the point itself.
  EXPECT_EQ(p->PassPosition(0), p->position());
  EXPECT_EQ(p->PassPosition(4), p->position());
}

TEST_F(CourseGraphTest, RouteChoiceFollowsThePlayersSectionOtherwiseDrawsByWeight) {
  BuiltCourse course = BuildFork();
  // The array is read at the map number minus one. The built course is map 02, so its weights
  // stand at index 1 and the entry of map 01 stays null.
  course.manager->routeSelectionDataArray = {nullptr, Weights(3, 1)};
  InitRace(course);
  PassPoint* fork = course.Point("SectionAEnd");
  ASSERT_TRUE(fork->isBranch);
  PassPoint* bStart = course.Point("SectionBStart");
  PassPoint* cStart = course.Point("SectionCStart");

  // The mark on a section's start overrides the weights: c holds only a quarter of them, yet it is
  // the answer without any draw.
  cStart->isPlayerPassed = true;
  EXPECT_EQ(course.manager->GetNextSectionInfoIDOfNPCInTheBranch(fork), "c");
  EXPECT_EQ(course.manager->GetNextPassPointOfNPC(fork), cStart);
  // Both starts are marked now and b wins, although c was marked earlier. It comes first in the
  // links as well as in the weight list.
  bStart->isPlayerPassed = true;
  EXPECT_EQ(course.manager->GetNextSectionInfoIDOfNPCInTheBranch(fork), "b");

  // Without this the marks would decide every call below and all the draws would give b.
  course.manager->ClearIsPlayerPassedAllPassPoint();
  engine::Random::InitState(12345);
  std::map<std::string, int> counts;
  const int draws = 8000;
  for (int i = 0; i < draws; ++i) ++counts[course.manager->GetNextSectionInfoIDOfNPCInTheBranch(fork)];
  // The two counts must add up to all the draws, which shows that no other id, nor an empty one,
  // was returned.
  EXPECT_EQ(counts["b"] + counts["c"], draws);
  // A weight of 3 out of 4 means about 6000 of the 8000 draws. The tolerance of 0.02 allows 160
  // draws either way, roughly four standard deviations.
  EXPECT_NEAR(static_cast<double>(counts["b"]) / draws, 0.75, 0.02);
}

TEST_F(CourseGraphTest, WeightsThatSumToZeroAlwaysGiveTheFirstSection) {
  BuiltCourse course = BuildFork();
  auto data = Weights(0, 0);
  // The list names c first while the links name b first, so the answer c shows that the order of
  // the weights counts here and not that of the links.
  data->branchPointList[0].sectionRateList = {{"c", 0}, {"b", 0}};
  course.manager->routeSelectionDataArray = {nullptr, data};
  InitRace(course);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(course.manager->GetNextSectionInfoIDOfNPCInTheBranch(course.Point("SectionAEnd")), "c");
}

TEST_F(CourseGraphTest, ABranchWithoutUsableWeightsTakesTheFirstLinkedSectionWithAnError) {
  struct Case {
    const char* what;
    std::vector<std::shared_ptr<NPCRouteSelectionData>> array;
    const char* log;
  };
  auto noEntry = std::make_shared<NPCRouteSelectionData>();
  auto emptyRates = Weights(1, 1);
  emptyRates->branchPointList[0].sectionRateList.clear();
  auto unknownSection = Weights(1, 0);
  // The only weight belongs to x, so the draw itself works and gives x. The failure comes one step
  // later, when x has no start to lead to.
  unknownSection->branchPointList[0].sectionRateList = {{"x", 1}};
  const Case cases[] = {
      {"no entry for the branch", {nullptr, noEntry}, "no route weights for the branch"},
      {"array shorter than the map number", {noEntry}, "no route weights for map 02"},
      {"missing asset", {nullptr, nullptr}, "route weights of map 02 are missing"},
      {"entry without rates", {nullptr, emptyRates}, "list no section"},
      {"rate for a section without a start", {nullptr, unknownSection}, "has no start point"},
  };
  // Every case starts from an empty engine and an empty log, otherwise a message from an earlier
  // case could satisfy the check of a later one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Reset();
    log.Clear();
    BuiltCourse course = BuildFork();
    course.manager->routeSelectionDataArray = c.array;
    InitRace(course);
    PassPoint* fork = course.Point("SectionAEnd");
    // The log is read after this call, so the error counts whether it is reported at set up or
    // when the route is asked for.
    EXPECT_EQ(course.manager->GetNextPassPointOfNPC(fork), course.Point("SectionBStart"));
    EXPECT_TRUE(log.ContainsSubstring(c.log));
  }
}

TEST_F(CourseGraphTest, NextTargetOfARacerAlongSectionsAndAfterTheGoal) {
  BuiltCourse course = BuildFork();
  course.manager->routeSelectionDataArray = {nullptr, Weights(1, 1)};
  InitRace(course);
  PassPointManager* m = course.manager;
  // The fork itself is left out, because with equal weights its answer is a matter of chance. The
  // points asked for here have a single way on.
  EXPECT_EQ(m->GetNextPassPointOfNPC(course.Point("SectionA_1")), course.Point("SectionA_2"));
  EXPECT_EQ(m->GetNextPassPointOfNPC(course.Point("SectionBStart")), course.Point("SectionB_1"));
  EXPECT_EQ(m->GetNextPassPointOfNPC(course.Point("SectionBEnd")), course.Point("SectionDStart"));
  // The goal is no end for a racer: d links back to a, so the next lap's first point follows.
  EXPECT_EQ(m->GetNextPassPointOfNPC(course.Point("SectionDEnd")), course.Point("SectionAStart"));
}

TEST_F(CourseGraphTest, ASectionEndWithoutLinksTakesTheNextPointOfTheListWithAnError) {
  BuiltCourse course = BuildFork();
  PassPoint* bEnd = course.Point("SectionBEnd");
  bEnd->passFindingInfoLinkID = "";
  course.manager->routeSelectionDataArray = {nullptr, Weights(1, 1)};
  InitRace(course);
  EXPECT_TRUE(log.Contains("連結先のIDが未設定"));
  EXPECT_TRUE(bEnd->toSectionIDArray.empty());
  // C's start follows b's end only in the list, not on the course. The racer keeps a target that
  // way instead of getting null, and the look-ahead walk below takes the same step.
  EXPECT_EQ(course.manager->GetNextPassPointOfNPC(bEnd), course.Point("SectionCStart"));
  EXPECT_EQ(course.manager->GetNextCheckPassPoint(bEnd), course.Point("SectionCStart"));
  EXPECT_TRUE(log.ContainsSubstring("links to no section start"));
}

TEST_F(CourseGraphTest, BrokenLinksAreLeftOutWithAnError) {
  BuiltCourse course = BuildFork();
  // One id of the pair is unknown, which shows that a bad id drops only itself and the good one
  // moves up to edge 0.
  course.Point("SectionBEnd")->passFindingInfoLinkID = "SectionQStart,SectionDStart";
  PassPoint* first = course.Point("SectionAStart");
  // The first point of the list has nothing before it, so linking to both neighbours leaves just
  // the edge forward.
  first->passFindingInfoType = "FrontAndBack";
  course.manager->routeSelectionDataArray = {nullptr, Weights(1, 1)};
  InitRace(course);
  ASSERT_EQ(course.Point("SectionBEnd")->edgesTo.size(), 1u);
  EXPECT_EQ(course.Point("SectionBEnd")->edgesTo[0].get(), course.Point("SectionDStart"));
  EXPECT_TRUE(log.ContainsSubstring("no pass point has the link id \"SectionQStart\""));
  ASSERT_EQ(first->edgesTo.size(), 1u);
  EXPECT_EQ(first->edgesTo[0].get(), course.Point("SectionA_1"));
  EXPECT_TRUE(log.ContainsSubstring("only one neighbour"));
  // The unknown section q has no start: the racer goes on to q's neighbour in the list.
  EXPECT_EQ(course.manager->GetNextPassPointOfNPC(course.Point("SectionBEnd")), course.Point("SectionCStart"));
}

TEST_F(CourseGraphTest, LookAheadContinuesIntoTheNextLapAndStopsAtBranches) {
  BuiltCourse course = BuildFork();
  course.manager->routeSelectionDataArray = {nullptr, Weights(1, 1)};
  InitRace(course);
  PassPointManager* m = course.manager;
  EXPECT_EQ(m->GetNextCheckPassPoint(course.Point("SectionDEnd")), course.Point("SectionAStart"));
  // A look-ahead walk cannot know which way a racer will take, so it gets null at the fork, where
  // GetNextPassPointOfNPC would draw a section.
  EXPECT_EQ(m->GetNextCheckPassPoint(course.Point("SectionAEnd")), nullptr);
  EXPECT_EQ(m->GetNextCheckPassPoint(course.Point("SectionBEnd")), course.Point("SectionDStart"));
  EXPECT_EQ(m->GetNextCheckPassPoint(course.Point("SectionAStart")), course.Point("SectionA_1"));
}

TEST_F(CourseGraphTest, StraightCourseTest) {
  BuiltCourse course = BuildFork();
  course.manager->routeSelectionDataArray = {nullptr, Weights(1, 1)};
  InitRace(course);
  PassPointManager* m = course.manager;
  PassPoint* a1 = course.Point("SectionA_1");  // z = 20; a's end (z = 100) is the branch
  struct Case {
    const char* what;
    PassPoint* from;
    float distance;
    bool straight;
  };
  // From z = 20, a distance of 60 is met exactly at SectionA_4, while 70 needs the next point, the
  // fork, and fails. SectionD_2 is 20 m before the goal, so its 60 m can be met only by going on
  // into section a.
  const Case plain[] = {
      {"from the branch point", course.Point("SectionAEnd"), 1.0f, false},
      {"sum equal to the distance", a1, 60.0f, true},
      {"shorter than the stretch", a1, 30.0f, true},
      {"zero distance", a1, 0.0f, true},
      {"reaching the branch point", a1, 70.0f, false},
      {"across the goal into the next lap", course.Point("SectionD_2"), 60.0f, true},
  };
  for (const Case& c : plain) EXPECT_EQ(m->CheckStraightCourse(c.from, c.distance), c.straight) << c.what;

  // The next point breaks the stretch for any distance when it carries a mark.
  PassPoint* a2 = course.Point("SectionA_2");
  // Each mark is taken off before the next is set, so each result comes from one mark alone. Even
  // a distance of zero or less fails, so the next point is examined before the distance is.
  a2->horizontalSpeedAttributes = PassPoint::SpeedAttributes::SLOWLY_1;
  EXPECT_FALSE(m->CheckStraightCourse(a1, 0.0f));
  a2->horizontalSpeedAttributes = PassPoint::SpeedAttributes::NONE;
  a2->verticalSpeedAttributes = PassPoint::SpeedAttributes::FAST_3;
  EXPECT_FALSE(m->CheckStraightCourse(a1, -5.0f));
  a2->verticalSpeedAttributes = PassPoint::SpeedAttributes::NONE;
  a2->isWarpEntrance = true;
  EXPECT_FALSE(m->CheckStraightCourse(a1, 0.0f));
  a2->isWarpEntrance = false;
  a2->isBranch = true;
  EXPECT_FALSE(m->CheckStraightCourse(a1, 0.0f));
}

TEST_F(CourseGraphTest, ItemLookAheadFindsThePointOfTheNextPassPointsWithinTheDistance) {
  BuiltCourse course = BuildFork();
  course.manager->routeSelectionDataArray = {nullptr, Weights(1, 1)};
  InitRace(course);
  PassPointManager* m = course.manager;
  // The items are attached after the set up, so the search has to read them from the pass points
  // when it is called.
  auto itemAt = [&](const char* passPoint) {
    auto* item = engine::GameObject::Create(std::string("Item at ") + passPoint)->AddComponent<ItemGeneratePoint>();
    course.Point(passPoint)->itemGeneratePoint = item;
    return item;
  };
  ItemGeneratePoint* atA1 = itemAt("SectionA_1");   // z = 20
  ItemGeneratePoint* atA4 = itemAt("SectionA_4");   // z = 80
  ItemGeneratePoint* atD1 = itemAt("SectionD_1");   // after the join
  struct Case {
    const char* what;
    const char* from;
    float distance;
    ItemGeneratePoint* found;
  };
  // A point counts when the point before it is within the distance. SectionA_4 is 60 m from
  // SectionA_1 but is found at 40, the distance to SectionA_3. From SectionB_3 it is 20 m to b's
  // end and about 44.7 m more to d's start, so 70 m reaches the item at SectionD_1.
  const Case cases[] = {
      {"never the item point of the starting point", "SectionA_1", 100.0f, atA4},
      {"the next point's item point", "SectionAStart", 0.0f, atA1},
      {"the predecessor within the distance", "SectionA_1", 40.0f, atA4},
      {"the predecessor just beyond the distance", "SectionA_1", 39.0f, nullptr},
      {"the walk stops at the branch point", "SectionA_4", 500.0f, nullptr},
      {"from the branch point", "SectionAEnd", 500.0f, nullptr},
      {"from a branch's end into the joined section", "SectionB_3", 70.0f, atD1},
  };
  for (const Case& c : cases) EXPECT_EQ(m->GetItemGeneratePoint(course.Point(c.from), c.distance), c.found) << c.what;
}

TEST_F(CourseGraphTest, LookAheadOnACourseWithAllPointsInOnePlaceEnds) {
  // The section loops onto itself and every step has length zero, so the summed distance never
  // reaches 10. The walks must end by some other rule, and they then report no straight and no
  // item.
  BuiltCourse course = BuildCourse({{"a", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {"a"}}});
  course.manager->InitInTutorial();
  EXPECT_FALSE(course.manager->CheckStraightCourse(course.points[0], 10.0f));
  EXPECT_EQ(course.manager->GetItemGeneratePoint(course.points[0], 10.0f), nullptr);
}

TEST_F(CourseGraphTest, LookupsBySectionAndType) {
  BuiltCourse course = BuildFork();
  course.manager->InitInTutorial();
  PassPointManager* m = course.manager;
  EXPECT_EQ(m->GetStartPassPointOfSection("c"), course.Point("SectionCStart"));
  EXPECT_EQ(m->GetEndPassPointOfSection("c"), course.Point("SectionCEnd"));
  EXPECT_EQ(m->GetPassPointBySectionIDAndSectionType("b", "end"), course.Point("SectionBEnd"));
  // Section ids are compared with their case, so "B" finds nothing.
  EXPECT_EQ(m->GetPassPointBySectionIDAndSectionType("B", "end"), nullptr);
  EXPECT_EQ(m->GetStartPassPointOfSection("q"), nullptr);
  EXPECT_EQ(m->GetPassPointIndexBySectionIDAndSectionType("b", "start"), course.Point("SectionBStart")->allPassPointListIndex);
  // An index of 0 means both the first point and nothing found. Code that has to tell them apart
  // needs the lookups that return a pointer, which give null.
  EXPECT_EQ(m->GetPassPointIndexBySectionIDAndSectionType("q", "start"), 0);
  EXPECT_EQ(m->GetPassPointIndexBySectionIDAndSectionType("b", "middle"), 0);

  for (PassPoint* p : course.points) p->isPlayerPassed = true;
  m->ClearIsPlayerPassedAllPassPoint();
  for (PassPoint* p : course.points) EXPECT_FALSE(p->isPlayerPassed);
  m->InvalidAllPassPoint();
  for (PassPoint* p : course.points) EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(CourseGraphTest, TheMapNumberComesFromTheSceneNameWithoutTheHuntSuffix) {
  struct Case {
    const char* scene;
    const char* mapNum;
    bool weights;
  };
  const Case cases[] = {
      {"SC_SinglePlayer_Map_04_Hunt", "04", true},
      {"SC_SinglePlayer_Map_02", "02", true},
      {"SC_Tutorial_00_GamePlay", "SC_Tutorial_00_GamePlay", false},
      {"SC_SinglePlayer_Map_21", "21", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    engine::Engine::Reset();
    log.Clear();
    BuiltCourse course = BuildCourse({{"a", Line(0, 0, 0, 40, 20), {"a"}}}, c.scene);
    // Twenty entries cover the maps 01 to 20, so map 21 lies just past the end. The tutorial's
    // name gives no number at all and is kept whole.
    for (int i = 0; i < 20; ++i) course.manager->routeSelectionDataArray.push_back(std::make_shared<NPCRouteSelectionData>());
    course.manager->InitInRace();
    EXPECT_EQ(course.manager->sceneNameBeingEdited, c.scene);
    EXPECT_EQ(course.manager->mapNumBeingEdited, c.mapNum);
    EXPECT_EQ(course.manager->routeSelectionData != nullptr, c.weights);
    // The log must be free of errors exactly when weights were found, so this checks both the
    // silent cases and the reported ones.
    EXPECT_EQ(log.Count(engine::LogLevel::Error) == 0, c.weights);
  }
}

TEST_F(CourseGraphTest, AMissingGeneratorLeavesAnEmptyCourseWithAWarning) {
  engine::Scene* scene = engine::SceneManager::CreateScene("SC_SinglePlayer_Map_01");
  engine::SceneManager::SetActiveScene(scene);
  // The scene holds the manager and no generator. Set up must still finish, and later calls, even
  // one with a null point, must return empty results.
  auto* m = engine::GameObject::Create("PassPointManager")->AddComponent<PassPointManager>();
  m->InitInRace();
  EXPECT_TRUE(m->allPassPointList.empty());
  EXPECT_EQ(m->GetTotalDistanceOfThisCourse(), 0.0f);
  EXPECT_EQ(m->GetNextPassPointOfNPC(nullptr), nullptr);
  EXPECT_TRUE(log.ContainsSubstring("no \"CPUPassPointGenerator\""));
}

}  // namespace
