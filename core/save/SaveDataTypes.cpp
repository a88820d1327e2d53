/*
 * Creates empty records at their full array lengths and lifts old records one version at a time:
 * GameData to GameData_v1_1_0, and that to GameData_v1_2_0, where the chain ends. A 1.0 record
 * therefore needs two ConvertTo calls, each on a receiver of the same version as its argument.
 * Each step starts from a default-built next record, so what the old version lacks keeps its
 * default. Most arrays are then shared with the old record, so a later change to an element shows
 * in both, and a null array mostly stays null.
 */
#include "core/save/SaveDataTypes.h"

#include <algorithm>
#include <stdexcept>

namespace {

using T = SaveDataTypes;

// A nested stage record for the next version: the old arrays themselves, or fresh zero
// arrays when the old record has no stage record at all.
template <class To, class From>
std::shared_ptr<To> NextStageRecord(const std::shared_ptr<From>& old) {
  auto record = std::make_shared<To>();
  // The two StageRecord types are unrelated, so only their common base part can be assigned. That
  // copies the array pointers, not the elements, and a null one in the old record replaces the
  // fresh array.
  if (old) static_cast<T::StageRecordFields&>(*record) = static_cast<const T::StageRecordFields&>(*old);
  return record;
}

// A nested gift notice for the next version: the old values, or "no notice" when missing.
template <class To, class From>
std::shared_ptr<To> NextNotice(const std::shared_ptr<From>& old) {
  auto notice = std::make_shared<To>();
  if (old) {
    notice->partnerId = old->partnerId;
    notice->partnerLevel = old->partnerLevel;
    notice->addNum = old->addNum;
  } else {
    // Needed because partnerId starts at 0, which is not the "no notice" value. The level and
    // amount stay 0.
    notice->partnerId = -1;
  }
  return notice;
}

template <class Record>
const Record& Expect(const T::IGameData& data) {
  // The versions are siblings, so a 1.1 record given to GameData::ConvertTo fails this cast and is
  // refused. The temporary Record only supplies the name for the message.
  const Record* r = dynamic_cast<const Record*>(&data);
  if (!r) throw std::invalid_argument(std::string("ConvertTo: not a ") + std::string(Record().TypeName()) + " record");
  return *r;
}

}  // namespace

// Every stage gets an entry, not just the 12 normal ones: 20 per array and 20 * 3 = 60 challenge
// flags. Stage 20 is at index 19.
SaveDataTypes::StageRecordFields::StageRecordFields()
    : stageClearCountArray(NewArray<std::int16_t>(stageAmount)),
      stageChallengeClearArray(std::make_shared<BoolMatrix>(stageAmount, challengeAmount)),
      bestRankArray(NewArray<std::int32_t>(stageAmount)),
      bestOmbrapoArray(NewArray<std::int32_t>(stageAmount)),
      bestRecordArray(NewArray<float>(stageAmount)),
      bestRingPassageRateArray(NewArray<std::int16_t>(stageAmount)),
      bestNormalGhostKillsCountArray(NewArray<std::int16_t>(stageAmount)),
      bestRareGhostKillsCountArray(NewArray<std::int16_t>(stageAmount)) {}

// The tutorial array has 16 flags because Count follows the last step and equals 16; partner
// levels start at 1, other elements at zero or false. stageRecord and addMagicStoneData stay null
// here and in the later versions' constructors, so they must be created before use.
SaveDataTypes::GameData::GameData()
    : broomsStatus(NewArray<std::uint8_t>(MaxOfBroomCount)),
      accessoriesStatus(NewArray<std::uint8_t>(MaxOfAccessoryCount)),
      myRoomTutorialClear(NewArray<bool>(static_cast<std::size_t>(MyRoomTutorial::Count))),
      partnershipLevel(NewArray<std::int32_t>(PartnerCount, 1)),
      partnersJoinedInLumethCupArray(NewArray<bool>(PartnerCount)),
      priorityTipsAppearFlag(NewArray<bool>(MaxOfTipsCount)) {}

