#pragma once
// The save record in its three versions, with their nested records, and the constants that
// size them. SaveDataManager derives from SaveDataTypes, so these are used everywhere as
// SaveDataManager::GameData_v1_2_0, SaveDataManager::Difficulty, SaveDataManager::StatusHave...
// They live apart from the manager (and from the engine) so that the stream code can be
// built on its own, for the fuzz target among others.
//
// Arrays are shared: the accessors hand out the record's own arrays, and converting an
// older record to the next version shares its arrays with the new one.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Enum.h"

#define SAVE_DIFFICULTY_MEMBERS(X) X(Normal, 0) X(Hard, 1) X(VeryHard, 2)

#define SAVE_MY_ROOM_TUTORIAL_MEMBERS(X)                                                              \
  X(MyRoom, 0) X(VideoSinglePlay, 1) X(VideoBroomCustomization, 2) X(VideoShop, 3)                   \
  X(FocusSinglePlayStagePin, 4) X(FocusBroomCustomizationCategoryButton, 5)                          \
  X(FocusBroomCustomizationMod, 6) X(FocusShopCategoryMod, 7) X(FocusShopBuyButton, 8)               \
  X(FocusShopConfirmButton, 9) X(VoiceShopFirstGuide, 10) X(VoiceShopFirstOpen, 11)                  \
  X(VoiceShopFirstOpenBroom, 12) X(VoiceShopFirstOpenMod, 13) X(VoiceShopFirstOpenTicketExchange, 14) \
  X(VideoMultiPlay, 15) X(Count, 16)

struct SaveDataTypes {
  static constexpr int MaxOfTipsCount = 50;
  static constexpr int MaxOfBroomCount = 20;
  static constexpr int MaxOfAccessoryCount = 300;
  static constexpr int MaxOfAvatarCount = 10;
  static constexpr std::uint8_t StatusLock = 0;
  static constexpr std::uint8_t StatusUnLock = 1;
  static constexpr std::uint8_t StatusHave = 2;
  static constexpr int MaxLevelOfPartner = 99;
  static constexpr int StageNumOfMultiComingSoon = 2;
  static constexpr int StageNumOfMultiOpen = 4;
  static constexpr int StageNumOfDifficultyConfigOpen = 4;
  static constexpr int PartnerCount = 7;  // partner ids and character keys 1 to 7

  ENGINE_ENUM_IN_CLASS(Difficulty, std::int32_t, SAVE_DIFFICULTY_MEMBERS)
  ENGINE_ENUM_IN_CLASS(MyRoomTutorial, std::int32_t, SAVE_MY_ROOM_TUTORIAL_MEMBERS)

  // A shared array of the record; empty (null) when the record has none.
  template <class T>
  using Array = std::shared_ptr<std::vector<T>>;
  template <class T>
  static Array<T> NewArray(std::size_t length, T value = T{}) {
    return std::make_shared<std::vector<T>>(length, value);
  }

  // A rectangular bool[rows, cols], stored row-major (the last index varies fastest).
  struct BoolMatrix {
    std::int32_t rows = 0;
    std::int32_t cols = 0;
    std::vector<bool> cells;

    BoolMatrix() = default;
    BoolMatrix(std::int32_t r, std::int32_t c)
        : rows(r), cols(c), cells(static_cast<std::size_t>(r) * static_cast<std::size_t>(c), false) {}
    bool Contains(int r, int c) const { return r >= 0 && c >= 0 && r < rows && c < cols; }
    bool Get(int r, int c) const { return cells[static_cast<std::size_t>(r) * cols + c]; }
    void Set(int r, int c, bool v) { cells[static_cast<std::size_t>(r) * cols + c] = v; }
  };
  using BoolArray2D = std::shared_ptr<BoolMatrix>;

  // The per-stage arrays shared by every version's StageRecord (indexed by stage number - 1).
  struct StageRecordFields {
    static constexpr int stageAmount = 20;
    static constexpr int normalStageAmount = 12;
    static constexpr int challengeAmount = 3;

