/*
 * Checks the lines that join two brooms' "TandrilLineTerminal" points, both for the computer
 * racers and for the player. Each test places brooms by their terminals, initialises the line
 * object, lets frames run and then reads the line's transform. A line starts at one terminal,
 * faces the other and has a z scale of a tenth of the distance between them. The racers' lines get
 * their full length at once, while the player's line grows in timed stages before it follows its
 * brooms.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "race/racers/NPCTandrilLineManager.h"
#include "race/racers/RacerFixture.h"
#include "race/racers/SingleRaceCPU.h"
#include "race/racers/TandrilLineConnecter.h"

using namespace engine;

namespace {

class PartnerLinesTest : public racer_test::RacerFixture {
 protected:
  GameObject* NewBroom(Vector3 at) {
    GameObject* b = Instantiate(*racer_test::Broom("Broom_01_Bronze").get());
    b->transform()->SetPosition(at);
    return b;
  }
  // Racer n and its partner, each holding a broom whose line terminal sits at the given point.
  void MakePair(int n, Vector3 racerTerminal, Vector3 partnerTerminal) {
    auto* cpu = GameObject::Create("PF_SingleRaceCPU_" + std::to_string(n))->AddComponent<SingleRaceCPU>();
    cpu->broom = NewBroom({});
    auto* partner = GameObject::Create("PF_SingleRacePartner(cpu" + std::to_string(n) + ")")->AddComponent<SingleRacePartner>();
    partner->broom = NewBroom({});
    MoveTerminal(cpu->broom.get(), racerTerminal);
    MoveTerminal(partner->broom.get(), partnerTerminal);
  }
  static void MoveTerminal(GameObject* broom, Vector3 to) {
    Transform* t = broom->transform()->Find("TandrilLineTerminal");
    // Shifts the whole broom by the gap between the terminal and the target, so the terminal lands
    // on the target whatever its offset within the broom. With the terminal 1 behind a broom at
    // the origin, a target of z = 20 puts the broom at z = 21.
    broom->transform()->SetPosition(broom->transform()->position() + (to - t->position()));
  }
};

TEST_F(PartnerLinesTest, EachRacersLineSpansItsTwoBroomsAndOnlyTheRacersOfTheRaceMove) {
  MakePair(1, {0, 0, 0}, {0, 0, 20});
  MakePair(2, {5, 1, 0}, {5, 1, -10});
  MakePair(3, {9, 0, 0}, {9, 0, 4});
  GameObject* go = Instantiate(*Prefab::Load("templates/race/PF_NPCTandrilLineManager"));
  go->SetName("PF_NPCTandrilLineManager");
  auto* lines = go->GetComponent<NPCTandrilLineManager>();
  // Three pairs exist but only two race, so the third line must not pick up the pair that stands
  // ready for it.
  lines->Init(2);
  RunFrames(1);  // the lines follow at the end of the frame

  Transform* line0 = lines->LineArray[0]->transform();
  EXPECT_EQ(line0->position(), (Vector3{0, 0, 0}));
  EXPECT_NEAR(line0->localScale().x, 0.1f, 1e-6f);
  // The terminals are 20 apart, which gives 20 / 10 = 2.0; x keeps the line's thickness of 0.1.
  EXPECT_NEAR(line0->localScale().z, 2.0f, 1e-5f);
  EXPECT_GT(line0->forward().z, 0.9999f);
  Transform* line1 = lines->LineArray[1]->transform();
  EXPECT_NEAR(line1->localScale().z, 1.0f, 1e-5f);
  // The second partner is behind its racer, at z = -10, so this fails if the line runs from
  // partner to racer or ignores direction.
  EXPECT_LT(line1->forward().z, -0.9999f);
  EXPECT_EQ(lines->StartSphereArray[1]->transform()->position(), (Vector3{5, 1, 0}));
  EXPECT_EQ(lines->TerminalSphereArray[1]->transform()->position(), (Vector3{5, 1, -10}));
  // Line 2 stays as the scene placed it.
  EXPECT_EQ(lines->LineArray[2]->transform()->localScale(), (Vector3{0.1f, 0.1f, 0}));
  EXPECT_EQ(lines->LineArray[2]->transform()->position(), Vector3{});

  // The brooms fly on; the lines follow frame by frame.
  MoveTerminal(GameObject::Find("PF_SingleRacePartner(cpu1)")->GetComponent<SingleRacePartner>()->broom.get(), {0, 30, 0});
  RunFrames(1);
  // The partner went from (0, 0, 20) to (0, 30, 0) while the racer stayed at the origin, so the
  // length becomes 30 / 10 = 3.0 and the line points straight up.
  EXPECT_NEAR(line0->localScale().z, 3.0f, 1e-5f);
  EXPECT_GT(line0->forward().y, 0.9999f);
}

TEST_F(PartnerLinesTest, MoreThanThreeRacersAreClampedToTheThreeLines) {
  for (int n = 1; n <= 3; ++n) MakePair(n, {0, 0, static_cast<float>(n)}, {1, 0, static_cast<float>(n)});
  GameObject* go = Instantiate(*Prefab::Load("templates/race/PF_NPCTandrilLineManager"));
  auto* lines = go->GetComponent<NPCTandrilLineManager>();
  lines->Init(5);
  // The count is cut to the number of lines, which keeps later indexing by racer within the
  // three-element arrays.
  EXPECT_EQ(lines->numOfNPCCnt, 3);
  EXPECT_TRUE(log.ContainsSubstring("NPCTandrilLineManager: 5 racers"));
  RunFrames(1);
  // The terminals of each pair differ by 1 in x only, hence 1 / 10 = 0.1.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(lines->LineArray[static_cast<size_t>(k)]->transform()->localScale().z, 0.1f, 1e-5f);
}

TEST_F(PartnerLinesTest, ThePlayersLineGrowsFromThePartnerAndThenFollowsBothBrooms) {
  MakePlayer(1);
  SingleRacePartner* partner = MakePartner("PF_SingleRacePartner(player)");
  partner->Init(player, racer_test::Character("Mirt"), {}, SingleRaceSceneManager::SingleRaceCharacterKey::MIRT, false);
  MoveTerminal(partner->broom.get(), {0, 0, 0});
  // The partner's end is at the origin and the player's 10 away along x, so the fully grown line
  // has scale 1.0 and faces +x.
  MoveTerminal(changer->playerInstanceBroom.get(), {10, 0, 0});
  GameObject* go = Instantiate(*Prefab::Load("templates/race/PF_TandrilLineConnecter"));
  auto* line = go->GetComponent<TandrilLineConnecter>();
  line->SetPartnerBroomObject(partner);
  line->Init(true);
  // After Init nothing is visible yet: both end spheres have no size and the line has thickness
  // but no length.
  EXPECT_EQ(line->lineEdgeFX_Start->localScale(), Vector3{});
  EXPECT_EQ(line->lineEdgeFX_Terminal->localScale(), Vector3{});
  EXPECT_EQ(line->leylineFX->localScale(), (Vector3{0.1f, 0.1f, 0}));
  for (auto& o : line->layerChangeObjects) EXPECT_EQ(o->layer(), 5);

  // This one call starts the whole sequence, and the test then only lets time pass. The checks
  // fall at 1.05 s (start sphere full), 2.05 s (line part way), 3.15 s (connected) and 4.25 s (end
  // sphere full); the odd fractions keep them off the stage boundaries.
  line->WaveStartSphere();
  RunSeconds(1.05);
  EXPECT_NEAR(line->lineEdgeFX_Start->localScale().x, 0.5f, 1e-5f);
  EXPECT_LT(line->lineEdgeFX_Start->position().magnitude(), 1e-4f);
  EXPECT_FALSE(line->isConnect);
  RunSeconds(1.0);
  EXPECT_GT(line->leylineFX->localScale().z, 0.0f);
  EXPECT_LT(line->leylineFX->localScale().z, 1.0f);
  EXPECT_GT(line->leylineFX->forward().x, 0.9999f);
  RunSeconds(1.1);
  EXPECT_TRUE(line->isConnect);
  EXPECT_NEAR(line->leylineFX->localScale().z, 1.0f, 1e-4f);
  RunSeconds(1.1);
  EXPECT_NEAR(line->lineEdgeFX_Terminal->localScale().x, 0.5f, 1e-5f);
  EXPECT_LT(Vector3::Distance(line->lineEdgeFX_Terminal->position(), {10, 0, 0}), 1e-4f);

  // Once connected, the line must jump to the new distance within a frame, 20 / 10 = 2.0, without
  // growing again.
  MoveTerminal(changer->playerInstanceBroom.get(), {0, 0, 20});
  RunFrames(1);
  EXPECT_NEAR(line->leylineFX->localScale().z, 2.0f, 1e-4f);
  EXPECT_GT(line->leylineFX->forward().z, 0.9999f);
  EXPECT_LT(Vector3::Distance(line->lineEdgeFX_Terminal->position(), {0, 0, 20}), 1e-4f);

  line->Init(false);
  for (auto& o : line->layerChangeObjects) EXPECT_EQ(o->layer(), 0);
}

}  // namespace
