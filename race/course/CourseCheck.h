#pragma once
// The course check the course tools and tests run over a map: the invariants the course
// graph's queries rely on, spacing that the course-out judge never trips for a player on
// the course, reachability of the goal, route weights for every branch, and the ring units.
#include <string>
#include <vector>

#include "engine/Math.h"

class PassPointManager;
class NPCRouteSelectionData;

struct CourseCheckOptions {
  // The course-out judge's radii (its defaults).
  float courseOutRange = 15.0f;
  float forcedCourseOutRange = 15.0f;
  // How far a player on the course may stray from the centre line, across and along it.
  float lateralAllowance = 8.0f;
  float alongAllowance = 4.0f;
  float maxSpacing = 20.0f;
  // Largest change of direction from one pass point to the next, in degrees.
  float maxTurnDegrees = 35.0f;
  // At a branch, each candidate start must lie this far behind the other candidates' planes.
  float forkMargin = 3.0f;
  bool hunt = false;
  bool tutorial = false;
  // The player's start, when the scene has one.
  bool hasStart = false;
  engine::Vector3 startPosition{};
};

class CourseCheck {
 public:
  // The faults of a course set up in a scene (after PassPointManager::InitInRace or
  // InitInTutorial, and SearchBranchPoint); empty when the course is sound. `route` is the
  // map's route-weight asset (may be null on a course without branches).
  static std::vector<std::string> Check(PassPointManager& manager, const NPCRouteSelectionData* route,
                                        const CourseCheckOptions& options);
  // The ring units under the object tagged "RaceCourceObject" against the pass points'
  // sections: one unit per section, dim twins mirroring the lit rings, every ring near its
  // section and facing the approaching player.
  static std::vector<std::string> CheckRings(PassPointManager& manager, const CourseCheckOptions& options);

  // Builds a map document into a scene of its own, sets its course up as the race does
  // (the tutorial's as the tutorial race does), runs both checks and removes the scene
  // again. Route weights are read from the assets folder.
  static std::vector<std::string> CheckMapDocument(const std::string& sceneName, const std::string& documentText);

  // The scene names of the race maps (hunts included) and the tutorial race, in id order.
  static std::vector<std::string> CourseSceneNames();
  static bool IsHuntScene(const std::string& sceneName);
  static bool IsTutorialScene(const std::string& sceneName);
};
