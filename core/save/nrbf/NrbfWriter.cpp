/*
 * Writes a Document as a stream: the header, the objects reachable from the root, then the message
 * end. A queue drives the order: writing an object's slots either writes an inline value on the
 * spot or emits a reference and queues the target, so each reachable object is written once and
 * unreachable ones are left out. Tables from document ids to written ids are shared by the steps,
 * and a library or class definition is emitted the first time it is needed. Inconsistent input
 * throws a FormatError.
 */
#include "core/save/nrbf/NrbfWriter.h"

#include <deque>
#include <unordered_map>
#include <unordered_set>

namespace nrbf {
namespace {

class Emitter {
 public:
  Emitter(const Document& doc, std::vector<std::uint8_t>& out, const WriteOptions& options)
      : d_(doc), out_(out), o_(options) {}

  void Run() {
    // Looked up before anything is written, so a missing root adds no bytes to the output.
    const Object* root = d_.Find(d_.rootId);
    if (!root) throw FormatError("the root object " + std::to_string(d_.rootId) + " is missing");
    U8(RecordType::SerializedStreamHeader);
    // The root is numbered first and so gets id 1 when renumbering. The header then holds -1 as
    // the header id and 1 and 0 as the version.
    I32(Referenced(root->id));
    I32(-1);
    I32(1);
    I32(0);
    queue_.push_back(root->id);
    while (!queue_.empty()) {
      std::int32_t id = queue_.front();
      queue_.pop_front();
      if (written_.count(id)) continue;
      WriteObject(*Get(id));
    }
    U8(RecordType::MessageEnd);
  }

