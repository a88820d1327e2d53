// Writes the fuzz target's seed corpus: save records of each version and two streams of
// other shapes (a flight recording with dates and a list of small structs; a mix of object
// arrays with null runs, boxed values, strings, characters and decimals).
// Usage: fuzz_make_seeds <folder>
#include <cstdio>
#include <fstream>
#include <string>

#include "core/save/SaveDataStream.h"
#include "core/save/nrbf/NrbfLayout.h"
#include "core/save/nrbf/NrbfWriter.h"

namespace {

using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;
using T = SaveDataTypes;

// The stream is a temporary, so the file is flushed and closed at the end of this one statement.
// The folder has to exist already.
void Save(const std::string& folder, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(folder + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Gives a record of any version the same recognisable values, so it may only touch members that
// all the record types passed by main have; difficulty is set by main on the 1.2.0 record alone.
// The status, tutorial and partnership arrays are written through their pointers without being
// created here, so a default-constructed R must already hold them, with at least 18 accessories
// for index 17.
template <class R>
void Fill(R& r) {
  r.language = 22;
  r.voiceLanguage = 10;
  r.dominantHand = 2;
  r.broomID = 3;
  r.accessoryID2 = 17;
  r.ombrahavenPoint = 12345;
  r.magicStone = 42;
  (*r.broomsStatus)[1] = T::StatusHave;
  (*r.broomsStatus)[3] = T::StatusHave;
  (*r.accessoriesStatus)[17] = T::StatusUnLock;
  r.isFirstTutorialClear = true;
  (*r.myRoomTutorialClear)[4] = true;
  (*r.partnershipLevel)[2] = 10;
  // Unlike the arrays above, this object and stageRecord are created here before their members are
  // set. The type is looked up inside R because the record type names its own nested classes.
  r.addMagicStoneData = std::make_shared<typename R::AddMagicStoneData>();
  r.addMagicStoneData->partnerId = 3;
  r.addMagicStoneData->partnerLevel = 10;
  r.addMagicStoneData->addNum = 1;
  r.stageRecord = std::make_shared<typename R::StageRecord>();
  (*r.stageRecord->stageClearCountArray)[0] = 2;
  r.stageRecord->stageChallengeClearArray->Set(19, 2, true);
  (*r.stageRecord->bestRecordArray)[0] = 83.25f;
  r.startHeadHight = 1.12f;
  r.masterVolume = -6.5f;
}

// Builds an object graph from the leaves up: points, list, name, then the root that refers to
// them. The root's id is drawn first and used last, so the root has the earliest id although its
// object can only be finished once the ids of its children are known.
std::vector<std::uint8_t> Flight() {
  nrbf::DocumentBuilder b("FlightData, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  const std::string vec = "Flight+Point";
  const std::string list = "System.Collections.Generic.List`1[[" + vec +
                           ", FlightData, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null]]";
  std::int32_t rootId = b.NewId();
  nrbf::Object items;
  items.kind = nrbf::ObjectKind::BinaryArray;
  items.id = b.NewId();
  // Four slots, matched by the four points the loop appends, while the list's _size below is 3:
  // like a real List, the backing array has spare capacity, and the last point (x 4.5, z -0.75)
  // lies beyond the list's end.
  items.lengths = {4};
  items.itemType = MemberType::Class(vec, b.library());
  for (int i = 0; i < 4; ++i) {
    nrbf::ClassBuilder p(vec, b.library());
    p.Add("x", MemberType::Primitive(PrimitiveType::Single), Value::Single(i * 1.5f));
    p.Add("y", MemberType::Primitive(PrimitiveType::Single), Value::Single(2.0f));
    p.Add("z", MemberType::Primitive(PrimitiveType::Single), Value::Single(-i * 0.25f));
    // Each point sits inside the array instead of behind a reference, and the negated id sets it
    // apart from the ids that references use.
    items.items.push_back(Value::Inline(p.Finish(b, -b.NewId())));
  }
  // Add returns the stored object, and the id is taken from there since items has been moved from.
  std::int32_t itemsId = b.doc.Add(std::move(items)).id;
  // Library 0 goes with the SystemClass type that the root's points member gives this list; the
  // point class and the root name the builder's own library instead.
  nrbf::ClassBuilder l(list, 0);
  l.Add("_items", MemberType::Class(vec + "[]", b.library()), Value::Reference(itemsId));
  l.Add("_size", MemberType::Primitive(PrimitiveType::Int32), Value::Int32(3));
  l.Add("_version", MemberType::Primitive(PrimitiveType::Int32), Value::Int32(3));
  std::int32_t listId = l.Finish(b, b.NewId());
  nrbf::Object name;
  name.kind = nrbf::ObjectKind::String;
  name.id = b.NewId();
  // Text outside ASCII: five characters that take 15 bytes in UTF-8, so a reader that confuses the
  // two counts goes wrong on this seed.
  name.text = "練習コース";
  std::int32_t nameId = b.doc.Add(std::move(name)).id;
  nrbf::ClassBuilder root("Flight", b.library());
  // A .NET DateTime keeps its kind in the top two bits and its ticks in the low 62. Bit 62 alone
  // marks UTC, and the tick count is below 2 to the power 62, so the OR leaves both parts intact.
  root.Add("startTime", MemberType::Primitive(PrimitiveType::DateTime),
           Value::Raw(PrimitiveType::DateTime, (std::uint64_t{1} << 62) | 638000000000000000ull));
  // The string is embedded at this member, whereas the list below is only referred to, so the root
  // covers both ways of holding an object.
  root.Add("name", MemberType::String(), Value::Inline(nameId));
  root.Add("points", MemberType::SystemClass(list), Value::Reference(listId));
  b.doc.rootId = root.Finish(b, rootId);
  return nrbf::Write(b.doc);
}

// Gathers the shapes that the flight recording lacks. As there, the root id is reserved first and
// the root finished last.
std::vector<std::uint8_t> Mixed() {
  nrbf::DocumentBuilder b("Mixed, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  std::int32_t rootId = b.NewId();
  nrbf::Object objects;
  objects.kind = nrbf::ObjectKind::ObjectArray;
  objects.id = b.NewId();
  objects.lengths = {300};
  objects.itemType = MemberType::Object();
  // Starting from 300 nulls and filling slots 0, 5, 6 and 7 leaves null runs of 4 (slots 1 to 4)
  // and 292 (slots 8 to 299). The longer one does not fit a count of one byte, so both the short
  // and the long null-run records of the format have a use here.
  objects.items.assign(300, Value::Null());
  objects.items[0] = Value::Int32(7);
  objects.items[5] = Value::Double(0.5);
  // Char and Decimal values hold an index into doc.texts rather than the value itself. The order
  // of the two pushes therefore matters: "Z" is text 0 and "-12.5" is text 1.
  b.doc.texts.push_back("Z");
  objects.items[6] = Value::Raw(PrimitiveType::Char, 0);
  b.doc.texts.push_back("-12.5");
  objects.items[7] = Value::Raw(PrimitiveType::Decimal, 1);
  std::int32_t objectsId = b.doc.Add(std::move(objects)).id;
  nrbf::Object strings;
  strings.kind = nrbf::ObjectKind::StringArray;
  strings.id = b.NewId();
  strings.lengths = {3};
  strings.itemType = MemberType::String();
  nrbf::Object s;
  s.kind = nrbf::ObjectKind::String;
  s.id = b.NewId();
  s.text = "a";
  std::int32_t sId = b.doc.Add(std::move(s)).id;
  // The first slot embeds the string and the last refers back to the same id, with a null between
  // them, so one string object is shared by two slots.
  strings.items = {Value::Inline(sId), Value::Null(), Value::Reference(sId)};
  std::int32_t stringsId = b.doc.Add(std::move(strings)).id;
  std::int32_t jaggedInner = b.AddPrimitiveArray<std::int64_t>(PrimitiveType::Int64, {1, -2, 3});
  nrbf::Object jagged;
  jagged.kind = nrbf::ObjectKind::BinaryArray;
  jagged.arrayType = nrbf::BinaryArrayType::Jagged;
  jagged.id = b.NewId();
  jagged.lengths = {2};
  jagged.itemType = MemberType::PrimitiveArray(PrimitiveType::Int64);
  // An array of arrays, with one slot referring to the inner array and the other null.
  jagged.items = {Value::Reference(jaggedInner), Value::Null()};
  std::int32_t jaggedId = b.doc.Add(std::move(jagged)).id;
  // Two objects of one class with the same member list, the case where the format lets the second
  // point to the first one's class description instead of repeating it. Only the values, 9 and 10,
  // differ.
  std::int32_t pairA, pairB;
  {
    nrbf::ClassBuilder p("Mixed+Pair", b.library());
    p.Add("k", MemberType::Primitive(PrimitiveType::UInt16), Value::Raw(PrimitiveType::UInt16, 9));
    pairA = p.Finish(b, b.NewId());
    nrbf::ClassBuilder q("Mixed+Pair", b.library());
    q.Add("k", MemberType::Primitive(PrimitiveType::UInt16), Value::Raw(PrimitiveType::UInt16, 10));
    pairB = q.Finish(b, b.NewId());
  }
  nrbf::ClassBuilder root("Mixed", b.library());
  root.Add("objects", MemberType::ObjectArray(), Value::Reference(objectsId));
  root.Add("strings", MemberType::StringArray(), Value::Reference(stringsId));
  root.Add("jagged", MemberType::SystemClass("System.Int64[][]"), Value::Reference(jaggedId));
  root.Add("first", MemberType::Class("Mixed+Pair", b.library()), Value::Reference(pairA));
  // Declared as plain object while holding a Mixed+Pair, so the member's type says less than the
  // object it refers to; the member first declares the exact class.
  root.Add("second", MemberType::Object(), Value::Reference(pairB));
  // TimeSpan counts ticks of 100 nanoseconds, so this is one second.
  root.Add("span", MemberType::Primitive(PrimitiveType::TimeSpan), Value::Raw(PrimitiveType::TimeSpan, 10000000));
  b.doc.rootId = root.Finish(b, rootId);
  return nrbf::Write(b.doc);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  std::string folder = argv[1];
  // A record left at its defaults except for the two nested objects, which gives a nearly empty
  // counterpart to the filled seeds.
  T::GameData_v1_2_0 fresh;
  fresh.stageRecord = std::make_shared<T::GameData_v1_2_0::StageRecord>();
  fresh.addMagicStoneData = std::make_shared<T::GameData_v1_2_0::AddMagicStoneData>();
  fresh.addMagicStoneData->partnerId = -1;
  Save(folder, "save_v1_2_0_new.bin", SaveDataStream::Serialize(fresh));
  T::GameData_v1_2_0 v12;
  Fill(v12);
  v12.difficulty = T::Difficulty::Hard;
  Save(folder, "save_v1_2_0.bin", SaveDataStream::Serialize(v12));
  T::GameData_v1_1_0 v11;
  Fill(v11);
  Save(folder, "save_v1_1_0.bin", SaveDataStream::Serialize(v11));
  T::GameData v10;
  Fill(v10);
  // Has to follow Fill: the new array of 10 replaces the one where Fill set index 4, so that flag
  // is not part of this seed.
  v10.myRoomTutorialClear = T::NewArray<bool>(10);
  Save(folder, "save_v1_0.bin", SaveDataStream::Serialize(v10));
  Save(folder, "flight.bin", Flight());
  Save(folder, "mixed.bin", Mixed());
  return 0;
}
