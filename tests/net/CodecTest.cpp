/*
 * Writes values, tables and whole messages to bytes and reads them back, checking both what
 * survives the trip and what is refused. Writer and Reader record a failure and are asked with
 * ok() afterwards, while Encode reports one as an empty buffer and the message decoders as a
 * DecodeError. Broken input is built by hand where the writer would not produce it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "net/Codec.h"
#include "net/Protocol.h"

using namespace net;

namespace {

// Gives the bare tagged value, without the kind byte that starts a message.
std::vector<uint8_t> Written(const Value& v) {
  Writer w;
  w.Val(v);
  return w.Take();
}

// Val reads a single value and stops, so leftover bytes are turned into a failure here. A failed
// read returns Null, which looks like a Null that was read; the error text tells them apart.
Value ReadBack(const std::vector<uint8_t>& bytes, std::string* error = nullptr) {
  Reader r(bytes);
  Value v = r.Val();
  if (r.ok() && !r.AtEnd()) r.Fail("trailing");
  if (error) *error = r.error();
  return r.ok() ? v : Value(Null{});
}

}  // namespace

TEST(Codec, EveryValueTypeComesBackAsItWent) {
  // The string and the int array of -1 sit exactly on their limits, which must still pass. The
  // smallest int is written as a subtraction because 2147483648 does not fit an int literal.
  const std::vector<Value> values = {
      Null{},
      int32_t{-2147483647 - 1},
      int32_t{32760},
      -0.5f,
      true,
      std::string("ニックネーム"),
      std::string(Limits::kStringBytes, 'x'),
      Bytes{0, 1, 2, 99, 255, 7},
      IntArray{1, 3, 0, 2},
      IntArray(Limits::kArrayItems, -1),
      Vec3{1.5f, -2, 25},
      Quat{0, 0.7071f, 0, 0.7071f},
      Vec3Array{{1, 2, 3}, {4, 5, 6}},
  };
  for (const auto& v : values) {
    std::string error;
    EXPECT_EQ(ReadBack(Written(v), &error), v) << ToLogText(v) << ": " << error;
  }
}

TEST(Codec, ReadsOverALimitOrPastTheEndAreRefusedNotTruncated) {
  // Builds a tag, a 16-bit count with the low byte first, and filler bytes of 1. A count of 65
  // becomes the bytes 65 and 0.
  auto withLength = [](uint8_t tag, uint16_t n, size_t bytesAfter) {
    std::vector<uint8_t> b{tag, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)};
    b.resize(b.size() + bytesAfter, 1);
    return b;
  };
  float nan = std::numeric_limits<float>::quiet_NaN();
  // Tag 2 is followed by room for four float bytes, which the copy below fills from offset 1 on.
  std::vector<uint8_t> nanBytes{2, 0, 0, 0, 0};
  std::memcpy(nanBytes.data() + 1, &nan, 4);
  // The entries over a limit carry their full payload, 65 * 4 bytes for the ints, so only the
  // limit can refuse them. The short ones lack a single byte: three ints need 12 and get 11.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"string over 1 KiB", withLength(4, Limits::kStringBytes + 1, Limits::kStringBytes + 1)},
      {"bytes over 1 KiB", withLength(5, Limits::kStringBytes + 1, Limits::kStringBytes + 1)},
      {"int array of 65", withLength(6, 65, 65 * 4)},
      {"Vector3 array of 65", withLength(9, 65, 65 * 12)},
      {"string longer than the message", withLength(4, 10, 9)},
      {"int array longer than the message", withLength(6, 3, 11)},
      {"unknown tag", {200}},
      {"int cut short", {1, 0, 0}},
      {"bool neither 0 nor 1", {3, 2}},
      {"float not a number", nanBytes},
      {"trailing bytes", {1, 0, 0, 0, 0, 9}},
  };
  for (const auto& c : cases) {
    std::string error;
    ReadBack(c.bytes, &error);
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(Codec, TablesRefuseMoreThan32KeysAndRepeatedOrUnorderedKeys) {
  Table t;
  for (int i = 0; i < 32; ++i) t["k" + std::to_string(i)] = int32_t{i};
  Writer ok;
  ok.Tab(t);
  Reader r(ok.bytes());
  EXPECT_EQ(r.Tab(), t);
  EXPECT_TRUE(r.ok());

  // The 33rd key makes the writer fail, and what it leaves behind must not read as a table either.
  t["k32"] = int32_t{32};
  Writer over;
  over.Tab(t);
  EXPECT_FALSE(over.ok());
  Reader r2(over.bytes());
  r2.Tab();
  EXPECT_FALSE(r2.ok());

  // Written by hand as a count and key-value pairs, because a Table cannot hold a key twice. The
  // reader gives back an empty table instead of the first entry.
  Writer twice;
  twice.U16(2);
  for (int i = 0; i < 2; ++i) {
    twice.Str("Ava");
    twice.Val(int32_t{1});
  }
  Reader r3(twice.bytes());
  EXPECT_TRUE(r3.Tab().empty());
  EXPECT_FALSE(r3.ok());

  Writer unordered;
  unordered.U16(2);
  // Keys have to come in ascending order on the wire, so Name2 before Name1 is refused although
  // both are distinct.
  for (const char* key : {"Name2", "Name1"}) {
    unordered.Str(key);
    unordered.Val(int32_t{1});
  }
  Reader r4(unordered.bytes());
  r4.Tab();
  EXPECT_FALSE(r4.ok());
}

TEST(Codec, AMessageOver16KiBIsNeitherWrittenNorRead) {
  Rpc big;
  big.view = 1001;
  big.method = "X";
  // Each string is under the 1 KiB limit, but together they make 17000 bytes, above the 16384 of a
  // message.
  for (int i = 0; i < 17; ++i) big.args.push_back(std::string(1000, 'a'));
  EXPECT_TRUE(Encode(ClientMessage(big)).empty());

  std::vector<uint8_t> bytes(Limits::kMessageBytes + 1, 0);
  // A valid kind in the first byte leaves the length, one byte over, as the thing to refuse.
  bytes[0] = Ping::kKind;
  auto decoded = DecodeClient(bytes);
  ASSERT_TRUE(std::holds_alternative<DecodeError>(decoded));
}

TEST(Protocol, MessagesComeBackWholeAndEachSideRefusesTheOthersKinds) {
  SetProps set{-1, {{"Ava", Bytes{1, 2, 0, 10, 20, 30}}, {"Name1", int32_t{5}}}, true, {{"UsedTrajectoryColors", Null{}}}, 7};
  auto bytes = Encode(ClientMessage(set));
  auto back = DecodeClient(bytes);
  ASSERT_TRUE(std::holds_alternative<ClientMessage>(back));
  auto& got = std::get<SetProps>(std::get<ClientMessage>(back));
  EXPECT_EQ(got.values, set.values);
  EXPECT_EQ(got.expected, set.expected);
  EXPECT_EQ(got.requestId, 7);

  RpcCall stamped{3, 3001, "FreeFlightPlayerModelManager", "Init", {int32_t{1}}};
  // A client must not be able to send what only the server may say. The error marks a known server
  // kind with serverKind, apart from plain garbage.
  auto forged = DecodeClient(Encode(ServerMessage(stamped)));
  ASSERT_TRUE(std::holds_alternative<DecodeError>(forged));
  EXPECT_TRUE(std::get<DecodeError>(forged).serverKind);

  auto wrongWay = DecodeServer(Encode(ClientMessage(Ping{5})));
  ASSERT_TRUE(std::holds_alternative<DecodeError>(wrongWay));
}

TEST(Protocol, ARemoteCallWithAnUnknownTargetIsRefused) {
  auto bytes = Encode(ClientMessage(Rpc{1001, RpcTarget::Others, "C", "M", {}, false}));
  bytes[1 + 4] = 9;  // the target byte after the kind and the view id
  EXPECT_TRUE(std::holds_alternative<DecodeError>(DecodeClient(bytes)));
}

TEST(Values, LogTextEscapesControlCharactersAndNicknamesAreCutOnCharacterBoundaries) {
  EXPECT_EQ(EscapeForLog("a\nb\x1b[31m"), "a\\x0ab\\x1b[31m");
  EXPECT_EQ(TruncateUtf8("abc", 64), "abc");
  // "あ" is three bytes: a cut inside it keeps the characters before it only.
  EXPECT_EQ(TruncateUtf8("xあ", 2), "x");
  EXPECT_EQ(TruncateUtf8("xあ", 4), "xあ");
}
