/*
 * Turns a byte stream into a Document in one forward pass, then checks the finished object graph.
 * A loop dispatches top-level records by their type byte, while class members and array items call
 * back into the same record readers, so a nested object joins the document before its holder.
 * References are just noted during the pass, because a target may come later, and are resolved
 * when the message end arrives. The read position, the ids seen, the class metadata and the
 * running totals of records, items and depth are shared by the readers, so one Parser serves one
 * stream.
 */
#include "core/save/nrbf/NrbfReader.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace nrbf {
namespace {

// Decodes each sequence to its code point, so that overlong forms and surrogates are refused as
// well as bad byte patterns. An empty range is valid.
bool ValidUtf8(const std::uint8_t* p, std::size_t n) {
  std::size_t i = 0;
  while (i < n) {
    std::uint8_t c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    std::uint32_t cp;
    if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    // i is below n here, so the subtraction cannot wrap, and the continuation bytes read next stay
    // inside the range.
    if (n - i < len) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // The shortest encoding is required. C0 80 decodes to 0, which fits in one byte, so it fails
    // the 0x80 test for two-byte forms.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return false;
    // Four bytes can encode past the end of Unicode: F4 90 80 80 decodes to 0x110000 and is
    // refused here.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

class Parser {
 public:
  Parser(std::span<const std::uint8_t> bytes, const ReadLimits& limits) : b_(bytes), l_(limits) {}

  // Can run once per Parser: the document is moved out at the end and the counters are not reset.
  Document Run() {
    if (b_.size() > l_.maxBytes)
      throw FormatError("stream of " + std::to_string(b_.size()) + " bytes exceeds the limit of " +
                        std::to_string(l_.maxBytes));
    if (b_.empty()) throw FormatError("empty stream");
    if (U8() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) Fail("no stream header");
    doc_.rootId = I32();
    I32();  // header id: not used by object streams
    std::int32_t major = I32();
    std::int32_t minor = I32();
    if (major != 1 || minor != 0)
      Fail("unsupported stream version " + std::to_string(major) + "." + std::to_string(minor));

    // The loop ends by the return at the message end or by a throw. A stream that stops without a
    // message end fails in U8 when the next type byte is asked for.
    for (;;) {
      std::uint8_t t = NextRecordByte();
      switch (static_cast<RecordType>(t)) {
        case RecordType::BinaryLibrary:
          ReadLibrary();
          break;
        case RecordType::MessageEnd:
          if (pos_ != b_.size()) Fail("bytes after the message end");
          // Checks on references have to wait until here, since a reference may name an object
          // defined further on.
          Validate();
          return std::move(doc_);
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
          ReadClass(static_cast<RecordType>(t));
          break;
        case RecordType::BinaryObjectString:
          ReadString();
          break;
        case RecordType::ArraySinglePrimitive:
          ReadPrimitiveArray();
          break;
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
          ReadSingleArray(static_cast<RecordType>(t));
          break;
        case RecordType::BinaryArray:
          ReadBinaryArray();
          break;
        default:
          RejectRecord(t, "at the top level");
      }
    }
  }

 private:
  // A reference seen while parsing, with the declared type of the slot that held it. The offset is
  // kept so that a failure found after the pass can still point at the right byte.
  struct PendingRef {
    std::int32_t id;
    BinaryType slot;
    PrimitiveType primitive;
    std::size_t offset;
  };

  [[noreturn]] void Fail(const std::string& what) const {
    throw FormatError(what + " (at byte " + std::to_string(pos_) + ")");
  }

  // Must be called with the position just past the type byte t; it steps back so the error names
  // the offset of the record itself.
  [[noreturn]] void RejectRecord(std::uint8_t t, const char* where) {
    pos_ -= 1;
    switch (static_cast<RecordType>(t)) {
      case RecordType::SerializedStreamHeader:
        Fail("a second stream header");
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
        Fail("a class record without member types");
      case RecordType::MethodCall:
      case RecordType::MethodReturn:
        Fail("a method-call record, which has no place in an object stream");
      case RecordType::ObjectNullMultiple256:
      case RecordType::ObjectNullMultiple:
        Fail(std::string("a null run ") + where);
      default:
        if (t > static_cast<std::uint8_t>(RecordType::ArraySingleString))
          Fail("unknown record type " + std::to_string(t));
        Fail("record type " + std::to_string(t) + " is not allowed " + where);
    }
  }

  std::size_t Left() const { return b_.size() - pos_; }

  // Compares n with the bytes left instead of adding it to pos_, so a huge length cannot wrap
  // around and pass.
  void Need(std::uint64_t n, const char* what) const {
    if (n > Left()) Fail(std::string("stream ends inside ") + what);
  }

  std::uint8_t U8() {
    Need(1, "a record");
    return b_[pos_++];
  }

  // Reads size bytes, lowest first: 10 27 00 00 gives 0x2710, which is 10000. The unused high bits
  // stay zero, so callers narrow the result or keep it as raw bits.
  std::uint64_t Fixed(int size, const char* what) {
    Need(static_cast<std::uint64_t>(size), what);
    std::uint64_t v = 0;
    for (int i = 0; i < size; ++i) v |= static_cast<std::uint64_t>(b_[pos_ + i]) << (8 * i);
    pos_ += static_cast<std::size_t>(size);
    return v;
  }

  std::int32_t I32(const char* what = "a record") {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Fixed(4, what)));
  }

  // Lengths are signed in the stream. A negative one is refused here, because the casts to
  // unsigned sizes that follow would turn it into a huge count.
  std::int32_t Count(const char* what) {
    std::int32_t n = I32(what);
    if (n < 0) Fail(std::string("negative ") + what);
    return n;
  }

  // Seven bits per byte, lowest group first, with the top bit meaning that more follow: AC 02 is
  // 0x2C + (2 << 7) = 300.
  std::uint32_t LengthVarint() {
    std::uint32_t value = 0;
    for (int i = 0; i < 5; ++i) {
      Need(1, "a string length");
      std::uint8_t byte = b_[pos_++];
      // The fifth byte supplies bits 28 to 30. The mask refuses a continuation bit and anything
      // that would push the length past 0x7FFFFFFF.
      if (i == 4 && (byte & 0xF8) != 0) Fail("string length out of range");
      value |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
      if ((byte & 0x80) == 0) return value;
    }
    Fail("string length out of range");
  }

  // The length counts bytes, not characters. Need comes before the UTF-8 check, which reads the
  // full range.
  std::string Lps() {
    std::uint32_t len = LengthVarint();
    Need(len, "a string");
    if (!ValidUtf8(b_.data() + pos_, len)) Fail("string is not valid UTF-8");
    std::string s(reinterpret_cast<const char*>(b_.data() + pos_), len);
    pos_ += len;
    return s;
  }

  // Counts nested records and libraries along with top-level ones, so the limit holds for the
  // whole stream. Exactly maxRecords are allowed; the next one fails.
  std::uint8_t NextRecordByte() {
    if (++records_ > l_.maxRecords) Fail("more than " + std::to_string(l_.maxRecords) + " records");
    return U8();
  }

  // The next record of a value slot, after any libraries that precede it.
  std::uint8_t NextValueRecord() {
    std::uint8_t t = NextRecordByte();
    while (t == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
      ReadLibrary();
      t = NextRecordByte();
    }
    return t;
  }

  // The total runs over the whole stream, not per array. With the default limit of 4194304, two
  // arrays of 3000000 nulls each fail at the second.
  void Budget(std::uint64_t items) {
    items_ += items;
    if (items_ > l_.maxItems) Fail("more than " + std::to_string(l_.maxItems) + " array items");
  }

  // Callers reserve the id before reading the object's contents, so a nested object that repeats
  // the id of its holder is caught. Class records may have negative ids, while strings and arrays
  // may not; zero is refused for both.
  void ReserveId(std::int32_t id, bool mustBePositive) {
    if (id == 0 || (mustBePositive && id < 0)) Fail("invalid object id " + std::to_string(id));
    if (!ids_.insert(id).second) Fail("object id " + std::to_string(id) + " is defined twice");
  }

  PrimitiveType ReadPrimitiveCode() {
    std::uint8_t p = U8();
    if (!IsValuePrimitive(p)) Fail("invalid primitive type " + std::to_string(p));
    return static_cast<PrimitiveType>(p);
  }

  void ReadLibrary() {
    std::int32_t id = I32("a library record");
    if (id <= 0) Fail("invalid library id " + std::to_string(id));
    std::string name = Lps();
    if (!doc_.libraries.emplace(id, std::move(name)).second)
      Fail("library id " + std::to_string(id) + " is defined twice");
  }

  // The library has to be read already, as there is no later pass that resolves library ids.
  std::int32_t LibraryRef() {
    std::int32_t id = I32("a library id");
    if (!doc_.libraries.count(id)) Fail("library id " + std::to_string(id) + " is not defined before use");
    return id;
  }

  // Reads the extra data that follows a type code. How much there is depends on the code, and
  // several have none, so a wrong case here would shift the reading of everything after it.
  MemberType ReadAdditionalInfo(BinaryType bt) {
    MemberType t;
    t.binaryType = bt;
    switch (bt) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        t.primitive = ReadPrimitiveCode();
        break;
      case BinaryType::SystemClass:
        t.className = Lps();
        break;
      case BinaryType::Class:
        t.className = Lps();
        t.libraryId = LibraryRef();
        break;
      default:
        break;
    }
    return t;
  }

