/*
 * Maps class instances to and from a caller's own fields by member name, with strict checks on
 * reading. A ClassReader verifies the class when constructed, hands out members through Take,
 * which ticks each one off, and its Finish rejects whatever was not asked for. A ClassBuilder
 * works the other way: Add collects names, types and values, and Finish stores them in the
 * builder's document. A mismatch on the reading side is thrown as FormatError.
 */
#include "core/save/nrbf/NrbfLayout.h"

namespace nrbf {

// A null slot is a valid answer and gives nullptr, while an id without an object is an error. The
// lookup happens on demand, so objects may refer to ones added later, provided the document is
// complete by now.
const Object* Target(const Document& doc, const Value& value, std::string_view what) {
  if (value.kind == Value::Kind::Null) return nullptr;
  if (value.kind != Value::Kind::Object)
    throw FormatError(std::string(what) + " holds a primitive value where an object was expected");
  const Object* o = doc.Find(value.objectId);
  if (!o) throw FormatError(std::string(what) + " refers to missing object " + std::to_string(value.objectId));
  return o;
}

// The order matters: ClassOf needs a class object, and Take indexes the members by positions found
// in the class's name list, so the two counts must agree.
ClassReader::ClassReader(const Document& doc, const Object& object, std::string_view expectedClass, bool systemClass)
    : doc_(doc), object_(object) {
  if (object.kind != ObjectKind::Class)
    throw FormatError("object " + std::to_string(object.id) + " is not an instance of '" + std::string(expectedClass) + "'");
  info_ = &doc.ClassOf(object);
  if (info_->name != expectedClass)
    throw FormatError("found class '" + Printable(info_->name) + "' where '" + std::string(expectedClass) + "' was expected");
  if (systemClass != (info_->libraryId == 0))
    throw FormatError("class '" + Printable(info_->name) + (systemClass ? "' must be a system class" : "' must come from a library"));
  if (object.members.size() != info_->memberNames.size())
    throw FormatError("object " + std::to_string(object.id) + " does not match its class");
  taken_.assign(info_->memberNames.size(), false);
}

// The access path for every typed getter. Library ids are not compared, as they are only numbers
// within one stream. The result refers into the object, which must outlive it.
const Value& ClassReader::Take(std::string_view member, const MemberType& expected) {
  int i = info_->MemberIndex(member);
  // The class name needs no Printable here: the constructor has matched it with the expected name.
  if (i < 0) throw FormatError("class '" + info_->name + "' lacks member '" + std::string(member) + "'");
  const MemberType& declared = info_->memberTypes[static_cast<std::size_t>(i)];
  if (!declared.SameShape(expected))
    throw FormatError("member '" + std::string(member) + "' of class '" + info_->name + "' is declared " +
                      declared.Describe() + ", expected " + expected.Describe());
  if (taken_[static_cast<std::size_t>(i)])
    throw FormatError("member '" + std::string(member) + "' of class '" + info_->name + "' read twice");
  taken_[static_cast<std::size_t>(i)] = true;
  return object_.members[static_cast<std::size_t>(i)];
}

// Each getter names the exact declared type, so the stored bits are never reinterpreted: asking
// Int32 of an Int64 member throws instead of truncating.
bool ClassReader::Bool(std::string_view m) { return Take(m, MemberType::Primitive(PrimitiveType::Boolean)).AsBool(); }
std::uint8_t ClassReader::Byte(std::string_view m) { return Take(m, MemberType::Primitive(PrimitiveType::Byte)).AsByte(); }
std::int16_t ClassReader::Int16(std::string_view m) { return Take(m, MemberType::Primitive(PrimitiveType::Int16)).AsInt16(); }
std::int32_t ClassReader::Int32(std::string_view m) { return Take(m, MemberType::Primitive(PrimitiveType::Int32)).AsInt32(); }
std::int64_t ClassReader::Int64(std::string_view m) { return Take(m, MemberType::Primitive(PrimitiveType::Int64)).AsInt64(); }
float ClassReader::Single(std::string_view m) { return Take(m, MemberType::Primitive(PrimitiveType::Single)).AsSingle(); }
double ClassReader::Double(std::string_view m) { return Take(m, MemberType::Primitive(PrimitiveType::Double)).AsDouble(); }
// Returns the stored bits unconverted; for Char and Decimal they are an index into
// Document::texts.
std::uint64_t ClassReader::Raw(std::string_view m, PrimitiveType type) { return Take(m, MemberType::Primitive(type)).bits; }

// The declared type is checked even when the slot is null. A nullptr result means null, so callers
// must test for it.
const Object* ClassReader::ObjectOf(std::string_view member, const MemberType& expected) {
  const Value& v = Take(member, expected);
  return Target(doc_, v, "member '" + std::string(member) + "' of class '" + info_->name + "'");
}

// Call it after the last read. With a duplicated member name, lookups reach only the first slot,
// so the second stays unticked and is reported here.
void ClassReader::Finish() const {
  for (std::size_t i = 0; i < taken_.size(); ++i)
    if (!taken_[i])
      throw FormatError("class '" + info_->name + "' has unexpected member '" + Printable(info_->memberNames[i]) + "'");
}

// The three lists grow together, so a position means the same member in each; the order of the
// calls becomes the member order.
ClassBuilder& ClassBuilder::Add(std::string member, MemberType type, Value value) {
  info_.memberNames.push_back(std::move(member));
  info_.memberTypes.push_back(std::move(type));
  values_.push_back(value);
  return *this;
}

// Moves the collected lists out, so a builder serves for one object. Instances with equal metadata
// share one class entry. An id already in the document makes Document::Add throw.
std::int32_t ClassBuilder::Finish(DocumentBuilder& builder, std::int32_t id) {
  Object o;
  o.kind = ObjectKind::Class;
  o.id = id;
  o.classIndex = builder.doc.AddClass(std::move(info_));
  o.members = std::move(values_);
  return builder.doc.Add(std::move(o)).id;
}

}  // namespace nrbf
