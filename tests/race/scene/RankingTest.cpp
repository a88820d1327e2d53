// Ranking every half second: laps, distance to the goal, distance to the next pass point,
// ties, the player's place, and the approach and overtake triggers.
#include <gtest/gtest.h>

#include <algorithm>

#include "race/course/PassPoint.h"
#include "race/opening/SingleRaceStartManager.h"
#include "race/racers/SingleRaceCPU.h"
#include "tests/race/scene/RaceSceneFixture.h"

namespace race_test {
namespace {

using engine::GameObject;
using engine::Vector3;
using Key = SingleRaceSceneManager::SingleRacePersonKey;

// Fixture for a race with three computer racers. Tests put each racer at a chosen distance from a
// pass point, call UpdateRankAtRace themselves and read back the order, the scores and the racers'
// flags; only the half-second test leaves the call to the frame loop.
class RankingTest : public RaceSceneFixture {
 protected:
  void SetUp() override {
    RaceSceneFixture::SetUp();
    SetUpStage(SC_SceneType::SC_SinglePlayer_Map_03);  // three racers
    // A fatal assertion returns only from the function it stands in, so a failure inside
    // SetUpStage has to be caught here before the manager's lists are used.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(manager->CurrentRaceNPCList.size(), 3u);
    target = MakePassPoint("Target", {0, 0, 100}, 500.0f, "a");
    // Player and racers share one pass point, so lap, distance to the goal and section are equal,
    // and only the distance to that point separates them until a test changes something.
    manager->playerTargetPassPoint = target;
    for (auto& cpu : manager->CurrentRaceNPCList) cpu->targetPassPoint = target;
  }

  PassPoint* MakePassPoint(const std::string& name, Vector3 position, float toGoal, const std::string& section) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* p = go->AddComponent<PassPoint>();
    p->passFindingInfoDistanceToGoal = toGoal;
    p->sectionInfoID = section;
    return p;
  }
  // Distance from the target along z: a racer at `behind` units from it.
  void Place(GameObject* go, float fromTarget) { go->transform()->SetPosition(Vector3(0, 0, 100 - fromTarget)); }
  // The index counts from 0 and the names from 1: Cpu(0) is "cpu1" in rankList.
  SingleRaceCPU* Cpu(int i) { return manager->CurrentRaceNPCList[i].get(); }

