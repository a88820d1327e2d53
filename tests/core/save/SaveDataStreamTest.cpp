// The save record's versions, their conversion forward and their stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "core/save/SaveDataStream.h"
#include "core/save/SaveDataTypes.h"
#include "core/save/nrbf/NrbfLayout.h"
#include "core/save/nrbf/NrbfReader.h"
#include "core/save/nrbf/NrbfWriter.h"
#include "core/save/NrbfBytes.h"

using T = SaveDataTypes;
using nrbf::BinaryType;
using nrbf::FormatError;
using nrbf::PrimitiveType;

namespace {

// Every member of the 1.0 layout set to a value of its own.
template <class R>
void FillCommon(R& r) {
  r.language = 22;
  r.voiceLanguage = 10;
  r.dominantHand = 2;
  r.broomID = 4;
  r.accessoryID1 = 11;
  r.accessoryID2 = 12;
  r.accessoryID3 = 13;
  r.accessoryID4 = 14;
  // Above 127, so a reader that takes the byte as signed would bring back another value.
  r.accessoryID5 = 200;
  r.ombrahavenPoint = 123456;
  r.magicStone = 77;
  (*r.broomsStatus)[1] = T::StatusHave;
  (*r.broomsStatus)[19] = T::StatusUnLock;
  (*r.accessoriesStatus)[299] = T::StatusHave;
  r.isFirstTutorialClear = true;
  (*r.myRoomTutorialClear)[0] = true;
  r.shopLastOpenedClearStageNum = 5;
  (*r.partnershipLevel)[6] = 42;
  r.partnerOfLumethCup = 6;
  (*r.partnersJoinedInLumethCupArray)[3] = true;
  // Each version nests its own AddMagicStoneData and StageRecord types, so they are named through
  // R. A newly constructed record holds null in both places and they have to be created before
  // they are filled.
  r.addMagicStoneData = std::make_shared<typename R::AddMagicStoneData>();
  r.addMagicStoneData->partnerId = 4;
  r.addMagicStoneData->partnerLevel = 20;
  r.addMagicStoneData->addNum = 1;
  r.stageRecord = std::make_shared<typename R::StageRecord>();
  auto& s = *r.stageRecord;
  (*s.stageClearCountArray)[19] = 3;
  // The last cell, 19 * 3 + 2 = 59 of 0 to 59. With cell 1 set below, a swap of rows and columns
  // or a loss of the final cell shows.
  s.stageChallengeClearArray->Set(19, 2, true);
  s.stageChallengeClearArray->Set(0, 1, true);
  (*s.bestRankArray)[0] = 1;
  (*s.bestOmbrapoArray)[2] = 900;
  (*s.bestRecordArray)[0] = 95.125f;
  (*s.bestRingPassageRateArray)[1] = 88;
  (*s.bestNormalGhostKillsCountArray)[5] = 31;
  (*s.bestRareGhostKillsCountArray)[5] = -2;
  r.startHeadHight = 1.04f;
  (*r.priorityTipsAppearFlag)[49] = true;
  r.isExistAvatarData = true;
  r.bodyID = 2;
  r.hairID = 3;
  r.skinColorID = 4;
  r.hairColorValue_R = 200;
  r.hairColorValue_G = 100;
  r.hairColorValue_B = 50;
  r.masterVolume = -10.5f;
  r.bgmVolume = -20;
  r.seVolume = -80;
  r.voiceVolume = 0.25f;
}

// Adds the four members that the 1.0 layout lacks to the common ones. The stream tests use it as
// their complete record.
T::GameData_v1_2_0 FullRecord() {
  T::GameData_v1_2_0 r;
  FillCommon(r);
  r.isMultiPlayTutorialClear = true;
  (*r.lumethCupADVPlayFlagArray)[6] = true;
  r.difficulty = T::Difficulty::VeryHard;
  (*r.avatarStatus)[9] = 7;
  return r;
}

// Members 1-14, 16-20 and 22-36: those every version has.
template <class A, class B>
void ExpectCommonEqual(const A& a, const B& b) {
  // Arrays are compared by content through their pointers, so both records need their arrays and
  // both nested records to be present; a null would be dereferenced.
  EXPECT_EQ(a.language, b.language);
  EXPECT_EQ(a.voiceLanguage, b.voiceLanguage);
  EXPECT_EQ(a.dominantHand, b.dominantHand);
  EXPECT_EQ(a.broomID, b.broomID);
  EXPECT_EQ(a.accessoryID1, b.accessoryID1);
  EXPECT_EQ(a.accessoryID2, b.accessoryID2);
  EXPECT_EQ(a.accessoryID3, b.accessoryID3);
  EXPECT_EQ(a.accessoryID4, b.accessoryID4);
  EXPECT_EQ(a.accessoryID5, b.accessoryID5);
  EXPECT_EQ(a.ombrahavenPoint, b.ombrahavenPoint);
  EXPECT_EQ(a.magicStone, b.magicStone);
  EXPECT_EQ(*a.broomsStatus, *b.broomsStatus);
  EXPECT_EQ(*a.accessoriesStatus, *b.accessoriesStatus);
  // myRoomTutorialClear is not compared here, because converting from 1.0 lengthens it from 10 to
  // 16 flags; the round-trip and conversion tests check it themselves.
  EXPECT_EQ(a.isFirstTutorialClear, b.isFirstTutorialClear);
  EXPECT_EQ(a.shopLastOpenedClearStageNum, b.shopLastOpenedClearStageNum);
  EXPECT_EQ(*a.partnershipLevel, *b.partnershipLevel);
  EXPECT_EQ(a.partnerOfLumethCup, b.partnerOfLumethCup);
  EXPECT_EQ(*a.partnersJoinedInLumethCupArray, *b.partnersJoinedInLumethCupArray);
  EXPECT_EQ(a.addMagicStoneData->partnerId, b.addMagicStoneData->partnerId);
  EXPECT_EQ(a.addMagicStoneData->partnerLevel, b.addMagicStoneData->partnerLevel);
  EXPECT_EQ(a.addMagicStoneData->addNum, b.addMagicStoneData->addNum);
  const auto& sa = *a.stageRecord;
  const auto& sb = *b.stageRecord;
  EXPECT_EQ(*sa.stageClearCountArray, *sb.stageClearCountArray);
  // The shape is compared besides the cells, since 20 by 3 and 3 by 20 both hold 60 of them.
  EXPECT_EQ(sa.stageChallengeClearArray->rows, sb.stageChallengeClearArray->rows);
  EXPECT_EQ(sa.stageChallengeClearArray->cols, sb.stageChallengeClearArray->cols);
  EXPECT_EQ(sa.stageChallengeClearArray->cells, sb.stageChallengeClearArray->cells);
  EXPECT_EQ(*sa.bestRankArray, *sb.bestRankArray);
  EXPECT_EQ(*sa.bestOmbrapoArray, *sb.bestOmbrapoArray);
  EXPECT_EQ(*sa.bestRecordArray, *sb.bestRecordArray);
  EXPECT_EQ(*sa.bestRingPassageRateArray, *sb.bestRingPassageRateArray);
  EXPECT_EQ(*sa.bestNormalGhostKillsCountArray, *sb.bestNormalGhostKillsCountArray);
  EXPECT_EQ(*sa.bestRareGhostKillsCountArray, *sb.bestRareGhostKillsCountArray);
  // Exact equality is right for the floats here: they are stored and copied, never recalculated.
  EXPECT_EQ(a.startHeadHight, b.startHeadHight);
  EXPECT_EQ(*a.priorityTipsAppearFlag, *b.priorityTipsAppearFlag);
  EXPECT_EQ(a.isExistAvatarData, b.isExistAvatarData);
  EXPECT_EQ(a.bodyID, b.bodyID);
  EXPECT_EQ(a.hairID, b.hairID);
  EXPECT_EQ(a.skinColorID, b.skinColorID);
  EXPECT_EQ(a.hairColorValue_R, b.hairColorValue_R);
  EXPECT_EQ(a.hairColorValue_G, b.hairColorValue_G);
  EXPECT_EQ(a.hairColorValue_B, b.hairColorValue_B);
  EXPECT_EQ(a.masterVolume, b.masterVolume);
  EXPECT_EQ(a.bgmVolume, b.bgmVolume);
  EXPECT_EQ(a.seVolume, b.seVolume);
  EXPECT_EQ(a.voiceVolume, b.voiceVolume);
}

// The cast also checks the version, since Deserialize returns the record type that the root's
// class names. On a mismatch the failure is recorded and null is returned, so callers assert the
// result before using it.
template <class R>
std::shared_ptr<R> ReadAs(const std::vector<std::uint8_t>& bytes) {
  auto record = std::dynamic_pointer_cast<R>(SaveDataStream::Deserialize(bytes));
  EXPECT_NE(record, nullptr);
  return record;
}

// Finds a byte pattern at any offset, so a record can be checked without working out where it
// starts.
bool Contains(const std::vector<std::uint8_t>& hay, const std::vector<std::uint8_t>& needle) {
  return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

// Returns a reference into the document, so the tests can rename classes and change their members
// in place. A missing class throws, which some tests use as their check that it exists.
nrbf::ClassInfo& ClassNamed(nrbf::Document& doc, std::string_view name) {
  for (auto& c : doc.classes)
    if (c.name == name) return c;
  throw std::runtime_error("no class " + std::string(name));
}

nrbf::Object& RootOf(nrbf::Document& doc) { return *doc.Find(doc.rootId); }

// An object's values stand in the order of its class's member names, so the index found in the
// class also finds the value. Changing one of the two lists without the other breaks this.
nrbf::Value& MemberOf(nrbf::Document& doc, nrbf::Object& o, std::string_view member) {
  int i = doc.ClassOf(o).MemberIndex(member);
  // MemberIndex gives -1 for an unknown name, which must not reach the cast to an unsigned index
  // below.
  if (i < 0) throw std::runtime_error("no member " + std::string(member));
  return o.members[static_cast<std::size_t>(i)];
}

// Writes a changed document and reads it as a save.
std::shared_ptr<T::IGameData> Reread(const nrbf::Document& doc) { return SaveDataStream::Deserialize(nrbf::Write(doc)); }

}  // namespace

TEST(SaveDataStream, FullRecordRoundTripsIncludingTheLastChallengeFlag) {
  const T::GameData_v1_2_0 r = FullRecord();
  const std::vector<std::uint8_t> bytes = SaveDataStream::Serialize(r);
  auto back = ReadAs<T::GameData_v1_2_0>(bytes);
  ASSERT_TRUE(back);
  ExpectCommonEqual(r, *back);
  EXPECT_TRUE(back->stageRecord->stageChallengeClearArray->Get(19, 2));
  EXPECT_EQ(back->stageRecord->stageChallengeClearArray->rows, 20);
  EXPECT_EQ(back->stageRecord->stageChallengeClearArray->cols, 3);
  EXPECT_TRUE(back->isMultiPlayTutorialClear);
  EXPECT_EQ(*back->lumethCupADVPlayFlagArray, *r.lumethCupADVPlayFlagArray);
  EXPECT_EQ(back->difficulty, T::Difficulty::VeryHard);
  EXPECT_EQ(*back->avatarStatus, *r.avatarStatus);
  EXPECT_EQ(*back->myRoomTutorialClear, *r.myRoomTutorialClear);
  // Writing the record that was read gives the same bytes again, which also covers details the
  // member comparisons leave out, such as object ids and order.
  EXPECT_EQ(SaveDataStream::Serialize(*back), bytes);
}

TEST(SaveDataStream, AbsentArraysAndRecordsAreWrittenAsNullAndReadBackAbsent) {
  T::GameData_v1_2_0 r;  // as constructed: no stage record, no notice
  r.priorityTipsAppearFlag = nullptr;
  auto back = ReadAs<T::GameData_v1_2_0>(SaveDataStream::Serialize(r));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->stageRecord, nullptr);
  EXPECT_EQ(back->addMagicStoneData, nullptr);
  EXPECT_EQ(back->priorityTipsAppearFlag, nullptr);
  // A member that was not set to null keeps its constructed length of 7, so null is carried per
  // member and does not spread.
  EXPECT_EQ(back->partnershipLevel->size(), 7u);
}

