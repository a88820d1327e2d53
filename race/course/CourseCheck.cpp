/*
 * Checks a course and returns the faults found as text, with an empty list when there are none.
 * CheckMapDocument builds a stored map in a temporary scene, initialises its PassPointManager,
 * derives the options from the scene's name and start object, and then runs Check on the pass
 * points and CheckRings on the ring units. Check reads links, distances and branches that the
 * manager must already have computed. Faults are collected as the tests go, so one run can report
 * several, and just a few missing basics end a check early.
 */
#include "race/course/CourseCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "core/types/SceneTypes.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "race/course/NPCRouteSelectionData.h"
#include "race/course/PassPoint.h"
#include "race/course/PassPointManager.h"
#include "race/rings/LeyRingUnitStatus.h"

using namespace engine;

namespace {

// The numeric id is added because the text id may be shared by two points, which is itself one of
// the faults.
std::string Where(const PassPoint* p) { return p->passFindingInfoID + " (#" + std::to_string(p->id) + ")"; }

// Rounds to hundredths for the messages: 12.3456 becomes 12.35.
std::string Num(float v) { return PassPointManager::FloatText(std::round(v * 100.0f) / 100.0f); }

// The distance from the local z axis, which is the flying direction of the pass point whose frame
// is used.
float Lateral(Vector3 local) { return std::sqrt(local.x * local.x + local.y * local.y); }

float AngleBetween(Vector3 a, Vector3 b) {
  const float la = a.magnitude(), lb = b.magnitude();
  // A leg of length zero has no direction, so coincident points count as no turn.
  if (la <= 0.0f || lb <= 0.0f) return 0.0f;
  float c = Vector3::Dot(a, b) / (la * lb);
  // Rounding can push the cosine just outside -1 to 1, where acos returns NaN; a NaN angle would
  // pass the turn limit unnoticed.
  c = std::clamp(c, -1.0f, 1.0f);
  return std::acos(c) * 57.29578f;
}

}  // namespace

