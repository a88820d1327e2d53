/*
 * Holds the lookups and bookkeeping behind the stream model. A Document stores objects in a vector
 * and maps each id to a position there, while class metadata and libraries are shared: adding an
 * equal one returns the existing index or id. Objects refer to their class by index and to each
 * other by id, so ClassOf and Find turn those numbers back into data. The naming helpers produce
 * text for error messages.
 */
#include "core/save/nrbf/Nrbf.h"

namespace nrbf {

// Code 4 is a gap in the enumeration, and 17 and 18 are Null and String, which carry no value
// bits.
bool IsValuePrimitive(std::uint8_t code) {
  return code >= 1 && code <= 16 && code != 4;
}

// Zero means that no fixed size exists, so check for it before dividing by the result or stepping
// through packed items. Null, String and undefined codes get it too.
int PrimitiveSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
      return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      return 8;
    default:
      return 0;
  }
}

std::string_view PrimitiveName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::Null: return "Null";
    case PrimitiveType::String: return "String";
  }
  // Reached when a number outside the enumeration was cast to the type.
  return "?";
}

std::string_view BinaryTypeName(BinaryType type) {
  switch (type) {
    case BinaryType::Primitive: return "Primitive";
    case BinaryType::String: return "String";
    case BinaryType::Object: return "Object";
    case BinaryType::SystemClass: return "SystemClass";
    case BinaryType::Class: return "Class";
    case BinaryType::ObjectArray: return "ObjectArray";
    case BinaryType::StringArray: return "StringArray";
    case BinaryType::PrimitiveArray: return "PrimitiveArray";
  }
  return "?";
}

std::string Printable(std::string_view text, std::size_t maxBytes) {
  std::string out;
  std::size_t n = text.size();
  bool cut = false;
  // The limit counts bytes, so the cut moves back to the start of a UTF-8 character. With a limit
  // of 80 and a three-byte character at bytes 79 to 81, byte 80 is a continuation byte, n drops to
  // 79 and the whole character is left out. The dots come on top of the limit.
  if (n > maxBytes) {
    n = maxBytes;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;  // whole characters only
    cut = true;
  }
  out.reserve(n + 3);
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    out.push_back(c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c));
  }
  if (cut) out += "...";
  return out;
}

// Gives text such as "Primitive(Int32)" or "Class(Name)". The class name can come from a stream,
// hence Printable.
std::string MemberType::Describe() const {
  std::string s(BinaryTypeName(binaryType));
  if (binaryType == BinaryType::Primitive || binaryType == BinaryType::PrimitiveArray)
    s += "(" + std::string(PrimitiveName(primitive)) + ")";
  if (binaryType == BinaryType::SystemClass || binaryType == BinaryType::Class) s += "(" + Printable(className) + ")";
  return s;
}

// If a name occurs twice, the first position wins.
int ClassInfo::MemberIndex(std::string_view member) const {
  for (std::size_t i = 0; i < memberNames.size(); ++i)
    if (memberNames[i] == member) return static_cast<int>(i);
  return -1;
}

// Lengths {3, 4} give 12. A negative length counts as 0 and makes the whole product 0; with no
// lengths the result is 1.
std::size_t Object::ItemCount() const {
  std::size_t n = 1;
  for (std::int32_t l : lengths) n *= static_cast<std::size_t>(l < 0 ? 0 : l);
  return n;
}

// The position is taken before the push, so it is the index the object will get. A duplicate id
// throws before the vector changes. The returned reference, like pointers from Find, may dangle
// after the next Add, because the vector can reallocate.
Object& Document::Add(Object object) {
  auto [it, inserted] = index_.emplace(object.id, objects_.size());
  if (!inserted) throw FormatError("object id " + std::to_string(object.id) + " is defined twice");
  objects_.push_back(std::move(object));
  return objects_.back();
}

const Object* Document::Find(std::int32_t id) const {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : &objects_[it->second];
}

Object* Document::Find(std::int32_t id) {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : &objects_[it->second];
}

// The index is checked against `classes` here, so callers can pass an object straight from a
// stream.
const ClassInfo& Document::ClassOf(const Object& object) const {
  if (object.kind != ObjectKind::Class || object.classIndex < 0 ||
      static_cast<std::size_t>(object.classIndex) >= classes.size())
    throw FormatError("object " + std::to_string(object.id) + " is not a class instance");
  return classes[static_cast<std::size_t>(object.classIndex)];
}

// Equal means the same name, library, and members in the same order with the same types. The count
// of types is compared first so that the loop below can index both lists.
std::int32_t Document::AddClass(ClassInfo info) {
  for (std::size_t i = 0; i < classes.size(); ++i) {
    const ClassInfo& c = classes[i];
    if (c.name != info.name || c.libraryId != info.libraryId || c.memberNames != info.memberNames ||
        c.memberTypes.size() != info.memberTypes.size())
      continue;
    bool same = true;
    // SameShape ignores library ids, so they are compared separately; otherwise classes with
    // member types from different libraries would merge.
    for (std::size_t m = 0; m < c.memberTypes.size() && same; ++m)
      same = c.memberTypes[m].SameShape(info.memberTypes[m]) &&
             c.memberTypes[m].libraryId == info.memberTypes[m].libraryId;
    if (same) return static_cast<std::int32_t>(i);
  }
  classes.push_back(std::move(info));
  return static_cast<std::int32_t>(classes.size() - 1);
}

std::int32_t Document::AddLibrary(std::string name) {
  for (const auto& [id, n] : libraries)
    if (n == name) return id;
  // The map is ordered, so its last key is the highest id: after 2 and 5 comes 6. Numbering starts
  // at 1 because 0 marks a system class.
  std::int32_t id = libraries.empty() ? 1 : libraries.rbegin()->first + 1;
  libraries.emplace(id, std::move(name));
  return id;
}

}  // namespace nrbf
