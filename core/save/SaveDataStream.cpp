#include "core/save/SaveDataStream.h"

#include <type_traits>
#include <utility>

#include "core/save/SaveDataMembers.h"
#include "core/save/nrbf/NrbfLayout.h"
#include "core/save/nrbf/NrbfWriter.h"

using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;
using T = SaveDataTypes;
using save_members::VisitGameData;

namespace {

// Gives the stream's type tag for an array element. A type without a branch yields no value, so
// the constexpr uses below fail to compile. Int16 is listed although the scalar Field refuses it:
// the records hold 16-bit numbers only in arrays.
template <class E>
constexpr PrimitiveType PrimitiveOf() {
  if constexpr (std::is_same_v<E, bool>) return PrimitiveType::Boolean;
  else if constexpr (std::is_same_v<E, std::uint8_t>) return PrimitiveType::Byte;
  else if constexpr (std::is_same_v<E, std::int16_t>) return PrimitiveType::Int16;
  else if constexpr (std::is_same_v<E, std::int32_t>) return PrimitiveType::Int32;
  else if constexpr (std::is_same_v<E, float>) return PrimitiveType::Single;
}

// ---- writing ----

class WriteVisitor {
 public:
  WriteVisitor(nrbf::DocumentBuilder& b, std::string className) : b_(b), cls_(std::move(className), b.library()) {}

  template <class E>
  void Field(const char* name, const E& value) {
    if constexpr (std::is_same_v<E, bool>) cls_.Add(name, MemberType::Primitive(PrimitiveType::Boolean), Value::Bool(value));
    else if constexpr (std::is_same_v<E, std::uint8_t>) cls_.Add(name, MemberType::Primitive(PrimitiveType::Byte), Value::Byte(value));
    else if constexpr (std::is_same_v<E, std::int32_t>) cls_.Add(name, MemberType::Primitive(PrimitiveType::Int32), Value::Int32(value));
    else if constexpr (std::is_same_v<E, float>) cls_.Add(name, MemberType::Primitive(PrimitiveType::Single), Value::Single(value));
    else static_assert(sizeof(E) == 0, "no stream form for this member");
  }

  template <class E>
  void Field(const char* name, const T::Array<E>& array) {
    constexpr PrimitiveType p = PrimitiveOf<E>();
    // A null array still gets its member, with the declared array type and a null value, so it
    // reads back as null and not as an empty array.
    cls_.Add(name, MemberType::PrimitiveArray(p), array ? Value::Reference(b_.AddPrimitiveArray<E>(p, *array)) : Value::Null());
  }

  void Field(const char* name, const T::BoolArray2D& m) {
    Value v = Value::Null();
    if (m) {
      std::vector<bool> cells(m->cells.begin(), m->cells.end());
      // Fits a copy of the cells to rows times cols: a 20 by 3 matrix gives 60, missing ones false
      // and surplus ones dropped. Negative sizes count as 0, since the cast to size_t would make
      // them huge.
      cells.resize(static_cast<std::size_t>(m->rows < 0 ? 0 : m->rows) * static_cast<std::size_t>(m->cols < 0 ? 0 : m->cols));
      v = Value::Reference(b_.AddRectangularArray<bool>(PrimitiveType::Boolean, {m->rows, m->cols}, cells));
    }
    cls_.Add(name, MemberType::SystemClass(std::string(SaveDataStream::ChallengeArrayClass)), v);
  }

  void Field(const char* name, const T::Difficulty& d) {
    nrbf::ClassBuilder e(std::string(SaveDataStream::ClassDifficulty), b_.library());
    // An enum travels as a class with the one member value__, the name .NET gives the field behind
    // an enum, so VeryHard is stored as 2.
    e.Add("value__", MemberType::Primitive(PrimitiveType::Int32), Value::Int32(static_cast<std::int32_t>(d)));
    std::int32_t id = e.Finish(b_, -b_.NewId());  // a value type: written inline, under a negative id
    cls_.Add(name, MemberType::Class(std::string(SaveDataStream::ClassDifficulty), b_.library()), Value::Inline(id));
  }