std::vector<std::string> CourseCheck::Check(PassPointManager& manager, const NPCRouteSelectionData* route,
                                            const CourseCheckOptions& o) {
  std::vector<std::string> faults;
  auto fault = [&](std::string text) { faults.push_back(std::move(text)); };
  const auto& list = manager.allPassPointList;
  // The first and last points are read below, so an empty course has to end here.
  if (list.empty()) {
    fault("the course has no pass points");
    return faults;
  }
  std::vector<PassPoint*> points;
  for (const auto& r : list) points.push_back(r.get());
  PassPoint* first = points.front();
  PassPoint* goal = points.back();

  // --- Invariants of the list ---
  if (first->passFindingInfoType == "FrontAndBack") fault("the first pass point is of type FrontAndBack");
  if (goal->passFindingInfoType == "FrontAndBack") fault("the last pass point is of type FrontAndBack");
  if (!goal->IsGoalPassPoint) fault("the last pass point is not the goal");
  if (goal->sectionInfoType != "end") fault("the goal is not a section end");
  for (size_t i = 0; i + 1 < points.size(); ++i)
    if (points[i]->IsGoalPassPoint) fault(Where(points[i]) + " is a goal before the last pass point");

  std::set<std::string> ids;
  for (PassPoint* p : points) {
    if (!ids.insert(p->passFindingInfoID).second) fault("two pass points have the id " + p->passFindingInfoID);
    // The range 0 to 25 matches the single letters a to z used for sections.
    if (p->unitNum < 0 || p->unitNum > 25) fault(Where(p) + " has the section \"" + p->sectionInfoID + "\"");
    if (p->sectionInfoType != "start" && p->sectionInfoType != "end" && !p->sectionInfoType.empty())
      fault(Where(p) + " has the section type \"" + p->sectionInfoType + "\"");
  }
  // Sections are runs of the list, lettered a, b, c, ... in list order, each opened by its
  // start and closed by its end: unit i of the rings is section letter i.
  std::vector<std::string> sections;
  for (size_t i = 0; i < points.size(); ++i) {
    PassPoint* p = points[i];
    // A section boundary is where the neighbour in the list has another section id; the two ends
    // of the list count as boundaries too.
    const bool opens = i == 0 || points[i - 1]->sectionInfoID != p->sectionInfoID;
    const bool closes = i + 1 == points.size() || points[i + 1]->sectionInfoID != p->sectionInfoID;
    if (opens) {
      // For the run a, b, a the second a was seen before, so it is reported as split. It is still
      // added, so the letter check below also reports it as standing where c is expected.
      if (std::find(sections.begin(), sections.end(), p->sectionInfoID) != sections.end())
        fault("section \"" + p->sectionInfoID + "\" is split in the list");
      sections.push_back(p->sectionInfoID);
      if (p->sectionInfoType != "start") fault(Where(p) + " opens its section but is not its start");
    } else if (p->sectionInfoType == "start") {
      fault(Where(p) + " is a start inside its section");
    }
    if (closes && p->sectionInfoType != "end") fault(Where(p) + " closes its section but is not its end");
    if (!closes && p->sectionInfoType == "end") fault(Where(p) + " is an end inside its section");
  }
  for (size_t s = 0; s < sections.size(); ++s) {
    // The position gives the letter: 0 expects a and 2 expects c.
    const std::string expected(1, static_cast<char>('a' + s));
    if (sections[s] != expected) fault("section " + std::to_string(s) + " is \"" + sections[s] + "\", not \"" + expected + "\"");
  }

  // --- Links ---
  for (PassPoint* p : points) {
    if (p->passFindingInfoType == "IdSetting") {
      // Links are separated by commas, so "3,7" has two parts and needs two edges; fewer edges
      // mean that a name was not resolved. An empty text would count as one part and is therefore
      // tested separately.
      size_t parts = 1 + static_cast<size_t>(std::count(p->passFindingInfoLinkID.begin(), p->passFindingInfoLinkID.end(), ','));
      if (p->passFindingInfoLinkID.empty() || p->edgesTo.size() != parts) fault(Where(p) + " has a link that names no pass point");
    }
    if (p->sectionInfoType == "end") {
      if (p->toSectionIDArray.empty()) fault(Where(p) + " links to no section start");
      for (const std::string& s : p->toSectionIDArray)
        if (!manager.GetStartPassPointOfSection(s)) fault(Where(p) + " links to section \"" + s + "\", which has no start");
      // Each following section should contribute one linked point, so differing counts show that
      // the links and the section list disagree.
      if (manager.GetLinkPassPointListInSectionEnd(p).size() != p->toSectionIDArray.size())
        fault(Where(p) + ": its links and its following sections differ");
    }
    if (p->isWarpEntrance) {
      PassPoint* exit = manager.GetNextPassPointOfNPC(p);
      if (!exit || !exit->isWarpExit) fault(Where(p) + " is a warp entrance whose next point is no warp exit");
      // The ghost pacer counts the point after the entrance as the warp's exit.
      else if (exit->allPassPointListIndex != p->allPassPointListIndex + 1)
        fault(Where(p) + ": the warp exit is not the next pass point of the list");
    }
    if (p->isWarpExit && p->sectionInfoType != "start") fault(Where(p) + " is a warp exit but no section start");
  }
  if (first->sectionInfoID != "a") fault("the first pass point is not in section \"a\"");
  if (!goal->toSectionIDArray.empty() && goal->toSectionIDArray[0] != "a")
    fault("the goal does not lead to section \"a\"");

  // --- Branches and route weights ---
  int branches = 0;
  for (PassPoint* p : points) {
    const bool fork = p->sectionInfoType == "end" && p->toSectionIDArray.size() >= 2;
    // The mark is tested both ways, so a missing one and a superfluous one are both reported.
    if (fork != p->isBranch) fault(Where(p) + (fork ? " forks but is not marked as a branch" : " is marked as a branch but does not fork"));
    branches += fork ? 1 : 0;
  }
  if ((o.hunt || o.tutorial) && branches > 0) fault("a hunt or the tutorial course has a branch");
  // Stored weights are examined even on a course without branches, which exposes a route asset
  // that lists some.
  if (branches > 0 || (route && !route->branchPointList.empty())) {
    if (!route) {
      fault("the course has branches but no route weights");
    } else {
      if (!manager.CheckSaveDataOfBranchPoint(*route)) fault("the route weights do not list the branches' sections in link order");
      const auto& found = manager.branchPointList;
      // Entries are compared by position, which needs equal counts to stay within both lists.
      if (found.size() == route->branchPointList.size())
        for (size_t i = 0; i < found.size(); ++i) {
          const auto& stored = route->branchPointList[i];
          if (stored.sectionInfoID != found[i].sectionInfoID)
            fault("route entry " + std::to_string(i) + " is for section \"" + stored.sectionInfoID + "\", the branch is \"" +
                  found[i].sectionInfoID + "\"");
          if (stored.sectionRateList.size() != found[i].sectionRateList.size())
            fault("route entry \"" + stored.sectionInfoID + "\" does not weigh every following section");
          int total = 0;
          for (const auto& r : stored.sectionRateList) {
            if (r.rate < 0) fault("route entry \"" + stored.sectionInfoID + "\" has a negative weight");
            total += r.rate;
          }
          // Single weights may be 0 as long as the sum is positive: 0 and 5 pass, 0 and 0 do not.
          if (total <= 0) fault("route entry \"" + stored.sectionInfoID + "\" has no weight");
        }
    }
  }

  // --- Distances: every point reaches the goal along open edges ---
  for (PassPoint* p : points) {
    const float d = p->passFindingInfoDistanceToGoal;
    // Written as a negation so that a NaN distance is reported too.
    if (p != goal && !(d > 0.0f)) fault(Where(p) + " does not reach the goal");
    // Travelling against a closed edge adds kClosedEdgeCost, so a total of half that or more shows
    // that the shortest way used one. This relies on real courses being far shorter than that
    // cost.
    if (!(d < PassPoint::kClosedEdgeCost / 2)) fault(Where(p) + " reaches the goal only against the course");
  }
  if (goal->passFindingInfoDistanceToGoal != 0.0f) fault("the goal's distance is not 0");
  // Along a hunt's list the distance may stay equal from one point to the next but must not grow.
  if (o.hunt)
    for (size_t i = 0; i + 1 < points.size(); ++i)
      if (points[i + 1]->passFindingInfoDistanceToGoal > points[i]->passFindingInfoDistanceToGoal)
        fault(Where(points[i + 1]) + ": the distance to the goal grows along the list");

  // --- Spacing against the course-out judge ---
  const float radius = o.courseOutRange;
  // The along-axis limit is about 1.73 times the forced range, so a range of 100 allows about 173.
  const float forcedAlong = std::sqrt(3.0f) * o.forcedCourseOutRange;
  // Lists the points a racer flies to next. The goal is tested first because it is also expected
  // to be a section end: its follower is the second point of the list, where the next lap
  // continues. Inside a section the follower is the next list entry, and at a section end it is
  // each linked start.
  auto followers = [&](PassPoint* p) {
    std::vector<PassPoint*> out;
    if (p->IsGoalPassPoint) {
      if (points.size() > 1) out.push_back(points[1]);
    } else if (p->sectionInfoType != "end") {
      if (static_cast<size_t>(p->allPassPointListIndex) + 1 < points.size()) out.push_back(points[p->allPassPointListIndex + 1]);
    } else {
      for (const auto& q : manager.GetLinkPassPointListInSectionEnd(p)) out.push_back(q.get());
    }
    return out;
  };
  auto checkLeg = [&](PassPoint* p, PassPoint* q, const char* what) {
    // The earlier point is expressed in the frame of the later one, so a point correctly behind it
    // has a negative z. One that lies 40 before q gives z = -40, and the message below prints 40.
    const Vector3 local = q->transform()->InverseTransformDirection(p->position() - q->position());
    const float spacing = Vector3::Distance(p->position(), q->position());
    if (spacing > o.maxSpacing) fault(Where(p) + " -> " + Where(q) + ": " + what + " " + Num(spacing) + " m apart");
    if (!(local.z < 0.0f)) fault(Where(p) + " lies in front of " + Where(q));
    // The allowance leaves room for a racer flying beside the line: with a radius of 20 and an
    // allowance of 5, a point 16 off the axis already fails, as 16 + 5 exceeds 20.
    if (Lateral(local) + o.lateralAllowance > radius)
      fault(Where(p) + " lies " + Num(Lateral(local)) + " m off the axis of " + Where(q));
    if (std::abs(local.z) + o.alongAllowance > forcedAlong)
      fault(Where(p) + " lies " + Num(-local.z) + " m along the axis of " + Where(q));
  };
  for (PassPoint* p : points) {
    const auto next = followers(p);
    // This test stands before the skips below, so a warp entrance needs a following point as well.
    if (next.empty() && !p->IsGoalPassPoint) fault(Where(p) + " has no point to fly to");
    if (p->isWarpEntrance) continue;  // the flight model carries the player to the exit
    if (p->IsGoalPassPoint) continue;  // the goal and the first point meet; the next lap goes on from the first
    for (PassPoint* q : next) {
      // With one follower, the leg is measured in the follower's frame; at a fork the fork's own
      // frame is used instead.
      if (next.size() < 2) {
        checkLeg(p, q, "pass points");
        continue;
      }
      // A fork: the course-out judge keeps measuring against the fork until a candidate's
      // start is passed, and a player on one route must not pass another route's start.
      const Vector3 local = p->transform()->InverseTransformDirection(q->position() - p->position());
      if (!(local.z > 0.0f)) fault(Where(q) + " lies behind the fork " + Where(p));
      if (Lateral(local) + o.lateralAllowance > radius)
        fault(Where(q) + " lies " + Num(Lateral(local)) + " m off the axis of the fork " + Where(p));
      if (std::abs(local.z) + o.alongAllowance > forcedAlong)
        fault(Where(q) + " lies " + Num(local.z) + " m along the axis of the fork " + Where(p));
      // The outer loop visits each candidate, so every pair of starts is compared in both
      // directions.
      for (PassPoint* other : next) {
        if (other == q) continue;
        const Vector3 inOther = other->transform()->InverseTransformDirection(q->position() - other->position());
        // Being level with the other start is not enough: with a margin of 5, z = -3 is a fault
        // and z = -8 passes.
        if (!(inOther.z < -o.forkMargin))
          fault(Where(q) + " is not clearly behind the start " + Where(other) + " of the other route");
      }
    }
  }
  // Turns: no sharper change of direction than a racer can follow.
  for (PassPoint* p : points) {
    // The leg out of a warp entrance is a jump and not flown, so it has no turn to measure.
    if (p->isWarpEntrance || p->isWarpExit || p->IsGoalPassPoint) continue;
    for (PassPoint* q : followers(p)) {
      if (q->isWarpEntrance || q->IsGoalPassPoint) continue;
      // At a fork, the incoming leg is compared with each outgoing one, so every route gets its
      // own turn test.
      for (PassPoint* r : followers(q)) {
        const float turn = AngleBetween(q->position() - p->position(), r->position() - q->position());
        if (turn > o.maxTurnDegrees) fault(Where(q) + " turns the course by " + Num(turn) + " degrees");
      }
    }
  }
  // The start: the first point lies at or behind it, the second ahead, close enough for
  // the course-out judge which takes them as its first previous and target points.
  if (o.hasStart && points.size() > 1) {
    // Measured in the first point's frame, the start must have z of 0 or more and lie at most 3 to
    // the side.
    const Vector3 inFirst = first->transform()->InverseTransformPoint(o.startPosition);
    if (inFirst.z < 0.0f) fault("the first pass point lies ahead of the start");
    if (Lateral(inFirst) > 3.0f) fault("the first pass point lies beside the start");
    // Applies the range limits of checkLeg with the start in place of the previous pass point.
    const Vector3 inSecond = points[1]->transform()->InverseTransformDirection(o.startPosition - points[1]->position());
    if (!(inSecond.z < 0.0f) || Lateral(inSecond) + o.lateralAllowance > radius ||
        std::abs(inSecond.z) + o.alongAllowance > forcedAlong)
      fault("the start is outside the course-out range of the second pass point");
  }
  return faults;
}