    Array<std::int16_t> stageClearCountArray;
    BoolArray2D stageChallengeClearArray;
    Array<std::int32_t> bestRankArray;
    Array<std::int32_t> bestOmbrapoArray;
    Array<float> bestRecordArray;
    Array<std::int16_t> bestRingPassageRateArray;
    Array<std::int16_t> bestNormalGhostKillsCountArray;
    Array<std::int16_t> bestRareGhostKillsCountArray;

    // Every array created and zero.
    StageRecordFields();
  };

  // The pending notice of a partner's gift of magic stones (partnerId -1: none).
  struct AddMagicStoneFields {
    std::int32_t partnerId = 0;
    std::int32_t partnerLevel = 0;
    std::int32_t addNum = 0;
  };

  // All record versions. ConvertTo converts the record passed in (not the receiver) to the
  // next version.
  class IGameData {
   public:
    virtual ~IGameData() = default;
    virtual std::shared_ptr<IGameData> ConvertTo(const IGameData& data) const = 0;
    // The class's own name, as the loader logs it ("GameData_v1_1_0").
    virtual std::string_view TypeName() const = 0;
  };

  class GameData_v1_1_0;
  class GameData_v1_2_0;

  // Version 1.0.
  class GameData : public IGameData {
   public:
    struct StageRecord : StageRecordFields {};
    struct AddMagicStoneData : AddMagicStoneFields {};

    GameData();
    std::shared_ptr<IGameData> ConvertTo(const IGameData& data) const override;  // a GameData_v1_1_0
    std::string_view TypeName() const override { return "GameData"; }

    std::int32_t language = 0;
    std::int32_t voiceLanguage = 0;
    std::int32_t dominantHand = 0;
    std::uint8_t broomID = 0;
    std::uint8_t accessoryID1 = 0;
    std::uint8_t accessoryID2 = 0;
    std::uint8_t accessoryID3 = 0;
    std::uint8_t accessoryID4 = 0;
    std::uint8_t accessoryID5 = 0;
    std::int32_t ombrahavenPoint = 0;
    std::int32_t magicStone = 0;
    Array<std::uint8_t> broomsStatus;
    Array<std::uint8_t> accessoriesStatus;
    bool isFirstTutorialClear = false;
    Array<bool> myRoomTutorialClear;
    std::int32_t shopLastOpenedClearStageNum = 0;
    Array<std::int32_t> partnershipLevel;
    std::int32_t partnerOfLumethCup = 1;
    Array<bool> partnersJoinedInLumethCupArray;
    std::shared_ptr<AddMagicStoneData> addMagicStoneData;
    std::shared_ptr<StageRecord> stageRecord;
    float startHeadHight = 0;
    Array<bool> priorityTipsAppearFlag;
    bool isExistAvatarData = false;
    std::uint8_t bodyID = 0;
    std::uint8_t hairID = 0;
    std::uint8_t skinColorID = 0;
    std::uint8_t hairColorValue_R = 0;
    std::uint8_t hairColorValue_G = 0;
    std::uint8_t hairColorValue_B = 0;
    float masterVolume = 0;
    float bgmVolume = 0;
    float seVolume = 0;
    float voiceVolume = 0;
  };

  // Version 1.1: adds the online-play tutorial flag and the cup-race story flags.
  class GameData_v1_1_0 : public IGameData {
   public:
    struct StageRecord : StageRecordFields {};
    struct AddMagicStoneData : AddMagicStoneFields {};

    GameData_v1_1_0();
    std::shared_ptr<IGameData> ConvertTo(const IGameData& data) const override;  // a GameData_v1_2_0
    std::string_view TypeName() const override { return "GameData_v1_1_0"; }

