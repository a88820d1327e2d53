// The run-time refresh: the spreadsheet reader over a folder and over a loopback http
// server, and both refresh services on top of it.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <unistd.h>

#include "core/masterdata/MasterData.h"
#include "core/masterdata/RuntimeAdventurePartUpdateService.h"
#include "core/masterdata/RuntimeStatusUpdateFromSpreadSheetsService.h"
#include "engine/GameObject.h"
#include "engine/SpreadsheetHttplib.h"
#include "engine/SpreadsheetReader.h"
#include "support/EngineFixture.h"

using engine::SpreadsheetReader;
using engine::SpreadsheetSettings;

namespace {

namespace fs = std::filesystem;

// A talk table of the story, as far as the adventure service sees one.
class TalkTable : public MasterDataTable {
 public:
  explicit TalkTable(std::string worksheet) : MasterDataTable("talk", std::move(worksheet)) {}
  std::string line;

 protected:
  std::optional<engine::WorksheetError> Read(const engine::Worksheet& sheet, bool commit) override {
    TalkTable next(*this);
    engine::WorksheetReader r(sheet);
    next.line = r.Text("1", "text");
    return Finish(r, next, commit);
  }
};

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void ReplaceInFile(const fs::path& path, const std::string& from, const std::string& to) {
  std::string s = ReadFile(path);
  const auto pos = s.find(from);
  ASSERT_NE(pos, std::string::npos) << from;
  s.replace(pos, from.size(), to);
  WriteFile(path, s);
}

// A loopback server that serves the worksheets of a folder at /<document>/<worksheet>.csv.
class SheetServer {
 public:
  explicit SheetServer(fs::path folder) : folder_(std::move(folder)) {
    server_.Get(R"(/([^/]+)/([^/]+)\.csv)", [this](const httplib::Request& req, httplib::Response& res) {
      ++requests_;
      {
        // The server answers on several threads at once.
        std::lock_guard<std::mutex> lock(mutex_);
        lastDocument_ = req.matches[1];
      }
      const bool publicOk = req.has_param("key") && (req.get_param_value("key") == "test key&1" ||
                                                      req.get_param_value("key") == "plainkey");
      const bool privateOk = req.get_header_value("Authorization") == "Bearer secret-token";
      if (!publicOk && !privateOk) {
        res.status = 403;
        return;
      }
      const fs::path file = folder_ / (std::string(req.matches[2]) + ".csv");
      if (!fs::exists(file)) {
        res.status = 404;
        return;
      }
      res.set_content(ReadFile(file), "text/csv");
    });
    server_.Get(R"(/moved/(.+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_redirect("/" + std::string(req.matches[1]) +
                       (req.has_param("key") ? "?key=" + req.get_param_value("key") : std::string()));
    });
    // A loaded machine may leave a connection waiting long before its request is read.
    server_.set_read_timeout(60);
    server_.set_write_timeout(60);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~SheetServer() {
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }
  int requests() const { return requests_; }
  std::string lastDocument() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastDocument_;
  }

 private:
  fs::path folder_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> requests_{0};
  mutable std::mutex mutex_;
  std::string lastDocument_;
};

class RefreshTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    folder_ = fs::temp_directory_path() / ("masterdata_refresh_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::copy(MasterData::DefaultFolder(), folder_);
    ASSERT_TRUE(tables_.LoadFrom(MasterData::DefaultFolder()));
    // Settings never come from the machine's own settings file in these tests.
    engine::Application::SetPersistentDataPath(folder_ / "persistent");
    SpreadsheetReader::ClearSettings();
  }
  void TearDown() override {
    SpreadsheetReader::Reset();
    SpreadsheetReader::ClearSettings();
    EngineFixture::TearDown();
    fs::remove_all(folder_);
  }

  // A service on an inactive object, pointed at this test's own tables, then woken.
  RuntimeStatusUpdateFromSpreadSheetsService* MakeService(bool updateOnPlay,
                                                          SheetStatus status = SheetStatus::PUBLIC_RECOMMENDED) {
    auto* go = engine::GameObject::Create(RuntimeStatusUpdateFromSpreadSheetsService::kObjectName);
    go->SetActive(false);
    auto* s = go->AddComponent<RuntimeStatusUpdateFromSpreadSheetsService>();
    s->updateOnPlay = updateOnPlay;
    s->sheetStatus = status;
    s->cpuRaceStatusArray = {&tables_.cpuRaceStatus};
    s->itemLotSettingArray = tables_.ItemLotPointers();
    s->broomStatusArray = tables_.BroomPointers();
    s->accessoryStatusesArray = tables_.AccessoryPointers();
    s->buffStatusArray = tables_.BuffPointers();
    s->battleSkillArray = {&tables_.battleSkill};
    s->courseClearJudgeArray = {&tables_.stageClearJudge};
    s->rewardDataArray = {&tables_.rewardData};
    s->stageChallengeArray = {&tables_.stageChallenge};
    s->stageSettingArray = {&tables_.stageSetting};
    s->multiBattleItemStatusArray = tables_.MultiBattleItemStatusPointers();
    s->multiBattleSettingsArray = {&tables_.multiBattleSettings};
    go->SetActive(true);
    return s;
  }

  // Lets the background reads finish and the frame loop deliver them.
  // The reads run on threads of their own; on a machine under heavy load they may take long, and
  // only what they deliver is checked here, never how fast.
  void Deliver() {
    ASSERT_TRUE(SpreadsheetReader::WaitForBackground(std::chrono::seconds(90)));
    RunFrames(1);
    EXPECT_EQ(SpreadsheetReader::PendingCount(), 0u);
  }

  bool LogMentions(const std::string& text) const {
    for (const auto& t : log.Texts())
      if (t.find(text) != std::string::npos) return true;
    return false;
  }

  fs::path folder_;
  MasterData tables_;
};

}  // namespace