// The schema the file format binds: class names, member names, order and types.
TEST(SaveDataStream, WritesTheClassesMembersAndRecordsOfTheFormat) {
  const std::vector<std::uint8_t> bytes = SaveDataStream::Serialize(FullRecord());
  // Read with the general NRBF reader and not as a save, so the names and types are seen as they
  // stand in the stream, before SaveDataStream interprets them.
  nrbf::Document doc = nrbf::Read(bytes);

  const nrbf::ClassInfo& root = doc.ClassOf(*doc.Find(doc.rootId));
  EXPECT_EQ(root.name, "SaveDataManager+GameData_v1_2_0");
  struct M {
    const char* name;
    BinaryType bt;
    PrimitiveType p;
    const char* cls;
  };
  const BinaryType P = BinaryType::Primitive, A = BinaryType::PrimitiveArray, C = BinaryType::Class;
  // The order of the rows is part of the check, since members are compared by index. Null in the
  // class rows only fills the column: for those the class name is compared instead.
  const std::vector<M> expected = {
      {"language", P, PrimitiveType::Int32, ""},
      {"voiceLanguage", P, PrimitiveType::Int32, ""},
      {"dominantHand", P, PrimitiveType::Int32, ""},
      {"broomID", P, PrimitiveType::Byte, ""},
      {"accessoryID1", P, PrimitiveType::Byte, ""},
      {"accessoryID2", P, PrimitiveType::Byte, ""},
      {"accessoryID3", P, PrimitiveType::Byte, ""},
      {"accessoryID4", P, PrimitiveType::Byte, ""},
      {"accessoryID5", P, PrimitiveType::Byte, ""},
      {"ombrahavenPoint", P, PrimitiveType::Int32, ""},
      {"magicStone", P, PrimitiveType::Int32, ""},
      {"broomsStatus", A, PrimitiveType::Byte, ""},
      {"accessoriesStatus", A, PrimitiveType::Byte, ""},
      {"isFirstTutorialClear", P, PrimitiveType::Boolean, ""},
      {"isMultiPlayTutorialClear", P, PrimitiveType::Boolean, ""},
      {"myRoomTutorialClear", A, PrimitiveType::Boolean, ""},
      {"shopLastOpenedClearStageNum", P, PrimitiveType::Int32, ""},
      {"partnershipLevel", A, PrimitiveType::Int32, ""},
      {"partnerOfLumethCup", P, PrimitiveType::Int32, ""},
      {"partnersJoinedInLumethCupArray", A, PrimitiveType::Boolean, ""},
      {"lumethCupADVPlayFlagArray", A, PrimitiveType::Boolean, ""},
      {"addMagicStoneData", C, PrimitiveType::Null, "SaveDataManager+GameData_v1_2_0+AddMagicStoneData"},
      {"stageRecord", C, PrimitiveType::Null, "SaveDataManager+GameData_v1_2_0+StageRecord"},
      {"startHeadHight", P, PrimitiveType::Single, ""},
      {"priorityTipsAppearFlag", A, PrimitiveType::Boolean, ""},
      {"isExistAvatarData", P, PrimitiveType::Boolean, ""},
      {"bodyID", P, PrimitiveType::Byte, ""},
      {"hairID", P, PrimitiveType::Byte, ""},
      {"skinColorID", P, PrimitiveType::Byte, ""},
      {"hairColorValue_R", P, PrimitiveType::Byte, ""},
      {"hairColorValue_G", P, PrimitiveType::Byte, ""},
      {"hairColorValue_B", P, PrimitiveType::Byte, ""},
      {"masterVolume", P, PrimitiveType::Single, ""},
      {"bgmVolume", P, PrimitiveType::Single, ""},
      {"seVolume", P, PrimitiveType::Single, ""},
      {"voiceVolume", P, PrimitiveType::Single, ""},
      {"difficulty", C, PrimitiveType::Null, "SaveDataManager+Difficulty"},
      {"avatarStatus", A, PrimitiveType::Byte, ""},
  };
  // Stops here when the counts differ, because the loop indexes both lists with the same i.
  ASSERT_EQ(root.memberNames.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(root.memberNames[i], expected[i].name);
    EXPECT_EQ(root.memberTypes[i].binaryType, expected[i].bt);
    if (expected[i].bt != C) {
      EXPECT_EQ(root.memberTypes[i].primitive, expected[i].p);
    } else {
      EXPECT_EQ(root.memberTypes[i].className, expected[i].cls);
    }
  }
  const nrbf::ClassInfo& stage = ClassNamed(doc, "SaveDataManager+GameData_v1_2_0+StageRecord");
  EXPECT_EQ(stage.memberNames,
            (std::vector<std::string>{"stageClearCountArray", "stageChallengeClearArray", "bestRankArray",
                                      "bestOmbrapoArray", "bestRecordArray", "bestRingPassageRateArray",
                                      "bestNormalGhostKillsCountArray", "bestRareGhostKillsCountArray"}));
  // A two-dimensional array cannot be declared as a primitive array, which has one dimension, so
  // the member carries the .NET type name of the array.
  EXPECT_EQ(stage.memberTypes[1].binaryType, BinaryType::SystemClass);
  EXPECT_EQ(stage.memberTypes[1].className, "System.Boolean[,]");
  EXPECT_EQ(stage.memberTypes[4].primitive, PrimitiveType::Single);
  EXPECT_EQ(ClassNamed(doc, "SaveDataManager+GameData_v1_2_0+AddMagicStoneData").memberNames,
            (std::vector<std::string>{"partnerId", "partnerLevel", "addNum"}));
  // The root, its nested records and the enum share a single library entry, the one with id 2 in
  // the bytes below.
  EXPECT_EQ(doc.libraries.size(), 1u);

  // The bytes themselves, as the .NET serializer lays them out.
  nrbf_test::Bytes header;
  // After the stream header come the library with id 2, then a class record (5) with object id 1
  // and the root's class name.
  header.header().library(2, std::string(SaveDataStream::LibraryName)).u8(5).i32(1).lps("SaveDataManager+GameData_v1_2_0");
  EXPECT_TRUE(std::equal(header.b.begin(), header.b.end(), bytes.begin()));
  nrbf_test::Bytes difficulty;  // inline, id -12, value VeryHard
  // Record type 5, id -12, the class name, one member "value__" of primitive type Int32 (0, then
  // 8). Of the two final 2s the first is the library id and the second the value itself.
  difficulty.u8(5).i32(-12).lps("SaveDataManager+Difficulty").i32(1).lps("value__").u8(0).u8(8).i32(2).i32(2);
  EXPECT_TRUE(Contains(bytes, difficulty.b));
  nrbf_test::Bytes flags;  // the stage record's second array (ids 3-13 go to the root's objects)
  // A binary array (7) with id 15, rectangular (2), rank 2, lengths 20 and 3, of primitive (0)
  // Boolean (1). The root's members use ids 3 to 13, the difficulty among them as -12, so the
  // stage record's clear counts get 14 and these flags 15.
  flags.u8(7).i32(15).u8(2).i32(2).i32(20).i32(3).u8(0).u8(1);
  auto at = std::search(bytes.begin(), bytes.end(), flags.b.begin(), flags.b.end());
  ASSERT_NE(at, bytes.end());
  // Makes sure that 60 cells follow the pattern before they are read through a bare pointer.
  ASSERT_GE(bytes.end() - at, static_cast<std::ptrdiff_t>(flags.b.size() + 60));
  const std::uint8_t* cells = &*at + flags.b.size();
  // Cells are stored row by row, so [row, column] is at row * 3 + column.
  EXPECT_EQ(cells[0 * 3 + 1], 1);  // [0,1]
  EXPECT_EQ(cells[19 * 3 + 2], 1);  // [19,2], the 60th and last
  // Exactly the two flags that FillCommon sets, so no cell was written twice or shifted.
  EXPECT_EQ(std::count(cells, cells + 60, 1), 2);
  nrbf_test::Bytes brooms;  // first object after the root: broomsStatus, id 3
  // An array of primitives (15) with id 3, length 20 and element type Byte (2).
  brooms.u8(15).i32(3).i32(20).u8(2);
  EXPECT_TRUE(Contains(bytes, brooms.b));
  // The record that ends the message, so nothing is written after it.
  EXPECT_EQ(bytes.back(), 11);
}

