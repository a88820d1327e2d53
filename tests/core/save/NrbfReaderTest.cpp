// The general MS-NRBF reader and writer, on hand-laid streams of several shapes.
#include <gtest/gtest.h>

#include <functional>

#include "core/save/nrbf/NrbfLayout.h"
#include "core/save/nrbf/NrbfReader.h"
#include "core/save/nrbf/NrbfWriter.h"
#include "core/save/NrbfBytes.h"

using namespace nrbf;
using nrbf_test::Bytes;

namespace {

std::vector<std::int32_t> Ints(const Object& array) { return PrimitiveItems<std::int32_t>(array, PrimitiveType::Int32); }

// A class record of one Int32 member "a" = 7 as the root of library 2.
Bytes MinimalStream() {
  Bytes s;
  s.header().library(2, "L");
  s.u8(5).i32(1).lps("R").i32(1).lps("a").u8(0).u8(8).i32(2).i32(7);
  return s.end(), s;
}

}  // namespace

TEST(NrbfReader, ReadsAClassWithAnInlineEnumAndAPrimitiveArrayAsDotNetWritesThem) {
  Bytes s;
  s.header().library(2, "Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  s.u8(5).i32(1).lps("Ns.Root").i32(3).lps("count").lps("kind").lps("values");
  s.raw({0, 4, 7}).u8(8).lps("Ns.Root+Kind").i32(2).u8(8).i32(2);
  s.i32(5);                                                                               // count
  s.u8(5).i32(-3).lps("Ns.Root+Kind").i32(1).lps("value__").u8(0).u8(8).i32(2).i32(1);  // kind, inline
  s.u8(9).i32(4);                                                                         // values
  s.u8(15).i32(4).i32(3).u8(8).i32(10).i32(20).i32(30);
  s.end();

  Document doc = Read(s.span());
  ClassReader root(doc, *doc.Find(doc.rootId), "Ns.Root");
  EXPECT_EQ(root.Int32("count"), 5);
  const Object* kind = root.ObjectOf("kind", MemberType::Class("Ns.Root+Kind", 0));
  ASSERT_NE(kind, nullptr);
  ClassReader e(doc, *kind, "Ns.Root+Kind");
  EXPECT_EQ(e.Int32("value__"), 1);
  e.Finish();
  const Object* values = root.ObjectOf("values", MemberType::PrimitiveArray(PrimitiveType::Int32));
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(Ints(*values), (std::vector<std::int32_t>{10, 20, 30}));
  root.Finish();
  EXPECT_EQ(doc.libraries.at(2), "Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
}

TEST(NrbfReader, AcceptsReferencesBothWaysMetadataReuseAndNullRuns) {
  Bytes s;
  s.header().library(2, "Lib");
  s.u8(15).i32(3).i32(2).u8(7).i16(-1).i16(7);  // referenced before the root
  s.u8(5).i32(1).lps("Ns.Root").i32(4).lps("shorts").lps("first").lps("second").lps("objects");
  s.raw({7, 4, 4, 5}).u8(7).lps("Ns.Item").i32(2).lps("Ns.Item").i32(2).i32(2);
  s.u8(9).i32(3).u8(9).i32(5).u8(9).i32(6).u8(9).i32(7);  // 5, 6 and 7 come later
  s.u8(5).i32(5).lps("Ns.Item").i32(1).lps("n").u8(0).u8(8).i32(2).i32(11);
  s.u8(1).i32(6).i32(5).i32(12);  // same class as object 5
  s.u8(16).i32(7).i32(300);
  s.u8(13).u8(5).u8(8).u8(8).i32(99).u8(9).i32(6).u8(14).i32(293);
  s.end();

  Document doc = Read(s.span());
  ClassReader root(doc, *doc.Find(1), "Ns.Root");
  EXPECT_EQ(PrimitiveItems<std::int16_t>(*root.ObjectOf("shorts", MemberType::PrimitiveArray(PrimitiveType::Int16)),
                                         PrimitiveType::Int16),
            (std::vector<std::int16_t>{-1, 7}));
  const Object* first = root.ObjectOf("first", MemberType::Class("Ns.Item", 0));
  const Object* second = root.ObjectOf("second", MemberType::Class("Ns.Item", 0));
  EXPECT_EQ(ClassReader(doc, *first, "Ns.Item").Int32("n"), 11);
  EXPECT_EQ(ClassReader(doc, *second, "Ns.Item").Int32("n"), 12);
  EXPECT_EQ(first->classIndex, second->classIndex);
  const Object* objects = root.ObjectOf("objects", MemberType::ObjectArray());
  ASSERT_EQ(objects->items.size(), 300u);
  EXPECT_EQ(objects->items[5].kind, Value::Kind::Primitive);
  EXPECT_EQ(objects->items[5].AsInt32(), 99);
  EXPECT_EQ(objects->items[6].objectId, 6);
  int nulls = 0;
  for (const Value& v : objects->items) nulls += v.IsNull();
  EXPECT_EQ(nulls, 298);
}

TEST(NrbfReader, ReadsARecordingWithADateAndAGenericListOfSmallStructs) {
  const std::string lib = "Flight, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
  const std::string list = "System.Collections.Generic.List`1[[FlightLog+P, " + lib + "]]";
  const std::uint64_t ticks = 638400000000000000ull;
  Bytes s;
  s.header().library(2, lib);
  s.u8(5).i32(1).lps("FlightLog").i32(2).lps("start").lps("points").raw({0, 3}).u8(13).lps(list).i32(2);
  s.u64(ticks | (std::uint64_t{1} << 62)).u8(9).i32(3);
  s.u8(4).i32(3).lps(list).i32(3).lps("_items").lps("_size").lps("_version").raw({4, 0, 0});
  s.lps("FlightLog+P[]").i32(2).u8(8).u8(8);
  s.u8(9).i32(4).i32(2).i32(2);
  s.u8(7).i32(4).u8(0).i32(1).i32(3).u8(4).lps("FlightLog+P").i32(2);
  s.u8(5).i32(-5).lps("FlightLog+P").i32(3).lps("x").lps("y").lps("z").raw({0, 0, 0, 11, 11, 11}).i32(2);
  s.f32(1).f32(2).f32(3);
  s.u8(1).i32(-6).i32(-5).f32(4).f32(5).f32(6);
  s.u8(1).i32(-7).i32(-5).f32(0).f32(0).f32(0);
  s.end();

  Document doc = Read(s.span());
  ClassReader root(doc, *doc.Find(doc.rootId), "FlightLog");
  std::uint64_t start = root.Raw("start", PrimitiveType::DateTime);
  EXPECT_EQ(start & ((std::uint64_t{1} << 62) - 1), ticks);
  EXPECT_EQ(start >> 62, 1u);  // UTC
  ClassReader points(doc, *root.ObjectOf("points", MemberType::SystemClass(list)), list, /*systemClass=*/true);
  const Object* items = points.ObjectOf("_items", MemberType::Class("FlightLog+P[]", 0));
  const int size = points.Int32("_size");
  ASSERT_EQ(size, 2);
  ASSERT_EQ(items->kind, ObjectKind::BinaryArray);
  ASSERT_EQ(items->items.size(), 3u);
  std::vector<float> xs;
  for (int i = 0; i < size; ++i) {
    ClassReader p(doc, *Target(doc, items->items[i], "point"), "FlightLog+P");
    xs.push_back(p.Single("x"));
    EXPECT_EQ(p.Single("z"), 3.0f * (i + 1));
  }
  EXPECT_EQ(xs, (std::vector<float>{1, 4}));

  // Written again, the stream is byte for byte the same: the writer follows the same rules.
  EXPECT_EQ(Write(doc), s.b);
}

TEST(NrbfReader, LayoutChecksRefuseMembersOfAnotherTypeMissingOrLeftOver) {
  Document doc = Read(MinimalStream().span());
  const Object& root = *doc.Find(1);
  EXPECT_THROW(ClassReader(doc, root, "Other"), FormatError);
  EXPECT_THROW(ClassReader(doc, root, "R", /*systemClass=*/true), FormatError);
  {
    ClassReader r(doc, root, "R");
    EXPECT_THROW(r.Int16("a"), FormatError);
  }
  {
    ClassReader r(doc, root, "R");
    EXPECT_THROW(r.Int32("b"), FormatError);
  }
  {
    ClassReader r(doc, root, "R");
    EXPECT_THROW(r.Finish(), FormatError);  // "a" left over
    EXPECT_EQ(r.Int32("a"), 7);
    EXPECT_THROW(r.Int32("a"), FormatError);  // taken twice
    EXPECT_NO_THROW(r.Finish());
  }
}

// Every hostile or broken stream is a FormatError that says what was wrong.
TEST(NrbfReader, RejectsHostileStreamsWithAClearError) {
  auto root = [](Bytes& s, int memberType, std::function<void(Bytes&)> addl, std::function<void(Bytes&)> value) {
    s.header().library(2, "L");
    s.u8(5).i32(1).lps("R").i32(1).lps("m").u8(memberType);
    addl(s);
    s.i32(2);
    value(s);
  };
  auto none = [](Bytes&) {};
  struct Case {
    const char* name;
    std::function<void(Bytes&)> build;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"empty", [](Bytes&) {}, "empty stream"},
      {"no header", [](Bytes& s) { s.u8(1).i32(1).i32(-1).i32(1).i32(0); }, "no stream header"},
      {"version 2.0", [](Bytes& s) { s.u8(0).i32(1).i32(-1).i32(2).i32(0).end(); }, "unsupported stream version 2.0"},
      {"bytes after the end", [](Bytes& s) { s.append(MinimalStream().b).u8(0); }, "bytes after the message end"},
      {"no message end",
       [](Bytes& s) {
         s.append(MinimalStream().b);
         s.b.pop_back();
       },
       "stream ends inside a record"},
      {"root never defined", [](Bytes& s) { s.header(9).library(2, "L").end(); }, "root object 9 is not defined"},
      {"string longer than the stream", [](Bytes& s) { s.header().u8(12).i32(2).raw({0xFF, 0xFF, 0xFF, 0xFF, 0x07}); },
       "stream ends inside a string"},
      {"string length of six bytes", [](Bytes& s) { s.header().u8(12).i32(2).raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}); },
       "string length out of range"},
      {"invalid UTF-8", [](Bytes& s) { s.header().u8(12).i32(2).raw({2, 0xC3, 0x28}); }, "not valid UTF-8"},
      {"huge member count", [](Bytes& s) { s.header().library(2, "L").u8(5).i32(1).lps("R").i32(0x7FFFFFFF); },
       "member count exceeds the stream"},
      {"negative member count", [](Bytes& s) { s.header().library(2, "L").u8(5).i32(1).lps("R").i32(-1); },
       "negative member count"},
      {"huge primitive array", [](Bytes& s) { s.header(2).u8(15).i32(2).i32(0x7FFFFFFF).u8(8).i32(1); },
       "longer than the stream"},
      {"negative array length", [](Bytes& s) { s.header(2).u8(15).i32(2).i32(-5).u8(8); }, "negative array length"},
      {"array lengths whose product overflows",
       [](Bytes& s) { s.header(2).u8(7).i32(2).u8(2).i32(3).i32(0x7FFFFFFF).i32(0x7FFFFFFF).i32(0x7FFFFFFF); },
       "longer than the stream allows"},
      {"rank 0", [](Bytes& s) { s.header(2).u8(7).i32(2).u8(0).i32(0); }, "invalid rank 0"},
      {"rank 33", [](Bytes& s) { s.header(2).u8(7).i32(2).u8(2).i32(33); }, "invalid rank 33"},
      {"unknown array kind", [](Bytes& s) { s.header(2).u8(7).i32(2).u8(6).i32(1); }, "unknown array kind 6"},
      {"two billion nulls", [](Bytes& s) { s.header(2).u8(16).i32(2).i32(0x7FFFFFFF).u8(14).i32(0x7FFFFFFF).end(); },
       "array items"},
      {"null run past the end", [](Bytes& s) { s.header(2).u8(16).i32(2).i32(3).u8(13).u8(4).end(); },
       "null run past the end of its array"},
      {"empty null run", [](Bytes& s) { s.header(2).u8(16).i32(2).i32(3).u8(13).u8(0).end(); }, "empty null run"},
      {"null run in a member", [&](Bytes& s) { root(s, 2, none, [](Bytes& v) { v.u8(13).u8(2); }); },
       "null run in a value slot"},
      {"unknown record type", [](Bytes& s) { s.header().u8(19); }, "unknown record type 19"},
      {"record type 255", [](Bytes& s) { s.header().u8(255); }, "unknown record type 255"},
      {"method call", [](Bytes& s) { s.header().u8(21).i32(0); }, "method-call record"},
      {"second header", [](Bytes& s) { s.header().header(); }, "a second stream header"},
      {"class without member types", [](Bytes& s) { s.header().library(2, "L").u8(3).i32(1).lps("R").i32(0).i32(2); },
       "class record without member types"},
      {"duplicate object id", [](Bytes& s) { s.header(2).u8(15).i32(2).i32(0).u8(8).u8(15).i32(2).i32(0).u8(8).end(); },
       "object id 2 is defined twice"},
      {"duplicate library", [](Bytes& s) { s.header().library(2, "L").library(2, "M"); }, "library id 2 is defined twice"},
      {"metadata not defined", [](Bytes& s) { s.header().u8(1).i32(1).i32(9); }, "metadata 9 is not defined before use"},
      {"library not defined", [](Bytes& s) { s.header().u8(5).i32(1).lps("R").i32(0).i32(5); },
       "library id 5 is not defined before use"},
      {"reference to nothing", [&](Bytes& s) { root(s, 2, none, [](Bytes& v) { v.u8(9).i32(4).end(); }); },
       "to object 4, which is not defined"},
      {"reference to a string for an int array",
       [&](Bytes& s) { root(s, 7, [](Bytes& a) { a.u8(8); }, [](Bytes& v) { v.u8(9).i32(4).u8(6).i32(4).lps("x").end(); }); },
       "wrong kind for a PrimitiveArray slot"},
      {"reference to an Int16 array for an Int32 array",
       [&](Bytes& s) {
         root(s, 7, [](Bytes& a) { a.u8(8); }, [](Bytes& v) { v.u8(9).i32(4).u8(15).i32(4).i32(1).u8(7).i16(1).end(); });
       },
       "wrong kind for a PrimitiveArray slot"},
      {"reference cycle",
       [&](Bytes& s) { root(s, 2, none, [](Bytes& v) { v.u8(9).i32(3).u8(1).i32(3).i32(1).u8(9).i32(1).end(); }); },
       "reference cycle"},
      {"object referring to itself", [&](Bytes& s) { root(s, 2, none, [](Bytes& v) { v.u8(9).i32(1).end(); }); },
       "reference cycle"},
      {"inline classes nested 100 deep",
       [&](Bytes& s) {
         root(s, 2, none, [](Bytes& v) {
           for (int i = 0; i < 100; ++i) v.u8(1).i32(-2 - i).i32(1);
           v.u8(10).end();
         });
       },
       "classes nested deeper than 64"},
      {"reference chain 100 long",
       [&](Bytes& s) {
         root(s, 2, none, [](Bytes& v) {
           v.u8(9).i32(2);
           for (int i = 2; i <= 100; ++i) {
             v.u8(1).i32(i).i32(1);
             if (i < 100) v.u8(9).i32(i + 1);
             else v.u8(10);
           }
           v.end();
         });
       },
       "objects nested deeper than 64"},
      {"typed primitive code 18", [&](Bytes& s) { root(s, 2, none, [](Bytes& v) { v.u8(8).u8(18); }); },
       "invalid primitive type 18"},
      {"member primitive code 4", [&](Bytes& s) { root(s, 0, [](Bytes& a) { a.u8(4); }, none); },
       "invalid primitive type 4"},
      {"member type 8", [](Bytes& s) { s.header().library(2, "L").u8(5).i32(1).lps("R").i32(1).lps("m").u8(8); },
       "unknown member type 8"},
      {"typed primitive in a class slot",
       [&](Bytes& s) { root(s, 4, [](Bytes& a) { a.lps("C").i32(2); }, [](Bytes& v) { v.u8(8).u8(8).i32(1); }); },
       "cannot fill a Class slot"},
      {"array inside a member slot",
       [&](Bytes& s) { root(s, 2, none, [](Bytes& v) { v.u8(15).i32(3).i32(0).u8(8); }); }, "not allowed in a value slot"},
      {"object id 0", [](Bytes& s) { s.header(0).u8(15).i32(0).i32(0).u8(8).end(); }, "invalid object id 0"},
      {"negative array id", [](Bytes& s) { s.header(-2).u8(15).i32(-2).i32(0).u8(8).end(); }, "invalid object id -2"},
  };
  for (const Case& c : cases) {
    Bytes s;
    c.build(s);
    try {
      Read(s.span());
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const FormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

TEST(NrbfReader, LimitsBoundTheWholeStreamAndTheRecordCount) {
  Bytes s = MinimalStream();
  ReadLimits small;
  small.maxBytes = s.b.size() - 1;
  EXPECT_THROW(Read(s.span(), small), FormatError);
  small = {};
  small.maxRecords = 2;
  EXPECT_THROW(Read(s.span(), small), FormatError);
  small.maxRecords = 3;
  EXPECT_NO_THROW(Read(s.span(), small));
}

TEST(NrbfReader, EveryPrefixOfAValidStreamIsACleanError) {
  Bytes s;
  s.header().library(2, "Lib");
  s.u8(5).i32(1).lps("Ns.Root").i32(3).lps("t").lps("s").lps("o").raw({0, 1, 2}).u8(13).i32(2);
  s.u64(5).u8(6).i32(3).lps("名前").u8(9).i32(4);
  s.u8(16).i32(4).i32(4).u8(8).u8(3).raw({0xE3, 0x81, 0x82}).u8(8).u8(5).lps("-1.5").u8(13).u8(2);
  s.end();
  ASSERT_NO_THROW(Read(s.span()));
  for (std::size_t n = 0; n < s.b.size(); ++n)
    EXPECT_THROW(Read(std::span<const std::uint8_t>(s.b.data(), n)), FormatError) << "prefix of " << n << " bytes";
}
