// The course check finds the faults the race's queries and judges cannot live with.
#include "race/course/CourseCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "race/course/CourseBuilder.h"
#include "support/EngineFixture.h"

using course_test::BuildCourse;
using course_test::BuiltCourse;
using course_test::Line;

namespace {

// Breaks a sound course in one way per case and looks for the matching message in the check's
// list. Each case builds its own course, bakes it, applies the fault and then sets up links and
// branches again, so that the check sees the damage. The unbroken course has to give an empty
// list, which guards against false alarms.
class CourseCheckTest : public testing_support::EngineFixture {};

// Matches part of a message, so a case also passes when its fault brings further ones with it.
bool Mentions(const std::vector<std::string>& faults, const std::string& text) {
  for (const auto& f : faults)
    if (f.find(text) != std::string::npos) return true;
  return false;
}

TEST_F(CourseCheckTest, FindsEachFaultOfAnOtherwiseSoundCourse) {
  // A stadium loop, points 12 m apart: a runs north, b turns round a 60 m half circle, c
  // runs south and turns back to the start.
  auto arc = [](float cx, float cz, float from, float to, int n) {
    std::vector<engine::Vector3> out;
    // Starts at 1 because the point at the starting angle is already the last one of the stretch
    // before.
    for (int i = 1; i <= n; ++i) {
      const float a = (from + (to - from) * i / n) * 3.14159265f / 180.0f;
      out.push_back({cx + 60.0f * std::cos(a), 0.0f, cz + 60.0f * std::sin(a)});
    }
    return out;
  };
  auto sound = [&] {
    std::vector<engine::Vector3> c;
    for (int z = 180; z >= 0; z -= 12) c.push_back({120, 0, static_cast<float>(z)});
    // This half circle ends at the origin, so the goal lies on the course's first point and the
    // loop closes.
    for (auto& p : arc(60, 0, 0, -180, 16)) c.push_back(p);
    return BuildCourse({
        {"a", Line(0, 0, 0, 192, 12), {"b"}},
        {"b", arc(60, 192, 180, 0, 16), {"c"}},
        {"c", c, {"a"}},
    });
  };
  struct Case {
    const char* fault;
    std::function<void(BuiltCourse&)> breakIt;
    const char* finds;
  };
  const Case cases[] = {
      {"none", [](BuiltCourse&) {}, nullptr},
      {"first point of type FrontAndBack", [](BuiltCourse& c) { c.points.front()->passFindingInfoType = "FrontAndBack"; },
       "the first pass point is of type FrontAndBack"},
      {"no goal", [](BuiltCourse& c) { c.points.back()->IsGoalPassPoint = false; }, "the last pass point is not the goal"},
      {"a section end without links", [](BuiltCourse& c) { c.Point("SectionBEnd")->passFindingInfoLinkID = ""; },
       "SectionBEnd (#33) links to no section start"},
      {"a link to a missing point", [](BuiltCourse& c) { c.Point("SectionBEnd")->passFindingInfoLinkID = "SectionCStart,Nowhere"; },
       "has a link that names no pass point"},
      {"a section letter out of order", [](BuiltCourse& c) {
         for (PassPoint* p : c.points)
           if (p->sectionInfoID == "c") p->sectionInfoID = "d";
         c.Point("SectionBEnd")->passFindingInfoLinkID = "SectionDStart";
       }, "section 2 is \"d\", not \"c\""},
      {"points too far apart", [](BuiltCourse& c) {
         // The point before it is at (120, 0, 180), which makes the gap about 75 m instead of 12.
         c.Point("SectionC_1")->transform()->SetPosition({64, 0, 130});
       }, "m apart"},
      {"a point far off the next one's axis", [](BuiltCourse& c) {
         // The next point faces along +z at x = 0, so this one lies 12 m to the side of its axis.
         c.Point("SectionA_5")->transform()->SetPosition({12, 0, 80});
       }, "m off the axis of"},
      {"a branch without route weights", [](BuiltCourse& c) {
         // A second link turns a's end into a fork, and the check below is given no weights.
         c.Point("SectionAEnd")->passFindingInfoLinkID = "SectionBStart,SectionCStart";
       }, "the course has branches but no route weights"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    engine::Engine::Reset();
    BuiltCourse course = sound();
    // The bake comes before the fault: it takes fields from the names and would undo a broken
    // field.
    course.manager->AddDistanceToGoalInPassFindingInfo();
    c.breakIt(course);
    course.manager->InitInTutorial();
    // Runs after the fault so that a fork added by it is marked as a branch.
    course.manager->SearchBranchPoint();
    auto faults = CourseCheck::Check(*course.manager, nullptr, CourseCheckOptions{});
    if (c.finds) EXPECT_TRUE(Mentions(faults, c.finds)) << ::testing::PrintToString(faults);
    else EXPECT_EQ(faults, std::vector<std::string>{});
  }
}

}  // namespace