TEST(SaveDataStream, OlderVersionsHaveTheirOwnClassesAndMembers) {
  T::GameData v10;
  FillCommon(v10);
  nrbf::Document d10 = nrbf::Read(SaveDataStream::Serialize(v10));
  const nrbf::ClassInfo& c10 = d10.ClassOf(*d10.Find(d10.rootId));
  EXPECT_EQ(c10.name, "SaveDataManager+GameData");
  // 34 is the current 38 members less the four named below.
  EXPECT_EQ(c10.memberNames.size(), 34u);
  for (const char* absent : {"isMultiPlayTutorialClear", "lumethCupADVPlayFlagArray", "difficulty", "avatarStatus"})
    EXPECT_EQ(c10.MemberIndex(absent), -1) << absent;
  EXPECT_NO_THROW(ClassNamed(d10, "SaveDataManager+GameData+StageRecord"));

  T::GameData_v1_1_0 v11;
  FillCommon(v11);
  nrbf::Document d11 = nrbf::Read(SaveDataStream::Serialize(v11));
  const nrbf::ClassInfo& c11 = d11.ClassOf(*d11.Find(d11.rootId));
  EXPECT_EQ(c11.name, "SaveDataManager+GameData_v1_1_0");
  EXPECT_EQ(c11.memberNames.size(), 36u);
  // The two members new in 1.1 stand in the middle, at indexes 14 and 20, and not at the end, so
  // the older members after them move down.
  EXPECT_EQ(c11.memberNames[14], "isMultiPlayTutorialClear");
  EXPECT_EQ(c11.memberNames[20], "lumethCupADVPlayFlagArray");
  EXPECT_EQ(c11.memberNames.back(), "voiceVolume");
  EXPECT_NO_THROW(ClassNamed(d11, "SaveDataManager+GameData_v1_1_0+AddMagicStoneData"));

  // The version is told by the root's class alone.
  auto r10 = ReadAs<T::GameData>(SaveDataStream::Serialize(v10));
  auto r11 = ReadAs<T::GameData_v1_1_0>(SaveDataStream::Serialize(v11));
  // Both reads succeed through one Deserialize that is not told the version.
  ASSERT_TRUE(r10 && r11);
  ExpectCommonEqual(v10, *r10);
  ExpectCommonEqual(v11, *r11);
}

