// The online battle's panels as a player meets them, driven through the simulated
// controllers against a room server on 127.0.0.1: the wait panel with its start button,
// pressed with the wand's pointer; the countdown; the round with its time and score rows;
// the result panel. The server keeps the game's clock, so the round's length (a designers'
// settings folder makes it 4 s) and the frames agree however fast the run goes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/masterdata/MasterData.h"
#include "debug/harness/PlanHarness.h"
#include "engine/Component.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/SpreadsheetReader.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/net/NetworkService.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/TextMesh.h"
#include "flight/respawn/PlayerStatus.h"
#include "online/battle/MultiBattleSceneManager.h"
#include "online/battle/PlayerSyncController.h"
#include "online/battle/PlayerUIController.h"
#include "support/online/ServerThread.h"

namespace {

namespace fs = std::filesystem;

// The game's unscaled clock in ms, for the server's thread.
std::atomic<uint32_t> g_gameMs{0};

class GameClockFeed : public engine::Component {
 public:
  void Update() override { g_gameMs = static_cast<uint32_t>(engine::Time::unscaledTimeAsDouble() * 1000.0); }
};

// Every text the countdown shows, in order, each once as it appears.
class CountDownWatch : public engine::Component {
 public:
  engine::Ref<engine::TextMesh> text;
  std::vector<std::string> shown;
  void LateUpdate() override {
    if (!text) return;
    const std::string now = text->text();
    if (shown.empty() || shown.back() != now) shown.push_back(now);
  }
};

constexpr int kRoundSeconds = 4;

class BattlePlayTest : public testing_support::PlanFixture {
 protected:
  void SetUp() override {
    PlanFixture::SetUp();
    sheets_ = fs::temp_directory_path() / ("battle_play_" + std::to_string(::getpid()));
    fs::remove_all(sheets_);
    fs::create_directories(sheets_);
    std::ofstream(sheets_ / "PARAM_MultiBattleSettings.csv")
        << "itemName,RoundMaxTime,LaserType,BombSelectPer,LaserSelectPer\nMultiBattleSettings," << kRoundSeconds << ",1,45,60\n";
    g_gameMs = 0;
    server_ = std::make_unique<onlinetest::ServerThread>(net::RoomServerConfig{}, [] { return g_gameMs.load(); });
  }
  void TearDown() override {
    engine::NetworkService::SetServerAddress("");
    engine::SpreadsheetReader::Reset();
    engine::SpreadsheetReader::ClearSettings();
    PlanFixture::TearDown();
    server_.reset();
    fs::remove_all(sheets_);
  }

  testing_support::PlanStart Battle() {
    testing_support::PlanStart start{"MS_MultiPlayer_Gameplay_ja_JP", "SC_MultiBattle_Map_01"};
    start.prepare = [this] {
      engine::GameObject::Create("GameClockFeed")->AddComponent<GameClockFeed>();
      engine::NetworkService::SetServerAddress(server_->Address());
      engine::SpreadsheetReader::SetSettings(engine::SpreadsheetSettings{.source = sheets_.string()});
    };
    return start;
  }

  PlayerUIController* Panel() {
    auto* m = engine::FindObjectOfType<MultiBattleSceneManager>();
    if (!m) return nullptr;
    PlayerSyncController* own = m->GetPlayerSyncControllerByOwnerID(engine::NetworkService::LocalActorNumber());
    return own ? own->playerUIController.get() : nullptr;
  }
  // A part of the own panel; a missing one fails the test.
  engine::GameObject* Part(const std::string& path) {
    PlayerUIController* panel = Panel();
    engine::Transform* t = panel ? panel->transform()->Find(path) : nullptr;
    if (!t) ADD_FAILURE() << "the battle panel has no " << path;
    return t ? t->gameObject() : nullptr;
  }
  std::string Text(const std::string& path) {
    engine::GameObject* go = Part(path);
    auto* tm = go ? go->GetComponent<engine::TextMesh>() : nullptr;
    if (go && !tm) ADD_FAILURE() << path << " shows no text";
    return tm ? tm->text() : "<missing>";
  }
  // The canvas group's alpha and whether it takes presses, as "1 on" or "0 off".
  std::string Shown(const std::string& path) {
    engine::GameObject* go = Part(path);
    auto* g = go ? go->GetComponent<engine::CanvasGroup>() : nullptr;
    if (go && !g) ADD_FAILURE() << path << " has no canvas group";
    if (!g) return "<missing>";
    return std::to_string(static_cast<int>(g->alpha)) + (g->interactable ? " on" : " off");
  }
  // Whether the broom the player rides is held (it is, but in play).
  bool Held() {
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    auto* status = player ? player->GetComponent<PlayerStatus>() : nullptr;
    if (!status) ADD_FAILURE() << "no player status on the object tagged Player";
    return status && status->isForcedStop;
  }
  MultiBattleState State() {
    auto* m = engine::FindObjectOfType<MultiBattleSceneManager>();
    return m ? m->CurrentState() : MultiBattleState::None;
  }

