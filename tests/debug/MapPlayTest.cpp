// The road from the private room into the stages, played through the wand: the stage map's
// pin of the next stage leads to its going-out talk scene, and the cup panel's partner
// selection leads straight into the cup race.
#include <gtest/gtest.h>

#include "core/localize/LocalizeManager.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "debug/harness/PlanHarness.h"
#include "engine/Find.h"
#include "race/scene/SingleRaceSceneManager.h"
#include "room/map/SelectMapSceneManager.h"

namespace {

using Tutorial = SaveDataManager::MyRoomTutorial;

// Each test seeds the save in the callback given to StartAt, plays newline-separated steps with
// Play, and judges the outcome from the run's log together with live scene objects or the save.
// Anything that must hold before the room opens, such as cleared stages or dialogs already seen,
// therefore belongs in that callback. A plan has to answer exactly the first-time dialogs which
// that seed leaves open.
class MapPlayTest : public testing_support::PlanFixture {};

// Gives stages 1 to last one clear each, which makes last + 1 the highest selectable stage: 2
// opens stage 3, and 12 opens stage 13.
void ClearStages(int last) {
  SaveDataManager* save = GameInstance::SaveDataManager();
  for (int stage = 1; stage <= last; ++stage) save->SetStageClearCount(stage, 1);
}

TEST_F(MapPlayTest, TheThirdPinLeadsToTheThirdStagesGoingOutScene) {
  StartAt({"MS_MyRoom_ja_JP", "SC_MyRoom_LIGHTING_02_Noon", [] { ClearStages(2); }});
  // The first-visit dialog, then the map's own first-time dialog.
  auto run = Play("dialog ok\nroom open map\ndialog ok\nmap stage 3\n");
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("OpenMyRoomObject : SinglePlay")) << run;
  EXPECT_TRUE(run.Logged("maxSelectableStageNum : 3")) << run;

  // The info panel showed the stage before the press.
  auto* map = engine::FindObjectOfType<SelectMapSceneManager>(true);
  ASSERT_NE(map, nullptr);
  StageInfoView* info = map->stageInfoView.get();
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->gameObject()->activeSelf());
  EXPECT_EQ(info->stageNumberText->text(), "3");
  EXPECT_EQ(info->stageTitleText->text(),
            GameInstance::LocalizeManager()->GetText(std::string_view("MENU_MAP_SELECT_STAGE003_SUBTITLE")));
  EXPECT_FALSE(info->stageTitleText->text().empty());
  // Null rows, empty rows and rows reading kCompleteText are left out, so the count is of tasks
  // still to be done.
  int taskLines = 0;
  for (auto& row : info->taskListView->taskViews)
    if (row && !row->taskNameText->text().empty() && row->taskNameText->text() != TaskView::kCompleteText) ++taskLines;
  EXPECT_EQ(taskLines, 3);

  // The plan ends with the press on the pin and the scene change comes later, so the test runs on
  // for five seconds and uses an empty plan to get a log to search.
  RunSeconds(5);
  const auto after = Play("");
  EXPECT_TRUE(after.Logged("MS_MyRoom_en_US => MS_Adventure_en_US")) << after;
  EXPECT_TRUE(after.Logged("SC_MyRoom_LIGHTING_02_Noon => SC_Episode_03_GoScene")) << after;
  SaveDataManager* save = GameInstance::SaveDataManager();
  EXPECT_TRUE(save->IsMyRoomTutorialClear(Tutorial::MyRoom));
  EXPECT_TRUE(save->IsMyRoomTutorialClear(Tutorial::VideoSinglePlay));
}

TEST_F(MapPlayTest, TheAvatarCornersFirstOpenShowsTheStoryVideoSoTheMapOpensWithoutIt) {
  StartAt({"MS_MyRoom_ja_JP", "SC_MyRoom_LIGHTING_02_Noon", [] { ClearStages(1); }});
  const auto run = Play("dialog ok\nroom open avatar\ndialog ok\nroom close\nroom open map\n");
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_EQ(run.CountLogged("OpenMyRoomObject : Avatar"), 2) << "before and after its first-time dialog";
  EXPECT_EQ(run.CountLogged("driver: dialog ok"), 2) << run;
  // An open interrupted by its first-time dialog is logged twice, as the avatar corner's is above,
  // so a single line means that no dialog stood before the map.
  EXPECT_EQ(run.CountLogged("OpenMyRoomObject : SinglePlay"), 1) << run;
  auto* map = engine::FindObjectOfType<SelectMapSceneManager>(true);
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(run.Logged("maxSelectableStageNum : 2")) << "the map opened at once";
}

TEST_F(MapPlayTest, TheCupPanelsPartnerSelectionStartsTheCupRace) {
  int levelBefore = 0;
  StartAt({"MS_MyRoom_ja_JP", "SC_MyRoom_LIGHTING_02_Noon", [&] {
             ClearStages(12);
             SaveDataManager* save = GameInstance::SaveDataManager();
             // With both steps already cleared no first-time dialog comes up, which is why this
             // plan has no "dialog ok".
             save->ClearMyRoomTutorial(Tutorial::MyRoom);
             save->ClearMyRoomTutorial(Tutorial::VideoSinglePlay);
             // Levels are indexed from zero and partners numbered from one, so partner 4 is at
             // index 3. The level is read before the race to give the baseline for the last check.
             levelBefore = (*save->GetPartnershipLevel())[3];
           }});
  const auto run = Play("room open map\ncup partner 4\nstage 13\nnext\n", 1200);
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("MS_MyRoom_en_US => MS_SinglePlayer_Gameplay_en_US")) << run;
  // The name is cut after its first digit and fits maps 10 to 19; the stage number is settled by
  // the next check.
  EXPECT_TRUE(run.Logged("SC_MyRoom_LIGHTING_02_Noon => SC_SinglePlayer_Map_1")) << run;
  EXPECT_TRUE(run.Logged("SingleRaceSceneManager: set-up done: RACE, stage 13")) << run;
  EXPECT_TRUE(run.Logged("SingleRaceSceneManager: to MS_Adventure_ja_JP with SC_Episode_18_ReturnScene")) << run;
  SaveDataManager* save = GameInstance::SaveDataManager();
  EXPECT_EQ(save->GetLumethCupPartner(), 4);
  EXPECT_TRUE(save->IsPartnersJoinedInLumethCup(4));
  EXPECT_EQ((*save->GetPartnershipLevel())[3], levelBefore + 1);
}

}  // namespace