// Follows a 1.0 record through both steps to the current one. Sharing the arrays means that a
// later write through the new record is visible in the old one too.
TEST(SaveDataConversion, Version10ConvertsToTheCurrentRecordSharingItsArrays) {
  T::GameData old;
  FillCommon(old);
  // Ten flags, shorter than the current 16, with the last one set so that a flag lost at the old
  // end would show.
  old.myRoomTutorialClear = T::NewArray<bool>(10);
  (*old.myRoomTutorialClear)[9] = true;
  (*old.myRoomTutorialClear)[2] = true;

  // Each conversion goes forward one version, so a 1.0 record needs two calls. The record is
  // passed to its own method because the argument is what gets converted.
  auto v11 = std::dynamic_pointer_cast<T::GameData_v1_1_0>(old.ConvertTo(old));
  ASSERT_TRUE(v11);
  auto now = std::dynamic_pointer_cast<T::GameData_v1_2_0>(v11->ConvertTo(*v11));
  ASSERT_TRUE(now);

  ExpectCommonEqual(old, *now);
  // The members that 1.0 lacks get new-game values: flags off, Normal difficulty and ten zero
  // bytes of avatar status.
  EXPECT_FALSE(now->isMultiPlayTutorialClear);
  EXPECT_EQ(*now->lumethCupADVPlayFlagArray, std::vector<bool>(7, false));
  EXPECT_EQ(now->difficulty, T::Difficulty::Normal);
  EXPECT_EQ(*now->avatarStatus, std::vector<std::uint8_t>(10, 0));
  // The flags keep their indexes 2 and 9, and the six added at the end are false.
  std::vector<bool> flags(16, false);
  flags[2] = flags[9] = true;
  EXPECT_EQ(*now->myRoomTutorialClear, flags);

  // The very arrays of the old record; the nested records are new.
  EXPECT_EQ(now->broomsStatus, old.broomsStatus);
  // Both sides are shared pointers, so equality here means the same array object and not just
  // equal contents.
  EXPECT_EQ(now->accessoriesStatus, old.accessoriesStatus);
  EXPECT_EQ(now->partnershipLevel, old.partnershipLevel);
  EXPECT_EQ(now->partnersJoinedInLumethCupArray, old.partnersJoinedInLumethCupArray);
  EXPECT_EQ(now->priorityTipsAppearFlag, old.priorityTipsAppearFlag);
  EXPECT_EQ(now->stageRecord->stageClearCountArray, old.stageRecord->stageClearCountArray);
  EXPECT_EQ(now->stageRecord->stageChallengeClearArray, old.stageRecord->stageChallengeClearArray);
  EXPECT_EQ(now->stageRecord->bestRankArray, old.stageRecord->bestRankArray);
  EXPECT_EQ(now->stageRecord->bestOmbrapoArray, old.stageRecord->bestOmbrapoArray);
  EXPECT_EQ(now->stageRecord->bestRecordArray, old.stageRecord->bestRecordArray);
  EXPECT_EQ(now->stageRecord->bestRingPassageRateArray, old.stageRecord->bestRingPassageRateArray);
  EXPECT_EQ(now->stageRecord->bestNormalGhostKillsCountArray, old.stageRecord->bestNormalGhostKillsCountArray);
  EXPECT_EQ(now->stageRecord->bestRareGhostKillsCountArray, old.stageRecord->bestRareGhostKillsCountArray);
  // The one array that is not shared: it has to grow to 16, so it is a new array and the old
  // record keeps its own.
  EXPECT_NE(now->myRoomTutorialClear, old.myRoomTutorialClear);
}