  BinaryType ReadBinaryType() {
    std::uint8_t bt = U8();
    if (bt > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) Fail("unknown member type " + std::to_string(bt));
    return static_cast<BinaryType>(bt);
  }

  // Values of fixed size are kept as raw bits. Char and Decimal vary in length, so their text goes
  // into doc_.texts and the bits hold its index there.
  Value ReadPrimitiveValue(PrimitiveType p) {
    int size = PrimitiveSize(p);
    if (size > 0) return Value::Raw(p, Fixed(size, "a primitive value"));
    std::string text;
    if (p == PrimitiveType::Char) {
      Need(1, "a character");
      std::uint8_t c = b_[pos_];
      // A character has no length prefix; its first byte tells the length. C3 A9 starts with
      // binary 110, so it takes two bytes.
      std::size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
      if (len == 0) Fail("invalid character");
      Need(len, "a character");
      if (!ValidUtf8(b_.data() + pos_, len)) Fail("invalid character");
      text.assign(reinterpret_cast<const char*>(b_.data() + pos_), len);
      pos_ += len;
    } else {  // Decimal: its text
      text = Lps();
    }
    doc_.texts.push_back(std::move(text));
    return Value::Raw(p, doc_.texts.size() - 1);
  }

  // A member slot or array item of the declared type.
  Value ReadSlot(BinaryType bt, PrimitiveType p) {
    // A slot declared as primitive holds the bare value with no record byte in front, so reading a
    // type byte here would swallow part of the value.
    if (bt == BinaryType::Primitive) return ReadPrimitiveValue(p);
    return ReadSlotRecord(NextValueRecord(), bt, p);
  }