  template <class N, class F>
  void Record(const char* name, const std::string& className, const std::shared_ptr<N>& nested, F visit) {
    Value v = Value::Null();
    if (nested) {
      WriteVisitor sub(b_, className);
      visit(std::as_const(*nested), sub);
      v = Value::Reference(sub.Finish(b_.NewId()));
    }
    cls_.Add(name, MemberType::Class(className, b_.library()), v);
  }

  std::int32_t Finish(std::int32_t id) { return cls_.Finish(b_, id); }

 private:
  nrbf::DocumentBuilder& b_;
  nrbf::ClassBuilder cls_;
};

template <class R>
void BuildRoot(nrbf::DocumentBuilder& b, const R& record, std::string_view className) {
  // Taken before the visit, so the root's id comes ahead of those of its arrays and nested
  // records. FromDocument later finds the root through doc.rootId.
  std::int32_t rootId = b.NewId();
  WriteVisitor root(b, std::string(className));
  VisitGameData(record, root, className);
  b.doc.rootId = root.Finish(rootId);
}

// ---- reading ----

class ReadVisitor {
 public:
  ReadVisitor(const nrbf::Document& doc, const nrbf::Object& object, std::string_view className)
      : r_(doc, object, className) {}

  template <class E>
  void Field(const char* name, E& value) {
    if constexpr (std::is_same_v<E, bool>) value = r_.Bool(name);
    else if constexpr (std::is_same_v<E, std::uint8_t>) value = r_.Byte(name);
    else if constexpr (std::is_same_v<E, std::int32_t>) value = r_.Int32(name);
    else if constexpr (std::is_same_v<E, float>) value = r_.Single(name);
    else static_assert(sizeof(E) == 0, "no stream form for this member");
  }

  template <class E>
  void Field(const char* name, T::Array<E>& array) {
    constexpr PrimitiveType p = PrimitiveOf<E>();
    const nrbf::Object* o = r_.ObjectOf(name, MemberType::PrimitiveArray(p));
    // Keeps whatever length the stream holds. A null reference replaces the array that the
    // record's constructor made, so users of a freshly read record must expect null.
    array = o ? std::make_shared<std::vector<E>>(nrbf::PrimitiveItems<E>(*o, p)) : nullptr;
  }

  void Field(const char* name, T::BoolArray2D& m) {
    const nrbf::Object* o = r_.ObjectOf(name, MemberType::SystemClass(std::string(SaveDataStream::ChallengeArrayClass)));
    if (!o) {
      m = nullptr;
      return;
    }
    if (o->kind != nrbf::ObjectKind::BinaryArray || o->arrayType != nrbf::BinaryArrayType::Rectangular ||
        o->lengths.size() != 2)
      throw nrbf::FormatError(std::string("member '") + name + "' must refer to a rank-2 rectangular array");
    std::vector<bool> cells = nrbf::PrimitiveItems<bool>(*o, PrimitiveType::Boolean);
    auto matrix = std::make_shared<T::BoolMatrix>();
    matrix->rows = o->lengths[0];
    matrix->cols = o->lengths[1];
    // The cells stay in row-major order, as BoolMatrix expects: with 3 columns, row 2, column 1 is
    // cell 2 * 3 + 1 = 7.
    matrix->cells = std::move(cells);
    m = std::move(matrix);
  }

  void Field(const char* name, T::Difficulty& d) {
    const nrbf::Object* o = r_.ObjectOf(name, MemberType::Class(std::string(SaveDataStream::ClassDifficulty), 0));
    // A null array or nested record means the record has none, but an enum is a value and can't be
    // absent, so null is an error here.
    if (!o) throw nrbf::FormatError(std::string("member '") + name + "' is null");
    nrbf::ClassReader e(r_.doc(), *o, SaveDataStream::ClassDifficulty);
    d = static_cast<T::Difficulty>(e.Int32("value__"));
    e.Finish();
  }

