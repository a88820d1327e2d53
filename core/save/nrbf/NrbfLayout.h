#pragma once
// Mapping between a Document and a program's own records. Reading checks everything
// against what the caller expects: the class name at each position, each member's declared
// type, the kind of record a member refers to, and that no member is left over. Nothing
// in the stream chooses what gets built.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/save/nrbf/Nrbf.h"

namespace nrbf {

// The object a value refers to or holds inline; nullptr for null. `what` names the value
// in error messages.
const Object* Target(const Document& doc, const Value& value, std::string_view what);

// Checked access to the members of one class instance. Members are found by name, since
// the format allows any member order.
class ClassReader {
 public:
  // The object must be an instance of the class of this exact name. A user class (the
  // usual case) must come from a library; a system class must not.
  ClassReader(const Document& doc, const Object& object, std::string_view expectedClass, bool systemClass = false);

  const Document& doc() const { return doc_; }
  const std::string& ClassName() const { return info_->name; }

  // The member's value after checking its declared type. Each member is taken once.
  const Value& Take(std::string_view member, const MemberType& expected);

  bool Bool(std::string_view member);
  std::uint8_t Byte(std::string_view member);
  std::int16_t Int16(std::string_view member);
  std::int32_t Int32(std::string_view member);
  std::int64_t Int64(std::string_view member);
  float Single(std::string_view member);
  double Double(std::string_view member);
  std::uint64_t Raw(std::string_view member, PrimitiveType type);  // e.g. DateTime, TimeSpan

  // The object a member refers to or holds inline; nullptr when the member is null.
  const Object* ObjectOf(std::string_view member, const MemberType& expected);

  // Fails on any member that was not taken.
  void Finish() const;

 private:
  const Document& doc_;
  const Object& object_;
  const ClassInfo* info_;
  std::vector<bool> taken_;
};

// Items of an array of primitives (ArraySinglePrimitive, or a BinaryArray with primitive
// items), decoded as T. The array's item type must be `type`, and T must have its size.
template <class T>
std::vector<T> PrimitiveItems(const Object& array, PrimitiveType type);

// Builds a document for writing. Ids are assigned in order; the writer renumbers them.
class DocumentBuilder {
 public:
  explicit DocumentBuilder(std::string libraryName) { library_ = doc.AddLibrary(std::move(libraryName)); }

  Document doc;
  std::int32_t library() const { return library_; }
  std::int32_t NewId() { return ++lastId_; }

  template <class T>
  std::int32_t AddPrimitiveArray(PrimitiveType type, const std::vector<T>& items);
  // A rectangular (rank >= 2) BinaryArray of primitives; items in row-major order.
  template <class T>
  std::int32_t AddRectangularArray(PrimitiveType type, std::vector<std::int32_t> lengths, const std::vector<T>& items);

 private:
  std::int32_t library_ = 0;
  std::int32_t lastId_ = 0;
};

// Collects the members of one class instance, then adds it to the builder's document.
class ClassBuilder {
 public:
  ClassBuilder(std::string className, std::int32_t libraryId) {
    info_.name = std::move(className);
    info_.libraryId = libraryId;
  }
  ClassBuilder& Add(std::string member, MemberType type, Value value);
  // Adds the class metadata (once per class) and the object; returns the object's id.
  std::int32_t Finish(DocumentBuilder& builder, std::int32_t id);

 private:
  ClassInfo info_;
  std::vector<Value> values_;
};

// ---- templates ----

namespace detail {
template <class T>
void CheckItemType(const Object& array, PrimitiveType type) {
  const bool primitiveArray = array.kind == ObjectKind::PrimitiveArray ||
                              (array.kind == ObjectKind::BinaryArray && array.itemType.binaryType == BinaryType::Primitive);
  if (!primitiveArray || array.itemType.primitive != type)
    throw FormatError("object " + std::to_string(array.id) + " is not an array of " + std::string(PrimitiveName(type)));
  if (PrimitiveSize(type) != static_cast<int>(sizeof(T)))
    throw FormatError("array items of " + std::string(PrimitiveName(type)) + " do not fit the record");
}

template <class T>
T Decode(const std::uint8_t* p) {
  if constexpr (std::is_same_v<T, bool>) {
    return *p != 0;
  } else {
    using U = std::conditional_t<sizeof(T) == 1, std::uint8_t,
              std::conditional_t<sizeof(T) == 2, std::uint16_t,
              std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
    U u = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) u = static_cast<U>(u | (static_cast<U>(p[i]) << (8 * i)));
    T v;
    std::memcpy(&v, &u, sizeof(T));
    return v;
  }
}

template <class T>
void Encode(T value, std::vector<std::uint8_t>& out) {
  if constexpr (std::is_same_v<T, bool>) {
    out.push_back(value ? 1 : 0);
  } else {
    using U = std::conditional_t<sizeof(T) == 1, std::uint8_t,
              std::conditional_t<sizeof(T) == 2, std::uint16_t,
              std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
    U u;
    std::memcpy(&u, &value, sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
  }
}
}  // namespace detail

template <class T>
std::vector<T> PrimitiveItems(const Object& array, PrimitiveType type) {
  detail::CheckItemType<T>(array, type);
  const std::size_t n = array.raw.size() / sizeof(T);
  std::vector<T> items;
  items.reserve(n);
  for (std::size_t i = 0; i < n; ++i) items.push_back(detail::Decode<T>(array.raw.data() + i * sizeof(T)));
  return items;
}

template <class T>
std::int32_t DocumentBuilder::AddPrimitiveArray(PrimitiveType type, const std::vector<T>& items) {
  Object o;
  o.kind = ObjectKind::PrimitiveArray;
  o.id = NewId();
  o.lengths = {static_cast<std::int32_t>(items.size())};
  o.itemType = MemberType::Primitive(type);
  o.raw.reserve(items.size() * sizeof(T));
  for (const T& v : items) detail::Encode<T>(v, o.raw);
  return doc.Add(std::move(o)).id;
}

template <class T>
std::int32_t DocumentBuilder::AddRectangularArray(PrimitiveType type, std::vector<std::int32_t> lengths,
                                                  const std::vector<T>& items) {
  Object o;
  o.kind = ObjectKind::BinaryArray;
  o.arrayType = BinaryArrayType::Rectangular;
  o.id = NewId();
  o.lengths = std::move(lengths);
  o.itemType = MemberType::Primitive(type);
  o.raw.reserve(items.size() * sizeof(T));
  for (const T& v : items) detail::Encode<T>(v, o.raw);
  return doc.Add(std::move(o)).id;
}

}  // namespace nrbf