TEST_F(RefreshTest, FolderSourceRefreshesEveryRequestedTable) {
  ReplaceInFile(folder_ / "Brooms.csv", "1,Broom_01_Bronze,36.0", "1,Broom_01_Bronze,44.5");
  ReplaceInFile(folder_ / "StageSetting.csv", "1,1,2,30", "1,1,5,30");
  ReplaceInFile(folder_ / "ItemLot.csv", "1st,40,20,40", "1st,50,30,20");
  ReplaceInFile(folder_ / "CPU_Status.csv", "1,30.0,", "1,33.5,");
  ReplaceInFile(folder_ / "MultiBattleItemStatus.csv", "RaceBullet,1,10,2,10,10,5,0.5,30,", "RaceBullet,1,10,2,10,10,5,0.75,30,");
  ReplaceInFile(folder_ / "PARAM_MultiBattleSettings.csv", "MultiBattleSettings,180,", "MultiBattleSettings,120,");
  SpreadsheetReader::SetSettings(SpreadsheetSettings{.source = folder_.string()});

  auto* s = MakeService(false);
  s->UpdateStats();
  // The answers come later, in the frame loop, never inside the request.
  EXPECT_EQ(SpreadsheetReader::PendingCount(), 12u);
  EXPECT_FALSE(s->isRuntimeUpdateDone);
  EXPECT_FLOAT_EQ(tables_.brooms[0].defaultSpeed, 36.0f);
  Deliver();
  EXPECT_TRUE(s->isRuntimeUpdateDone);
  EXPECT_FLOAT_EQ(tables_.brooms[0].defaultSpeed, 44.5f);
  EXPECT_EQ(tables_.stageSetting.rap[0], 5);
  EXPECT_EQ(tables_.FindItemLot("1st")->lotTotal, 100);
  EXPECT_FLOAT_EQ(tables_.cpuRaceStatus.moveSpeedMaxListEveryGameLevelArray[0], 33.5f);
  EXPECT_FLOAT_EQ(tables_.FindMultiBattleItemStatus("RaceBullet")->TimeToCompleteReloadNum, 0.75f);
  EXPECT_FLOAT_EQ(tables_.multiBattleSettings.roundMaxTime, 120000.0f);

  RunFrames(3);
  int completions = 0;
  for (const auto& t : log.Texts()) completions += t == "**masterData update complete.**";
  EXPECT_EQ(completions, 1);
  // The shop and tutorial tables belong to other code; without them only a warning.
  EXPECT_TRUE(LogMentions("no Shop asset"));
}

TEST_F(RefreshTest, ABrokenWorksheetLeavesItsTableAndOnlyItsTable) {
  ReplaceInFile(folder_ / "Brooms.csv", "19,Broom_19_Nova,60.0", "19,Broom_19_Nova,fast");
  ReplaceInFile(folder_ / "Brooms.csv", "1,Broom_01_Bronze,36.0", "1,Broom_01_Bronze,44.5");
  ReplaceInFile(folder_ / "Buff.csv", "1,MushroomDash,1.3", "1,MushroomDash,1.4");
  SpreadsheetReader::SetSettings(SpreadsheetSettings{.source = folder_.string()});
  auto* s = MakeService(true);
  RunFrames(1);
  Deliver();
  // Broom 1 read cleanly, but the list is refreshed as a whole or not at all.
  EXPECT_FLOAT_EQ(tables_.brooms[0].defaultSpeed, 36.0f);
  EXPECT_FLOAT_EQ(tables_.FindBuff(1)->maxSpeed, 1.4f);
  EXPECT_TRUE(s->isRuntimeUpdateDone);
  EXPECT_TRUE(LogMentions("worksheet 'Brooms', row '19', column 'defaultSpeed'"));

  // A worksheet that never arrives keeps its table and leaves the done flag down.
  fs::remove(folder_ / "StageSetting.csv");
  auto* again = MakeService(true);
  RunFrames(1);
  Deliver();
  EXPECT_FALSE(again->isRuntimeUpdateDone);
  EXPECT_TRUE(LogMentions("Spreadsheet read of worksheet 'StageSetting' failed"));
}