    std::int32_t language = 0;
    std::int32_t voiceLanguage = 0;
    std::int32_t dominantHand = 0;
    std::uint8_t broomID = 0;
    std::uint8_t accessoryID1 = 0;
    std::uint8_t accessoryID2 = 0;
    std::uint8_t accessoryID3 = 0;
    std::uint8_t accessoryID4 = 0;
    std::uint8_t accessoryID5 = 0;
    std::int32_t ombrahavenPoint = 0;
    std::int32_t magicStone = 0;
    Array<std::uint8_t> broomsStatus;
    Array<std::uint8_t> accessoriesStatus;
    bool isFirstTutorialClear = false;
    bool isMultiPlayTutorialClear = false;
    Array<bool> myRoomTutorialClear;
    std::int32_t shopLastOpenedClearStageNum = 0;
    Array<std::int32_t> partnershipLevel;
    std::int32_t partnerOfLumethCup = 1;
    Array<bool> partnersJoinedInLumethCupArray;
    Array<bool> lumethCupADVPlayFlagArray;
    std::shared_ptr<AddMagicStoneData> addMagicStoneData;
    std::shared_ptr<StageRecord> stageRecord;
    float startHeadHight = 0;
    Array<bool> priorityTipsAppearFlag;
    bool isExistAvatarData = false;
    std::uint8_t bodyID = 0;
    std::uint8_t hairID = 0;
    std::uint8_t skinColorID = 0;
    std::uint8_t hairColorValue_R = 0;
    std::uint8_t hairColorValue_G = 0;
    std::uint8_t hairColorValue_B = 0;
    float masterVolume = 0;
    float bgmVolume = 0;
    float seVolume = 0;
    float voiceVolume = 0;
  };

  // Version 1.2, the current record: adds the difficulty and the avatar status bytes.
  class GameData_v1_2_0 : public IGameData {
   public:
    struct StageRecord : StageRecordFields {};
    struct AddMagicStoneData : AddMagicStoneFields {};

    GameData_v1_2_0();
    // The latest version converts to nothing: throws std::logic_error.
    std::shared_ptr<IGameData> ConvertTo(const IGameData& data) const override;
    std::string_view TypeName() const override { return "GameData_v1_2_0"; }

    std::int32_t language = 0;
    std::int32_t voiceLanguage = 0;
    std::int32_t dominantHand = 0;
    std::uint8_t broomID = 0;
    std::uint8_t accessoryID1 = 0;
    std::uint8_t accessoryID2 = 0;
    std::uint8_t accessoryID3 = 0;
    std::uint8_t accessoryID4 = 0;
    std::uint8_t accessoryID5 = 0;
    std::int32_t ombrahavenPoint = 0;
    std::int32_t magicStone = 0;
    Array<std::uint8_t> broomsStatus;
    Array<std::uint8_t> accessoriesStatus;
    bool isFirstTutorialClear = false;
    bool isMultiPlayTutorialClear = false;
    Array<bool> myRoomTutorialClear;
    std::int32_t shopLastOpenedClearStageNum = 0;
    Array<std::int32_t> partnershipLevel;
    std::int32_t partnerOfLumethCup = 1;
    Array<bool> partnersJoinedInLumethCupArray;
    Array<bool> lumethCupADVPlayFlagArray;
    std::shared_ptr<AddMagicStoneData> addMagicStoneData;
    std::shared_ptr<StageRecord> stageRecord;
    float startHeadHight = 0;
    Array<bool> priorityTipsAppearFlag;
    bool isExistAvatarData = false;
    std::uint8_t bodyID = 0;
    std::uint8_t hairID = 0;
    std::uint8_t skinColorID = 0;
    std::uint8_t hairColorValue_R = 0;
    std::uint8_t hairColorValue_G = 0;
    std::uint8_t hairColorValue_B = 0;
    float masterVolume = 0;
    float bgmVolume = 0;
    float seVolume = 0;
    float voiceVolume = 0;
    Difficulty difficulty = Difficulty::Normal;
    Array<std::uint8_t> avatarStatus;
  };
};

ENGINE_ENUM_TABLE(SaveDataTypes::Difficulty, SAVE_DIFFICULTY_MEMBERS)
ENGINE_ENUM_TABLE(SaveDataTypes::MyRoomTutorial, SAVE_MY_ROOM_TUTORIAL_MEMBERS)