 private:
  void U8(std::uint8_t v) { out_.push_back(v); }
  void U8(RecordType t) { out_.push_back(static_cast<std::uint8_t>(t)); }
  void Fixed(std::uint64_t v, int size) {
    for (int i = 0; i < size; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void I32(std::int32_t v) { Fixed(static_cast<std::uint32_t>(v), 4); }
  // Writes the byte length in groups of seven bits, lowest first: 300 becomes AC 02. The do loop
  // makes an empty string write a single zero byte.
  void Lps(const std::string& s) {
    std::uint32_t n = static_cast<std::uint32_t>(s.size());
    do {
      std::uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      out_.push_back(b);
    } while (n);
    out_.insert(out_.end(), s.begin(), s.end());
  }

  const Object* Get(std::int32_t id) const {
    const Object* o = d_.Find(id);
    if (!o) throw FormatError("reference to missing object " + std::to_string(id));
    return o;
  }

  // The written id of an object, numbering it on first sight.
  std::int32_t Referenced(std::int32_t id) { return Number(id, false); }
  // The first call for an object settles its number, and later calls return it whatever
  // inlineValue says. Libraries draw on the same counter, so when renumbering an object and a
  // library never get the same number.
  std::int32_t Number(std::int32_t id, bool inlineValue) {
    auto it = ids_.find(id);
    if (it != ids_.end()) return it->second;
    std::int32_t n = o_.renumber ? ++counter_ : id;
    // Value types written in their slot get negative ids, as .NET gives them; an inline
    // object with a positive id may also be referred to, and a reference needs a positive id.
    if (o_.renumber && inlineValue && id < 0) n = -n;
    ids_.emplace(id, n);
    return n;
  }

  // Emits the library record on first use. It must therefore be called before the type byte of the
  // record that needs it; a call in the middle would put a library inside that record.
  std::int32_t Library(std::int32_t id) {
    auto it = libraries_.find(id);
    if (it != libraries_.end()) return it->second;
    auto lib = d_.libraries.find(id);
    if (lib == d_.libraries.end()) throw FormatError("library " + std::to_string(id) + " is missing");
    std::int32_t n = o_.renumber ? ++counter_ : id;
    libraries_.emplace(id, n);
    U8(RecordType::BinaryLibrary);
    I32(n);
    Lps(lib->second);
    return n;
  }

  void WritePrimitive(const Value& v, PrimitiveType p) {
    if (v.kind != Value::Kind::Primitive || v.primitive != p)
      throw FormatError("a " + std::string(PrimitiveName(p)) + " value was expected");
    int size = PrimitiveSize(p);
    if (size > 0) {
      Fixed(v.bits, size);
      return;
    }
    // The bits of a character or decimal are an index into the document's texts.
    if (v.bits >= d_.texts.size()) throw FormatError("missing text of a character or decimal value");
    const std::string& text = d_.texts[static_cast<std::size_t>(v.bits)];
    // A character is written as bare UTF-8 bytes, while a decimal's text has a length in front.
    if (p == PrimitiveType::Char)
      out_.insert(out_.end(), text.begin(), text.end());
    else
      Lps(text);
  }

  void WriteAdditionalInfo(const MemberType& t) {
    switch (t.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        U8(static_cast<std::uint8_t>(t.primitive));
        break;
      case BinaryType::SystemClass:
        Lps(t.className);
        break;
      case BinaryType::Class:
        Lps(t.className);
        // The library has to be written already, since this runs in the middle of a record.
        // WriteObject sees to that before it emits the type byte.
        I32(libraries_.at(t.libraryId));
        break;
      default:
        break;
    }
  }

  // A primitive slot gets the bare value. Other slots start with a record type byte, and a
  // primitive in one of them also carries its own type code.
  void WriteSlot(const MemberType& t, const Value& v) {
    if (t.binaryType == BinaryType::Primitive) {
      WritePrimitive(v, t.primitive);
      return;
    }
    switch (v.kind) {
      case Value::Kind::Null:
        U8(RecordType::ObjectNull);
        return;
      case Value::Kind::Primitive:
        U8(RecordType::MemberPrimitiveTyped);
        U8(static_cast<std::uint8_t>(v.primitive));
        WritePrimitive(v, v.primitive);
        return;
      case Value::Kind::Object: {
        const Object* target = Get(v.objectId);
        // An inline value is written in its slot the first time; any later use refers to it.
        if (v.inlined && !ids_.count(target->id) &&
            (target->kind == ObjectKind::Class || target->kind == ObjectKind::String)) {
          // Numbered before WriteObject, which would otherwise give a value type a positive id.
          // Once numbered, the object is also written as a reference when it turns up again, even
          // inside itself.
          Number(target->id, target->kind == ObjectKind::Class);
          WriteObject(*target);
          return;
        }
        U8(RecordType::MemberReference);
        I32(Referenced(target->id));
        // The target may be written after the reference to it. The two sets keep out objects
        // already written or begun and those already waiting.
        if (!written_.count(target->id) && queued_.insert(target->id).second) queue_.push_back(target->id);
        return;
      }
    }
  }

  // Joins neighbouring nulls into one record: a single null is ObjectNull, 5 use the form with a
  // one-byte count, and 300 need the four-byte count because a byte stops at 255. Class members do
  // not pass through here, so their nulls are written one by one.
  void WriteItems(const Object& o) {
    const std::vector<Value>& items = o.items;
    if (items.size() != o.ItemCount())
      throw FormatError("array " + std::to_string(o.id) + " holds the wrong number of items");
    std::size_t i = 0;
    while (i < items.size()) {
      if (!items[i].IsNull()) {
        WriteSlot(o.itemType, items[i++]);
        continue;
      }
      std::size_t run = 0;
      while (i < items.size() && items[i].IsNull()) ++run, ++i;
      if (run == 1) {
        U8(RecordType::ObjectNull);
      } else if (run < 256) {
        U8(RecordType::ObjectNullMultiple256);
        U8(static_cast<std::uint8_t>(run));
      } else {
        U8(RecordType::ObjectNullMultiple);
        I32(static_cast<std::int32_t>(run));
      }
    }
  }

  void WritePrimitiveItems(const Object& o) {
    PrimitiveType p = o.itemType.primitive;
    int size = PrimitiveSize(p);
    if (size > 0) {
      // The raw bytes are copied unchanged, so their number must match the declared lengths: 3
      // Int32 items need 12 bytes.
      if (o.raw.size() != o.ItemCount() * static_cast<std::size_t>(size))
        throw FormatError("array " + std::to_string(o.id) + " holds the wrong number of bytes");
      out_.insert(out_.end(), o.raw.begin(), o.raw.end());
      return;
    }
    if (o.items.size() != o.ItemCount())
      throw FormatError("array " + std::to_string(o.id) + " holds the wrong number of items");
    for (const Value& v : o.items) WritePrimitive(v, p);
  }

  void WriteObject(const Object& o) {
    // Marked before the contents are written, so a reference back to this object from inside it
    // does not queue it again.
    written_.insert(o.id);
    switch (o.kind) {
      case ObjectKind::Class: {
        const ClassInfo& info = d_.ClassOf(o);
        // Tested before any byte of the record goes out, because the loop over members below
        // indexes memberTypes by member position.
        if (o.members.size() != info.memberNames.size() || info.memberTypes.size() != info.memberNames.size())
          throw FormatError("object " + std::to_string(o.id) + " does not match its class '" + info.name + "'");
        // The first object of a class carries the full definition; later ones name that object's
        // id and leave out the names and types.
        auto meta = metadata_.find(o.classIndex);
        if (meta != metadata_.end()) {
          U8(RecordType::ClassWithId);
          I32(Number(o.id, false));
          I32(meta->second);
        } else {
          // The class's own library and those its members name go out before the record begins, as
          // the record can just refer to them by id.
          if (info.libraryId != 0) Library(info.libraryId);
          for (const MemberType& t : info.memberTypes)
            if (t.binaryType == BinaryType::Class) Library(t.libraryId);
          U8(info.libraryId != 0 ? RecordType::ClassWithMembersAndTypes : RecordType::SystemClassWithMembersAndTypes);
          std::int32_t id = Number(o.id, false);
          I32(id);
          Lps(info.name);
          I32(static_cast<std::int32_t>(info.memberNames.size()));
          for (const std::string& name : info.memberNames) Lps(name);
          // The type codes of all members come first and their extra data second, in the order the
          // reader expects.
          for (const MemberType& t : info.memberTypes) U8(static_cast<std::uint8_t>(t.binaryType));
          for (const MemberType& t : info.memberTypes) WriteAdditionalInfo(t);
          if (info.libraryId != 0) I32(libraries_.at(info.libraryId));
          // Recorded before the members are written, so a nested object of the same class can use
          // the short form.
          metadata_.emplace(o.classIndex, id);
        }
        for (std::size_t i = 0; i < o.members.size(); ++i) WriteSlot(info.memberTypes[i], o.members[i]);
        return;
      }
      case ObjectKind::String:
        U8(RecordType::BinaryObjectString);
        I32(Referenced(o.id));
        Lps(o.text);
        return;
      case ObjectKind::PrimitiveArray:
        U8(RecordType::ArraySinglePrimitive);
        I32(Referenced(o.id));
        I32(o.lengths.empty() ? 0 : o.lengths[0]);
        U8(static_cast<std::uint8_t>(o.itemType.primitive));
        WritePrimitiveItems(o);
        return;
      case ObjectKind::ObjectArray:
      case ObjectKind::StringArray:
        U8(o.kind == ObjectKind::ObjectArray ? RecordType::ArraySingleObject : RecordType::ArraySingleString);
        I32(Referenced(o.id));
        I32(o.lengths.empty() ? 0 : o.lengths[0]);
        WriteItems(o);
        return;
      case ObjectKind::BinaryArray: {
        // As with classes, the library of the item type has to precede the array record.
        if (o.itemType.binaryType == BinaryType::Class) Library(o.itemType.libraryId);
        U8(RecordType::BinaryArray);
        I32(Referenced(o.id));
        U8(static_cast<std::uint8_t>(o.arrayType));
        I32(static_cast<std::int32_t>(o.lengths.size()));
        for (std::int32_t l : o.lengths) I32(l);
        for (std::int32_t b : o.lowerBounds) I32(b);
        U8(static_cast<std::uint8_t>(o.itemType.binaryType));
        WriteAdditionalInfo(o.itemType);
        if (o.itemType.binaryType == BinaryType::Primitive)
          WritePrimitiveItems(o);
        else
          WriteItems(o);
        return;
      }
    }
  }

  // The document and the output are held by reference and must outlive the Emitter.
  const Document& d_;
  std::vector<std::uint8_t>& out_;
  WriteOptions o_;
  std::int32_t counter_ = 0;
  std::unordered_map<std::int32_t, std::int32_t> ids_;        // document id -> written id
  std::unordered_map<std::int32_t, std::int32_t> libraries_;  // document library id -> written id
  std::unordered_map<std::int32_t, std::int32_t> metadata_;   // class index -> id of its first record
  std::unordered_set<std::int32_t> written_;
  // Objects that have been put in the queue; an id stays here after it is taken out.
  std::unordered_set<std::int32_t> queued_;
  std::deque<std::int32_t> queue_;
};

}  // namespace

// Appends to out without clearing it. If a FormatError is thrown part way, the bytes written so
// far remain in out.
void Write(const Document& doc, std::vector<std::uint8_t>& out, const WriteOptions& options) {
  Emitter(doc, out, options).Run();
}

std::vector<std::uint8_t> Write(const Document& doc, const WriteOptions& options) {
  std::vector<std::uint8_t> out;
  Write(doc, out, options);
  return out;
}

}  // namespace nrbf