  // Expects the type byte t to be consumed already. A case that breaks out of the switch has found
  // a known record that does not suit the declared slot, and ends at the mismatch error below.
  Value ReadSlotRecord(std::uint8_t t, BinaryType bt, PrimitiveType p) {
    const bool classSlot = bt == BinaryType::Object || bt == BinaryType::SystemClass || bt == BinaryType::Class;
    switch (static_cast<RecordType>(t)) {
      case RecordType::ObjectNull:
        return Value::Null();
      case RecordType::MemberReference: {
        std::size_t at = pos_ - 1;
        std::int32_t id = I32("a reference");
        // Objects with negative ids can exist, but they cannot be the target of a reference.
        if (id <= 0) Fail("reference to invalid id " + std::to_string(id));
        refs_.push_back({id, bt, p, at});
        return Value::Reference(id);
      }
      case RecordType::MemberPrimitiveTyped:
        // A primitive with its own type code is a boxed value, so it needs a slot declared as
        // Object or SystemClass.
        if (bt != BinaryType::Object && bt != BinaryType::SystemClass) break;
        return ReadPrimitiveValue(ReadPrimitiveCode());
      case RecordType::BinaryObjectString:
        if (bt != BinaryType::String && bt != BinaryType::Object) break;
        return Value::Inline(ReadString());
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes: {
        if (!classSlot) break;
        // Each inline class is a further round of native recursion through ReadClass and ReadSlot,
        // so this limit bounds the call stack. A top-level class is not counted: with a limit of
        // 64, the 65th class nested below it fails. A throw leaves depth_ raised, which is
        // harmless because parsing stops there.
        if (++depth_ > l_.maxDepth) Fail("classes nested deeper than " + std::to_string(l_.maxDepth));
        std::int32_t id = ReadClass(static_cast<RecordType>(t));
        --depth_;
        return Value::Inline(id);
      }
      default:
        RejectRecord(t, "in a value slot");
    }
    pos_ -= 1;
    Fail("record type " + std::to_string(t) + " cannot fill a " + std::string(BinaryTypeName(bt)) + " slot");
  }