// Compares the ring objects with the sections of the pass point list. It looks the course object
// up by tag, so the course's scene must be built when this runs.
std::vector<std::string> CourseCheck::CheckRings(PassPointManager& manager, const CourseCheckOptions& o) {
  std::vector<std::string> faults;
  GameObject* course = GameObject::FindWithTag("RaceCourceObject");
  if (!course) return {"no object is tagged \"RaceCourceObject\""};
  Transform* root = course->transform();
  if (root->childCount() < 2) return {"the course object has no lit and dim ring masters"};
  // The order of the children gives them their roles: the first is the lit ring master, the second
  // the dim one.
  Transform* lit = root->GetChild(0);
  Transform* dim = root->GetChild(1);
  std::vector<std::string> sections;
  for (const auto& p : manager.allPassPointList)
    if (sections.empty() || sections.back() != p->sectionInfoID) sections.push_back(p->sectionInfoID);
  if (lit->childCount() != static_cast<int>(sections.size()))
    faults.push_back(std::to_string(lit->childCount()) + " ring units for " + std::to_string(sections.size()) + " sections");
  if (dim->childCount() != lit->childCount()) faults.push_back("the dim ring master does not mirror the lit one");
  // The smaller count keeps both lookups in range after a mismatch has been reported.
  const int units = std::min(lit->childCount(), static_cast<int>(sections.size()));
  for (int u = 0; u < units; ++u) {
    Transform* unit = lit->GetChild(u);
    const std::string letter = sections[static_cast<size_t>(u)];
    if (unit->childCount() == 0) faults.push_back("ring unit " + letter + " has no rings");
    if (u < dim->childCount() && dim->GetChild(u)->childCount() != unit->childCount())
      faults.push_back("the dim twin of ring unit " + letter + " has another number of rings");
    // The unit's data follows its section: the sections after it, its gate, the join.
    if (LeyRingUnitStatus* status = unit->gameObject()->GetComponent<LeyRingUnitStatus>()) {
      PassPoint* end = manager.GetEndPassPointOfSection(letter);
      std::vector<int> next;
      // Section letters become unit numbers: "c" gives 2. Without a section end the list stays
      // empty, and the unit must then name no followers either.
      if (end)
        for (const std::string& s : end->toSectionIDArray) next.push_back(static_cast<int>(s[0] - 'a'));
      // The comparison includes the order, so the same units listed differently are a fault.
      if (status->nextBranchUnitNum != next) faults.push_back("ring unit " + letter + " names other following units than its section");
      if (status->isHaveExitWarp != (end && end->isWarpEntrance))
        faults.push_back("ring unit " + letter + (status->isHaveExitWarp ? " has a warp its section lacks" : " lacks its section's warp"));
      if (status->isHaveExitWarp && !status->warpEffectController)
        faults.push_back("ring unit " + letter + " has no warp effect");
      const bool last = u + 1 == static_cast<int>(sections.size());
      // Tested both ways: the last unit must be of the final type and no earlier one may be.
      if ((status->UNIT_TYPE == LeyRingUnitStatus::UnitType::FINAL_UNIT) != last)
        faults.push_back("ring unit " + letter + (last ? " is the last but no final unit" : " is a final unit before the last"));
      // A unit joins a fork when its section follows one of the sections a fork leads to. If a
      // forks to b and c and both lead on to d, then d joins while b and c do not.
      bool joins = false;
      for (const auto& p : manager.allPassPointList)
        if (p->sectionInfoType == "end" && p->toSectionIDArray.size() >= 2)
          for (const std::string& s : p->toSectionIDArray)
            if (PassPoint* e = manager.GetEndPassPointOfSection(s))
              for (const std::string& after : e->toSectionIDArray) joins |= after == letter;
      if (status->isConfluenceBranch != joins)
        faults.push_back("ring unit " + letter + (joins ? " joins a fork but is no confluence" : " is a confluence without a fork"));
    } else {
      faults.push_back("ring unit " + letter + " has no LeyRingUnitStatus");
    }
    for (int r = 0; r < unit->childCount(); ++r) {
      Transform* ring = unit->GetChild(r);
      PassPoint* nearest = nullptr;
      float best = 0.0f;
      for (const auto& p : manager.allPassPointList) {
        // Just the points of the unit's own section count, so a ring that is close to another
        // route is not matched to it.
        if (p->sectionInfoID != letter) continue;
        const float d = Vector3::Distance(p->position(), ring->position());
        // The first candidate is taken whatever its distance, which makes the initial 0 harmless;
        // on equal distances the earlier point stays.
        if (!nearest || d < best) {
          nearest = p.get();
          best = d;
        }
      }
      const std::string name = "ring " + std::to_string(r) + " of unit " + letter;
      if (!nearest || best > o.maxSpacing) {
        faults.push_back(name + " lies away from its section");
        continue;
      }
      // Rings look against the course direction, so the dot product must be negative; a ring
      // standing at a right angle is reported too.
      if (Vector3::Dot(ring->forward(), nearest->transform()->forward()) >= 0.0f)
        faults.push_back(name + " does not face the approaching player");
    }
  }
  return faults;
}

