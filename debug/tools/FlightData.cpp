/*
 * Converts a flight to an NRBF stream and back. ToStream stores each list as an array record and a
 * list record that refers to it, then a root that refers to the three lists by id. FromStream
 * follows the same references from the root down. The reading helpers throw nrbf::FormatError when
 * a rule is broken, and FromStream turns that into Refused, so callers get a result instead of
 * that exception.
 */
#include "debug/tools/FlightData.h"

#include <exception>
#include <string_view>

#include "core/save/nrbf/Nrbf.h"
#include "core/save/nrbf/NrbfLayout.h"
#include "core/save/nrbf/NrbfReader.h"
#include "core/save/nrbf/NrbfWriter.h"

namespace {

using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;

constexpr std::uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;  // the two kind bits dropped
// ToStream and FromStream both go through this array by index. Its order must stay that of the
// `lists` array in ToStream, or positions would be stored under another list's name.
constexpr const char* kLists[3] = {"positionList", "rotationList", "cameraForwardList"};

std::string ListClass() {
  // Names both the list record's class and the type of the root's list members, so the two agree.
  return std::string("System.Collections.Generic.List`1[[") + FlightData::VectorClass + ", " + FlightData::LibraryName + "]]";
}

// Adds the two records of one list and returns the id of the list record, which the root refers
// to. Three samples with capacity 8 give an array of 8, the last five all zero, and a `_size` of
// 3. A capacity below the sample count has no effect.
std::int32_t AddList(nrbf::DocumentBuilder& b, const std::vector<SerializeVector3>& samples, int capacity) {
  const std::string vec = FlightData::VectorClass;
  nrbf::Object items;
  items.kind = nrbf::ObjectKind::BinaryArray;
  items.id = b.NewId();
  const int length = std::max(capacity, static_cast<int>(samples.size()));
  items.lengths = {length};
  items.itemType = MemberType::Class(vec, b.library());
  for (int i = 0; i < length; ++i) {
    const SerializeVector3 v = i < static_cast<int>(samples.size()) ? samples[static_cast<size_t>(i)] : SerializeVector3{};
    nrbf::ClassBuilder p(vec, b.library());
    p.Add("x", MemberType::Primitive(PrimitiveType::Single), Value::Single(v.x));
    p.Add("y", MemberType::Primitive(PrimitiveType::Single), Value::Single(v.y));
    p.Add("z", MemberType::Primitive(PrimitiveType::Single), Value::Single(v.z));
    // The sample sits inside the array itself, with a fresh id negated. The array and the list
    // keep their ids as given, because references point to them.
    items.items.push_back(Value::Inline(p.Finish(b, -b.NewId())));
  }
  const std::int32_t itemsId = b.doc.Add(std::move(items)).id;
  nrbf::ClassBuilder list(ListClass(), 0);
  list.Add("_items", MemberType::Class(vec + "[]", b.library()), Value::Reference(itemsId));
  // The count of real samples, not the array's length; it is what lets ReadList leave out the
  // padding.
  list.Add("_size", MemberType::Primitive(PrimitiveType::Int32), Value::Int32(static_cast<std::int32_t>(samples.size())));
  // The same count again, as in a .NET list filled by that many Add calls. ReadList does not look
  // at it.
  list.Add("_version", MemberType::Primitive(PrimitiveType::Int32), Value::Int32(static_cast<std::int32_t>(samples.size())));
  return list.Finish(b, b.NewId());
}

// A member of a class instance by name; nullptr when the class has none.
const Value* Member(const nrbf::Document& doc, const nrbf::Object& object, std::string_view name) {
  if (object.kind != nrbf::ObjectKind::Class) return nullptr;
  const int index = doc.ClassOf(object).MemberIndex(name);
  // The index comes from the class, the values from the object, so it is checked against the
  // object's own members too.
  if (index < 0 || static_cast<size_t>(index) >= object.members.size()) return nullptr;
  return &object.members[static_cast<size_t>(index)];
}

// Like Member, but a missing member throws, which refuses the flight. The reference points into
// the document and must not outlive it.
const Value& Need(const nrbf::Document& doc, const nrbf::Object& object, std::string_view name) {
  const Value* v = Member(doc, object, name);
  if (!v) throw nrbf::FormatError("no member " + std::string(name));
  return *v;
}

float SingleOf(const nrbf::Document& doc, const nrbf::Object& record, std::string_view name) {
  const Value& v = Need(doc, record, name);
  // The stream decides each member's type, so it is checked before the value is read as a float; a
  // Double named "x" is refused.
  if (v.kind != Value::Kind::Primitive || v.primitive != PrimitiveType::Single)
    throw nrbf::FormatError(std::string(name) + " is not a Single");
  return v.AsSingle();
}

// Goes from the root's member to the list record and from there to its `_items` array, and copies
// out the first `_size` samples.
std::vector<SerializeVector3> ReadList(const nrbf::Document& doc, const nrbf::Object& root, std::string_view name) {
  const nrbf::Object* list = nrbf::Target(doc, Need(doc, root, name), name);
  if (!list) return {};  // a list never made
  const Value& size = Need(doc, *list, "_size");
  if (size.kind != Value::Kind::Primitive || size.primitive != PrimitiveType::Int32)
    throw nrbf::FormatError(std::string(name) + "._size is not an Int32");
  const nrbf::Object* items = nrbf::Target(doc, Need(doc, *list, "_items"), "_items");
  const std::int64_t count = size.AsInt32();
  // A null `_items` counts as capacity 0, so it passes only with a `_size` of 0, and the loop
  // below then never touches it.
  const std::int64_t capacity = items ? static_cast<std::int64_t>(items->items.size()) : 0;
  // Must come before the reserve and the loop: it keeps a negative or huge `_size` from driving
  // the allocation or the indexing. With 8 items, 3 passes and 9 throws.
  if (count < 0 || count > capacity)
    throw nrbf::FormatError(std::string(name) + "._size " + std::to_string(count) + " with " + std::to_string(capacity) +
                            " items");
  std::vector<SerializeVector3> out;
  out.reserve(static_cast<size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    const nrbf::Object* v = nrbf::Target(doc, items->items[static_cast<size_t>(i)], "a sample");
    // Only the items within `_size` are checked; a null or another class among them refuses the
    // whole flight, and the padding may hold anything.
    if (!v || v->kind != nrbf::ObjectKind::Class || doc.ClassOf(*v).name != FlightData::VectorClass)
      throw nrbf::FormatError(std::string(name) + " item " + std::to_string(i) + " is no SerializeVector3");
    SerializeVector3 s;
    s.x = SingleOf(doc, *v, "x");
    s.y = SingleOf(doc, *v, "y");
    s.z = SingleOf(doc, *v, "z");
    out.push_back(s);
  }
  return out;
}

std::int64_t DateOf(const nrbf::Document& doc, const nrbf::Object& root, std::string_view name) {
  const Value& v = Need(doc, root, name);
  if (v.kind != Value::Kind::Primitive || v.primitive != PrimitiveType::DateTime)
    throw nrbf::FormatError(std::string(name) + " is not a DateTime");
  // PlayTime subtracts two dates, so a kind bit left in just one of them would shift the result by
  // at least 2^62 ticks.
  return static_cast<std::int64_t>(v.bits & kTicksMask);
}

}  // namespace