  template <class N, class F>
  void Record(const char* name, const std::string& className, std::shared_ptr<N>& nested, F visit) {
    const nrbf::Object* o = r_.ObjectOf(name, MemberType::Class(className, 0));
    if (!o) {
      nested = nullptr;
      return;
    }
    ReadVisitor sub(r_.doc(), *o, className);
    auto record = std::make_shared<N>();
    visit(*record, sub);
    // Finished before `nested` is assigned: if anything in the nested record throws, the member
    // keeps its former value.
    sub.Finish();
    nested = std::move(record);
  }

  void Finish() const { r_.Finish(); }

 private:
  nrbf::ClassReader r_;
};

template <class R>
std::shared_ptr<T::IGameData> ReadRoot(const nrbf::Document& doc, const nrbf::Object& root, std::string_view className) {
  auto record = std::make_shared<R>();
  ReadVisitor v(doc, root, className);
  VisitGameData(*record, v, className);
  v.Finish();
  return record;
}

}  // namespace

nrbf::ReadLimits SaveDataStream::Limits() {
  nrbf::ReadLimits limits;
  limits.maxBytes = std::size_t{5} << 20;
  limits.maxRecords = std::size_t{1} << 16;
  limits.maxItems = std::size_t{1} << 16;
  limits.maxDepth = 16;
  return limits;
}

nrbf::Document SaveDataStream::ToDocument(const T::IGameData& record) {
  nrbf::DocumentBuilder b{std::string(LibraryName)};
  // The three versions each derive straight from IGameData, so at most one cast succeeds and their
  // order doesn't matter. A further version needs a branch here and in FromDocument.
  if (auto* r = dynamic_cast<const T::GameData_v1_2_0*>(&record)) BuildRoot(b, *r, ClassGameData_v1_2_0);
  else if (auto* r1 = dynamic_cast<const T::GameData_v1_1_0*>(&record)) BuildRoot(b, *r1, ClassGameData_v1_1_0);
  else if (auto* r0 = dynamic_cast<const T::GameData*>(&record)) BuildRoot(b, *r0, ClassGameData);
  else throw nrbf::FormatError("no stream form for this record");
  return std::move(b.doc);
}

void SaveDataStream::Serialize(const T::IGameData& record, std::vector<std::uint8_t>& out) {
  // The document is complete before Write starts, so a record of an unknown type throws with `out`
  // untouched.
  nrbf::Write(ToDocument(record), out);
}

std::vector<std::uint8_t> SaveDataStream::Serialize(const T::IGameData& record) {
  std::vector<std::uint8_t> out;
  Serialize(record, out);
  return out;
}

std::shared_ptr<T::IGameData> SaveDataStream::FromDocument(const nrbf::Document& doc) {
  const nrbf::Object* root = doc.Find(doc.rootId);
  if (!root || root->kind != nrbf::ObjectKind::Class) throw nrbf::FormatError("the root is not a record");
  const std::string& name = doc.ClassOf(*root).name;
  // ClassGameData is the beginning of the other two names, so these must stay whole-name
  // comparisons.
  if (name == ClassGameData_v1_2_0) return ReadRoot<T::GameData_v1_2_0>(doc, *root, ClassGameData_v1_2_0);
  if (name == ClassGameData_v1_1_0) return ReadRoot<T::GameData_v1_1_0>(doc, *root, ClassGameData_v1_1_0);
  if (name == ClassGameData) return ReadRoot<T::GameData>(doc, *root, ClassGameData);
  throw nrbf::FormatError("the root is of the unknown class '" + nrbf::Printable(name) + "'");
}

std::shared_ptr<T::IGameData> SaveDataStream::Deserialize(std::span<const std::uint8_t> bytes) {
  // The record may outlive both `bytes` and the temporary document, since ReadVisitor puts array
  // items into vectors of the record's own.
  return FromDocument(nrbf::Read(bytes, Limits()));
}