// Takes the names from the scene enumeration, so a new map with the usual prefix is included
// without a change here.
std::vector<std::string> CourseCheck::CourseSceneNames() {
  std::vector<std::string> names;
  for (const auto& entry : EnumMembers<SC_SceneType>()) {
    const std::string name(entry.name);
    if (name.rfind(PassPointManager::kMapScenePrefix, 0) == 0 || IsTutorialScene(name)) names.push_back(name);
  }
  return names;
}

bool CourseCheck::IsHuntScene(const std::string& sceneName) {
  const std::string suffix = PassPointManager::kHuntSuffix;
  // Tests for the suffix at the end. The name must be longer than the suffix, which rules out the
  // bare suffix and keeps the start position from wrapping below zero.
  return sceneName.size() > suffix.size() && sceneName.compare(sceneName.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool CourseCheck::IsTutorialScene(const std::string& sceneName) { return sceneName == "SC_Tutorial_00_GamePlay"; }

// Leaves no objects of the map behind: the faults are plain strings, so they remain valid after
// the temporary scene is gone.
std::vector<std::string> CourseCheck::CheckMapDocument(const std::string& sceneName, const std::string& documentText) {
  nlohmann::json doc = nlohmann::json::parse(documentText, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("objects")) return {sceneName + ": not a scene document"};
  Scene* previousActive = SceneManager::GetActiveScene();
  Scene* scene = SceneManager::CreateScene(sceneName);
  SceneManager::SetActiveScene(scene);
  BuildObjects(doc["objects"], scene, nullptr, sceneName);

  std::vector<std::string> faults;
  PassPointManager* manager = nullptr;
  GameObject* start = nullptr;
  for (GameObject* root : scene->rootObjects()) {
    // The first manager found is kept, and inactive objects are meant to be searched as well. The
    // start object is recognised by name among the root objects alone.
    if (!manager) manager = root->GetComponentInChildren<PassPointManager>(true);
    if (root->name() == "PF_PlayerStartPosition") start = root;
  }
  if (!manager) {
    faults.push_back("no PassPointManager");
  } else {
    CourseCheckOptions options;
    options.hunt = IsHuntScene(sceneName);
    options.tutorial = IsTutorialScene(sceneName);
    if (start) {
      options.hasStart = true;
      options.startPosition = start->transform()->position();
    } else {
      // A missing start is reported, and the other checks still run because hasStart stays unset.
      faults.push_back("no \"PF_PlayerStartPosition\"");
    }
    if (options.tutorial) manager->InitInTutorial();
    else manager->InitInRace();
    // Fills branchPointList, which Check compares with the route weights.
    manager->SearchBranchPoint();
    for (auto& f : Check(*manager, manager->routeSelectionData.get(), options)) faults.push_back(std::move(f));
    for (auto& f : CheckRings(*manager, options)) faults.push_back(std::move(f));
    // Fields: the race switches them by the pass points' field names, starting from the
    // first point and stopping at the first point without one, so either every point names
    // a field of the scene or none does.
    const auto& list = manager->allPassPointList;
    // The first point decides which rule applies: with a field there, every point needs one;
    // without it, no point may have one.
    const bool fields = !list.empty() && !list.front()->fieldName.empty();
    bool warps = false;
    for (const auto& p : list) {
      warps |= p->isWarpEntrance;
      if (fields && p->fieldName.empty()) {
        faults.push_back(p->passFindingInfoID + " names no field on a course with fields");
        break;
      }
      if (!p->fieldName.empty() && !GameObject::Find(p->fieldName))
        faults.push_back(p->passFindingInfoID + " names the field \"" + p->fieldName + "\", which the scene lacks");
    }
    if (!fields)
      for (const auto& p : list)
        if (!p->fieldName.empty()) {
          // One message is enough here, as the later names fail for the same reason.
          faults.push_back("the first pass point names no field, so " + p->passFindingInfoID + "'s is never switched");
          break;
        }
    // The gate's view: a camera at the exit and its picture at the entrance.
    if (warps && (!GameObject::Find("PT_WarpRenderCamera") || !GameObject::Find("PT_WarpRenderTexture")))
      faults.push_back("the course has warps but no \"PT_WarpRenderCamera\" and \"PT_WarpRenderTexture\"");
  }
  for (GameObject* root : std::vector<GameObject*>(scene->rootObjects())) Object::DestroyImmediate(root);
  SceneManager::UnloadSceneAsync(scene);
  SceneManager::ProcessOperations();
  if (previousActive) SceneManager::SetActiveScene(previousActive);
  // The scene name is added at the end to each fault, so messages from several maps can be told
  // apart; the early return above adds its own.
  for (auto& f : faults) f = sceneName + ": " + f;
  return faults;
}