std::vector<std::uint8_t> FlightData::ToStream(int capacity) const {
  nrbf::DocumentBuilder b{std::string(LibraryName)};
  // The root takes its id before the lists take theirs, but is finished last, because its members
  // need the lists' ids.
  const std::int32_t rootId = b.NewId();
  const std::int32_t lists[3] = {AddList(b, positionList, capacity), AddList(b, rotationList, capacity),
                                 AddList(b, cameraForwardList, capacity)};
  nrbf::ClassBuilder root(ClassName, b.library());
  root.Add("startDate", MemberType::Primitive(PrimitiveType::DateTime),
           Value::Raw(PrimitiveType::DateTime, static_cast<std::uint64_t>(startDate)));
  root.Add("endDate", MemberType::Primitive(PrimitiveType::DateTime),
           Value::Raw(PrimitiveType::DateTime, static_cast<std::uint64_t>(endDate)));
  root.Add("isClear", MemberType::Primitive(PrimitiveType::Boolean), Value::Bool(isClear));
  for (int i = 0; i < 3; ++i) root.Add(kLists[i], MemberType::SystemClass(ListClass()), Value::Reference(lists[i]));
  b.doc.rootId = root.Finish(b, rootId);
  return nrbf::Write(b.doc);
}

FlightData::ReadResult FlightData::FromStream(std::span<const std::uint8_t> bytes, FlightData& out, std::string* why) {
  try {
    const nrbf::Document doc = nrbf::Read(bytes);
    const nrbf::Object* root = doc.Find(doc.rootId);
    // This outcome leaves both `out` and `why` untouched.
    if (!root || root->kind != nrbf::ObjectKind::Class || doc.ClassOf(*root).name != ClassName) return ReadResult::NotAFlight;
    // Filled apart from `out`, so a flight refused halfway leaves the caller's data as it was.
    FlightData f;
    f.startDate = DateOf(doc, *root, "startDate");
    f.endDate = DateOf(doc, *root, "endDate");
    const Value& clear = Need(doc, *root, "isClear");
    if (clear.kind != Value::Kind::Primitive || clear.primitive != PrimitiveType::Boolean)
      throw nrbf::FormatError("isClear is not a Boolean");
    f.isClear = clear.AsBool();
    f.positionList = ReadList(doc, *root, kLists[0]);
    f.rotationList = ReadList(doc, *root, kLists[1]);
    f.cameraForwardList = ReadList(doc, *root, kLists[2]);
    // Equal lengths let one sample number index all three lists.
    if (f.positionList.size() != f.rotationList.size() || f.positionList.size() != f.cameraForwardList.size())
      throw nrbf::FormatError("the lists hold " + std::to_string(f.positionList.size()) + ", " +
                              std::to_string(f.rotationList.size()) + " and " +
                              std::to_string(f.cameraForwardList.size()) + " samples");
    out = std::move(f);
    return ReadResult::Flight;
  } catch (const std::exception& e) {
    // Holds the message of any standard exception raised above, whether from the parser, a helper
    // or a failed allocation.
    if (why) *why = e.what();
    return ReadResult::Refused;
  }
}