TEST_F(RefreshTest, NothingIsRequestedWhenSwitchedOffPrivateOrWithoutSettings) {
  SpreadsheetReader::SetSettings(SpreadsheetSettings{.source = folder_.string()});
  auto* off = MakeService(false);
  auto* priv = MakeService(true, SheetStatus::PRIVATE);
  RunFrames(2);
  EXPECT_EQ(SpreadsheetReader::PendingCount(), 0u);
  EXPECT_FALSE(off->isRuntimeUpdateDone);
  EXPECT_FALSE(priv->isRuntimeUpdateDone);

  SpreadsheetReader::ClearSettings();  // and no settings file in the persistent folder
  auto* unset = MakeService(true);
  RunFrames(2);
  EXPECT_EQ(SpreadsheetReader::PendingCount(), 0u);
  EXPECT_FALSE(unset->isRuntimeUpdateDone);
  EXPECT_TRUE(LogMentions("cannot be refreshed from the spreadsheets: no spreadsheet source is set"));
}

TEST_F(RefreshTest, SettingsFileFromThePersistentFolder) {
  WriteFile(folder_ / "persistent" / SpreadsheetReader::kSettingsFileName,
            R"({"source": "http://127.0.0.1:1/{document}/{worksheet}.csv", "credentials": "c",
                "documents": {"equipment": "doc-1"}, "timeoutSeconds": 3})");
  auto settings = SpreadsheetReader::CurrentSettings();
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->documents["equipment"], "doc-1");
  EXPECT_EQ(settings->timeoutSeconds, 3);
  // An http source needs the access key for public reads and the credentials for private ones.
  EXPECT_EQ(SpreadsheetReader::CannotRead(SpreadsheetReader::Access::Public),
            std::optional<std::string>("no access key for public spreadsheets is set"));
  EXPECT_EQ(SpreadsheetReader::CannotRead(SpreadsheetReader::Access::Private), std::nullopt);

  WriteFile(folder_ / "persistent" / SpreadsheetReader::kSettingsFileName, "not json");
  EXPECT_FALSE(SpreadsheetReader::CurrentSettings());
  EXPECT_TRUE(LogMentions("is not a JSON object"));

  SpreadsheetReader::SetSettings(SpreadsheetSettings{.source = "http://user@host/{worksheet}", .accessKey = "key"});
  EXPECT_EQ(SpreadsheetReader::CannotRead(SpreadsheetReader::Access::Public),
            std::optional<std::string>("the spreadsheet source is no valid http(s) address"));
  SpreadsheetReader::SetSettings(SpreadsheetSettings{.source = "https://example.invalid/{worksheet}", .accessKey = "key"});
  EXPECT_EQ(SpreadsheetReader::CannotRead(SpreadsheetReader::Access::Public), std::nullopt);
}

TEST_F(RefreshTest, UnsafeNamesAreRefused) {
  SpreadsheetReader::SetSettings(SpreadsheetSettings{.source = folder_.string()});
  int calls = 0;
  for (const char* name : {"../Brooms", "a/b", "", "x\ny"}) {
    EXPECT_FALSE(SpreadsheetReader::PublicRead("doc", name, [&](const engine::Worksheet&) { ++calls; })) << name;
  }
  EXPECT_EQ(SpreadsheetReader::PendingCount(), 0u);
  EXPECT_EQ(calls, 0);
}

