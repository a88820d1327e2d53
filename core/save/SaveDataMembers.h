#pragma once
// The member lists of the save records: one place for each class's member names, types and
// order, shared by the stream, the JSON form and anything else that walks a record. A
// visitor has Field(name, member) for each member and Record(name, className, nested,
// visit) for a nested record.
#include <string>
#include <string_view>
#include <type_traits>

#include "core/save/SaveDataTypes.h"

namespace save_members {

// The stream name of a class nested in `outer`.
inline std::string Nested(std::string_view outer, std::string_view name) {
  return std::string(outer) + "+" + std::string(name);
}

template <class Fields, class V>
void VisitStageRecord(Fields& r, V& v) {
  v.Field("stageClearCountArray", r.stageClearCountArray);
  v.Field("stageChallengeClearArray", r.stageChallengeClearArray);
  v.Field("bestRankArray", r.bestRankArray);
  v.Field("bestOmbrapoArray", r.bestOmbrapoArray);
  v.Field("bestRecordArray", r.bestRecordArray);
  v.Field("bestRingPassageRateArray", r.bestRingPassageRateArray);
  v.Field("bestNormalGhostKillsCountArray", r.bestNormalGhostKillsCountArray);
  v.Field("bestRareGhostKillsCountArray", r.bestRareGhostKillsCountArray);
}

template <class Fields, class V>
void VisitNotice(Fields& r, V& v) {
  v.Field("partnerId", r.partnerId);
  v.Field("partnerLevel", r.partnerLevel);
  v.Field("addNum", r.addNum);
}

// Every version's root: the members of 1.0, plus those later versions added, in place.
template <class R, class V>
void VisitGameData(R& r, V& v, std::string_view className) {
  using Plain = std::remove_const_t<R>;
  constexpr bool v11 = !std::is_same_v<Plain, SaveDataTypes::GameData>;
  constexpr bool v12 = std::is_same_v<Plain, SaveDataTypes::GameData_v1_2_0>;
  v.Field("language", r.language);
  v.Field("voiceLanguage", r.voiceLanguage);
  v.Field("dominantHand", r.dominantHand);
  v.Field("broomID", r.broomID);
  v.Field("accessoryID1", r.accessoryID1);
  v.Field("accessoryID2", r.accessoryID2);
  v.Field("accessoryID3", r.accessoryID3);
  v.Field("accessoryID4", r.accessoryID4);
  v.Field("accessoryID5", r.accessoryID5);
  v.Field("ombrahavenPoint", r.ombrahavenPoint);
  v.Field("magicStone", r.magicStone);
  v.Field("broomsStatus", r.broomsStatus);
  v.Field("accessoriesStatus", r.accessoriesStatus);
  v.Field("isFirstTutorialClear", r.isFirstTutorialClear);
  if constexpr (v11) v.Field("isMultiPlayTutorialClear", r.isMultiPlayTutorialClear);
  v.Field("myRoomTutorialClear", r.myRoomTutorialClear);
  v.Field("shopLastOpenedClearStageNum", r.shopLastOpenedClearStageNum);
  v.Field("partnershipLevel", r.partnershipLevel);
  v.Field("partnerOfLumethCup", r.partnerOfLumethCup);
  v.Field("partnersJoinedInLumethCupArray", r.partnersJoinedInLumethCupArray);
  if constexpr (v11) v.Field("lumethCupADVPlayFlagArray", r.lumethCupADVPlayFlagArray);
  v.Record("addMagicStoneData", Nested(className, "AddMagicStoneData"), r.addMagicStoneData,
           [](auto& n, auto& sub) { VisitNotice(n, sub); });
  v.Record("stageRecord", Nested(className, "StageRecord"), r.stageRecord,
           [](auto& n, auto& sub) { VisitStageRecord(n, sub); });
  v.Field("startHeadHight", r.startHeadHight);
  v.Field("priorityTipsAppearFlag", r.priorityTipsAppearFlag);
  v.Field("isExistAvatarData", r.isExistAvatarData);
  v.Field("bodyID", r.bodyID);
  v.Field("hairID", r.hairID);
  v.Field("skinColorID", r.skinColorID);
  v.Field("hairColorValue_R", r.hairColorValue_R);
  v.Field("hairColorValue_G", r.hairColorValue_G);
  v.Field("hairColorValue_B", r.hairColorValue_B);
  v.Field("masterVolume", r.masterVolume);
  v.Field("bgmVolume", r.bgmVolume);
  v.Field("seVolume", r.seVolume);
  v.Field("voiceVolume", r.voiceVolume);
  if constexpr (v12) {
    v.Field("difficulty", r.difficulty);
    v.Field("avatarStatus", r.avatarStatus);
  }
}

}  // namespace save_members
