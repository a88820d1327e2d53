// The rings of every shipped course keep the ring manager's layout: the dim master mirrors
// the lit one, every ring faces back along the course, and flying through the centres of the
// rings of the main route, unit after unit, passes every one of them and ends the race.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/types/SceneTypes.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "race/course/PassPoint.h"
#include "race/rings/LeyRingManager.h"
#include "race/rings/LeyRingUnitStatus.h"
#include "race/rings/RaceAudioScene.h"
#include "tests/race/course/ShippedMaps.h"

namespace {

class CourseRingsTest : public race_test::RaceAudioScene {};

TEST_F(CourseRingsTest, EveryCoursesRingsCanBeFlownThrough) {
  const std::vector<std::string> maps = race_test::ShippedMaps([](const std::string& name) {
    return name.rfind("SC_SinglePlayer_Map_", 0) == 0 && name.find("_Hunt") == std::string::npos &&
           name != "SC_SinglePlayer_Map_14";
  });
  if (maps.empty()) GTEST_SKIP() << "no course documents yet";

  for (const std::string& map : maps) {
    SCOPED_TRACE(map);
    engine::Scene* scene = engine::SceneManager::LoadScene(map);
    ASSERT_NE(scene, nullptr);
    engine::GameObject* course = engine::GameObject::FindWithTag(LeyRingManager::kCourseTag);
    ASSERT_NE(course, nullptr);
    ASSERT_GE(course->transform()->childCount(), 2);
    engine::Transform* lit = course->transform()->GetChild(0);
    engine::Transform* dim = course->transform()->GetChild(1);
    ASSERT_EQ(lit->childCount(), dim->childCount());
    for (int u = 0; u < lit->childCount(); ++u)
      EXPECT_EQ(lit->GetChild(u)->childCount(), dim->GetChild(u)->childCount()) << "unit " << u;

    auto* manager = engine::GameObject::Create(LeyRingManager::kObjectName)->AddComponent<LeyRingManager>();
    RunFrames(1);
    manager->Init();
    ASSERT_TRUE(manager->isInitialized);
    // The pass points that enter each unit.
    std::vector<PassPoint*> entry(static_cast<size_t>(manager->raceUnitCount), nullptr);
    for (PassPoint* p : engine::FindObjectsOfType<PassPoint>()) {
      if (p->sectionInfoType != "start" || p->sectionInfoID.size() != 1) continue;
      p->unitNum = p->sectionInfoID[0] - 'a';  // as the pass points' set-up reads their letter
      if (p->unitNum >= 0 && p->unitNum < manager->raceUnitCount) entry[static_cast<size_t>(p->unitNum)] = p;
    }

    int rings = 0;
    int unit = 0;
    for (int guard = 0; guard < manager->raceUnitCount && !manager->isFinishRace; ++guard) {
      engine::Transform* unitTransform = lit->GetChild(unit);
      for (int r = 0; r < unitTransform->childCount(); ++r) {
        engine::Transform* ring = unitTransform->GetChild(r);
        // Before the ring on its positive side, then through its centre.
        const engine::Vector3 back = ring->forward();
        player->transform()->SetPosition(ring->position() + back * 2.0f);
        manager->RaceSceneUpdate();
        player->transform()->SetPosition(ring->position() - back * 2.0f);
        manager->RaceSceneUpdate();
        ++rings;
        RunFrames(1);
      }
      const auto* status = unitTransform->gameObject()->GetComponent<LeyRingUnitStatus>();
      ASSERT_FALSE(status->nextBranchUnitNum.empty()) << "unit " << unit;
      unit = status->nextBranchUnitNum.front();
      if (manager->isFinishRace) break;
      ASSERT_NE(entry[static_cast<size_t>(unit)], nullptr) << "no pass point starts unit " << unit;
      manager->ChangeUnitByOther(entry[static_cast<size_t>(unit)], entry[static_cast<size_t>(unit)]->isWarpExit);
    }
    EXPECT_EQ(static_cast<int>(manager->goThroughLeyRingList().size()), rings);
    EXPECT_EQ(manager->GetRingsPassedNum(), rings) << "every ring flown through its centre is passed";
    EXPECT_TRUE(manager->isFinishRace) << "the last ring of the last unit ends a one-lap race";
    engine::Object::Destroy(manager->gameObject());
    engine::SceneManager::UnloadSceneAsync(scene);
    RunFrames(3);
  }
}

}  // namespace