  // Reads either a full class record, which also defines metadata, or a ClassWithId record, which
  // borrows the metadata of an earlier one. Both then read one value per member in declared order.
  // The returned id lets a slot hold the object inline.
  std::int32_t ReadClass(RecordType t) {
    std::int32_t id;
    std::int32_t classIndex;
    if (t == RecordType::ClassWithId) {
      id = I32("a class record");
      std::int32_t metadataId = I32("a class record");
      auto it = metadata_.find(metadataId);
      if (it == metadata_.end()) Fail("metadata " + std::to_string(metadataId) + " is not defined before use");
      ReserveId(id, false);
      classIndex = it->second;
    } else {
      ClassInfo info;
      id = I32("a class record");
      ReserveId(id, false);
      info.name = Lps();
      std::int32_t count = Count("member count");
      // Each name takes at least its length byte, so a count above the bytes left cannot be real.
      // Testing it first keeps a count of 2000000000 in a short stream from reaching reserve.
      if (static_cast<std::size_t>(count) > Left()) Fail("member count exceeds the stream");
      info.memberNames.reserve(static_cast<std::size_t>(count));
      std::unordered_set<std::string> names;
      for (std::int32_t i = 0; i < count; ++i) {
        info.memberNames.push_back(Lps());
        if (!names.insert(info.memberNames.back()).second)
          Fail("member '" + info.memberNames.back() + "' appears twice in class '" + info.name + "'");
      }
      // The stream lists the type codes of all members first and their extra data afterwards, so
      // the codes are held here between the two loops.
      std::vector<BinaryType> kinds;
      kinds.reserve(static_cast<std::size_t>(count));
      for (std::int32_t i = 0; i < count; ++i) kinds.push_back(ReadBinaryType());
      info.memberTypes.reserve(static_cast<std::size_t>(count));
      for (BinaryType bt : kinds) info.memberTypes.push_back(ReadAdditionalInfo(bt));
      if (t == RecordType::ClassWithMembersAndTypes) info.libraryId = LibraryRef();
      doc_.classes.push_back(std::move(info));
      classIndex = static_cast<std::int32_t>(doc_.classes.size() - 1);
      // Registered before the members are read, so an object nested in this one can already use
      // ClassWithId with this id.
      metadata_.emplace(id, classIndex);
    }

    const std::size_t n = doc_.classes[static_cast<std::size_t>(classIndex)].memberTypes.size();
    // Each member takes at least one byte. This matters for ClassWithId, where a few bytes can
    // name a class with many members and so ask for a large reserve.
    if (n > Left()) Fail("stream ends inside the members of a class");
    Object o;
    o.kind = ObjectKind::Class;
    o.id = id;
    o.classIndex = classIndex;
    o.members.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      // Copy the two fields: reading nested classes may grow doc_.classes.
      const MemberType& mt = doc_.classes[static_cast<std::size_t>(classIndex)].memberTypes[i];
      BinaryType bt = mt.binaryType;
      PrimitiveType p = mt.primitive;
      o.members.push_back(ReadSlot(bt, p));
    }
    doc_.Add(std::move(o));
    return id;
  }

  std::int32_t ReadString() {
    std::int32_t id = I32("a string record");
    ReserveId(id, true);
    Object o;
    o.kind = ObjectKind::String;
    o.id = id;
    o.text = Lps();
    doc_.Add(std::move(o));
    return id;
  }

  // Items of fixed size stay packed as stream bytes in o.raw and are not charged to the item
  // budget. Items of varying size become values in o.items and are charged.
  void ReadPrimitiveItems(Object& o, std::uint64_t count, PrimitiveType p) {
    int size = PrimitiveSize(p);
    // Each item takes at least one byte, so this bound also keeps the multiplication below from
    // wrapping. It is not the final test: 10 Int32 items with 30 bytes left pass here and fail in
    // Need, which asks for 40.
    if (count > Left()) Fail("array of " + std::to_string(count) + " items is longer than the stream");
    if (size > 0) {
      std::uint64_t total = count * static_cast<std::uint64_t>(size);
      Need(total, "a primitive array");
      o.raw.assign(b_.begin() + static_cast<std::ptrdiff_t>(pos_),
                   b_.begin() + static_cast<std::ptrdiff_t>(pos_ + total));
      pos_ += static_cast<std::size_t>(total);
      return;
    }
    Budget(count);
    o.items.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) o.items.push_back(ReadPrimitiveValue(p));
  }

  // Items that are records. Null runs let a short stream hold a long array, so the length is
  // bounded by the item budget (charged in full up front) rather than by the bytes left, and
  // storage grows only as items are actually read.
  void ReadItems(Object& o, std::uint64_t count, BinaryType bt, PrimitiveType p) {
    Budget(count);
    // Reserves no more than the bytes left: 4000000 items with 100 bytes to go reserve room for
    // 100.
    o.items.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, Left())));
    // Loops on the number of items stored, not records read, because one null run can add many
    // items.
    while (o.items.size() < count) {
      std::uint8_t t = NextValueRecord();
      if (t == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256) ||
          t == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple)) {
        std::int64_t n = t == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256) ? U8() : I32("a null run");
        if (n <= 0) Fail("empty null run");
        // The loop condition keeps the size below count, so the subtraction cannot wrap. With 7 of
        // 10 items read, a run of 3 fits and a run of 4 fails.
        if (static_cast<std::uint64_t>(n) > count - o.items.size()) Fail("null run past the end of its array");
        o.items.insert(o.items.end(), static_cast<std::size_t>(n), Value::Null());
        continue;
      }
      o.items.push_back(ReadSlotRecord(t, bt, p));
    }
  }

  void ReadPrimitiveArray() {
    Object o;
    o.kind = ObjectKind::PrimitiveArray;
    o.id = I32("an array record");
    ReserveId(o.id, true);
    std::int32_t len = Count("array length");
    PrimitiveType p = ReadPrimitiveCode();
    o.lengths = {len};
    o.itemType = MemberType::Primitive(p);
    ReadPrimitiveItems(o, static_cast<std::uint64_t>(len), p);
    doc_.Add(std::move(o));
  }

  void ReadSingleArray(RecordType t) {
    Object o;
    const bool strings = t == RecordType::ArraySingleString;
    o.kind = strings ? ObjectKind::StringArray : ObjectKind::ObjectArray;
    o.id = I32("an array record");
    ReserveId(o.id, true);
    std::int32_t len = Count("array length");
    o.lengths = {len};
    o.itemType = strings ? MemberType::String() : MemberType::Object();
    // The primitive type matters for Primitive and PrimitiveArray items, which these arrays do not
    // declare, so Null just fills the argument.
    ReadItems(o, static_cast<std::uint64_t>(len), o.itemType.binaryType, PrimitiveType::Null);
    doc_.Add(std::move(o));
  }

  void ReadBinaryArray() {
    Object o;
    o.kind = ObjectKind::BinaryArray;
    o.id = I32("an array record");
    ReserveId(o.id, true);
    std::uint8_t kind = U8();
    if (kind > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) Fail("unknown array kind " + std::to_string(kind));
    o.arrayType = static_cast<BinaryArrayType>(kind);
    const bool rectangular =
        o.arrayType == BinaryArrayType::Rectangular || o.arrayType == BinaryArrayType::RectangularOffset;
    const bool offset = o.arrayType == BinaryArrayType::SingleOffset || o.arrayType == BinaryArrayType::JaggedOffset ||
                        o.arrayType == BinaryArrayType::RectangularOffset;
    // Rectangular kinds need at least two dimensions. The others have exactly one; the items of a
    // jagged array are arrays themselves.
    std::int32_t rank = I32("an array record");
    if (rank < 1 || rank > 32 || (rectangular && rank < 2) || (!rectangular && rank != 1))
      Fail("invalid rank " + std::to_string(rank) + " for array kind " + std::to_string(kind));
    std::uint64_t total = 1;
    for (std::int32_t i = 0; i < rank; ++i) {
      std::int32_t len = Count("array length");
      o.lengths.push_back(len);
      // The product is tested after each dimension, before the next can enlarge it: 70000 by 70000
      // reaches 4900000000 and fails at the default limits. The larger of the two bounds applies
      // because packed primitives are limited by bytes and record items by the budget; the item
      // readers make the exact check later.
      total *= static_cast<std::uint64_t>(len);
      if (total > std::max<std::uint64_t>(Left(), l_.maxItems))
        Fail("array of " + std::to_string(total) + " items is longer than the stream allows");
    }
    // Lower bounds follow the full list of lengths, one per dimension, and may be negative.
    if (offset)
      for (std::int32_t i = 0; i < rank; ++i) o.lowerBounds.push_back(I32("an array record"));
    o.itemType = ReadAdditionalInfo(ReadBinaryType());
    if (o.itemType.binaryType == BinaryType::Primitive)
      ReadPrimitiveItems(o, total, o.itemType.primitive);
    else
      ReadItems(o, total, o.itemType.binaryType, o.itemType.primitive);
    doc_.Add(std::move(o));
  }

  // Compares record kinds, not class names. A slot with a class type also accepts a BinaryArray,
  // and an Object slot takes any target.
  static bool Fits(BinaryType slot, PrimitiveType p, const Object& target) {
    switch (slot) {
      case BinaryType::String:
        return target.kind == ObjectKind::String;
      case BinaryType::PrimitiveArray:
        return target.kind == ObjectKind::PrimitiveArray && target.itemType.primitive == p;
      case BinaryType::ObjectArray:
        return target.kind == ObjectKind::ObjectArray;
      case BinaryType::StringArray:
        return target.kind == ObjectKind::StringArray;
      case BinaryType::SystemClass:
      case BinaryType::Class:
        return target.kind == ObjectKind::Class || target.kind == ObjectKind::BinaryArray;
      default:
        return true;
    }
  }

  // Runs once the stream is complete. The root and each noted reference must resolve here,
  // including references in objects the root cannot reach, because CheckGraph uses the results of
  // Find without testing for null.
  void Validate() {
    if (!doc_.Find(doc_.rootId)) throw FormatError("the root object " + std::to_string(doc_.rootId) + " is not defined");
    for (const PendingRef& r : refs_) {
      const Object* target = doc_.Find(r.id);
      if (!target)
        throw FormatError("reference at byte " + std::to_string(r.offset) + " to object " + std::to_string(r.id) +
                          ", which is not defined");
      if (!Fits(r.slot, r.primitive, *target))
        throw FormatError("reference at byte " + std::to_string(r.offset) + " to object " + std::to_string(r.id) +
                          " of the wrong kind for a " + std::string(BinaryTypeName(r.slot)) + " slot");
    }
    CheckGraph();
  }

  // The objects reachable from the root must form a graph without cycles, no deeper than the limit.
  void CheckGraph() const {
    // One object on the current path and the index of its next value to visit. The path is an
    // explicit stack, so a long chain of references does not use up the call stack.
    struct Frame {
      const Object* object;
      std::size_t next;
    };
    std::unordered_map<std::int32_t, std::uint8_t> state;  // 1 on the path, 2 done
    std::vector<Frame> path;
    const Object* root = doc_.Find(doc_.rootId);
    state[root->id] = 1;
    path.push_back({root, 0});
    while (!path.empty()) {
      Frame& f = path.back();
      // Strings and packed primitive arrays have no items, so they finish at once as leaves.
      const std::vector<Value>& values = f.object->kind == ObjectKind::Class ? f.object->members : f.object->items;
      while (f.next < values.size() && values[f.next].kind != Value::Kind::Object) ++f.next;
      if (f.next == values.size()) {
        state[f.object->id] = 2;
        path.pop_back();
        continue;
      }
      // The index moves on before the child is pushed, so the parent resumes after it. The push
      // may reallocate path, and f must not be used after that.
      std::int32_t child = values[f.next++].objectId;
      // A new entry starts at 0, meaning not visited yet.
      std::uint8_t& s = state[child];
      if (s == 1) throw FormatError("reference cycle through object " + std::to_string(child));
      // An object shared by two holders is no cycle. It is walked once and skipped afterwards,
      // which keeps the work in proportion to the number of values.
      if (s == 2) continue;
      if (path.size() >= l_.maxDepth)
        throw FormatError("objects nested deeper than " + std::to_string(l_.maxDepth));
      s = 1;
      path.push_back({doc_.Find(child), 0});
    }
  }

  // A view, not a copy: the caller's bytes must stay alive while Run works.
  std::span<const std::uint8_t> b_;
  ReadLimits l_;
  std::size_t pos_ = 0;
  std::size_t records_ = 0;
  std::size_t items_ = 0;
  std::size_t depth_ = 0;
  Document doc_;
  std::unordered_set<std::int32_t> ids_;
  // Id of the record that defined a class -> index in doc_.classes.
  std::unordered_map<std::int32_t, std::int32_t> metadata_;
  std::vector<PendingRef> refs_;
};

}  // namespace

// The result owns its strings and bytes, so the input may be released after the call.
Document Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
  return Parser(bytes, limits).Run();
}

Document Read(std::string_view bytes, const ReadLimits& limits) {
  return Read(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
              limits);
}

}  // namespace nrbf