// The counterpart of the 1.0 case: a 1.1 record goes to the current version in one step and
// nothing it already has is resized or reset.
TEST(SaveDataConversion, Version11KeepsItsGuidanceFlagsAndCupStoryFlagsAsTheyAre) {
  T::GameData_v1_1_0 old;
  FillCommon(old);
  old.isMultiPlayTutorialClear = true;
  // Ten flags again, but from 1.1 they are neither copied nor lengthened to 16 as they are from
  // 1.0.
  old.myRoomTutorialClear = T::NewArray<bool>(10, true);
  (*old.lumethCupADVPlayFlagArray)[1] = true;
  auto now = std::dynamic_pointer_cast<T::GameData_v1_2_0>(old.ConvertTo(old));
  ASSERT_TRUE(now);
  ExpectCommonEqual(old, *now);
  EXPECT_TRUE(now->isMultiPlayTutorialClear);
  EXPECT_EQ(now->myRoomTutorialClear, old.myRoomTutorialClear);
  EXPECT_EQ(now->myRoomTutorialClear->size(), 10u);
  EXPECT_EQ(now->lumethCupADVPlayFlagArray, old.lumethCupADVPlayFlagArray);
  EXPECT_EQ(now->difficulty, T::Difficulty::Normal);
  EXPECT_EQ(*now->avatarStatus, std::vector<std::uint8_t>(10, 0));
}

