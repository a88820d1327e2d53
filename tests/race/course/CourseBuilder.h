#pragma once
// Builds small courses in a scene for the course-graph tests: sections of pass points laid
// out from their positions, with the links, ids and names the map documents use.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "race/course/PassPoint.h"
#include "race/course/PassPointManager.h"

namespace course_test {

struct SectionSpec {
  std::string letter;
  std::vector<engine::Vector3> points;
  // Letters of the sections that may follow this one's end.
  std::vector<std::string> next;
  // The section's end is a warp entrance (its following section's start is the exit).
  bool warpAtEnd = false;
};

struct BuiltCourse {
  engine::GameObject* generator = nullptr;
  PassPointManager* manager = nullptr;
  std::vector<PassPoint*> points;  // child order
  PassPoint* Point(const std::string& passFindingID) const {
    for (PassPoint* p : points)
      if (p->passFindingInfoID == passFindingID) return p;
    return nullptr;
  }
};

inline std::string UpperLetter(const std::string& s) {
  std::string u = s;
  for (char& c : u) c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// Every pass point faces the next point of its section (the last faces on from the one
// before it), so "forward" is the flying direction.
inline BuiltCourse BuildCourse(const std::vector<SectionSpec>& sections, const std::string& sceneName = "SC_SinglePlayer_Map_02") {
  using namespace engine;
  BuiltCourse built;
  Scene* scene = SceneManager::CreateScene(sceneName);
  SceneManager::SetActiveScene(scene);
  GameObject* course = GameObject::Create("RaceCourse");
  course->SetTag("RaceCourceObject");
  built.generator = GameObject::Create("CPUPassPointGenerator", course->transform());
  std::vector<std::string> warpExits;
  for (size_t s = 0; s < sections.size(); ++s) {
    const SectionSpec& sec = sections[s];
    const std::string upper = UpperLetter(sec.letter);
    for (size_t i = 0; i < sec.points.size(); ++i) {
      const bool first = i == 0, last = i + 1 == sec.points.size();
      const bool firstChild = s == 0 && first;
      const bool goal = s + 1 == sections.size() && last;
      GameObject* go = GameObject::Create("pass point", built.generator->transform());
      go->transform()->SetPosition(sec.points[i]);
      Vector3 dir = last ? sec.points[i] - sec.points[i - 1] : sec.points[i + 1] - sec.points[i];
      go->transform()->SetRotation(Quaternion::LookRotation(dir.normalized()));
      PassPoint* p = go->AddComponent<PassPoint>();
      p->sectionInfoID = sec.letter;
      p->sectionInfoType = first ? "start" : last ? "end" : "";
      p->passFindingInfoID = first ? "Section" + upper + "Start" : last ? "Section" + upper + "End" : "Section" + upper + "_" + std::to_string(i);
      if (last) {
        p->passFindingInfoType = "IdSetting";
        std::string links;
        for (const std::string& n : sec.next) links += (links.empty() ? "" : ",") + ("Section" + UpperLetter(n) + "Start");
        p->passFindingInfoLinkID = links;
        p->isWarpEntrance = sec.warpAtEnd;
        if (sec.warpAtEnd)
          for (const std::string& n : sec.next) warpExits.push_back(n);
      } else if (firstChild) {
        p->passFindingInfoType = "IdSetting";
        p->passFindingInfoLinkID = sec.points.size() > 2 ? "Section" + upper + "_1" : "Section" + upper + "End";
      } else {
        p->passFindingInfoType = "FrontAndBack";
      }
      p->IsGoalPassPoint = goal;
      std::string sectionPart = "Section ID:" + sec.letter + " Type:" + p->sectionInfoType;
      go->SetName(PassPointManager::MakePassPointName(sectionPart, p->passFindingInfoID, p->passFindingInfoType,
                                                      p->passFindingInfoLinkID, 0.0f));
      built.points.push_back(p);
    }
  }
  for (PassPoint* p : built.points)
    for (const std::string& n : warpExits)
      if (p->sectionInfoID == n && p->sectionInfoType == "start") p->isWarpExit = true;
  GameObject* managerObject = GameObject::Create("PassPointManager");
  built.manager = managerObject->AddComponent<PassPointManager>();
  return built;
}

// Points every `step` metres along +z from z0 to z1 at height y, x.
inline std::vector<engine::Vector3> Line(float x, float y, float z0, float z1, float step) {
  std::vector<engine::Vector3> out;
  const int n = static_cast<int>((z1 - z0) / step + 0.5f);
  for (int i = 0; i <= n; ++i) out.push_back({x, y, z0 + (z1 - z0) * i / n});
  return out;
}

}  // namespace course_test