  fs::path sheets_;
  std::unique_ptr<onlinetest::ServerThread> server_;
};

TEST_F(BattlePlayTest, TheStartButtonIsPressedWithThePointerAndTheRoundRunsFromCountdownToResults) {
  StartAt(Battle());
  auto run = Play("battle players 1 60\n");
  ASSERT_TRUE(run.ok()) << run;
  // The settings read the player object started runs in the background, at wall-clock pace.
  ASSERT_TRUE(engine::SpreadsheetReader::WaitForBackground(std::chrono::seconds(10)));
  run = Play("wait 1\n");
  ASSERT_TRUE(run.ok()) << run;
  ASSERT_NE(Panel(), nullptr) << "no own player panel";

  // Waiting: the wait panel with its start button; no results.
  EXPECT_EQ(State(), MultiBattleState::Wait);
  EXPECT_TRUE(Held()) << "the broom waits for the round";
  EXPECT_EQ(Shown("WaitPanel"), "1 on");
  EXPECT_EQ(Shown("ResultPanel"), "0 off");
  EXPECT_EQ(Text("WaitPanel/StartButton/Label"), "START");
  EXPECT_EQ(Text("TimeText"), std::to_string(kRoundSeconds)) << "the designers' row, read as the player started";
  EXPECT_EQ(Text("ScoreRows/ScoreRow0/Name"), "Player_1");
  EXPECT_EQ(Text("ScoreRows/ScoreRow1/Name"), "-");

  // The start button, through the pointer: the countdown 3, 2, 1, Start!! and then empty.
  auto* watch = engine::GameObject::Create("CountDownWatch")->AddComponent<CountDownWatch>();
  if (engine::GameObject* cd = Part("CountDown")) watch->text = cd->GetComponent<engine::TextMesh>();
  run = Play("battle start button\nbattle wait Play 10\nwait 1.5\n");
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("driver: battle start button pressed")) << run;
  EXPECT_TRUE(run.Logged("SyncGameState = Start")) << run;
  EXPECT_TRUE(run.Logged("SetUIType => Play")) << run;
  EXPECT_EQ(watch->shown, (std::vector<std::string>{"", "3", "2", "1", "Start!!", ""}));
  EXPECT_EQ(State(), MultiBattleState::Play);
  EXPECT_FALSE(Held()) << "the broom flies in play";
  EXPECT_EQ(Shown("WaitPanel"), "0 off") << "the start button is gone in play";
  EXPECT_EQ(Shown("ResultPanel"), "0 off");
  const int left = std::stoi(Text("TimeText"));
  EXPECT_GE(left, 0);
  EXPECT_LT(left, kRoundSeconds) << "the time runs down";

  // The round ends by time: the result panel with this player's row and rank, the others "-".
  run = Play("battle wait End 30\n");
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("SyncGameState = End")) << run;
  EXPECT_TRUE(run.Logged("result = Player_1,0,0,0,0,1/")) << run;
  EXPECT_EQ(Shown("ResultPanel"), "1 on");
  EXPECT_EQ(Shown("WaitPanel"), "0 off");
  EXPECT_EQ(Text("ResultPanel/ResultRow0/Name"), "Player_1");
  EXPECT_EQ(Text("ResultPanel/ResultRow0/Score"), "0");
  EXPECT_EQ(Text("ResultPanel/ResultRow0/Rank"), "1");
  EXPECT_EQ(Text("ResultPanel/ResultRow1/Name"), "-");
  EXPECT_EQ(Text("ResultPanel/TotalScore"), "0");

  // After the results the master's reset brings the wait panel back, and the button starts again.
  run = Play("battle reset\nbattle wait Wait 10\n");
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(Held()) << "the reset holds the broom again";
  run = Play("battle start button\nbattle wait Start 10\n");
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_EQ(Shown("ResultPanel"), "0 off");
}

}  // namespace
