// The race's subtitle log, built from the shipped template with the shipped speech rows.
#include "race/voice/VoiceUIManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/masterdata/MasterData.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/input/Keyboard.h"
#include "engine/Prefab.h"
#include "engine/render/TextMesh.h"
#include "flight/magic/MagicGageManager.h"
#include "support/EngineFixture.h"

namespace {

// Each test starts with a VoiceUIManager made from the race template in a newly created scene.
// SetUp uses ASSERT, so a template that fails to load or lacks the component stops the test before
// its body runs and ui is never used while null.
class VoiceUIManagerTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::SceneManager::CreateScene("MS_SinglePlayer_Gameplay_ja_JP", 1);
    const engine::Prefab* prefab = engine::Prefab::Load("templates/race/PF_VoiceUIManager");
    ASSERT_NE(prefab, nullptr);
    ui = engine::Instantiate(*prefab)->GetComponent<VoiceUIManager>();
    ASSERT_NE(ui, nullptr);
    // By the end of this frame the log already holds its start line, which is why most tests below
    // call ClearAll before adding their own.
    RunFrames(1);
    speech = &MasterData::Instance().singleRaceSpeech;
  }
  // Copies the texts from top to bottom, so index 0 is the newest line and an unused row is an
  // empty string.
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    for (auto& row : ui->RaceCharacterVoice) out.push_back(row->text());
    return out;
  }
  // The shipped text of a speech row for one character's column.
  std::string Text(int id, std::string SingleRaceSpeech::*column) const { return (*speech)[static_cast<size_t>(id)].*column; }

  VoiceUIManager* ui = nullptr;
  // Points into the master data's own vector. A speech id is used directly as the index, so the
  // row order must match the ids.
  const std::vector<SingleRaceSpeech>* speech = nullptr;
};

TEST_F(VoiceUIManagerTest, StartsWithTheStartLineOfMirt) {
  EXPECT_EQ(ui->RaceCharacterVoice.size(), 5u);
  EXPECT_EQ(ui->playerPartnerCharactorID, 1);
  EXPECT_EQ(Rows()[0], Text(1, &SingleRaceSpeech::Mirt));
  EXPECT_EQ(Rows()[1], "");
}

TEST_F(VoiceUIManagerTest, NewLinesGoOnTopAndTheFifthIsLost) {
  ui->ClearAll();
  // After four lines the rows read four, three, two, one and an empty last row. "five" then pushes
  // "one" out although that last row is still empty.
  for (const char* t : {"one", "two", "three", "four", "five"}) ui->addText(t);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"five", "four", "three", "two", ""}));
  // A gap fills first: only the rows above it move.
  ui->RaceCharacterVoice[2]->SetText("");
  // The rows stand at five, four, gap, two. "five" and "four" each move down one place into the
  // gap, while "two" below it stays where it was.
  ui->addText("six");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"six", "five", "four", "two", ""}));
}

TEST_F(VoiceUIManagerTest, RowsClearAfterTheirTimeAndTheirTimersMoveWithThem) {
  ui->ClearAll();
  ui->addText("old");
  // "new" arrives when "old" has one second left. After 1.2 more seconds "old" is 0.2 seconds past
  // its time and "new" is only 1.2 seconds old, so a timer that stayed with the row instead of the
  // line would clear the wrong one.
  RunSeconds(ui->textClearTime - 1.0);
  ui->addText("new");
  RunSeconds(1.2);
  EXPECT_EQ(Rows()[0], "new");
  EXPECT_EQ(Rows()[1], "") << "the older line kept its own time";
  RunSeconds(ui->textClearTime);
  EXPECT_EQ(Rows()[0], "");
}