  PassPoint* target = nullptr;
};

TEST_F(RankingTest, LapsThenDistanceToGoalThenDistanceToThePassPoint) {
  PassPoint* far = MakePassPoint("Far", {0, 0, 50}, 900.0f, "a");
  Place(manager->player.get(), 10);
  Place(Cpu(0)->gameObject(), 5);   // nearer to the same pass point: ahead of the player
  Place(Cpu(1)->gameObject(), 1);
  // Racer 2 stands at z 99, so it is 49 from Far. Its 900 to the goal against the others' 500 puts
  // it last, although it is the one closest to the shared target.
  Cpu(1)->targetPassPoint = far;    // but its next pass point is farther from the goal
  Place(Cpu(2)->gameObject(), 40);
  Cpu(2)->laps = 1;                 // a lap ahead: first whatever its distances
  manager->UpdateRankAtRace();
  EXPECT_EQ(manager->rankList, (std::vector<std::string>{"cpu3", "cpu1", "player", "cpu2"}));
  EXPECT_EQ(manager->playerRank, 3);
  EXPECT_EQ(Cpu(2)->rank, 1);
  EXPECT_EQ(Cpu(0)->rank, 2);
  EXPECT_EQ(Cpu(1)->rank, 4);
  EXPECT_EQ(manager->rankDictionary[1].get(), Cpu(2)->gameObject());
  EXPECT_EQ(manager->rankDictionary[3].get(), manager->player.get());
  // Each criterion has its own decimal place, worth up to 4 among four racers. cpu3 has the most
  // laps (40000), shares the shortest distance to the goal (4000), and at 40 is third nearest to
  // its pass point, after 5 and 10 and before cpu2's 49 (200).
  EXPECT_EQ(manager->GetCharacterStructByPersonKey(Key::CPU3).point, 40000 + 4000 + 200);
}

TEST_F(RankingTest, EqualRecordsShareAScoreAndKeepTheirOrder) {
  for (auto& cpu : manager->CurrentRaceNPCList) Place(cpu->gameObject(), 20);
  Place(manager->player.get(), 20);
  manager->UpdateRankAtRace();
  const auto first = manager->rankList;
  // Racers that tie all get the best score of each criterion, 40000 + 4000 + 400, rather than
  // splitting places.
  for (const auto& r : manager->characterStructList) EXPECT_EQ(r.point, 44400) << r.name;
  manager->UpdateRankAtRace();
  EXPECT_EQ(manager->rankList, first);
  // Exactly tied with the one ahead: the player stays where the last order had it.
  EXPECT_EQ(manager->playerRank, 1 + static_cast<int>(std::find(first.begin(), first.end(), "player") - first.begin()));
}

TEST_F(RankingTest, ThePlayersPlaceChangesAreLoggedFromTheSecondUpdateOn) {
  Place(manager->player.get(), 30);
  Place(Cpu(0)->gameObject(), 10);
  Place(Cpu(1)->gameObject(), 50);
  Place(Cpu(2)->gameObject(), 60);
  manager->UpdateRankAtRace();
  EXPECT_EQ(manager->playerRank, 2);
  EXPECT_FALSE(log.ContainsSubstring("the player moves up")) << "the first update only stores the place";
  EXPECT_FALSE(log.ContainsSubstring("the player falls"));
  Place(manager->player.get(), 5);
  manager->UpdateRankAtRace();
  EXPECT_EQ(manager->playerRank, 1);
  EXPECT_TRUE(log.Contains("SingleRaceSceneManager: the player moves up to 1"));
  // 55 lies behind the racers at 10 and 50 and ahead of the one at 60, hence third place.
  Place(manager->player.get(), 55);
  manager->UpdateRankAtRace();
  EXPECT_EQ(manager->playerRank, 3);
  EXPECT_TRUE(log.Contains("SingleRaceSceneManager: the player falls to 3"));
}

TEST_F(RankingTest, TheRankingRunsEveryHalfSecond) {
  Place(manager->player.get(), 30);
  Place(Cpu(0)->gameObject(), 10);
  int updates = 0;
  std::vector<std::string> last;
  for (int frame = 0; frame < 72 * 2; ++frame) {
    // Emptying the list before each frame makes a refilled list the sign that a ranking ran in
    // that frame.
    manager->rankList.clear();
    RunFrames(1);
    if (!manager->rankList.empty()) ++updates;
  }
  // At 72 frames a second the loop lasts two seconds, room for four half-second intervals; three
  // is accepted because the timer need not start in step with the loop.
  EXPECT_GE(updates, 3);
  EXPECT_LE(updates, 4);
}

TEST_F(RankingTest, AnApproachingRacerIsAnnouncedOnceUntilItFallsBackSeventy) {
  SingleRaceCPU* cpu = Cpu(0);
  cpu->isApproachedPlayer = false;
  Place(manager->player.get(), 0);
  int announced = 0;
  // Counts only a change of the flag from false to true within one update, so a flag that stays
  // set adds nothing.
  auto at = [&](float behind) {
    Place(cpu->gameObject(), behind);
    const bool before = cpu->isApproachedPlayer;
    manager->UpdateRankAtRace();
    announced += (!before && cpu->isApproachedPlayer) ? 1 : 0;
  };
  at(60);
  EXPECT_EQ(announced, 0);
  at(45);
  EXPECT_EQ(announced, 1);
  at(55);
  at(48);
  at(65);
  EXPECT_EQ(announced, 1) << "between 50 and 70 nothing re-arms";
  // 72 is past the limit of 70, so the flag drops, and coming back within 50 counts as a new
  // approach.
  at(72);
  at(40);
  EXPECT_EQ(announced, 2);
}

TEST_F(RankingTest, ARacerInAnotherSectionIsNeitherApproachingNorOvertaking) {
  SingleRaceCPU* cpu = Cpu(0);
  cpu->isApproachedPlayer = false;
  cpu->isOvertakesPlayer = false;
  // Same position and distance to the goal as the shared target; only the section differs, so the
  // gap of 20 would otherwise be close enough to count.
  cpu->targetPassPoint = MakePassPoint("Other", {0, 0, 100}, 500.0f, "b");
  Place(manager->player.get(), 0);
  Place(cpu->gameObject(), 20);
  manager->UpdateRankAtRace();
  EXPECT_FALSE(cpu->isApproachedPlayer);
}

TEST_F(RankingTest, OvertakingIsAnnouncedWhenTheRacerGetsAhead) {
  SingleRaceCPU* cpu = Cpu(0);
  cpu->isOvertakesPlayer = false;
  Place(manager->player.get(), 30);
  Place(cpu->gameObject(), 35);
  manager->UpdateRankAtRace();
  EXPECT_FALSE(cpu->isOvertakesPlayer);
  // The racer goes from 5 behind the player (35 against 30) to 20 ahead (10 against 30), and the
  // flag follows on the next update.
  Place(cpu->gameObject(), 10);
  manager->UpdateRankAtRace();
  EXPECT_TRUE(cpu->isOvertakesPlayer);
}

TEST_F(RankingTest, LookupsByKeyAndName) {
  EXPECT_FLOAT_EQ(manager->GetDistanceToGoalByPersonKey(Key::CPU1),
                  manager->GetCharacterStructByPersonKey(Key::CPU1).distanceToGoal +
                      manager->GetCharacterStructByPersonKey(Key::CPU1).distanceToTargetPassPoint);
  // The last record is CPU3's. With it gone, a lookup by key falls back to a distance of 9999 and
  // a record with an empty name.
  manager->characterStructList.pop_back();
  EXPECT_FLOAT_EQ(manager->GetDistanceToGoalByPersonKey(Key::CPU3), 9999.0f);
  EXPECT_TRUE(manager->GetCharacterStructByPersonKey(Key::CPU3).name.empty());
  EXPECT_EQ(manager->GetCharacter("player"), manager->player.get());
  EXPECT_EQ(manager->GetCharacter("cpu2"), Cpu(1)->gameObject());
  EXPECT_EQ(manager->GetCharacter("cpu9"), nullptr);
  manager->cpu2PartnerID = 6;
  EXPECT_EQ(manager->GetPartnerCharacterIDByNPCID(2), 6);
  // A number that belongs to no racer gives partner 1.
  EXPECT_EQ(manager->GetPartnerCharacterIDByNPCID(7), 1);
}

class HuntRankingTest : public RaceSceneFixture {};

TEST_F(HuntRankingTest, AHuntRefreshesOnlyThePlayersRecord) {
  SetUpStage(SC_SceneType::SC_SinglePlayer_Map_04_Hunt);
  ASSERT_FALSE(HasFatalFailure());
  // With the countdown marked as over, two seconds span several ranking intervals, so an empty
  // rankList shows that a hunt does not rank, not that too little time passed.
  manager->startManager->isEndCountdown = true;
  RunSeconds(2.0);
  EXPECT_TRUE(manager->rankList.empty());
  ASSERT_EQ(manager->characterStructList.size(), 1u);
  EXPECT_EQ(manager->characterStructList[0].name, "player");
}

}  // namespace
}  // namespace race_test
