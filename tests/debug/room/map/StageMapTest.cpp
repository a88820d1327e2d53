// The stage map through the wand: which pins the save opens, the info panel after the dwell,
// presses on pins, and stage 14's pin swapped in while the cup's partner selection is open.
#include <gtest/gtest.h>

#include <set>

#include "core/sceneflow/PlayerScreenWipe.h"
#include "core/masterdata/MasterData.h"
#include "race/scene/SingleRaceSceneManager.h"
#include "tests/debug/room/map/MapFixture.h"

using namespace engine;
using State = StagePin::State;

namespace {

// Adds a lookup by scene path to the map fixture, for objects that are addressed by where they sit
// in the hierarchy rather than by a single name.
class StageMapTest : public map_testing::MapFixture {
 protected:
  // Splits at the first slash: the left part names a root object and the rest is looked up below
  // it, so "SinglePlayObject/CloseButton/Frame/Hit" looks for "CloseButton/Frame/Hit" under
  // SinglePlayObject. The path needs at least one slash, since without one the whole text would
  // also be looked up as a child of the root. A missing root or child gives null.
  static GameObject* FindPath(const std::string& path) {
    const size_t slash = path.find('/');
    GameObject* root = GameObject::Find(path.substr(0, slash));
    Transform* t = root ? root->transform()->Find(path.substr(slash + 1)) : nullptr;
    return t ? t->gameObject() : nullptr;
  }
};

// One prepared save and the pins expected from it.
struct PinCase {
  const char* name;
  std::set<int> cleared;
  // The first stage that is not cleared, or 20 when none is left: {1, 2, 4, 5} gives 3, because
  // clearing 4 and 5 does not bridge the gap.
  int maxSelectable;
  int unlocked;  // the one UnLock pin, -1 for none
};

class PinStatesTest : public StageMapTest, public ::testing::WithParamInterface<PinCase> {};

// Clears exactly the listed stages, so gaps are possible, which ClearStages cannot make. Pin 0 is
// expected as cleared on each of these saves, even the new one, although none of them lists a
// stage 0.
TEST_P(PinStatesTest, ThePinsFollowTheUnbrokenRunOfClearedStages) {
  const PinCase& c = GetParam();
  EnterRoom([&](SaveDataManager& s) {
    for (int stage : c.cleared) s.SetStageClearCount(stage, 1);
  });
  OpenMap();
  EXPECT_TRUE(log.ContainsSubstring("maxSelectableStageNum : " + std::to_string(c.maxSelectable)));
  for (int n = 0; n <= 14; ++n) {
    StagePin* p = pin(n);
    // Pin 14 stays hidden even with all twenty stages cleared, as it shares its place with stage
    // 1's pin. With maxSelectable 3, pins 0 to 3 are shown and 4 to 14 are not.
    const bool shown = n <= c.maxSelectable && n != 14;
    // A pin counts as hidden when it is inactive or when its scale is zero, so both are tested
    // together.
    EXPECT_EQ(p->gameObject()->activeSelf() && p->transform()->localScale().x > 0, shown) << "pin " << n;
    if (!shown) continue;
    EXPECT_EQ(p->CurrentState(), n == c.unlocked ? State::UnLock : State::Cleard) << "pin " << n;
    EXPECT_EQ(p->numberTextUpper->text(), std::to_string(n));
  }
}

// The -1 of the last case matches no pin, so pins 0 to 13 must all be cleared there. The case name
// becomes part of the test name, where GoogleTest allows no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Saves, PinStatesTest,
    ::testing::Values(PinCase{"NewSave", {}, 1, 1}, PinCase{"ThirdNeverCleared", {1, 2, 4, 5}, 3, 3},
                      PinCase{"AllTwenty", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 20, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// With stages 1 and 2 cleared, pin 3 is the open one.
TEST_F(StageMapTest, APinPressLeavesForItsGoingOutSceneWithTheWipeOnce) {
  EnterRoom([](SaveDataManager& s) { ClearStages(s, 2); });
  OpenMap();
  ASSERT_TRUE(Press("Pin_03"));
  EXPECT_EQ(pin(3)->CurrentState(), State::Run);
  EXPECT_TRUE(gm()->IsLoading);
  EXPECT_EQ(gm()->playerScreenWipeService->focusObject.get(), pin(3)->gameObject()) << "the wipe closes on the pin";
  EXPECT_EQ(Heard("SE_Room_OK2"), 1);
  // A second pull while the load is running must not start another; the count below would then be
  // 4.
  PullTrigger();
  int loads = 0;
  for (const auto& l : log.Lines()) loads += l.text == "MasterSceneLoad 開始";
  EXPECT_EQ(loads, 3) << "the title's, the room's and the pin's, no other";
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_TRUE(log.ContainsSubstring("SC_MyRoom_LIGHTING_02_Noon => SC_Episode_03_GoScene"));
}

// Pin 13 goes through the same press as the other pins, with the same state and sound, but must
// start no scene load.
TEST_F(StageMapTest, TheCupStagesPinOnlyRunsAndSounds) {
  EnterRoom([](SaveDataManager& s) { ClearStages(s, 12); });
  OpenMap();
  ASSERT_TRUE(Press("Pin_13"));
  EXPECT_EQ(pin(13)->CurrentState(), State::Run);
  EXPECT_EQ(Heard("SE_Room_OK2"), 1);
  EXPECT_FALSE(gm()->IsLoading);
  // A running pin ignores further presses.
  ASSERT_TRUE(Press("Pin_13"));
  // The count covers the whole test so far, so staying at 1 means that the second press was
  // silent.
  EXPECT_EQ(Heard("SE_Room_OK2"), 1);
}

// Stage 1 covers the race layout and stage 4 the hunt layout of the same panel, so moving between
// the two pins also shows that one root is switched off when the other comes on.
TEST_F(StageMapTest, TheInfoPanelShowsAfterTheDwellWithHuntKillsOrTheBestRankAsAPicture) {
  EnterRoom([](SaveDataManager& s) {
    ClearStages(s, 4);
    s.CheckBestRank(1, 2);
    s.CheckBestNormalGhostKillsCount(4, 37);
    s.CheckBestRareGhostKillsCount(4, 3);
  });
  OpenMap();
  StageInfoView* info = map()->stageInfoView.get();
  ASSERT_TRUE(AimAt(pin(1)->gameObject()));
  // The two waits of 0.3 s bracket the dwell: the panel is still hidden after the first and
  // showing after the second.
  RunSeconds(0.3f);
  EXPECT_FALSE(info->gameObject()->activeSelf()) << "not before the dwell";
  RunSeconds(0.3f);
  ASSERT_TRUE(info->gameObject()->activeSelf());
  StageScoreView* score = info->stageScoreView.get();
  EXPECT_TRUE(score->raceRoot->activeSelf());
  EXPECT_FALSE(score->huntRoot->activeSelf());
  RankNumberView* rank = score->rankNumberView.get();
  ASSERT_NE(rank, nullptr);
  // The rank is the index into the sprites, so best rank 2 shows numberSprites[2].
  EXPECT_EQ(rank->spriteRenderer->sprite, rank->numberSprites[2]);
  EXPECT_EQ(info->partnerIconSprite->sprite, info->charaIconSprites[1]) << "stage 1 flies with partner 1";

  // Leaving the pin hides the panel; stage 4 is a hunt.
  ASSERT_TRUE(AimAt(pin(4)->gameObject()));
  // Checked before any further waiting, as pin 4's own dwell would bring the panel back.
  EXPECT_FALSE(info->gameObject()->activeSelf());
  RunSeconds(0.6f);
  ASSERT_TRUE(info->gameObject()->activeSelf());
  EXPECT_EQ(info->stageNumberText->text(), "4");
  EXPECT_FALSE(score->raceRoot->activeSelf());
  EXPECT_TRUE(score->huntRoot->activeSelf());
  EXPECT_EQ(score->normalGhostKillsText->text(), "37");
  EXPECT_EQ(score->rareGhostKillsText->text(), "3");
}

TEST_F(StageMapTest, AStageRowNamingNoKnownPartnerHidesTheIconAndSaysSo) {
  // The master data is shared by the whole program: the row is put back however the test ends.
  struct Restore {
    // Copies the whole column when `restore` is declared, so the declaration has to stay above the
    // line that changes the row. The destructor also runs when an ASSERT leaves the test early.
    std::vector<std::int32_t> partners = MasterData::Instance().stageSetting.player_partner_id;
    ~Restore() { MasterData::Instance().stageSetting.player_partner_id = partners; }
  } restore;
  StageSetting& rows = MasterData::Instance().stageSetting;
  const int row = rows.FindRow(1);
  ASSERT_GE(row, 0);
  // Changed before the room is entered, so the map is built and the panel filled with the unknown
  // partner already in the data.
  rows.player_partner_id[static_cast<size_t>(row)] = 42;
  EnterRoom();
  OpenMap();
  StageInfoView* info = map()->stageInfoView.get();
  ASSERT_TRUE(AimAt(pin(1)->gameObject()));
  RunSeconds(0.6f);
  ASSERT_TRUE(info->gameObject()->activeSelf());
  EXPECT_FALSE(info->partnerIconSprite->gameObject()->activeSelf());
  EXPECT_TRUE(log.ContainsSubstring("StageInfoView: no icon for partner 42 of stage 1"));
  EXPECT_EQ(info->stageNumberText->text(), "1") << "the rest of the panel shows";
}

// Follows the swap in both directions. Scale 2.5 is a pin at full size and 0 a hidden one, and the
// states must change together with the scales.
TEST_F(StageMapTest, WithEveryPartnerJoinedStage14TakesStage1sPlaceWhileThePartnerIsChosen) {
  EnterRoom([](SaveDataManager& s) {
    ClearStages(s, 13);
    for (int k = 1; k <= 7; ++k) s.SetPartnersJoinedInLumethCup(k, true);
  });
  OpenMap();
  EXPECT_FLOAT_EQ(pin(1)->transform()->localScale().x, 2.5f);
  EXPECT_FLOAT_EQ(pin(14)->transform()->localScale().x, 0.0f);
  EXPECT_EQ(pin(14)->CurrentState(), State::Lock);

  ASSERT_TRUE(Press("ObjUnlockedMainObject"));
  ASSERT_EQ(cup()->StateUI(), LumethCupManager::UIState::Unlocked_SelectChara);
  // The scales are animated, so they are read only after 0.6 s.
  RunSeconds(0.6f);
  EXPECT_FLOAT_EQ(pin(1)->transform()->localScale().x, 0.0f);
  EXPECT_FLOAT_EQ(pin(14)->transform()->localScale().x, 2.5f);
  EXPECT_EQ(pin(14)->CurrentState(), State::UnLock);
  // The hidden pin 1 and the pins still in view are all locked, which leaves 14 as the only pin to
  // start.
  for (int n = 0; n <= 13; ++n) EXPECT_EQ(pin(n)->CurrentState(), State::Lock) << "pin " << n;

  // A press on nothing leaves the selection and gives every pin back.
  PressNothing();
  EXPECT_EQ(cup()->StateUI(), LumethCupManager::UIState::Unlocked);
  RunSeconds(0.6f);
  EXPECT_FLOAT_EQ(pin(1)->transform()->localScale().x, 2.5f);
  EXPECT_FLOAT_EQ(pin(14)->transform()->localScale().x, 0.0f);
  EXPECT_EQ(pin(14)->CurrentState(), State::Lock);
  for (int n = 0; n <= 13; ++n) EXPECT_EQ(pin(n)->CurrentState(), State::Cleard) << "pin " << n;
}

// Stage 13 has no going-out scene, so stage 14's is not where counting two scenes a stage
// from stage 1 lands.
TEST_F(StageMapTest, Stage14sPinLeavesForStage14sGoingOutScene) {
  EnterRoom([](SaveDataManager& s) {
    ClearStages(s, 13);
    for (int k = 1; k <= 7; ++k) s.SetPartnersJoinedInLumethCup(k, true);
  });
  OpenMap();
  ASSERT_TRUE(Press("ObjUnlockedMainObject"));
  // Pin 14 has scale 0 until the swap has run, so the press waits for it to grow.
  RunSeconds(0.6f);
  ASSERT_TRUE(Press("Pin_14"));
  EXPECT_EQ(pin(14)->CurrentState(), State::Run);
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_TRUE(log.ContainsSubstring("SC_MyRoom_LIGHTING_02_Noon => SC_Episode_14_GoScene"));
}

// Closing the map skips the usual way out of the partner selection, so the close itself must undo
// the selection and the locks it put on the pins.
TEST_F(StageMapTest, AMapClosedDuringThePartnerSelectionOpensAgainWithItsPins) {
  EnterRoom([](SaveDataManager& s) { ClearStages(s, 12); });
  OpenMap();
  ASSERT_TRUE(Press("ObjUnlockedMainObject"));
  ASSERT_EQ(cup()->StateUI(), LumethCupManager::UIState::Unlocked_SelectChara);
  // The close button is found by its path, so aiming and pulling the trigger are done separately
  // here.
  ASSERT_TRUE(AimAt(FindPath("SinglePlayObject/CloseButton/Frame/Hit")));
  PullTrigger();
  RunSeconds(1);
  EXPECT_EQ(quib()->CurrentOpenedRoomObject(), nullptr);
  EXPECT_EQ(cup()->StateUI(), LumethCupManager::UIState::Unlocked);
  EXPECT_FALSE(cup()->ObjUnlockedPartnership->activeSelf());

  OpenMap();
  // Twelve cleared stages make 13 the open pin. A lock left over from the selection would show
  // here as Lock.
  EXPECT_EQ(pin(13)->CurrentState(), State::UnLock);
  // The next press on a pin starts it: the pins are not locked.
  ASSERT_TRUE(Press("Pin_13"));
  EXPECT_EQ(pin(13)->CurrentState(), State::Run);
}

// Sets the static flag by hand, as a load that never reached its scene would leave it. Being
// static, it outlives scene changes, so entering the room has to reset it.
TEST_F(StageMapTest, AFailedCupLoadLeavesNoCupFlagOnceTheRoomIsVisited) {
  SingleRaceSceneManager::isFromLumethCupPartnerSelect = true;
  EnterRoom();
  EXPECT_FALSE(SingleRaceSceneManager::isFromLumethCupPartnerSelect);
}

}  // namespace
