#pragma once
// Owner of the one save record. At start-up it picks the storage back end and reads the save
// (converting an older record forward) or starts a new game; from then on every subsystem
// reads and changes the record through the accessors below, which change memory only. The
// record is written whole by Save (every scene change calls it) and when the manager is
// destroyed.
//
// Stage numbers are 1 to 20, challenge numbers 0 to 2, partner ids and character keys 1 to 7.
// An accessor given a number outside its range, or finding the record's array missing or too
// short for it, logs an error, changes nothing and returns 0 / false / an empty result.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/ISaveLoad.h"
#include "core/save/SaveDataTypes.h"
#include "core/state/InputManager.h"
#include "engine/Component.h"

class SaveDataManager : public engine::Component, public SaveDataTypes {
 public:
  // Initial capacity of the buffer a record is serialised into; it grows as needed.
  static constexpr int SaveDataMaxSize = 5242880;

  // Init loads the save.
  bool AutoLoad = true;
  // The manager saves when it is destroyed.
  bool AutoSave = true;

  void Fields(engine::Archive& ar) override;
  void OnDestroy() override;

  // Creates the back end and loads the save when AutoLoad is set. Called at start-up and
  // again by the debug tools after they delete the save.
  virtual void Init();
  // Writes the live record whole.
  virtual void Save();
  // Whether the latest Save reached the file (false before the first one).
  bool LastSaveSucceeded() const { return lastSaveSucceeded_; }
  // The save file is there but could not be read (no permission, an I/O error). It is left
  // exactly as it is: the game runs on a new record but never writes over the file.
  bool SaveFileUnreadable() const { return saveFileUnreadable_; }
  // Where the save is written ("" before Init or with a back end that has no file).
  std::string SaveFilePath() const;

  // The changes one stage result makes to the save, applied together or not at all. While a
  // scope is open, a refused currency change is noted; when the scope finishes with one, every
  // change made within it (currencies, challenge flags, records, levels) is taken back and an
  // error line names what was refused. Scopes do not nest.
  class ResultScope {
   public:
    ResultScope(SaveDataManager* save, std::string what);
    ~ResultScope() { Finish(); }
    ResultScope(const ResultScope&) = delete;
    ResultScope& operator=(const ResultScope&) = delete;
    // Ends the scope now; true when its changes are kept.
    bool Finish();

   private:
    SaveDataManager* save_;
    std::string what_;
    std::shared_ptr<void> snapshot_;
    bool finished_ = false;
  };
  // Reads the save, or starts a new game when there is none or it cannot be read.
  void Load();

  // A new back end: the save file in the persistent data folder, on every platform.
  static std::unique_ptr<ISaveLoad> GetPlatformSaveLoad();
  // The record of a new game.
  static std::shared_ptr<GameData_v1_2_0> GetNewSaveData();

  // Reads a stream whose root must be a record of class R. Logs and rethrows any error.
  template <class R>
  static std::shared_ptr<R> ReadFromBuffer(std::span<const std::uint8_t> bytes);
  // Reads a stream holding a version-1.1 or else a version-1.0 record.
  static std::shared_ptr<IGameData> ReadFromBufferRecursive(std::span<const std::uint8_t> bytes);
  // Converts a record step by step to the current version.
  static std::shared_ptr<GameData_v1_2_0> ConvertToLatestSaveData(std::shared_ptr<IGameData> data);

  // The live record itself (null before Init).
  GameData_v1_2_0* CurrentGameData() const { return currentGameData.get(); }
  ISaveLoad* saveLoad() const { return saveload.get(); }

  // ---- currencies ----
  std::array<std::int32_t, 2> GetCurrency();
  bool HasOmbrahavenPoint(int amount) const;
  bool HasMagicStone(int amount) const;
  bool AddOmbrahavenPoint(int amount);
  bool AddMagicStone(int amount);
  void ClearAllOmbraPointAndMagicStone();

  // ---- brooms and accessories ----
  std::vector<std::uint8_t> GetBroomAndAccessorySet__DEBUGMODE() const;
  bool SetBroomAndAccessorySet__DEBUGMODE(std::span<const std::uint8_t> set);
  Array<std::uint8_t> GetBroomsStatus();
  Array<std::uint8_t> GetAccessoriesStatus();
  std::vector<std::int32_t> GetBroomIDs(std::uint8_t status);
  std::vector<std::int32_t> GetAccessoryIDs(std::uint8_t status);
  bool HasBroom(int id);
  bool HasAccessory(int id);
  bool SetBroomStatus(int id, std::uint8_t status);
  bool SetAccessoryStatus(int id, std::uint8_t status);

  // ---- stages ----
  int CheckStageClearCount(int stage) const;
  Array<std::int16_t> CheckAllStageClearCount() const;
  std::int16_t GetStageClearCount(int stage) const;
  void SetStageClearCount(int stage, std::int16_t count);
  void ResetStageClearCount();
  bool AddStageClearCount_checkThatIsFirstTime(int stage);
  int MaxClearStageNumber() const;
  bool IsMultiPlayComingSoon() const;
  bool IsMultiPlayOpen() const;
  bool IsDifficultyConfigOpen() const;