TEST(SaveDataConversion, MissingNestedRecordsBecomeNewGameParts) {
  T::GameData old;  // as constructed: neither a stage record nor a notice
  old.ombrahavenPoint = 500;
  auto v11 = std::dynamic_pointer_cast<T::GameData_v1_1_0>(old.ConvertTo(old));
  // Asserted before use, since the checks below read through both nested records.
  ASSERT_TRUE(v11 && v11->stageRecord && v11->addMagicStoneData);
  // -1 and not 0, the same value that the load repair gives a notice with a bad partner.
  EXPECT_EQ(v11->addMagicStoneData->partnerId, -1);
  EXPECT_EQ(v11->addMagicStoneData->partnerLevel, 0);
  EXPECT_EQ(v11->addMagicStoneData->addNum, 0);
  EXPECT_EQ(*v11->stageRecord->stageClearCountArray, std::vector<std::int16_t>(20, 0));
  // 60 cells are the full 20 stages by 3 challenges, so later code can set a flag without
  // enlarging the matrix.
  EXPECT_EQ(v11->stageRecord->stageChallengeClearArray->cells.size(), 60u);
  EXPECT_EQ(v11->ombrahavenPoint, 500);

  // The mixed case: the notice is there and the stage record is not. The notice must be carried
  // over while just the missing part is made new.
  T::GameData_v1_1_0 noStage;
  noStage.addMagicStoneData = std::make_shared<T::GameData_v1_1_0::AddMagicStoneData>();
  noStage.addMagicStoneData->partnerId = 2;
  auto now = std::dynamic_pointer_cast<T::GameData_v1_2_0>(noStage.ConvertTo(noStage));
  ASSERT_TRUE(now && now->stageRecord);
  EXPECT_EQ(now->addMagicStoneData->partnerId, 2);
  EXPECT_EQ(*now->stageRecord->bestRecordArray, std::vector<float>(20, 0));
}

