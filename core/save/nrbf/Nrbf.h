#pragma once
// The object model of an MS-NRBF stream (the binary object-serialisation format of .NET):
// libraries, class metadata, objects (class instances, strings, arrays) and the values in
// their member slots. NrbfReader builds one from bytes, NrbfWriter turns one into bytes.
//
// The model is deliberately typeless: class and member names are kept as text and nothing
// is ever looked up or constructed from them. Code that maps a stream onto its own records
// checks names and member types against what it expects (see NrbfLayout.h).
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nrbf {

// Every problem with a stream (malformed, truncated, hostile or merely of the wrong shape)
// is reported as this one exception type.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class BinaryArrayType : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

// True for the primitive codes a member, an array item or a typed value may carry
// (every defined code except Null and String).
bool IsValuePrimitive(std::uint8_t code);
// Bytes of one value of a fixed-size primitive; 0 for Char and Decimal, whose size varies.
int PrimitiveSize(PrimitiveType type);
std::string_view PrimitiveName(PrimitiveType type);
std::string_view BinaryTypeName(BinaryType type);
// A name from a stream made safe for an error message: control characters replaced and
// the text cut to a readable length.
std::string Printable(std::string_view text, std::size_t maxBytes = 80);

// The declared type of a member or of array items.
struct MemberType {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Null;  // Primitive and PrimitiveArray
  std::string className;                          // SystemClass and Class
  std::int32_t libraryId = 0;                     // Class

  static MemberType Primitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, 0}; }
  static MemberType PrimitiveArray(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, 0}; }
  static MemberType String() { return {BinaryType::String, PrimitiveType::Null, {}, 0}; }
  static MemberType Object() { return {BinaryType::Object, PrimitiveType::Null, {}, 0}; }
  static MemberType ObjectArray() { return {BinaryType::ObjectArray, PrimitiveType::Null, {}, 0}; }
  static MemberType StringArray() { return {BinaryType::StringArray, PrimitiveType::Null, {}, 0}; }
  static MemberType SystemClass(std::string name) {
    return {BinaryType::SystemClass, PrimitiveType::Null, std::move(name), 0};
  }
  static MemberType Class(std::string name, std::int32_t library) {
    return {BinaryType::Class, PrimitiveType::Null, std::move(name), library};
  }

  // Same type, ignoring library ids (libraries are matched by their classes' names).
  bool SameShape(const MemberType& other) const {
    return binaryType == other.binaryType && primitive == other.primitive &&
           className == other.className;
  }
  std::string Describe() const;
};

// Metadata of a class: shared by every instance written as ClassWithId.
struct ClassInfo {
  std::string name;
  std::int32_t libraryId = 0;  // 0: a system class (no library)
  std::vector<std::string> memberNames;
  std::vector<MemberType> memberTypes;

  int MemberIndex(std::string_view member) const;  // -1 when the class has no such member
};

// One member slot or array item.
struct Value {
  enum class Kind : std::uint8_t { Null, Primitive, Object };

  Kind kind = Kind::Null;
  PrimitiveType primitive = PrimitiveType::Null;  // Primitive
  bool inlined = false;       // Object: the record sat in the slot itself (value types, strings)
  std::int32_t objectId = 0;  // Object
  std::uint64_t bits = 0;     // Primitive: the value's bytes; Char and Decimal: index into texts

  static Value Null() { return {}; }
  static Value Reference(std::int32_t id) { return {Kind::Object, PrimitiveType::Null, false, id, 0}; }
  static Value Inline(std::int32_t id) { return {Kind::Object, PrimitiveType::Null, true, id, 0}; }
  static Value Raw(PrimitiveType p, std::uint64_t bits) { return {Kind::Primitive, p, false, 0, bits}; }
  static Value Bool(bool v) { return Raw(PrimitiveType::Boolean, v ? 1 : 0); }
  static Value Byte(std::uint8_t v) { return Raw(PrimitiveType::Byte, v); }
  static Value Int16(std::int16_t v) { return Raw(PrimitiveType::Int16, static_cast<std::uint16_t>(v)); }
  static Value Int32(std::int32_t v) { return Raw(PrimitiveType::Int32, static_cast<std::uint32_t>(v)); }
  static Value Int64(std::int64_t v) { return Raw(PrimitiveType::Int64, static_cast<std::uint64_t>(v)); }
  static Value Single(float v) {
    std::uint32_t b;
    std::memcpy(&b, &v, 4);
    return Raw(PrimitiveType::Single, b);
  }
  static Value Double(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, 8);
    return Raw(PrimitiveType::Double, b);
  }

  bool IsNull() const { return kind == Kind::Null; }
  bool AsBool() const { return bits != 0; }
  std::uint8_t AsByte() const { return static_cast<std::uint8_t>(bits); }
  std::int16_t AsInt16() const { return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits)); }
  std::int32_t AsInt32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
  std::int64_t AsInt64() const { return static_cast<std::int64_t>(bits); }
  float AsSingle() const {
    std::uint32_t b = static_cast<std::uint32_t>(bits);
    float v;
    std::memcpy(&v, &b, 4);
    return v;
  }
  double AsDouble() const {
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
  }
};

enum class ObjectKind : std::uint8_t { Class, String, PrimitiveArray, ObjectArray, StringArray, BinaryArray };

// A class instance, string or array, identified by its object id.
struct Object {
  ObjectKind kind = ObjectKind::Class;
  std::int32_t id = 0;

  // Class
  std::int32_t classIndex = -1;  // into Document::classes
  std::vector<Value> members;    // in the order of the class's member names

  // String
  std::string text;

  // Arrays. ArraySinglePrimitive: itemType Primitive, one length. ArraySingleObject and
  // ArraySingleString: itemType Object or String, one length. BinaryArray: as declared.
  BinaryArrayType arrayType = BinaryArrayType::Single;
  std::vector<std::int32_t> lengths;
  std::vector<std::int32_t> lowerBounds;  // offset array kinds only
  MemberType itemType;
  std::vector<std::uint8_t> raw;  // items of a fixed-size primitive type, packed little-endian
  std::vector<Value> items;       // every other kind of item (Char and Decimal items too)

  // Number of items: the product of the lengths.
  std::size_t ItemCount() const;
};

class Document {
 public:
  std::int32_t rootId = 0;
  std::map<std::int32_t, std::string> libraries;
  std::vector<ClassInfo> classes;
  std::vector<std::string> texts;  // Char and Decimal values

  // Adds an object; a second object with the same id is an error.
  Object& Add(Object object);
  const Object* Find(std::int32_t id) const;
  Object* Find(std::int32_t id);
  const std::vector<Object>& Objects() const { return objects_; }
  std::size_t ObjectCount() const { return objects_.size(); }

  // The metadata of a class object.
  const ClassInfo& ClassOf(const Object& object) const;
  // Adds class metadata, or returns the index of an equal one already present.
  std::int32_t AddClass(ClassInfo info);
  // Adds a library, or returns the id of the one with this name.
  std::int32_t AddLibrary(std::string name);

 private:
  std::vector<Object> objects_;
  std::unordered_map<std::int32_t, std::size_t> index_;
};

}  // namespace nrbf
