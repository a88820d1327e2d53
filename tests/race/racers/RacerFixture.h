#pragma once
// A small race stage for the racer tests: the equipped broom set, the player object with its
// race broom (the shipped templates), and helpers to make racers and partners from the
// shipped character and broom templates.
#include <memory>
#include <string>
#include <vector>

#include "core/sceneflow/GameInstance.h"
#include "core/state/BroomSettingStatusManager.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "race/course/PassPoint.h"
#include "race/course/PassPointManager.h"
#include "race/racers/RaceBroomChanger.h"
#include "race/racers/SingleRaceCPU.h"
#include "race/scene/SingleRaceSceneManager.h"
#include "race/racers/SingleRacePartner.h"
#include "support/EngineFixture.h"

namespace racer_test {

inline engine::PrefabRef Template(const std::string& path) { return engine::PrefabRef{"templates/race/" + path}; }
inline engine::PrefabRef Character(const std::string& name) { return Template("characters/PF_Character_" + name); }
inline engine::PrefabRef Broom(const std::string& name) { return Template("brooms/PF_" + name); }

class RacerFixture : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Inactive, so that it never loads the (absent) save over the ids a test sets.
    engine::GameObject* set = engine::GameObject::Create("BroomSettingStatusManager");
    set->SetActive(false);
    broomSet = set->AddComponent<BroomSettingStatusManager>();
    GameInstance::SetForTest(broomSet);
  }
  void TearDown() override {
    GameInstance::Clear();
    EngineFixture::TearDown();
  }

  // The player object tagged "Player" with its "PF_RaceBroom" child from the shipped template.
  RaceBroomChanger* MakePlayer(int equippedBroomID, bool initBroom = true) {
    broomSet->equipedBroomID = static_cast<std::uint8_t>(equippedBroomID);
    player = engine::GameObject::Create("Player");
    player->SetTag("Player");
    const engine::Prefab* p = engine::Prefab::Load("templates/race/PF_RaceBroom");
    engine::GameObject* rb = engine::Instantiate(*p, player->transform());
    rb->SetName(RaceBroomChanger::kObjectName);
    changer = rb->GetComponent<RaceBroomChanger>();
    if (initBroom) changer->Init(false, 0, 0, 0);
    return changer;
  }

  // A partner slot object from the shipped template, named as in the master scene.
  SingleRacePartner* MakePartner(const std::string& objectName, engine::Vector3 position = {}) {
    const engine::Prefab* p = engine::Prefab::Load("templates/race/PF_SingleRacePartner");
    engine::GameObject* go = engine::Instantiate(*p, position, engine::Quaternion::identity());
    go->SetName(objectName);
    return go->GetComponent<SingleRacePartner>();
  }

  // One pass point of a test course.
  struct Point {
    engine::Vector3 position;
    std::string section = "a";
    // "start", "end" or empty.
    std::string type;
    // passFindingInfoID and the comma-separated links of an "IdSetting" point.
    std::string id;
    std::string links{};
    bool goal = false;
    bool warpEntrance = false;
    bool warpExit = false;
    bool branch = false;
    engine::Vector3 euler{};
  };

  // "CPUPassPointGenerator" with the points as children, and the course graph built from it.
  PassPointManager* MakeCourse(const std::vector<Point>& points) {
    engine::GameObject* parent = engine::GameObject::Create(PassPointManager::kPassPointParentName);
    int n = 0;
    for (const Point& pt : points) {
      engine::GameObject* go = engine::GameObject::Create("PassPoint_" + std::to_string(n++), parent->transform());
      go->transform()->SetPosition(pt.position);
      go->transform()->SetEulerAngles(pt.euler);
      auto* pp = go->AddComponent<PassPoint>();
      pp->sectionInfoID = pt.section;
      pp->sectionInfoType = pt.type;
      pp->passFindingInfoID = pt.id;
      pp->passFindingInfoType = pt.links.empty() ? "" : "IdSetting";
      pp->passFindingInfoLinkID = pt.links;
      pp->IsGoalPassPoint = pt.goal;
      pp->isWarpEntrance = pt.warpEntrance;
      pp->isWarpExit = pt.warpExit;
      pp->isBranch = pt.branch;
      pp->passFindingInfoDistanceToGoal = static_cast<float>(points.size() - static_cast<size_t>(n));
    }
    auto* m = engine::GameObject::Create("PassPointManager")->AddComponent<PassPointManager>();
    m->InitInTutorial();
    return m;
  }

  // A straight course along +z: a point every `spacing` metres, the last one the goal.
  PassPointManager* MakeStraightCourse(int count, float spacing) {
    std::vector<Point> pts;
    for (int i = 0; i < count; ++i) {
      Point p;
      p.position = {0, 0, spacing * static_cast<float>(i + 1)};
      p.type = i == 0 ? "start" : (i == count - 1 ? "end" : "");
      p.goal = i == count - 1;
      pts.push_back(p);
    }
    return MakeCourse(pts);
  }

  // Every aim spot of the course on its point's centre, so that paths are repeatable.
  static void CentreAimSpots(PassPointManager* m) {
    for (auto& p : m->allPassPointList) p->passPositionList.assign(3, p->transform()->position());
  }

  // A racer from the shipped template, set up and released.
  SingleRaceCPU* MakeRacer(PassPointManager* course, int level = 3, int laps = 2, engine::Vector3 position = {}) {
    const engine::Prefab* p = engine::Prefab::Load("templates/race/PF_SingleRaceCPU");
    engine::GameObject* go = engine::Instantiate(*p, position, engine::Quaternion::identity());
    go->SetName("PF_SingleRaceCPU_1");
    auto* cpu = go->GetComponent<SingleRaceCPU>();
    cpu->Init(level, 1, laps, course, Character("Mirt"), Broom("Broom_02_Bronze"),
              SingleRaceSceneManager::SingleRacePersonKey::CPU1, 1);
    cpu->isMove = true;
    return cpu;
  }

  // The race scene's fields that the racers read, on an object the racers do not find
  // themselves (the manager is handed to them).
  SingleRaceSceneManager* MakeRaceScene(int stage, int laps) {
    engine::GameObject* go = engine::GameObject::Create("RaceSceneFields");
    go->SetActive(false);
    auto* m = go->AddComponent<SingleRaceSceneManager>();
    m->stageIDNum = stage;
    m->totalLapNum = laps;
    return m;
  }

  // Race frames: the racer is stepped as the race scene steps it.
  void RaceFrames(SingleRaceCPU* cpu, int frames) {
    for (int i = 0; i < frames; ++i) {
      RunFrames(1);
      cpu->RaceSceneUpdate();
    }
  }

  BroomSettingStatusManager* broomSet = nullptr;
  engine::GameObject* player = nullptr;
  RaceBroomChanger* changer = nullptr;
};

}  // namespace racer_test