// The speech row's columns run MIRT .. BRISCA, GRETHOLDE, TAMARIKA; the race's character keys
// have TAMARIKA 6 and GRETHOLDE 7.
TEST_F(VoiceUIManagerTest, CharactersAreTakenInTheRowsOrderAndKeysAreConverted) {
  using S = VoiceUIManager::SPEECH_TEXT;
  // SetText counts in the speech row's column order, so 6 reads Gretholde here, although 6 is
  // Tamarika as a race key.
  EXPECT_EQ(ui->SetText(S::NOTICE_1ST, 6), Text(8, &SingleRaceSpeech::Gretholde));
  EXPECT_EQ(ui->SetText(S::NOTICE_1ST, 7), Text(8, &SingleRaceSpeech::Tamarika));
  // Valid characters run from 1 to 7. The numbers on both sides give back an error text naming the
  // speech and the character, not a row.
  EXPECT_EQ(ui->SetText(S::NOTICE_1ST, 0), "ERROR! SpeechID: NOTICE_1ST  CharaID: 0");
  EXPECT_EQ(ui->SetText(S::NOTICE_1ST, 8), "ERROR! SpeechID: NOTICE_1ST  CharaID: 8");
  EXPECT_EQ(VoiceUIManager::ToCHARA(6), VoiceUIManager::CHARA::TAMARIKA);
  EXPECT_EQ(VoiceUIManager::ToCHARA(7), VoiceUIManager::CHARA::GRETHOLDE);
  ui->ClearAll();
  // This call takes a race key, so 7 goes through the conversion and ends at the Gretholde column.
  ui->NoticeMagicGageFull(7);
  EXPECT_EQ(Rows()[0], Text(12, &SingleRaceSpeech::Gretholde));
  ui->NoticeMagicGageFull(0);
  // Had key 0 pushed a line, even an empty one, the Gretholde line would now be in row 1.
  EXPECT_EQ(Rows()[1], "") << "no character, no line";
}

TEST_F(VoiceUIManagerTest, RaceLines) {
  ui->ClearAll();
  ui->playerPartnerCharactorID = 3;
  ui->LapNo(2);
  // These checks read the captured engine log, which is separate from the subtitle rows checked at
  // the end.
  EXPECT_TRUE(log.Contains("<color=red>あと2週</color>"));
  ui->LapNo(1);
  ui->LapNo(3);
  EXPECT_TRUE(log.Contains("<color=red>あと3週</color>"));
  ui->ChangeRank(2);
  ui->WarnItem(2, 1);
  EXPECT_TRUE(log.Contains("<color=red>1 が 2 を持った</color>"));
  ui->UsedItem(2, 1);
  EXPECT_TRUE(log.Contains("<color=red>1 が 2 を使った</color>"));
  ui->WarnItem(1, 1);
  ui->UsedItem(2, 0);
  // WarnItem and UsedItem were each called twice, yet only one line of each kind lies above the
  // rank line, so one call of each pair added nothing.
  EXPECT_EQ(Rows()[0], Text(7, &SingleRaceSpeech::Orvy));
  EXPECT_EQ(Rows()[1], Text(6, &SingleRaceSpeech::Orvy));
  EXPECT_EQ(Rows()[2], Text(9, &SingleRaceSpeech::Orvy));
  EXPECT_EQ(Rows()[3], Text(3, &SingleRaceSpeech::Orvy));
}

TEST_F(VoiceUIManagerTest, TheMagicGaugeFindsTheLogAndAnnouncesAFullGauge) {
  ui->ClearAll();
  auto* gauge = engine::GameObject::Create("Player")->AddComponent<MagicGageManager>();
  // The gauge is filled directly and is never handed the log. The line comes out in Mirt's words
  // because the partner is still character 1.
  gauge->magicPoint = gauge->MAX_MAGIC_POINT;
  RunFrames(2);
  EXPECT_EQ(Rows()[0], Text(12, &SingleRaceSpeech::Mirt));
}

// Developers try the log with Q in a development build; a shipped build ignores the key.
TEST_F(VoiceUIManagerTest, InADevelopmentBuildQAddsATestLineOnTop) {
  // The debug flag belongs to the whole program, so it is kept here and put back at the end. The
  // checks in the loop are EXPECTs, so a failed one still reaches that restore.
  const bool wasDebug = engine::Application::IsDebugBuild();
  for (const bool debug : {true, false}) {
    engine::Application::SetDebugBuild(debug);
    ui->ClearAll();
    ui->addText("race line");
    engine::Keyboard::Press(engine::KeyCode::Q);
    RunFrames(1);
    engine::Keyboard::Release(engine::KeyCode::Q);
    RunFrames(2);  // held and let go: one line only
    const std::vector<std::string> expected =
        debug ? std::vector<std::string>{"aaa", "race line", "", "", ""} : std::vector<std::string>{"race line", "", "", "", ""};
    EXPECT_EQ(Rows(), expected) << (debug ? "development build" : "shipped build");
  }
  engine::Application::SetDebugBuild(wasDebug);
}

}  // namespace