  std::int32_t GetBestRank(int stage) const;
  float GetBestRecord(int stage) const;
  std::int16_t GetBestRingPassageRate(int stage) const;
  std::int16_t GetBestNormalGhostKillsCount(int stage);
  std::int16_t GetBestRareGhostKillsCount(int stage);
  bool CheckBestRank(int stage, int rank);
  bool CheckBestRecord(int stage, float seconds);
  bool CheckBestRingPassageRate(int stage, int rate);
  bool CheckBestNormalGhostKillsCount(int stage, int count);
  bool CheckBestRareGhostKillsCount(int stage, int count);

  std::array<bool, 3> CheckStageChallengeClearFlag(int stage) const;
  void AddStageChallengeClearFlag(int stage, int challenge);
  void ResetStageChallengeClearFlag();

  // ---- partners and the cup race ----
  void AddPartnershipLevel(int partnerId);
  Array<std::int32_t> GetPartnershipLevel() const;
  std::shared_ptr<GameData_v1_2_0::AddMagicStoneData> GetAddMagicStoneData() const;
  void SetAddMagicStoneData(std::shared_ptr<GameData_v1_2_0::AddMagicStoneData> notice);
  void ResetAddMagicStoneData();
  void SetLumethCupPartner(int partnerId);
  int GetLumethCupPartner() const;
  void SetPartnersJoinedInLumethCup(int key, bool joined);
  bool IsPartnersJoinedInLumethCup(int key) const;
  bool IsAllPartnersJoinedInLumethCup() const;
  void DebugLogAllPartnersJoinedInLumethCup() const;
  void SetLumethCupADVPlayFlag(int key);
  bool GetLumethCupADVPlayFlag(int key);

  // ---- progress flags ----
  void SetShopLastOpenedClearStageNum(int count);
  int GetShopLastOpenedClearStageNum() const;
  void ClearFirstTutorial();
  void ResetFirstTutorialFlag();
  bool IsFirstTutorialClear() const;
  void ClearMultiPlayTutorial();
  void ResetMultiPlayTutorial();
  bool IsMultiPlayTutorialClear() const;
  void ClearMyRoomTutorial(MyRoomTutorial step);
  void ResetMyRoomTutorial(MyRoomTutorial step);
  bool IsMyRoomTutorialClear(MyRoomTutorial step);
  bool GetPriorityTipsAppearFlag(int row) const;
  void SetPriorityTipsAppearFlag(int row, bool shown);

  // ---- avatar ----
  std::vector<std::uint8_t> GetAvatarSelectData() const;
  bool SetAvatarSelectData(std::span<const std::uint8_t> data);
  void SetExistAvatarData(bool exists);
  bool IsExistAvatarData() const;

  // ---- options ----
  Difficulty GetDifficulty() const;
  void SetDifficulty(Difficulty difficulty);
  bool IsDifficultyHard() const;
  int GetTextLanguage() const;
  void SetTextLanguage(int code);
  int GetVoiceLanguage() const;
  void SetVoiceLanguage(int code);
  InputManager::DominantHand GetDominantHand() const;
  void SetDominantHand(InputManager::DominantHand hand);
  float GetStartHeadHight() const;
  void SetStartHeadHight(float height);
  float GetMasterVolume() const;
  void SetMasterVolume(float volume);
  float GetBGMVolume() const;
  void SetBGMVolume(float volume);
  float GetSEVolume() const;
  void SetSEVolume(float volume);
  float GetVoiceVolume() const;
  void SetVoiceVolume(float volume);

 private:
  using StageRecord = GameData_v1_2_0::StageRecord;

  void LoadBytes(std::span<const std::uint8_t> bytes);
  void RecoverFromUnreadableSave();

  // The live record, or null after an error log naming the operation.
  GameData_v1_2_0* Data(std::string_view op) const;
  StageRecord* Stages(std::string_view op) const;
  // Position `value - first` in an array of the record when `value` lies in [first, first +
  // count) and the array holds it; else -1 after an error log.
  template <class V>
  static int Index(std::string_view op, std::string_view what, int value, int first, int count, const V* array);
  Array<std::int16_t>& GhostKills(StageRecord& s, bool rare);
  std::int16_t GetBestGhostKills(std::string_view op, int stage, bool rare);
  bool CheckBestGhostKills(std::string_view op, int stage, int count, bool rare);
  bool AddCurrency(std::string_view op, std::int32_t& currency, int amount, std::string_view refusal,
                   std::string_view report);
  std::vector<bool>* GrownTutorialFlags(std::string_view op, MyRoomTutorial step);
  std::vector<bool>* CupStoryFlags(std::string_view op);
  bool StageCleared(int stage) const;

  std::unique_ptr<ISaveLoad> saveload;
  std::shared_ptr<GameData_v1_2_0> currentGameData;
  bool lastSaveSucceeded_ = false;
  bool saveFileUnreadable_ = false;
  ResultScope* openScope_ = nullptr;
  std::vector<std::string> scopeRefusals_;
};