SaveDataTypes::GameData_v1_1_0::GameData_v1_1_0()
    : broomsStatus(NewArray<std::uint8_t>(MaxOfBroomCount)),
      accessoriesStatus(NewArray<std::uint8_t>(MaxOfAccessoryCount)),
      myRoomTutorialClear(NewArray<bool>(static_cast<std::size_t>(MyRoomTutorial::Count))),
      partnershipLevel(NewArray<std::int32_t>(PartnerCount, 1)),
      partnersJoinedInLumethCupArray(NewArray<bool>(PartnerCount)),
      lumethCupADVPlayFlagArray(NewArray<bool>(PartnerCount)),
      priorityTipsAppearFlag(NewArray<bool>(MaxOfTipsCount)) {}

SaveDataTypes::GameData_v1_2_0::GameData_v1_2_0()
    : broomsStatus(NewArray<std::uint8_t>(MaxOfBroomCount)),
      accessoriesStatus(NewArray<std::uint8_t>(MaxOfAccessoryCount)),
      myRoomTutorialClear(NewArray<bool>(static_cast<std::size_t>(MyRoomTutorial::Count))),
      partnershipLevel(NewArray<std::int32_t>(PartnerCount, 1)),
      partnersJoinedInLumethCupArray(NewArray<bool>(PartnerCount)),
      lumethCupADVPlayFlagArray(NewArray<bool>(PartnerCount)),
      priorityTipsAppearFlag(NewArray<bool>(MaxOfTipsCount)),
      avatarStatus(NewArray<std::uint8_t>(MaxOfAvatarCount)) {}

std::shared_ptr<SaveDataTypes::IGameData> SaveDataTypes::GameData::ConvertTo(const IGameData& data) const {
  const GameData& old = Expect<GameData>(data);
  // Members are copied one by one because the version classes share no fields. One forgotten here
  // would silently fall back to its default in converted saves.
  auto next = std::make_shared<GameData_v1_1_0>();
  next->stageRecord = NextStageRecord<GameData_v1_1_0::StageRecord>(old.stageRecord);
  next->addMagicStoneData = NextNotice<GameData_v1_1_0::AddMagicStoneData>(old.addMagicStoneData);
  next->language = old.language;
  next->voiceLanguage = old.voiceLanguage;
  next->dominantHand = old.dominantHand;
  next->broomID = old.broomID;
  next->accessoryID1 = old.accessoryID1;
  next->accessoryID2 = old.accessoryID2;
  next->accessoryID3 = old.accessoryID3;
  next->accessoryID4 = old.accessoryID4;
  next->accessoryID5 = old.accessoryID5;
  next->ombrahavenPoint = old.ombrahavenPoint;
  next->magicStone = old.magicStone;
  next->broomsStatus = old.broomsStatus;
  next->accessoriesStatus = old.accessoriesStatus;
  next->isFirstTutorialClear = old.isFirstTutorialClear;
  // The guidance steps grew in 1.1: a full-length array with the old flags first. Flags past
  // the known steps (a damaged file) are dropped rather than overrun the new array.
  if (old.myRoomTutorialClear) {
    auto& flags = *next->myRoomTutorialClear;
    // With 16 flags in the new array, an old one of 15 leaves VideoMultiPlay (15) false, and one
    // of 20 loses its last four. This array isn't shared with the old record, and when the old one
    // is null the fresh flags stay.
    std::copy_n(old.myRoomTutorialClear->begin(), std::min(old.myRoomTutorialClear->size(), flags.size()),
                flags.begin());
  }
  next->shopLastOpenedClearStageNum = old.shopLastOpenedClearStageNum;
  next->partnershipLevel = old.partnershipLevel;
  next->partnerOfLumethCup = old.partnerOfLumethCup;
  next->partnersJoinedInLumethCupArray = old.partnersJoinedInLumethCupArray;
  next->startHeadHight = old.startHeadHight;
  next->priorityTipsAppearFlag = old.priorityTipsAppearFlag;
  next->isExistAvatarData = old.isExistAvatarData;
  next->bodyID = old.bodyID;
  next->hairID = old.hairID;
  next->skinColorID = old.skinColorID;
  next->hairColorValue_R = old.hairColorValue_R;
  next->hairColorValue_G = old.hairColorValue_G;
  next->hairColorValue_B = old.hairColorValue_B;
  next->masterVolume = old.masterVolume;
  next->bgmVolume = old.bgmVolume;
  next->seVolume = old.seVolume;
  next->voiceVolume = old.voiceVolume;
  // isMultiPlayTutorialClear and lumethCupADVPlayFlagArray have no source in 1.0 and stay false.
  return next;
}