TEST(SaveDataConversion, TheLatestVersionAndWrongArgumentsRefuseToConvert) {
  T::GameData_v1_2_0 now;
  // Nothing comes after the latest version, so even a record of the right type is refused.
  EXPECT_THROW(now.ConvertTo(now), std::logic_error);
  T::GameData old;
  // The receiver expects a record of its own version; the argument's type is checked when the call
  // is made, as the parameter accepts any version.
  EXPECT_THROW(old.ConvertTo(now), std::invalid_argument);
  // The argument is converted, not the receiver.
  T::GameData_v1_1_0 a, b;
  b.magicStone = 9;
  // a holds no stones and b holds 9, so a result of 9 can only have come from the argument.
  auto c = std::dynamic_pointer_cast<T::GameData_v1_2_0>(a.ConvertTo(b));
  EXPECT_EQ(c->magicStone, 9);
}

// Changes the layout but not the contents, so a reader that depends on member order, on where an
// object is stored or on each array having one owner fails here.
TEST(SaveDataStream, AcceptsOtherConformingLayoutsOfTheSameRecord) {
  const T::GameData_v1_2_0 r = FullRecord();
  nrbf::Document doc = SaveDataStream::ToDocument(r);
  // Members in reverse order, in every class.
  for (std::size_t c = 0; c < doc.classes.size(); ++c) {
    // Names, types and, below, the values of each object are reversed together; leaving one out
    // would pair values with the wrong members and make another record instead of another layout.
    std::reverse(doc.classes[c].memberNames.begin(), doc.classes[c].memberNames.end());
    std::reverse(doc.classes[c].memberTypes.begin(), doc.classes[c].memberTypes.end());
  }
  for (const nrbf::Object& o : doc.Objects()) {
    // The loop variable is const, so the object is looked up again by its id to get one that can
    // be changed.
    nrbf::Object& m = *doc.Find(o.id);
    if (m.kind == nrbf::ObjectKind::Class) std::reverse(m.members.begin(), m.members.end());
  }
  // The difficulty as a referenced object, the stage record inline in its slot.
  MemberOf(doc, RootOf(doc), "difficulty").inlined = false;
  // The opposite of the layout expected from the writer for the difficulty, which goes from inline
  // to referenced, applied here to the stage record, which goes from referenced to inline.
  MemberOf(doc, RootOf(doc), "stageRecord").inlined = true;
  // Two members sharing one array object.
  MemberOf(doc, RootOf(doc), "lumethCupADVPlayFlagArray") = MemberOf(doc, RootOf(doc), "partnersJoinedInLumethCupArray");

  auto back = std::dynamic_pointer_cast<T::GameData_v1_2_0>(Reread(doc));
  ASSERT_TRUE(back);
  ExpectCommonEqual(r, *back);
  EXPECT_EQ(back->difficulty, T::Difficulty::VeryHard);
  EXPECT_TRUE(back->stageRecord->stageChallengeClearArray->Get(19, 2));
  // The expected flags are those of the partners array, with element 3 set; the record's own story
  // flags had element 6 set and would fail this.
  EXPECT_EQ(*back->lumethCupADVPlayFlagArray, *r.partnersJoinedInLumethCupArray);
}

