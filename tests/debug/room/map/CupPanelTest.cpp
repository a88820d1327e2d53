// The cup panel through the wand: the campaign's balloon and the lock at twelve stages, and the
// partners' levels on their icons.
#include <gtest/gtest.h>

#include "core/save/SaveDataTypes.h"
#include "engine/Application.h"
#include "engine/input/Keyboard.h"
#include "tests/debug/room/map/MapFixture.h"

using namespace engine;

namespace {

// Checks the cup panel for saves prepared in EnterRoom's callback, before the room reads them. The
// panel shows its lock in three places, the unlock flag, the UI state and the animator's State
// number, where 10 is locked and 20 is open, and the tests compare them so that they can't drift
// apart. Presses need the map open, so OpenMap comes before aiming at the panel.
class CupPanelTest : public map_testing::MapFixture {};

// One amount of progress and what the panel must show for it. The share is cut down to a whole
// percent, and the fill uses that same percent: 11 of 12 is 91.67, so the text is 91% and the fill
// 0.91.
struct BalloonCase {
  int cleared;
  const char* text;
  float fill;
  bool unlocked;
};

class CupBalloonTest : public CupPanelTest, public ::testing::WithParamInterface<BalloonCase> {};

TEST_P(CupBalloonTest, TheBalloonShowsTheShareOfTheFirstTwelveStagesAndTheCupOpensAtTwelve) {
  const BalloonCase& c = GetParam();
  EnterRoom([&](SaveDataManager& s) { ClearStages(s, c.cleared); });
  LumethCupManager* panel = cup();
  ASSERT_TRUE(panel->IsInit());
  EXPECT_EQ(panel->TextMeshFukidasi->text(), c.text);
  EXPECT_NEAR(panel->ImgFukidasiPer->FillAmount(), c.fill, 1e-5f);
  EXPECT_EQ(panel->UnlockLumethCupFlg(), c.unlocked);
  EXPECT_EQ(panel->StateUI(), c.unlocked ? LumethCupManager::UIState::Unlocked : LumethCupManager::UIState::Locked);
  EXPECT_EQ(panel->animator->GetInteger("State"), c.unlocked ? 20 : 10);

  // A press on the panel's main object opens the selection only when the cup is open.
  OpenMap();
  // The locked and the open panel have separate main objects, so the name to press depends on the
  // case.
  ASSERT_TRUE(Press(c.unlocked ? "ObjUnlockedMainObject" : "ObjLockedMainObject"));
  EXPECT_EQ(panel->StateUI(), c.unlocked ? LumethCupManager::UIState::Unlocked_SelectChara
                                         : LumethCupManager::UIState::Locked);
  EXPECT_EQ(Heard("SE_Room_OK"), c.unlocked ? 2 : 1) << "the map's opening, and the open panel's press";
}

// Covers no progress, both sides of the limit, and 20 stages, where the share must stay at 100%.
INSTANTIATE_TEST_SUITE_P(Progress, CupBalloonTest,
                         ::testing::Values(BalloonCase{0, "0%", 0, false}, BalloonCase{11, "91%", 0.91f, false},
                                           BalloonCase{12, "100%", 1, true}, BalloonCase{20, "100%", 1, true}),
                         [](const auto& info) { return "Cleared" + std::to_string(info.param.cleared); });

TEST_F(CupPanelTest, APartnerAtTheTopLevelShowsTheMaxLevelPictureWithoutANumber) {
  EnterRoom([](SaveDataManager& s) {
    // Twelve stages open the cup. In the loops below the level array counts from 0 and partners
    // from 1, so entry 1 is read while partner 2 is raised.
    ClearStages(s, 12);
    while ((*s.GetPartnershipLevel())[1] < SaveDataTypes::MaxLevelOfPartner) s.AddPartnershipLevel(2);
    while ((*s.GetPartnershipLevel())[2] < 7) s.AddPartnershipLevel(3);
    s.SetPartnersJoinedInLumethCup(3, true);
    // No gift notice for the levels: the room opens without a dialog.
    s.ResetAddMagicStoneData();
  });
  OpenMap();
  // Aimed at but not pressed: the panel should take focus and show its icons from the pointer
  // alone.
  ASSERT_TRUE(AimAt(Active("ObjUnlockedMainObject")));
  RunFrames(1);
  LumethCupManager* panel = cup();
  // Icons count from 0 as well, so icon 1 is partner 2, at the top level, and icon 2 is partner 3,
  // who has joined at level 7.
  LumethCupIconObject* top = panel->Icon(1);
  LumethCupIconObject* joined = panel->Icon(2);
  ASSERT_TRUE(top->gameObject()->activeInHierarchy());
  EXPECT_FALSE(top->TextMeshLevel->gameObject()->activeSelf());
  EXPECT_EQ(top->SpLevel->sprite, top->SpLevelBg[1]);
  EXPECT_EQ(top->SpBg->sprite, top->SpStatusBg[1]);
  EXPECT_EQ(top->SpChara->sprite, top->SpCharacterIcon[1]);
  EXPECT_TRUE(joined->TextMeshLevel->gameObject()->activeSelf());
  EXPECT_EQ(joined->TextMeshLevel->text(), "7");
  EXPECT_EQ(joined->SpLevel->sprite, joined->SpLevelBg[0]);
  EXPECT_EQ(joined->SpBg->sprite, joined->SpStatusBg[2]);
  EXPECT_EQ(joined->SpModGet->sprite, joined->SpStatusMod[1]);
  EXPECT_TRUE(panel->bFocus());
}

TEST_F(CupPanelTest, InADevelopmentBuildF12OpensAndShutsTheCup) {
  // Three stages are too few to open the cup, so the opening below can only come from the key.
  EnterRoom([](SaveDataManager& s) { ClearStages(s, 3); });
  ASSERT_TRUE(Application::IsDebugBuild());
  LumethCupManager* panel = cup();
  ASSERT_FALSE(panel->UnlockLumethCupFlg());
  EXPECT_TRUE(Keyboard::IsClaimed(KeyCode::F12));
  // Press and release each get a frame of their own, because the panel acts on the release.
  Keyboard::Press(KeyCode::F12);
  RunFrames(1);
  EXPECT_FALSE(panel->UnlockLumethCupFlg()) << "on the key's release";
  Keyboard::Release(KeyCode::F12);
  RunFrames(1);
  EXPECT_TRUE(panel->UnlockLumethCupFlg());
  EXPECT_EQ(panel->StateUI(), LumethCupManager::UIState::Unlocked);
  EXPECT_EQ(panel->animator->GetInteger("State"), 20);
  // A second press and release must lock the cup again, so the key works as a switch.
  Keyboard::Press(KeyCode::F12);
  RunFrames(1);
  Keyboard::Release(KeyCode::F12);
  RunFrames(1);
  EXPECT_FALSE(panel->UnlockLumethCupFlg());
  EXPECT_EQ(panel->animator->GetInteger("State"), 10);
}

}  // namespace