std::shared_ptr<SaveDataTypes::IGameData> SaveDataTypes::GameData_v1_1_0::ConvertTo(const IGameData& data) const {
  const GameData_v1_1_0& old = Expect<GameData_v1_1_0>(data);
  auto next = std::make_shared<GameData_v1_2_0>();
  next->stageRecord = NextStageRecord<GameData_v1_2_0::StageRecord>(old.stageRecord);
  next->addMagicStoneData = NextNotice<GameData_v1_2_0::AddMagicStoneData>(old.addMagicStoneData);
  next->language = old.language;
  next->voiceLanguage = old.voiceLanguage;
  next->dominantHand = old.dominantHand;
  next->broomID = old.broomID;
  next->accessoryID1 = old.accessoryID1;
  next->accessoryID2 = old.accessoryID2;
  next->accessoryID3 = old.accessoryID3;
  next->accessoryID4 = old.accessoryID4;
  next->accessoryID5 = old.accessoryID5;
  next->ombrahavenPoint = old.ombrahavenPoint;
  next->magicStone = old.magicStone;
  next->broomsStatus = old.broomsStatus;
  next->accessoriesStatus = old.accessoriesStatus;
  next->isFirstTutorialClear = old.isFirstTutorialClear;
  next->isMultiPlayTutorialClear = old.isMultiPlayTutorialClear;
  // Both versions size this array by the same Count, so it is simply shared; unlike in the step
  // from 1.0, null stays null.
  next->myRoomTutorialClear = old.myRoomTutorialClear;
  next->shopLastOpenedClearStageNum = old.shopLastOpenedClearStageNum;
  next->partnershipLevel = old.partnershipLevel;
  next->partnerOfLumethCup = old.partnerOfLumethCup;
  next->partnersJoinedInLumethCupArray = old.partnersJoinedInLumethCupArray;
  next->lumethCupADVPlayFlagArray = old.lumethCupADVPlayFlagArray;
  next->startHeadHight = old.startHeadHight;
  next->priorityTipsAppearFlag = old.priorityTipsAppearFlag;
  next->isExistAvatarData = old.isExistAvatarData;
  next->bodyID = old.bodyID;
  next->hairID = old.hairID;
  next->skinColorID = old.skinColorID;
  next->hairColorValue_R = old.hairColorValue_R;
  next->hairColorValue_G = old.hairColorValue_G;
  next->hairColorValue_B = old.hairColorValue_B;
  next->masterVolume = old.masterVolume;
  next->bgmVolume = old.bgmVolume;
  next->seVolume = old.seVolume;
  next->voiceVolume = old.voiceVolume;
  // Difficulty stays Normal and avatarStatus keeps its 10 zero bytes. Values are carried over
  // unchecked; save_repair::Repair accepts only this version, so it has to run after the last
  // conversion.
  return next;
}

// Code that converts in a loop must stop once it holds this version, as the call throws for any
// argument.
std::shared_ptr<SaveDataTypes::IGameData> SaveDataTypes::GameData_v1_2_0::ConvertTo(const IGameData&) const {
  throw std::logic_error("GameData_v1_2_0 is the latest version: there is nothing to convert it to");
}
