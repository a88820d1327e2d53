// The racers' objects of both master-scene twins carry their components as the race set-up
// and the racers themselves look them up.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "flight/effects/BroomTrailController.h"
#include "engine/physics/SphereCollider.h"
#include "race/racers/EndRaceDirectionManager.h"
#include "race/racers/InGameAnimationManager.h"
#include "race/racers/NPCTandrilLineManager.h"
#include "race/racers/SingleRaceCPU.h"
#include "race/racers/SingleRacePartner.h"
#include "race/racers/TandrilLineConnecter.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

// The parameter is the name of the scene to load. The plain engine fixture is enough, since the
// objects come from the scene and not from the racer helpers.
class RacerSceneObjectsTest : public testing_support::EngineFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(RacerSceneObjectsTest, RacersPartnersAndTheirManagersAreInTheMasterScene) {
  ASSERT_NE(SceneManager::LoadScene(GetParam()), nullptr);
  for (const char* name : {"PF_SingleRaceCPU_1", "PF_SingleRaceCPU_2", "PF_SingleRaceCPU_3"}) {
    SCOPED_TRACE(name);
    GameObject* go = GameObject::Find(name);
    // An ASSERT ends the whole test for this scene, so the objects after a missing one are not
    // checked; the trace names the one that failed.
    ASSERT_NE(go, nullptr);
    auto* cpu = go->GetComponent<SingleRaceCPU>();
    ASSERT_NE(cpu, nullptr);
    EXPECT_EQ(go->tag(), "SinglePlay/CPU");
    auto* collider = go->GetComponent<SphereCollider>();
    ASSERT_NE(collider, nullptr);
    // A trigger reports overlaps without pushing bodies apart, so racers are noticed by others but
    // do not block them.
    EXPECT_TRUE(collider->isTrigger);
    ASSERT_TRUE(cpu->cpuTailController);
    EXPECT_EQ(cpu->cpuTailController->lineColorArray.size(), 8u);
  }
  // One partner for the player and one for each of the three racers, which is also why four
  // entries are expected in partnerArray below.
  for (const char* name : {"PF_SingleRacePartner(player)", "PF_SingleRacePartner(cpu1)", "PF_SingleRacePartner(cpu2)",
                           "PF_SingleRacePartner(cpu3)"}) {
    SCOPED_TRACE(name);
    GameObject* go = GameObject::Find(name);
    ASSERT_NE(go, nullptr);
    auto* p = go->GetComponent<SingleRacePartner>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->wandModel);
    EXPECT_TRUE(p->gretholdeBroomTemplate);
  }
  auto* animation = GameObject::Find("PF_InGameAnimationManager")->GetComponent<InGameAnimationManager>();
  ASSERT_NE(animation, nullptr);
  animation->Init(false);
  ASSERT_EQ(animation->partnerArray.size(), 4u);
  // The right size alone does not prove that the partners were found, as an entry can still be
  // null.
  for (auto& p : animation->partnerArray) EXPECT_TRUE(p);
  auto* lines = FindObjectOfType<NPCTandrilLineManager>();
  ASSERT_NE(lines, nullptr);
  // One line for each of the three racers checked above.
  EXPECT_EQ(lines->LineArray.size(), 3u);
  EXPECT_NE(FindObjectOfType<TandrilLineConnecter>(), nullptr);
  EXPECT_NE(FindObjectOfType<EndRaceDirectionManager>(), nullptr);
}

// Runs the same checks on both language versions of the scene, so an object changed in only one of
// them is caught. The scene name becomes the test's suffix, which works because it holds only
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Twins, RacerSceneObjectsTest,
                         ::testing::Values("MS_SinglePlayer_Gameplay_ja_JP", "MS_SinglePlayer_Gameplay_en_US"),
    [](const auto& info) { return std::string(info.param); });

}  // namespace
