// The save manager: loading with its fallback chain, the new game, storage, and the rules
// of the accessors.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <limits>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/save/AndroidSaveLoad.h"
#include "core/save/EditorSaveLoad.h"
#include "core/save/PS4SaveLoad.h"
#include "core/save/SaveDataManager.h"
#include "core/save/SaveDataStream.h"
#include "core/save/SaveFileIO.h"
#include "core/save/StandAloneWinSaveLoad.h"
#include "engine/GameObject.h"
#include "support/EngineFixture.h"

using engine::LogLevel;
using T = SaveDataTypes;
namespace fs = std::filesystem;

namespace {

// A path that cannot be opened gives an empty vector, not an error, so a comparison against a
// missing file fails on content. The stream buffer iterators copy raw bytes; formatted extraction
// would skip whitespace bytes and change the data.
std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Opening the stream empties an existing file first, so shorter content leaves no old tail. The
// stream is a temporary that closes at the end of the statement, so a manager started on the next
// line finds the bytes in place. A failed write is not reported.
void WriteBytes(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Settings an older record must hold to be played; a record as constructed holds zeros there,
// which the load repairs (and logs).
template <class R>
void Playable(R& r) {
  // Tests pass records of all three types, GameData, GameData_v1_1_0 and GameData_v1_2_0, so the
  // fields set here must exist under the same names in each. Several tests compare the log line by
  // line or count its errors and warnings, and a repair message would upset those expectations.
  r.language = r.voiceLanguage = engine::Application::kLanguageEnglish;
  r.dominantHand = static_cast<std::int32_t>(InputManager::DominantHand::Right);
  r.broomID = 1;
  r.startHeadHight = 1.2f;
}

// Gives each test an empty data folder of its own and points the engine's persistent data path at
// it. A restart of the game is played by calling Manager() again: the new manager loads whatever
// data.bin an earlier one left in the folder, while the earlier one stays alive with its own
// record. The file helpers look into that same folder, and LinesFrom cuts the log down to what one
// step added.
class SaveManagerTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    static std::atomic<int> counter{0};
    // The process id separates test programs running at the same time, and the counter separates
    // tests within one program, giving names such as broom-save-4711-0 and then broom-save-4711-1.
    // A process id can come round again, so a folder left under the same name is removed before
    // the new one is made.
    dir = fs::temp_directory_path() / ("broom-save-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Has to be set before a manager is initialised, or its back end would work in some other
    // folder.
    engine::Application::SetPersistentDataPath(dir);
    engine::Application::SetSystemLanguage(engine::Application::kLanguageEnglish);
  }
  // The folder goes last, so nothing that runs in the base teardown finds it missing. The system
  // language is static state shared by all tests in the program, so it is put back to English here
  // for whichever test follows.
  void TearDown() override {
    EngineFixture::TearDown();
    engine::Application::SetSystemLanguage(engine::Application::kLanguageEnglish);
    // With an error code the removal cannot throw, so a file that will not go does not turn a
    // passed test into a failed one.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // A manager on an object of its own; AutoSave off unless asked, so that tests choose when
  // the file is written.
  SaveDataManager* Manager(bool init = true, bool autoSave = false) {
    // The engine object carries the component, so callers hold a plain pointer and do not delete
    // it. AutoSave is set before Init, and passing init as false leaves room to change other
    // settings, such as AutoLoad, before the load happens.
    auto* m = engine::GameObject::Create("SaveDataManager")->AddComponent<SaveDataManager>();
    m->AutoSave = autoSave;
    if (init) m->Init();
    return m;
  }

  fs::path file() const { return dir / "data.bin"; }
  // The temporary files of the save's writes (not links planted under such names).
  std::vector<fs::path> TemporaryFiles() const {
    std::vector<fs::path> out;
    // Searching backwards from position 0 can match at the start of the name alone, which makes
    // this a prefix test: data.bin.tmp without the hyphen is not counted. Directory order is
    // unspecified, so callers compare the number of files or search among them and do not rely on
    // positions.
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().rfind("data.bin.tmp-", 0) == 0 && !e.is_symlink()) out.push_back(e.path());
    return out;
  }

  // The texts of the log lines from `from` on.
  std::vector<std::string> LinesFrom(std::size_t from) const {
    std::vector<std::string> t = log.Texts();
    // A start beyond the end is clamped to the size, so it gives an empty list instead of an
    // iterator outside the vector.
    return std::vector<std::string>(t.begin() + static_cast<std::ptrdiff_t>(std::min(from, t.size())), t.end());
  }

  fs::path dir;
};

}  // namespace

// ---- start-up and storage ----