TEST_F(RefreshTest, LoopbackHttpSourceWithAccessKeyAndCredentials) {
  ReplaceInFile(folder_ / "Accessories.csv", "1,Gem_01_Altair,1,1,1,5.0", "1,Gem_01_Altair,1,1,1,7.5");
  SheetServer server(folder_);
  ASSERT_GT(server.port(), 0);
  SpreadsheetSettings settings;
  settings.source = "http://127.0.0.1:" + std::to_string(server.port()) + "/{document}/{worksheet}.csv";
  settings.accessKey = "test key&1";  // needs encoding in the address
  settings.credentials = "secret-token";
  settings.documents["equipment"] = "equipment-doc-7";
  // Ten reads at once against a server thread on a loaded machine: time enough for each.
  settings.timeoutSeconds = 60;
  SpreadsheetReader::SetSettings(settings);

  auto* s = MakeService(true);
  RunFrames(1);
  Deliver();
  EXPECT_TRUE(s->isRuntimeUpdateDone);
  EXPECT_FLOAT_EQ(tables_.accessories[0].defaultSpeed, 7.5f);
  EXPECT_EQ(server.requests(), 12);
  // Neither the key nor the credentials ever reach the log.
  EXPECT_FALSE(LogMentions("test key"));
  EXPECT_FALSE(LogMentions("test+key"));
  EXPECT_FALSE(LogMentions("secret-token"));

  // The adventure service's private read sends the credentials instead of the key.
  WriteFile(folder_ / "TalkControl.csv", "ID,text\n1,control\n");
  WriteFile(folder_ / "TalkText.csv", "ID,text\n1,こんにちは\n");
  WriteFile(folder_ / "TalkVoice.csv", "ID,text\n1,VOD_Talk_01\n");
  TalkTable control("TalkControl"), text("TalkText"), voice("TalkVoice");
  auto* go = engine::GameObject::Create("Adventure");
  go->SetActive(false);
  auto* adv = go->AddComponent<RuntimeAdventurePartUpdateService>();
  adv->updateOnPlay = true;
  adv->sheetStatus = SheetStatus::PRIVATE;
  adv->talkImportDataControl = {&control};
  adv->talkImportDataText = {&text};
  adv->talkImportDataVoice = {&voice};
  go->SetActive(true);
  RunFrames(1);
  Deliver();
  EXPECT_EQ(control.line, "control");
  EXPECT_EQ(text.line, "こんにちは");
  EXPECT_EQ(voice.line, "VOD_Talk_01");
  EXPECT_TRUE(adv->isRuntimeUpdateDone);
  RunFrames(1);
  EXPECT_FALSE(adv->isRuntimeUpdateDone);  // cleared once logged
  EXPECT_TRUE(log.Contains("############# Adventure part update complete ##############"));
  EXPECT_EQ(server.lastDocument(), "talk");

  // A redirect is followed by a public read, never by a private one (it would carry the
  // credentials along).
  SpreadsheetSettings moved = settings;
  moved.source = "http://127.0.0.1:" + std::to_string(server.port()) + "/moved/{document}/{worksheet}.csv";
  moved.accessKey = "plainkey";
  SpreadsheetReader::SetSettings(moved);
  int publicCalls = 0, privateCalls = 0;
  ASSERT_TRUE(SpreadsheetReader::PublicRead("equipment", "Brooms", [&](const engine::Worksheet&) { ++publicCalls; }));
  ASSERT_TRUE(SpreadsheetReader::PrivateRead("equipment", "Brooms", [&](const engine::Worksheet&) { ++privateCalls; }));
  Deliver();
  EXPECT_EQ(publicCalls, 1);
  EXPECT_EQ(privateCalls, 0);
  EXPECT_TRUE(LogMentions("Spreadsheet read of worksheet 'Brooms' failed: HTTP 302"));

  // A refused answer is logged by status and host only.
  SpreadsheetSettings wrong = settings;
  wrong.accessKey = "wrong key";
  wrong.credentials.clear();
  SpreadsheetReader::SetSettings(wrong);
  int calls = 0;
  ASSERT_TRUE(SpreadsheetReader::PublicRead("equipment", "Brooms", [&](const engine::Worksheet&) { ++calls; }));
  Deliver();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(LogMentions("Spreadsheet read of worksheet 'Brooms' failed: HTTP 403 from 127.0.0.1:"));
  EXPECT_FALSE(LogMentions("wrong"));
}

TEST_F(RefreshTest, AnAnswerForADestroyedServiceIsDropped) {
  SpreadsheetReader::SetSettings(SpreadsheetSettings{.source = folder_.string()});
  ReplaceInFile(folder_ / "StageSetting.csv", "1,1,2,30", "1,1,5,30");
  auto* s = MakeService(true);
  RunFrames(1);
  engine::Object::Destroy(s->gameObject());
  RunFrames(1);  // destroyed at the end of this frame; answers may still be in flight
  ASSERT_TRUE(SpreadsheetReader::WaitForBackground(std::chrono::seconds(10)));
  RunFrames(1);
  // Either delivered before the destruction or dropped: never a crash. When dropped the
  // table keeps its old row.
  EXPECT_TRUE(tables_.stageSetting.rap[0] == 2 || tables_.stageSetting.rap[0] == 5);
}