// Streams that are valid MS-NRBF but not a save record this game knows.
TEST(SaveDataStream, RefusesWrongShapesWithAClearError) {
  // One way to spoil a document and a part of the error it must cause. The change has to leave a
  // stream that can still be written and parsed, so that the refusal comes from the record's
  // shape.
  struct Case {
    const char* name;
    std::function<void(nrbf::Document&)> change;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"unknown root class", [](nrbf::Document& d) { d.classes[d.Find(d.rootId)->classIndex].name = "SaveDataManager+GameData_v9"; },
       "unknown class 'SaveDataManager+GameData_v9'"},
      {"a member of another type",
       [](nrbf::Document& d) {
         auto& info = ClassNamed(d, "SaveDataManager+GameData_v1_2_0");
         // The declared type and the value change together; with just one changed the stream would
         // contradict itself and fail before the save's own type check.
         info.memberTypes[info.MemberIndex("language")] = nrbf::MemberType::Primitive(PrimitiveType::Int64);
         MemberOf(d, RootOf(d), "language") = nrbf::Value::Int64(22);
       },
       "member 'language' of class 'SaveDataManager+GameData_v1_2_0' is declared Primitive(Int64)"},
      {"a member missing",
       [](nrbf::Document& d) {
         auto& info = ClassNamed(d, "SaveDataManager+GameData_v1_2_0+AddMagicStoneData");
         info.memberNames[2] = "addNumber";
       },
       "lacks member 'addNum'"},
      {"a member too many",
       [](nrbf::Document& d) {
         auto& info = ClassNamed(d, "SaveDataManager+Difficulty");
         info.memberNames.push_back("extra");
         // A further member needs a name, a type and a value in every object of the class, or the
         // stream would no longer parse.
         info.memberTypes.push_back(nrbf::MemberType::Primitive(PrimitiveType::Int32));
         for (const nrbf::Object& o : d.Objects())
           if (o.kind == nrbf::ObjectKind::Class && d.ClassOf(o).name == "SaveDataManager+Difficulty")
             d.Find(o.id)->members.push_back(nrbf::Value::Int32(1));
       },
       "unexpected member 'extra'"},
      {"a nested record of another version",
       [](nrbf::Document& d) {
         ClassNamed(d, "SaveDataManager+GameData_v1_2_0+StageRecord").name = "SaveDataManager+GameData_v1_1_0+StageRecord";
       },
       "found class 'SaveDataManager+GameData_v1_1_0+StageRecord'"},
      {"a null difficulty", [](nrbf::Document& d) { MemberOf(d, RootOf(d), "difficulty") = nrbf::Value::Null(); },
       "member 'difficulty' is null"},
      {"challenge flags of rank 1",
       [](nrbf::Document& d) {
         for (const nrbf::Object& o : d.Objects())
           if (o.kind == nrbf::ObjectKind::BinaryArray) {
             nrbf::Object& a = *d.Find(o.id);
             a.arrayType = nrbf::BinaryArrayType::Single;
             // One dimension of 60 holds the same cells as 20 by 3, so only the rank is wrong.
             a.lengths = {60};
           }
       },
       "rank-2 rectangular array"},
      {"challenge flags of Int32",
       [](nrbf::Document& d) {
         for (const nrbf::Object& o : d.Objects())
           if (o.kind == nrbf::ObjectKind::BinaryArray) {
             nrbf::Object& a = *d.Find(o.id);
             a.itemType.primitive = PrimitiveType::Int32;
             // 60 cells of 4 bytes each make 240, which keeps the data as long as the new element
             // type requires.
             a.raw.resize(240);
           }
       },
       "not an array of Boolean"},
      {"an array of another type",
       [](nrbf::Document& d) {
         nrbf::Object& bytes = *d.Find(MemberOf(d, RootOf(d), "broomsStatus").objectId);
         // SByte is also one byte wide, so the data still fits and the element type is the only
         // thing that differs.
         bytes.itemType.primitive = PrimitiveType::SByte;
       },
       "wrong kind for a PrimitiveArray slot"},
      {"the record class as a system class", [](nrbf::Document& d) { ClassNamed(d, "SaveDataManager+GameData_v1_2_0").libraryId = 0; },
       "must come from a library"},
  };
  for (const Case& c : cases) {
    // Built again for each case, since the change edits the document in place.
    nrbf::Document doc = SaveDataStream::ToDocument(FullRecord());
    c.change(doc);
    try {
      Reread(doc);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const FormatError& e) {
      // Another type of exception is not caught here and fails the test, so the refusal has to be
      // a FormatError as well as name the cause.
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.name << ": " << e.what();
    }
  }

  // A root that is no class at all.
  nrbf_test::Bytes array;
  // A complete stream whose root, id 1, is an empty array of Int32 (8), so there is no class name
  // from which to tell a version.
  array.header(1).u8(15).i32(1).i32(0).u8(8).end();
  EXPECT_THROW(SaveDataStream::Deserialize(array.b), FormatError);
}

TEST(SaveDataStream, EveryTruncationOfARecordIsACleanError) {
  const std::vector<std::uint8_t> bytes = SaveDataStream::Serialize(FullRecord());
  // Runs from no bytes at all to the whole record less its last byte, the end marker, so even a
  // stream that lacks just that marker is refused.
  for (std::size_t n = 0; n < bytes.size(); ++n)
    EXPECT_THROW(SaveDataStream::Deserialize(std::span<const std::uint8_t>(bytes.data(), n)), FormatError) << n;
}

TEST(SaveDataStream, AHugeDeclaredArrayInARecordIsRefusedBeforeAllocating) {
  std::vector<std::uint8_t> bytes = SaveDataStream::Serialize(FullRecord());
  nrbf_test::Bytes brooms;
  // The start of broomsStatus: a record type of one byte, an id of four bytes, the length and the
  // element type.
  brooms.u8(15).i32(3).i32(20).u8(2);
  auto at = std::search(bytes.begin(), bytes.end(), brooms.b.begin(), brooms.b.end());
  ASSERT_NE(at, bytes.end());
  // The length begins at offset 5, after 1 byte of type and 4 of id. It is little-endian, so FF FF
  // FF 7F reads as 2147483647, far more elements than there are bytes left.
  at[5] = at[6] = at[7] = 0xFF;
  at[8] = 0x7F;  // length 2^31 - 1
  EXPECT_THROW(SaveDataStream::Deserialize(bytes), FormatError);
}