TEST_F(SaveManagerTest, WithoutAFileANewGameStartsAndNothingIsWrittenUntilSave) {
  SaveDataManager* m = Manager();
  EXPECT_TRUE(log.Contains("新しいSave Dataを作成"));
  // Checked ahead of the Save further down, since that call creates the file.
  EXPECT_FALSE(fs::exists(file()));
  T::GameData_v1_2_0* r = m->CurrentGameData();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(*r->partnershipLevel, std::vector<std::int32_t>(7, 1));
  EXPECT_EQ(r->partnerOfLumethCup, 1);
  EXPECT_EQ(r->broomID, 1);
  EXPECT_TRUE(m->HasBroom(1));
  EXPECT_EQ(r->addMagicStoneData->partnerId, -1);
  EXPECT_EQ(r->addMagicStoneData->partnerLevel, 0);
  EXPECT_EQ(r->addMagicStoneData->addNum, 0);
  EXPECT_FLOAT_EQ(r->startHeadHight, 1.2f);
  EXPECT_EQ(r->language, 10);
  EXPECT_EQ(r->voiceLanguage, 10);
  EXPECT_EQ(m->GetDominantHand(), InputManager::DominantHand::Right);
  EXPECT_EQ(m->GetAvatarSelectData(), (std::vector<std::uint8_t>{1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(*r->stageRecord->stageClearCountArray, std::vector<std::int16_t>(20, 0));
  // One flat list of 20 stages with 3 challenges each, hence 60 cells.
  EXPECT_EQ(r->stageRecord->stageChallengeClearArray->cells, std::vector<bool>(60, false));
  EXPECT_EQ(*r->stageRecord->bestRareGhostKillsCountArray, std::vector<std::int16_t>(20, 0));
  EXPECT_EQ(m->GetDifficulty(), T::Difficulty::Normal);
  // Position 0 is no broom, but takes part like any other.
  std::vector<std::int32_t> locked{0};
  // Broom ids run from 0 to 19. A new game owns broom 1, so the locked list is 0 followed by 2 to
  // 19, which is 19 ids in ascending order; the comparison depends on that order.
  for (int id = 2; id < 20; ++id) locked.push_back(id);
  EXPECT_EQ(m->GetBroomIDs(T::StatusLock), locked);

  m->Save();
  EXPECT_TRUE(log.Contains("WriteSaveData"));
  EXPECT_TRUE(fs::exists(file()));
}

TEST_F(SaveManagerTest, ANewGameTakesTheSystemLanguage) {
  engine::Application::SetSystemLanguage(engine::Application::kLanguageJapanese);
  // No manager here saves, so each call finds no file and starts another new game with the system
  // language of that moment. A file written in between would bring back the language stored in its
  // record instead.
  EXPECT_EQ(Manager()->GetTextLanguage(), 22);
  EXPECT_EQ(Manager()->GetVoiceLanguage(), 22);
  engine::Application::SetSystemLanguage(6);  // neither: English
  EXPECT_EQ(Manager()->GetTextLanguage(), 10);
}

TEST_F(SaveManagerTest, TheNextStartReadsTheSavedRecord) {
  SaveDataManager* first = Manager();
  first->AddOmbrahavenPoint(300);
  first->AddStageChallengeClearFlag(20, 2);
  first->SetDifficulty(T::Difficulty::Hard);
  first->Save();
  EXPECT_EQ(ReadBytes(dir / "data.bin").back(), 11);

  // The position is taken before the second start, so that LinesFrom leaves out what the first
  // manager logged. The exact two-line list then shows that the current record type was read
  // directly: a fallback, conversion or repair would add lines.
  const std::size_t at = log.Lines().size();
  SaveDataManager* second = Manager();
  EXPECT_EQ(LinesFrom(at), (std::vector<std::string>{"Save Dataを見つけたのでロード", "LoadSaveData"}));
  // Index 0 of the currency pair is the Ombrahaven points and index 1 the magic stones; the other
  // tests read it the same way.
  EXPECT_EQ(second->GetCurrency()[0], 300);
  EXPECT_TRUE(second->CheckStageChallengeClearFlag(20)[2]);
  EXPECT_TRUE(second->IsDifficultyHard());
  // Both managers are alive, so different addresses prove that the values travelled through the
  // file and are not one shared record.
  EXPECT_NE(second->CurrentGameData(), first->CurrentGameData());
}

TEST_F(SaveManagerTest, AVersion10FileGoesThroughTheFallbackChainInOrder) {
  T::GameData old;
  Playable(old);
  old.ombrahavenPoint = 1234;
  old.stageRecord = std::make_shared<T::GameData::StageRecord>();
  (*old.stageRecord->stageClearCountArray)[0] = 1;
  old.addMagicStoneData = std::make_shared<T::GameData::AddMagicStoneData>();
  old.addMagicStoneData->partnerId = -1;
  WriteBytes(file(), SaveDataStream::Serialize(old));

  SaveDataManager* m = Manager();
  struct L {
    LogLevel level;
    std::string text;
  };
  // The first read wants GameData_v1_2_0, finds GameData and logs the error. The GameData_v1_1_0
  // attempt then logs its success line followed by its failure warning, and the GameData attempt
  // succeeds. Conversion climbs one type at a time, GameData to GameData_v1_1_0 to
  // GameData_v1_2_0, and ends with the closing line. Both the order and the levels are part of the
  // expectation.
  const std::vector<L> expected = {
      {LogLevel::Info, "Save Dataを見つけたのでロード"},
      {LogLevel::Info, "LoadSaveData"},
      {LogLevel::Error, "the save holds a GameData record, not a GameData_v1_2_0"},
      {LogLevel::Info, "GameData_v1_1_0 への Deserialize に成功"},
      {LogLevel::Warning, "GameData_v1_1_0 への Deserialize に失敗"},
      {LogLevel::Info, "GameData への Deserialize に成功"},
      {LogLevel::Info, "ConvertToLatestSaveData : GameData"},
      {LogLevel::Info, "ConvertToLatestSaveData : GameData_v1_1_0"},
      {LogLevel::Info, "ConvertToLatestSaveData : GameData_v1_2_0"},
      {LogLevel::Info, "最新なのでこれで終了！"},
  };
  const auto& lines = log.Lines();
  // A fatal check, because the loop below indexes the log by the expected count and would run past
  // the end of a shorter one.
  ASSERT_EQ(lines.size(), expected.size()) << testing::PrintToString(log.Texts());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(lines[i].level, expected[i].level) << i;
    EXPECT_EQ(lines[i].text, expected[i].text) << i;
  }
  EXPECT_EQ(m->GetCurrency()[0], 1234);
  EXPECT_EQ(m->MaxClearStageNumber(), 1);
  EXPECT_FALSE(m->IsMultiPlayTutorialClear());
  // The test sets no avatar status in the old record, yet the converted one must hold a full array
  // of ten zeros, so that later code can index it without checking its length.
  EXPECT_EQ(*m->CurrentGameData()->avatarStatus, std::vector<std::uint8_t>(10, 0));
}

TEST_F(SaveManagerTest, AVersion11FileIsReadByTheFirstFallback) {
  T::GameData_v1_1_0 old;
  Playable(old);
  old.magicStone = 8;
  old.isMultiPlayTutorialClear = true;
  WriteBytes(file(), SaveDataStream::Serialize(old));
  SaveDataManager* m = Manager();
  // Skips the two opening lines, which are the same for any file found. A single error is followed
  // by a successful first fallback, so conversion starts at GameData_v1_1_0 and the GameData
  // attempt does not appear. The exact list also shows that filling in the absent nested records
  // during this conversion logs nothing.
  EXPECT_EQ(LinesFrom(2), (std::vector<std::string>{"the save holds a GameData_v1_1_0 record, not a GameData_v1_2_0",
                                                    "GameData_v1_1_0 への Deserialize に成功",
                                                    "ConvertToLatestSaveData : GameData_v1_1_0",
                                                    "ConvertToLatestSaveData : GameData_v1_2_0", "最新なのでこれで終了！"}));
  EXPECT_EQ(m->GetCurrency()[1], 8);
  EXPECT_TRUE(m->IsMultiPlayTutorialClear());
  // It had neither nested record: both are new-game parts now.
  EXPECT_EQ(m->GetAddMagicStoneData()->partnerId, -1);
  EXPECT_EQ(m->MaxClearStageNumber(), 0);
  // The fresh stage record holds no rank for stage 3, so the first one offered counts as a best.
  EXPECT_TRUE(m->CheckBestRank(3, 2));
}

TEST_F(SaveManagerTest, AnUnreadableFileIsKeptAsideAndANewGameStarts) {
  const std::vector<std::uint8_t> garbage{'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};
  WriteBytes(file(), garbage);
  SaveDataManager* m = Manager();

  const auto& lines = log.Lines();
  ASSERT_EQ(lines.size(), 7u) << testing::PrintToString(log.Texts());
  EXPECT_EQ(lines[2].level, LogLevel::Error);  // the first read's error
  EXPECT_EQ(lines[3].text, "GameData_v1_1_0 への Deserialize に失敗");
  EXPECT_EQ(lines[3].level, LogLevel::Warning);
  EXPECT_EQ(lines[4].text, "GameData への Deserialize に失敗");
  EXPECT_EQ(lines[4].level, LogLevel::Warning);
  EXPECT_EQ(lines[5].level, LogLevel::Error);
  const fs::path kept = dir / "data.bin.unreadable";
  EXPECT_EQ(lines[6].text, "The unreadable save data was kept as " + kept.string() + "; a new game starts");
  EXPECT_EQ(ReadBytes(kept), garbage);
  // The old name must be free again after the bytes were moved aside; otherwise the next start
  // would stumble over the same file.
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_EQ(m->GetCurrency()[0], 0);
  EXPECT_TRUE(m->HasBroom(1));

  // The next save writes data.bin afresh, and it reads back.
  m->AddMagicStone(3);
  m->Save();
  EXPECT_EQ(Manager()->GetCurrency()[1], 3);

  // A second unreadable file never replaces the first kept copy.
  std::vector<std::uint8_t> truncated = ReadBytes(file());
  // Half of a valid save starts like a real one but breaks off, which makes it a different kind of
  // unreadable from the plain text used first. The first kept copy already holds the plain name,
  // so this one gets the suffix .1 and both stay available.
  truncated.resize(truncated.size() / 2);
  WriteBytes(file(), truncated);
  Manager();
  EXPECT_EQ(ReadBytes(kept), garbage);
  EXPECT_EQ(ReadBytes(dir / "data.bin.unreadable.1"), truncated);
  EXPECT_TRUE(log.Contains("The unreadable save data was kept as " + (dir / "data.bin.unreadable.1").string() +
                           "; a new game starts"));
}

TEST_F(SaveManagerTest, AFileTooLargeToBeASaveIsNotReadButKeptAside) {
  WriteBytes(file(), {1});
  // The shift gives 65 * 1,048,576 = 68,157,440 bytes. The one-byte write before it is needed
  // because resize_file works on an existing file. Refusal by size ends on the same path as
  // unreadable content: the file is set aside and a new game starts.
  fs::resize_file(file(), std::uintmax_t{65} << 20);  // sparse: costs no disk
  SaveDataManager* m = Manager();
  EXPECT_TRUE(log.ContainsSubstring("is too large to be a save"));
  EXPECT_TRUE(fs::exists(dir / "data.bin.unreadable"));
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_TRUE(m->HasBroom(1));
}

TEST_F(SaveManagerTest, ACurrentRecordWithoutItsNestedRecordsGetsNewGameOnes) {
  T::GameData_v1_2_0 bare;  // as constructed
  Playable(bare);
  bare.ombrahavenPoint = 50;
  WriteBytes(file(), SaveDataStream::Serialize(bare));
  SaveDataManager* m = Manager();
  EXPECT_EQ(m->GetCurrency()[0], 50);
  EXPECT_EQ(m->GetAddMagicStoneData()->partnerId, -1);
  // Besides reporting a first clear, this shows that the stage record put in by the load has a
  // count array ready for use, starting at zero.
  EXPECT_EQ(m->AddStageClearCount_checkThatIsFirstTime(1), true);
  // The file already holds the current type, so no conversion runs. The two warnings match the two
  // nested records that had to be supplied.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(SaveManagerTest, AWriteInterruptedPartWayLeavesTheOldSave) {
  SaveDataManager* m = Manager();
  m->AddOmbrahavenPoint(100);
  m->Save();
  const std::vector<std::uint8_t> before = ReadBytes(file());
  // The write probe belongs to AndroidSaveLoad and not to the ISaveLoad interface, so the test
  // needs the concrete type. The cast also confirms which back end the manager picked on this
  // platform.
  auto* backEnd = dynamic_cast<AndroidSaveLoad*>(m->saveLoad());
  ASSERT_NE(backEnd, nullptr);

  // A crash after the first kilobyte of the new file, then one after it is complete but
  // before it replaced the old one. Each leaves its temporary file, as a crash would.
  m->AddOmbrahavenPoint(900);
  std::size_t left = 0;
  for (save_io::WriteStep stopAt : {save_io::WriteStep::Writing, save_io::WriteStep::Flushed}) {
    // The probe is asked at each step of a write: true lets it go on, false abandons it there. The
    // step is captured by value because the back end keeps the probe after this loop variable is
    // gone, until it is replaced or cleared.
    backEnd->SetWriteProbeForTesting([stopAt](save_io::WriteStep step, std::size_t) { return step != stopAt; });
    m->Save();
    EXPECT_EQ(ReadBytes(file()), before);
    // The abandoned files add up, one after the first pass and two after the second, so the second
    // write neither reused nor removed the first one's leftover.
    EXPECT_EQ(TemporaryFiles().size(), ++left);
    // The manager under test holds 1000 in memory, but a fresh start must still read the 100 of
    // the last complete save.
    EXPECT_EQ(Manager()->GetCurrency()[0], 100);
  }
  std::vector<std::uintmax_t> sizes;
  for (const fs::path& t : TemporaryFiles()) sizes.push_back(fs::file_size(t));
  // The write stopped at Flushed must have left a file of the full serialized size, which proves
  // that it was complete and lacked just the replacement step. The listing has no fixed order, so
  // the size is searched for among both leftovers.
  EXPECT_NE(std::find(sizes.begin(), sizes.end(), SaveDataStream::Serialize(*m->CurrentGameData()).size()), sizes.end());

  // The next complete write replaces the old save and leaves no temporary file of its own.
  backEnd->SetWriteProbeForTesting(nullptr);
  m->Save();
  EXPECT_EQ(TemporaryFiles().size(), left);
  EXPECT_EQ(Manager()->GetCurrency()[0], 1000);
}

TEST_F(SaveManagerTest, APlantedTemporaryLinkIsNeverWrittenThrough) {
  const fs::path victim = dir / "victim.txt";
  WriteBytes(victim, {'k', 'e', 'e', 'p'});
  // Links under the temporary names older builds used and under the current prefix.
  for (const std::string& name : {std::string("data.bin.tmp"), std::string("data.bin.tmp-"), std::string("data.bin.tmp-0")})
    fs::create_symlink(victim, dir / name);
  // A writer that opened one of these names in the ordinary way would follow the link and
  // overwrite the victim. The save has to succeed all the same, leaving the victim's bytes and the
  // link data.bin.tmp as they were.
  SaveDataManager* m = Manager();
  m->AddMagicStone(7);
  m->Save();
  EXPECT_EQ(ReadBytes(victim), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
  EXPECT_EQ(fs::read_symlink(dir / "data.bin.tmp"), victim);
  EXPECT_EQ(Manager()->GetCurrency()[1], 7);
}

TEST_F(SaveManagerTest, TwoWritersOnOneFolderNeverShareATemporaryFile) {
  SaveDataManager* first = Manager();
  first->AddOmbrahavenPoint(111);
  SaveDataManager* second = Manager();
  second->AddOmbrahavenPoint(222);
  auto* firstEnd = dynamic_cast<AndroidSaveLoad*>(first->saveLoad());
  ASSERT_NE(firstEnd, nullptr);
  // The second game writes its whole save while the first is half-way through its own.
  bool nested = false;
  // The flag is set before the inner save and makes it run once, even if the Writing step is
  // reported several times. The second manager has no probe, so its save does not come back in
  // here. The lambda refers to locals of this test, so the first manager must not save after the
  // test body ends; with AutoSave off, its destruction does not.
  firstEnd->SetWriteProbeForTesting([&](save_io::WriteStep step, std::size_t) {
    if (step == save_io::WriteStep::Writing && !nested) {
      nested = true;
      second->Save();
      EXPECT_EQ(Manager()->GetCurrency()[0], 222) << "the second save is whole";
    }
    return true;
  });
  first->Save();
  // Without this check the test could pass even if the probe had not run and the two writes had
  // not overlapped.
  ASSERT_TRUE(nested);
  // The later rename wins, whole: never a mix of the two and never an empty file.
  EXPECT_EQ(ReadBytes(file()), SaveDataStream::Serialize(*first->CurrentGameData()));
  EXPECT_EQ(Manager()->GetCurrency()[0], 111);
  EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(SaveManagerTest, ASaveNameThatIsNotAFileIsLeftAloneAndANewGameStarts) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::function<bool(const fs::path&)> stillThere;
  };
  // Each of these would trap a plain read: a folder has no bytes to give, opening a FIFO for
  // reading blocks while there is no writer, and /dev/zero has no end. A load that did not check
  // the file type first would hang here instead of failing. The makers return void because a fatal
  // assertion can only be used in a function that does.
  const Case cases[] = {
      {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); },
       [](const fs::path& p) { return fs::is_directory(p / "inside"); }},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       [](const fs::path& p) { return fs::is_fifo(p); }},
      {"a link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       [](const fs::path& p) { return fs::is_symlink(p) && fs::read_symlink(p) == "/dev/zero"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    // Clears the previous case's object under the same name. For a link this removes the link and
    // not its target.
    fs::remove_all(file(), ec);
    c.make(file());
    // Emptied for each case, so that the message and the error count below belong to this start
    // alone.
    log.Clear();
    SaveDataManager* m = Manager();
    ASSERT_NE(m->CurrentGameData(), nullptr);
    EXPECT_TRUE(m->HasBroom(1)) << "a new game";
    EXPECT_TRUE(log.ContainsSubstring("it is not a save and is left alone"));
    EXPECT_TRUE(c.stillThere(file()));
    // Being left alone includes the name: unlike an unreadable regular file, the object is not
    // moved aside.
    EXPECT_FALSE(fs::exists(dir / "data.bin.unreadable"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << testing::PrintToString(log.Texts());
  }
}

TEST_F(SaveManagerTest, OneGameAtATimeHoldsTheDataFolder) {
  // The exclusion also holds between two locks within one process, which is what lets a single
  // test play both games.
  save_io::FolderLock first, second;
  std::string why;
  EXPECT_EQ(first.Acquire(dir, &why), save_io::FolderLock::Result::Locked) << why;
  EXPECT_EQ(second.Acquire(dir, &why), save_io::FolderLock::Result::Busy);
  EXPECT_NE(why.find("in use by another running game"), std::string::npos) << why;
  first.Release();
  EXPECT_EQ(second.Acquire(dir, &why), save_io::FolderLock::Result::Locked) << why;
  // Moving hands the lock over without releasing it. If the move let go of the folder even
  // briefly, or the emptied source gave it up later, the next attempt through the first lock would
  // succeed instead of reporting Busy.
  save_io::FolderLock moved = std::move(second);
  EXPECT_TRUE(moved.held());
  EXPECT_EQ(first.Acquire(dir), save_io::FolderLock::Result::Busy) << "a moved lock is still held";

  WriteBytes(dir / "plain", {1});
  save_io::FolderLock onAFile;
  // Failed is kept apart from Busy: a plain file or a missing path cannot be locked at all,
  // whether or not another game is running.
  EXPECT_EQ(onAFile.Acquire(dir / "plain", &why), save_io::FolderLock::Result::Failed);
  EXPECT_EQ(onAFile.Acquire(dir / "missing", &why), save_io::FolderLock::Result::Failed);
}

TEST_F(SaveManagerTest, AFailedWriteIsReportedAndKeepsTheOldSave) {
  SaveDataManager* m = Manager();
  EXPECT_FALSE(m->LastSaveSucceeded()) << "nothing saved yet";
  m->Save();
  EXPECT_TRUE(m->LastSaveSucceeded());
  const std::vector<std::uint8_t> before = ReadBytes(file());
  m->AddMagicStone(5);
  const int errors = log.Count(LogLevel::Error);
  const std::vector<std::uint8_t> bytes = SaveDataStream::Serialize(*m->CurrentGameData());
  // Declared outside the block because the results are checked after the limit is restored.
  // Reading the file needs a descriptor too, and under the tight limit ReadBytes would return
  // nothing.
  bool written;
  {
    // No file can be opened, so the temporary file cannot be created (the limit is below the
    // next free descriptor).
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    // dup returns the lowest free descriptor, and closing it frees that number again. If it was 5,
    // then 0 to 4 are taken, and a limit of 5 allows no number above 4, so the next open must
    // fail. Only the soft limit is lowered, which an ordinary process may raise again up to the
    // hard one.
    int next = ::dup(0);
    ASSERT_GE(next, 0);
    ::close(next);
    rlimit tight = old;
    tight.rlim_cur = static_cast<rlim_t>(next);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    // The failure is provoked twice: directly at the back end, for its return value, and then
    // through the manager, for what it remembers of its last save.
    written = m->saveLoad()->WriteSaveData(bytes);
    m->Save();
    ::setrlimit(RLIMIT_NOFILE, &old);
  }
  EXPECT_FALSE(written);
  EXPECT_FALSE(m->LastSaveSucceeded()) << "the manager knows its last save was lost";
  EXPECT_GT(log.Count(LogLevel::Error), errors);
  EXPECT_EQ(ReadBytes(file()), before);
}

TEST_F(SaveManagerTest, DeletingTheSaveAndInitAgainStartsANewGame) {
  SaveDataManager* m = Manager();
  m->AddOmbrahavenPoint(500);
  m->Save();
  T::GameData_v1_2_0* old = m->CurrentGameData();
  std::unique_ptr<ISaveLoad> backEnd = SaveDataManager::GetPlatformSaveLoad();
  backEnd->Initialize();
  backEnd->DeleteSaveData();
  EXPECT_FALSE(fs::exists(file()));
  // Init on a running manager replaces the record. Pointers from CurrentGameData taken earlier
  // must not be used afterwards; the old one serves here for comparison alone.
  m->Init();
  EXPECT_NE(m->CurrentGameData(), old);
  EXPECT_EQ(m->GetCurrency()[0], 0);
}

TEST_F(SaveManagerTest, TheManagerSavesWhenDestroyedOnlyWithAutoSave) {
  SaveDataManager* quiet = Manager(true, false);
  engine::Object::Destroy(quiet->gameObject());
  // Running a frame after Destroy lets the destruction finish before the folder is examined. The
  // first half leaves no file behind, so the 2 stones read at the end can have come from the
  // AutoSave manager alone.
  RunFrames(1);
  EXPECT_FALSE(fs::exists(file()));
  SaveDataManager* m = Manager(true, true);
  m->AddMagicStone(2);
  engine::Object::Destroy(m->gameObject());
  RunFrames(1);
  EXPECT_EQ(Manager()->GetCurrency()[1], 2);
}

TEST_F(SaveManagerTest, WithoutAutoLoadInitLeavesTheRecordAbsentAndAccessorsSafe) {
  SaveDataManager* m = Manager(false);
  // Has to be switched off before Init, which is why the manager is created uninitialised. With no
  // record, accessors answer with false, zero or null, and Save creates no file, so a missing load
  // cannot overwrite a save with nothing.
  m->AutoLoad = false;
  m->Init();
  EXPECT_EQ(m->CurrentGameData(), nullptr);
  EXPECT_FALSE(m->AddOmbrahavenPoint(10));
  EXPECT_EQ(m->GetBroomsStatus(), nullptr);
  EXPECT_EQ(m->GetCurrency()[0], 0);
  EXPECT_EQ(m->MaxClearStageNumber(), 0);
  m->Save();
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_GE(log.Count(LogLevel::Error), 4);
}

TEST_F(SaveManagerTest, BackEnds) {
  AndroidSaveLoad android;
  android.Initialize();
  EXPECT_EQ(android.filePath, dir.string() + "/data.bin");
  EXPECT_FALSE(android.SaveDataExists());
  // The list holds raw pointers, and each is taken over by a unique_ptr at the top of its pass,
  // which deletes it through the interface. The Android back end acts as the observer: it sees the
  // file appear and vanish, so these back ends share one file in the data folder.
  for (ISaveLoad* b : std::initializer_list<ISaveLoad*>{new EditorSaveLoad, new StandAloneWinSaveLoad}) {
    std::unique_ptr<ISaveLoad> owned(b);
    b->Initialize();
    EXPECT_TRUE(b->WriteSaveData({1, 2, 3}));
    EXPECT_TRUE(android.SaveDataExists());
    std::vector<std::uint8_t> got;
    // The bytes arrive through a callback, and the next line already compares them, so the
    // callback has to run before LoadSaveData returns.
    b->LoadSaveData([&](const std::vector<std::uint8_t>& bytes) { got = bytes; });
    EXPECT_EQ(got, (std::vector<std::uint8_t>{1, 2, 3}));
    b->DeleteSaveData();
    EXPECT_FALSE(android.SaveDataExists());
  }
  // This back end stores nothing: a write reports failure, a load does not call back, and setting
  // aside gives an empty path. Code that waits for the load callback must therefore cope with its
  // not coming.
  PS4SaveLoad ps4;
  ps4.Initialize();
  EXPECT_FALSE(ps4.WriteSaveData({1}));
  EXPECT_FALSE(ps4.SaveDataExists());
  bool called = false;
  ps4.LoadSaveData([&](const std::vector<std::uint8_t>&) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_EQ(ps4.SetAsideSaveData(), "");
}

// ---- accessors ----

TEST_F(SaveManagerTest, CurrenciesNeverGoBelowZero) {
  SaveDataManager* m = Manager();
  ASSERT_TRUE(m->AddOmbrahavenPoint(300));
  EXPECT_TRUE(log.Contains("<color=green>現在のオンポ量 ： 300</color>"));
  // 300 - 500 would be -200, so the whole change is refused and the balance stays at 300; it is
  // not cut to zero. Spending exactly what is there, 300 - 300 = 0, is allowed, and
  // HasOmbrahavenPoint likewise counts an equal amount as enough.
  EXPECT_FALSE(m->AddOmbrahavenPoint(-500));
  EXPECT_TRUE(log.Contains("オンポがマイナスに達しようとしたため、エラー"));
  EXPECT_EQ(m->GetCurrency()[0], 300);
  EXPECT_TRUE(m->HasOmbrahavenPoint(300));
  EXPECT_FALSE(m->HasOmbrahavenPoint(301));
  EXPECT_TRUE(m->AddOmbrahavenPoint(-300));
  EXPECT_EQ(m->GetCurrency()[0], 0);

  EXPECT_TRUE(m->AddMagicStone(5));
  EXPECT_TRUE(log.Contains("<color=green>現在の石量 ： 5</color>"));
  EXPECT_FALSE(m->AddMagicStone(-6));
  EXPECT_TRUE(log.Contains("石がマイナスに達しようとしたため、エラー"));
  EXPECT_TRUE(m->HasMagicStone(5));
  EXPECT_EQ(m->GetCurrency(), (std::array<std::int32_t, 2>{0, 5}));
  EXPECT_TRUE(log.Contains("OmbrahavenPoint:0, MagicStone:5"));

  // A sum past the 32-bit range stops at its top instead of wrapping to a debt.
  m->CurrentGameData()->ombrahavenPoint = std::numeric_limits<std::int32_t>::max() - 1;
  // 2147483646 + 10 does not fit, so the balance stops at 2147483647. The call still reports
  // success, although less than the requested amount was added.
  EXPECT_TRUE(m->AddOmbrahavenPoint(10));
  EXPECT_EQ(m->GetCurrency()[0], std::numeric_limits<std::int32_t>::max());
  m->ClearAllOmbraPointAndMagicStone();
  EXPECT_EQ(m->GetCurrency(), (std::array<std::int32_t, 2>{0, 0}));
}

TEST_F(SaveManagerTest, PartnerLevelsGiveAStoneAndANoticeEveryTenLevels) {
  SaveDataManager* m = Manager();
  // A reference to the record's own array, so the values set below are what AddPartnershipLevel
  // sees. Partner ids start at 1 and positions at 0: partner 3 is levels[2].
  auto& levels = *m->GetPartnershipLevel();
  levels[2] = 9;
  // 9 becomes 10, a multiple of ten, which adds one stone and fills the notice with partner 3,
  // level 10 and one stone. The step from 5 to 6 further down adds no stone and leaves that notice
  // standing.
  m->AddPartnershipLevel(3);
  EXPECT_EQ(levels[2], 10);
  EXPECT_EQ(m->GetCurrency()[1], 1);
  auto notice = m->GetAddMagicStoneData();
  EXPECT_EQ(notice->partnerId, 3);
  EXPECT_EQ(notice->partnerLevel, 10);
  EXPECT_EQ(notice->addNum, 1);

  levels[4] = 5;
  m->AddPartnershipLevel(5);
  EXPECT_EQ(levels[4], 6);
  EXPECT_EQ(m->GetCurrency()[1], 1);
  EXPECT_EQ(m->GetAddMagicStoneData()->partnerId, 3);

  // 99 is the highest level. A further call neither raises it nor gives a stone, so a stone at 100
  // is not reachable.
  levels[0] = 99;
  m->AddPartnershipLevel(1);
  EXPECT_EQ(levels[0], 99);
  EXPECT_EQ(m->GetCurrency()[1], 1);

  for (int bad : {0, 8, -1}) {
    m->AddPartnershipLevel(bad);
    EXPECT_EQ(log.Lines().back().text, "パートナーID が不正です");
  }
  EXPECT_EQ(levels, (std::vector<std::int32_t>{99, 1, 10, 1, 6, 1, 1}));

  m->ResetAddMagicStoneData();
  // The notice pointer was fetched before the reset and still shows the change, so the reset
  // writes into the shared object instead of replacing it. It leaves -1 in all three fields, while
  // a new game has 0 for level and number.
  EXPECT_EQ(notice->partnerId, -1);
  EXPECT_EQ(notice->partnerLevel, -1);
  EXPECT_EQ(notice->addNum, -1);
  auto replacement = std::make_shared<T::GameData_v1_2_0::AddMagicStoneData>();
  replacement->partnerId = 6;
  m->SetAddMagicStoneData(replacement);
  EXPECT_EQ(m->GetAddMagicStoneData(), replacement);
}

TEST_F(SaveManagerTest, ClearCountsAndTheUnlocksTheyOpen) {
  SaveDataManager* m = Manager();
  EXPECT_FALSE(m->IsMultiPlayComingSoon());
  EXPECT_TRUE(m->AddStageClearCount_checkThatIsFirstTime(1));
  EXPECT_TRUE(log.Contains("ステージ番号：1 初回クリア"));
  EXPECT_TRUE(log.Contains("ステージ 1のクリア回数は 1"));
  EXPECT_FALSE(m->AddStageClearCount_checkThatIsFirstTime(1));
  EXPECT_TRUE(log.Contains("ステージ番号：1"));
  EXPECT_TRUE(log.Contains("ステージ 1のクリア回数は 2"));
  EXPECT_EQ(m->CheckStageClearCount(1), 2);

  m->AddStageClearCount_checkThatIsFirstTime(2);
  EXPECT_TRUE(m->IsMultiPlayComingSoon());
  EXPECT_FALSE(m->IsMultiPlayOpen());
  m->AddStageClearCount_checkThatIsFirstTime(4);
  // Counts the unbroken run from stage 1, so the gap at stage 3 holds it at 2. Multiplayer opens
  // all the same, which shows that its unlock does not follow from this number.
  EXPECT_EQ(m->MaxClearStageNumber(), 2);  // 1 and 2 cleared, 3 not, 4 cleared
  EXPECT_FALSE(m->IsMultiPlayComingSoon());
  EXPECT_TRUE(m->IsMultiPlayOpen());
  EXPECT_TRUE(m->IsDifficultyConfigOpen());

  for (int s = 1; s <= 20; ++s) m->SetStageClearCount(s, 1);
  EXPECT_EQ(m->MaxClearStageNumber(), 20);
  // Both sides are shared pointers, so this compares identity: the caller receives the record's
  // live array and not a copy.
  EXPECT_EQ(m->CheckAllStageClearCount(), m->CurrentGameData()->stageRecord->stageClearCountArray);
  m->ResetStageClearCount();
  EXPECT_EQ(m->MaxClearStageNumber(), 0);

  // A count at the top of its range stays there.
  m->SetStageClearCount(5, std::numeric_limits<std::int16_t>::max());
  // Adding one to 32767 would wrap to a negative count and make the stage look uncleared. The
  // result is false because the stage had been cleared before.
  EXPECT_FALSE(m->AddStageClearCount_checkThatIsFirstTime(5));
  EXPECT_EQ(m->GetStageClearCount(5), std::numeric_limits<std::int16_t>::max());
}

TEST_F(SaveManagerTest, BestRecordsKeepTheBetterValue) {
  SaveDataManager* m = Manager();
  // A smaller rank is better. With none stored, 4 is accepted, then 2 beats it; another 2 is no
  // improvement, and neither is 3. Record values work the same way: 90.5 stands against 91.0 and
  // yields to 80.25.
  EXPECT_TRUE(m->CheckBestRank(3, 4));
  EXPECT_TRUE(m->CheckBestRank(3, 2));
  EXPECT_FALSE(m->CheckBestRank(3, 2));
  EXPECT_FALSE(m->CheckBestRank(3, 3));
  EXPECT_EQ(m->GetBestRank(3), 2);

  EXPECT_TRUE(m->CheckBestRecord(3, 90.5f));
  EXPECT_FALSE(m->CheckBestRecord(3, 91.0f));
  EXPECT_TRUE(m->CheckBestRecord(3, 80.25f));
  EXPECT_FLOAT_EQ(m->GetBestRecord(3), 80.25f);

  // A stored 0 means "none": a rate or count of 0 is stored and reported as new.
  EXPECT_TRUE(m->CheckBestRingPassageRate(3, 0));
  EXPECT_TRUE(m->CheckBestRingPassageRate(3, 70));
  EXPECT_FALSE(m->CheckBestRingPassageRate(3, 70));
  EXPECT_EQ(m->GetBestRingPassageRate(3), 70);
  EXPECT_TRUE(m->CheckBestNormalGhostKillsCount(3, 0));
  EXPECT_TRUE(m->CheckBestNormalGhostKillsCount(3, 12));
  EXPECT_FALSE(m->CheckBestNormalGhostKillsCount(3, 11));
  EXPECT_EQ(m->GetBestNormalGhostKillsCount(3), 12);

  // The ghost arrays are created when an older record lacks them.
  m->CurrentGameData()->stageRecord->bestRareGhostKillsCountArray = nullptr;
  // Reading copes with the absent array and answers 0; after the check that follows, an array with
  // all 20 stages must be there.
  EXPECT_EQ(m->GetBestRareGhostKillsCount(3), 0);
  EXPECT_TRUE(m->CheckBestRareGhostKillsCount(3, 0));
  EXPECT_EQ(m->CurrentGameData()->stageRecord->bestRareGhostKillsCountArray->size(), 20u);
}

TEST_F(SaveManagerTest, ChallengeFlagsByStageAndChallenge) {
  SaveDataManager* m = Manager();
  // The two opposite corners of the table: stages count from 1 to 20, challenges from 0 to 2.
  // Comparing all three flags of both stages shows that neither call touched a neighbour.
  m->AddStageChallengeClearFlag(20, 2);
  m->AddStageChallengeClearFlag(1, 0);
  EXPECT_EQ(m->CheckStageChallengeClearFlag(20), (std::array<bool, 3>{false, false, true}));
  EXPECT_EQ(m->CheckStageChallengeClearFlag(1), (std::array<bool, 3>{true, false, false}));
  auto old = m->CurrentGameData()->stageRecord->stageChallengeClearArray;
  m->ResetStageChallengeClearFlag();
  // The reset installs a new matrix, so a pointer fetched earlier goes on showing the old flags.
  // Holding the old one here keeps its memory in use, so the new matrix cannot land at the same
  // address and spoil the comparison.
  EXPECT_NE(m->CurrentGameData()->stageRecord->stageChallengeClearArray, old);
  EXPECT_EQ(m->CheckStageChallengeClearFlag(20), (std::array<bool, 3>{false, false, false}));
}

TEST_F(SaveManagerTest, GuidanceFlagsGrowToEveryStep) {
  SaveDataManager* m = Manager();
  auto ten = T::NewArray<bool>(10);
  (*ten)[0] = (*ten)[9] = true;
  m->CurrentGameData()->myRoomTutorialClear = ten;
  // This step has position 13, outside an array of ten. The array grows to 16, the flags at 0 and
  // 9 survive, and 13 is set.
  m->ClearMyRoomTutorial(T::MyRoomTutorial::VoiceShopFirstOpenMod);
  const auto& flags = *m->CurrentGameData()->myRoomTutorialClear;
  ASSERT_EQ(flags.size(), 16u);
  std::vector<bool> expected(16, false);
  expected[0] = expected[9] = expected[13] = true;
  EXPECT_EQ(flags, expected);
  EXPECT_TRUE(m->IsMyRoomTutorialClear(T::MyRoomTutorial::VoiceShopFirstOpenMod));
  m->ResetMyRoomTutorial(T::MyRoomTutorial::MyRoom);
  EXPECT_FALSE(m->IsMyRoomTutorialClear(T::MyRoomTutorial::MyRoom));

  m->CurrentGameData()->myRoomTutorialClear = T::NewArray<bool>(3);
  // Asking is enough to lengthen the array: the step lies beyond the three stored flags, the
  // answer is false, and the record holds 16 afterwards. A query can therefore change the record.
  EXPECT_FALSE(m->IsMyRoomTutorialClear(T::MyRoomTutorial::VideoMultiPlay));
  EXPECT_EQ(m->CurrentGameData()->myRoomTutorialClear->size(), 16u);
}

TEST_F(SaveManagerTest, CupRaceFlagsAvatarAndOptions) {
  SaveDataManager* m = Manager();
  EXPECT_EQ(m->GetLumethCupPartner(), 1);
  m->SetLumethCupPartner(4);
  EXPECT_EQ(m->GetLumethCupPartner(), 4);
  for (int key = 1; key <= 6; ++key) m->SetPartnersJoinedInLumethCup(key, true);
  // Six of the seven partners are not enough; the last one completes the set.
  EXPECT_FALSE(m->IsAllPartnersJoinedInLumethCup());
  m->SetPartnersJoinedInLumethCup(7, true);
  EXPECT_TRUE(m->IsAllPartnersJoinedInLumethCup());
  EXPECT_TRUE(m->IsPartnersJoinedInLumethCup(7));
  const std::size_t at = log.Lines().size();
  m->DebugLogAllPartnersJoinedInLumethCup();
  EXPECT_EQ(LinesFrom(at), std::vector<std::string>(7, "DebugKRV isJoined：True"));

  m->CurrentGameData()->lumethCupADVPlayFlagArray = nullptr;  // an older record's
  // The missing array reads as not played, and the setter then supplies one with a place for each
  // of the seven partners before marking partner 2.
  EXPECT_FALSE(m->GetLumethCupADVPlayFlag(2));
  m->SetLumethCupADVPlayFlag(2);
  EXPECT_TRUE(m->GetLumethCupADVPlayFlag(2));
  EXPECT_EQ(m->CurrentGameData()->lumethCupADVPlayFlagArray->size(), 7u);

  const std::vector<std::uint8_t> avatar{2, 3, 4, 10, 20, 30};
  EXPECT_TRUE(m->SetAvatarSelectData(avatar));
  EXPECT_EQ(m->GetAvatarSelectData(), avatar);
  EXPECT_TRUE(m->IsExistAvatarData());
  const std::vector<std::uint8_t> set{5, 1, 2, 3, 4, 6};
  EXPECT_TRUE(m->SetBroomAndAccessorySet__DEBUGMODE(set));
  EXPECT_EQ(m->GetBroomAndAccessorySet__DEBUGMODE(), set);

  m->SetDifficulty(T::Difficulty::VeryHard);
  // The test is for exactly Hard, so the harder setting does not count.
  EXPECT_FALSE(m->IsDifficultyHard());
  m->SetDifficulty(T::Difficulty::Hard);
  EXPECT_TRUE(m->IsDifficultyHard());
  m->SetDominantHand(InputManager::DominantHand::Left);
  EXPECT_EQ(m->GetDominantHand(), InputManager::DominantHand::Left);
  m->SetStartHeadHight(1.05f);
  m->SetMasterVolume(-3);
  m->SetBGMVolume(-4);
  m->SetSEVolume(-5);
  m->SetVoiceVolume(-6);
  EXPECT_FLOAT_EQ(m->GetStartHeadHight(), 1.05f);
  // -3 - 4 - 5 - 6 = -18. Whole numbers this small are exact in a float, so plain equality holds.
  EXPECT_EQ(m->GetMasterVolume() + m->GetBGMVolume() + m->GetSEVolume() + m->GetVoiceVolume(), -18.0f);
  // 49 is the last of 50 tips, and 299 below is the last of 300 accessories. The first values past
  // these ends are among the refused arguments in the next test.
  m->SetPriorityTipsAppearFlag(49, true);
  EXPECT_TRUE(m->GetPriorityTipsAppearFlag(49));
  EXPECT_TRUE(m->SetAccessoryStatus(299, T::StatusHave));
  EXPECT_TRUE(m->HasAccessory(299));
  EXPECT_EQ(m->GetAccessoryIDs(T::StatusHave), (std::vector<std::int32_t>{299}));
}

// A bad stage, challenge, key, row or id logs an error and leaves the record as it was.
TEST_F(SaveManagerTest, OutOfRangeArgumentsChangeNothing) {
  SaveDataManager* m = Manager();
  struct Case {
    const char* name;
    // Calls without a result simply return true; for them the unchanged record and the single new
    // error carry the test.
    std::function<bool(SaveDataManager&)> call;  // true when the result is the neutral one
  };
  // Many of the arguments sit just outside a range: stages 1 to 20, challenges 0 to 2, partners 1
  // to 7, tips 0 to 49, brooms 0 to 19, accessories 0 to 299. The byte lists miss the required six
  // by one in either direction.
  const std::vector<Case> cases = {
      {"GetBestRank(0)", [](SaveDataManager& s) { return s.GetBestRank(0) == 0; }},
      {"GetBestRecord(21)", [](SaveDataManager& s) { return s.GetBestRecord(21) == 0; }},
      {"SetStageClearCount(21)", [](SaveDataManager& s) { s.SetStageClearCount(21, 5); return true; }},
      {"AddStageClearCount(0)", [](SaveDataManager& s) { return !s.AddStageClearCount_checkThatIsFirstTime(0); }},
      {"CheckStageClearCount(-3)", [](SaveDataManager& s) { return s.CheckStageClearCount(-3) == 0; }},
      {"CheckBestRank(21)", [](SaveDataManager& s) { return !s.CheckBestRank(21, 1); }},
      {"CheckBestRecord(0)", [](SaveDataManager& s) { return !s.CheckBestRecord(0, 1.0f); }},
      {"CheckBestRingPassageRate(99)", [](SaveDataManager& s) { return !s.CheckBestRingPassageRate(99, 50); }},
      {"CheckBestNormalGhostKillsCount(21)", [](SaveDataManager& s) { return !s.CheckBestNormalGhostKillsCount(21, 5); }},
      {"GetBestRareGhostKillsCount(0)", [](SaveDataManager& s) { return s.GetBestRareGhostKillsCount(0) == 0; }},
      {"AddStageChallengeClearFlag(1, 3)", [](SaveDataManager& s) { s.AddStageChallengeClearFlag(1, 3); return true; }},
      {"AddStageChallengeClearFlag(21, 0)", [](SaveDataManager& s) { s.AddStageChallengeClearFlag(21, 0); return true; }},
      {"CheckStageChallengeClearFlag(21)",
       [](SaveDataManager& s) { return s.CheckStageChallengeClearFlag(21) == std::array<bool, 3>{}; }},
      {"SetPartnersJoinedInLumethCup(8)", [](SaveDataManager& s) { s.SetPartnersJoinedInLumethCup(8, true); return true; }},
      {"IsPartnersJoinedInLumethCup(0)", [](SaveDataManager& s) { return !s.IsPartnersJoinedInLumethCup(0); }},
      {"SetLumethCupADVPlayFlag(0)", [](SaveDataManager& s) { s.SetLumethCupADVPlayFlag(0); return true; }},
      {"GetLumethCupADVPlayFlag(8)", [](SaveDataManager& s) { return !s.GetLumethCupADVPlayFlag(8); }},
      {"SetLumethCupPartner(9)", [](SaveDataManager& s) { s.SetLumethCupPartner(9); return true; }},
      {"SetPriorityTipsAppearFlag(50)", [](SaveDataManager& s) { s.SetPriorityTipsAppearFlag(50, true); return true; }},
      {"GetPriorityTipsAppearFlag(-1)", [](SaveDataManager& s) { return !s.GetPriorityTipsAppearFlag(-1); }},
      {"SetBroomStatus(20)", [](SaveDataManager& s) { return !s.SetBroomStatus(20, T::StatusHave); }},
      {"HasBroom(-1)", [](SaveDataManager& s) { return !s.HasBroom(-1); }},
      {"SetAccessoryStatus(300)", [](SaveDataManager& s) { return !s.SetAccessoryStatus(300, T::StatusHave); }},
      {"HasAccessory(1000)", [](SaveDataManager& s) { return !s.HasAccessory(1000); }},
      {"ClearMyRoomTutorial(Count)", [](SaveDataManager& s) { s.ClearMyRoomTutorial(T::MyRoomTutorial::Count); return true; }},
      {"IsMyRoomTutorialClear(-1)",
       [](SaveDataManager& s) { return !s.IsMyRoomTutorialClear(static_cast<T::MyRoomTutorial>(-1)); }},
      {"SetBroomAndAccessorySet(5 bytes)",
       [](SaveDataManager& s) { return !s.SetBroomAndAccessorySet__DEBUGMODE(std::vector<std::uint8_t>{1, 2, 3, 4, 5}); }},
      {"SetAvatarSelectData(7 bytes)",
       [](SaveDataManager& s) { return !s.SetAvatarSelectData(std::vector<std::uint8_t>(7, 1)); }},
      {"SetAddMagicStoneData(null)", [](SaveDataManager& s) { s.SetAddMagicStoneData(nullptr); return true; }},
  };
  // One snapshot serves all cases, since none may alter the record. Comparing serialized bytes
  // covers the fields the accessors do not return, so a write to the wrong place shows up as well.
  const std::vector<std::uint8_t> record = SaveDataStream::Serialize(*m->CurrentGameData());
  for (const Case& c : cases) {
    const int errors = log.Count(LogLevel::Error);
    EXPECT_TRUE(c.call(*m)) << c.name;
    // Exactly one error per call: none would hide the mistake from the caller, and two would mean
    // that it was reported at more than one level.
    EXPECT_EQ(log.Count(LogLevel::Error), errors + 1) << c.name;
    EXPECT_EQ(SaveDataStream::Serialize(*m->CurrentGameData()), record) << c.name;
  }
  EXPECT_TRUE(log.Contains("ホウキとアクセのセーブをしようとしましたが、データが壊れていました。"));
  EXPECT_TRUE(log.Contains("アバターデータの保存に失敗。指定された配列の要素数が違う"));
}

TEST_F(SaveManagerTest, ArraysOfTheWrongLengthInAFileAreResizedKeepingWhatIsThere) {
  // Starting from a complete new game keeps the nested records present, so the wrong lengths set
  // below are the faults the load has to mend. Three arrays are too short, one is too long, and
  // the matrix has too few rows and columns.
  T::GameData_v1_2_0 r = *SaveDataManager::GetNewSaveData();
  r.priorityTipsAppearFlag = T::NewArray<bool>(3, true);
  r.partnershipLevel = T::NewArray<std::int32_t>(2, 4);
  r.stageRecord->stageClearCountArray = T::NewArray<std::int16_t>(2, 1);
  r.stageRecord->bestRecordArray = T::NewArray<float>(25, 9.5f);
  r.stageRecord->stageChallengeClearArray = std::make_shared<T::BoolMatrix>(4, 2);
  r.stageRecord->stageChallengeClearArray->Set(1, 1, true);
  WriteBytes(file(), SaveDataStream::Serialize(r));
  SaveDataManager* m = Manager();
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << testing::PrintToString(log.Texts());
  for (const char* field : {"priorityTipsAppearFlag", "partnershipLevel", "stageRecord.stageClearCountArray",
                            "stageRecord.bestRecordArray", "stageRecord.stageChallengeClearArray"})
    EXPECT_TRUE(log.ContainsSubstring(std::string("SaveDataManager.Load: ") + field + " held ")) << field;
  EXPECT_TRUE(m->GetPriorityTipsAppearFlag(2));
  EXPECT_FALSE(m->GetPriorityTipsAppearFlag(49));
  // The two stored levels of 4 stay and the five added places get 1, the level a new game starts
  // with, not 0.
  EXPECT_EQ(*m->GetPartnershipLevel(), (std::vector<std::int32_t>{4, 4, 1, 1, 1, 1, 1}));
  // Stage 3's clear is recorded, and the array is saved back whole.
  EXPECT_TRUE(m->AddStageClearCount_checkThatIsFirstTime(3));
  EXPECT_EQ(m->MaxClearStageNumber(), 3);
  EXPECT_EQ(m->CheckAllStageClearCount()->size(), 20u);
  // Of the 25 stored values the first 20 are kept, so the last stage still has its own.
  EXPECT_FLOAT_EQ(m->GetBestRecord(20), 9.5f);
  // Row 1, column 1 of the small matrix is stage 2, challenge 1. The flag must keep its row and
  // column when the table widens from two challenges to three, not just its place in a flat list.
  EXPECT_EQ(m->CheckStageChallengeClearFlag(2), (std::array<bool, 3>{false, true, false}));
  m->AddStageChallengeClearFlag(10, 2);
  EXPECT_TRUE(m->CheckStageChallengeClearFlag(10)[2]);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  m->Save();
  EXPECT_EQ(Manager()->CheckAllStageClearCount()->size(), 20u);
}
