/*
 * Turns the save record into ordered JSON and back by walking the same member list,
 * save_members::VisitGameData, with one of two visitors: WriteVisitor copies each member out,
 * ReadVisitor looks each one up by name and assigns it. Nested records go through Record, which
 * puts a fresh visitor over the sub-object. Reading is strict about types, ranges and unknown keys
 * but accepts missing ones, so a partial object works as a patch. Errors carry the path of the
 * member, down to the array index.
 */
#include "core/save/SaveDataJson.h"

#include <cmath>
#include <limits>
#include <set>
#include <type_traits>

#include "core/save/SaveDataMembers.h"
#include "engine/Enum.h"

using Json = nlohmann::ordered_json;
using T = SaveDataTypes;

namespace save_json {
namespace {

// The three strings are the ones FloatFromJson accepts, so a value that is not finite survives the
// round trip.
Json FloatToJson(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  return f;
}

template <class E>
Json ValueToJson(const E& v) {
  // float and bool are picked out first; what remains is widened to 64 bits, so a byte of 200 is
  // written as the number 200.
  if constexpr (std::is_same_v<E, float>) return FloatToJson(v);
  else if constexpr (std::is_same_v<E, bool>) return v;
  else return static_cast<std::int64_t>(v);
}

class WriteVisitor {
 public:
  explicit WriteVisitor(Json& out) : out_(out) {}

  template <class E>
  void Field(const char* name, const E& value) {
    out_[name] = ValueToJson(value);
  }
  template <class E>
  void Field(const char* name, const T::Array<E>& array) {
    if (!array) {
      out_[name] = nullptr;
      return;
    }
    // Starting from an explicit array keeps an empty one as []; a default Json would be null,
    // which reads back as an absent array.
    Json a = Json::array();
    // The cast turns the proxy that a vector<bool> yields into a real bool, so ValueToJson picks
    // its bool branch.
    for (auto v : *array) a.push_back(ValueToJson(static_cast<E>(v)));
    out_[name] = std::move(a);
  }
  void Field(const char* name, const T::BoolArray2D& m) {
    if (!m) {
      out_[name] = nullptr;
      return;
    }
    Json rows = Json::array();
    for (int r = 0; r < m->rows; ++r) {
      Json row = Json::array();
      // A cell past the end of the stored cells is written as false: with 3 columns and 4 cells,
      // row 1 is its one stored cell, then false, false.
      for (int c = 0; c < m->cols; ++c)
        row.push_back(static_cast<std::size_t>(r) * m->cols + c < m->cells.size() && m->Get(r, c));
      rows.push_back(std::move(row));
    }
    out_[name] = std::move(rows);
  }
  void Field(const char* name, const T::Difficulty& d) {
    // A value without a name goes out as its number, which ReadVisitor also accepts.
    if (engine::EnumIsDefined(d)) out_[name] = engine::EnumName(d);
    else out_[name] = static_cast<std::int32_t>(d);
  }
  template <class N, class F>
  void Record(const char* name, const std::string&, const std::shared_ptr<N>& nested, F visit) {
    if (!nested) {
      out_[name] = nullptr;
      return;
    }
    Json sub = Json::object();
    WriteVisitor v(sub);
    visit(*nested, v);
    out_[name] = std::move(sub);
  }

 private:
  Json& out_;
};

// Being noreturn, it lets FloatFromJson end on it without a return value.
[[noreturn]] void Bad(const std::string& path, const std::string& why) { throw FormatError(path + ": " + why); }

float FloatFromJson(const Json& j, const std::string& path) {
  if (j.is_number()) return j.get<float>();
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<float>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
  }
  Bad(path, "expected a number (or \"NaN\", \"Infinity\", \"-Infinity\")");
}

template <class E>
E ValueFromJson(const Json& j, const std::string& path) {
  if constexpr (std::is_same_v<E, float>) {
    return FloatFromJson(j, path);
  } else if constexpr (std::is_same_v<E, bool>) {
    if (!j.is_boolean()) Bad(path, "expected true or false");
    return j.get<bool>();
  } else {
    // Nothing is rounded: 3.0 is refused although it is whole.
    if (!j.is_number_integer()) Bad(path, "expected a whole number");
    const std::int64_t v = j.get<std::int64_t>();
    // Compared before narrowing, so 256 for a byte throws "256 is outside 0 to 255" instead of
    // becoming 0.
    if (v < std::numeric_limits<E>::min() || v > std::numeric_limits<E>::max())
      Bad(path, std::to_string(v) + " is outside " + std::to_string(std::numeric_limits<E>::min()) + " to " +
                    std::to_string(std::numeric_limits<E>::max()));
    return static_cast<E>(v);
  }
}

class ReadVisitor {
 public:
  ReadVisitor(const Json& in, std::string path) : in_(in), path_(std::move(path)) {
    if (!in_.is_object()) Bad(path_.empty() ? "the save" : path_, "expected an object");
  }

  template <class E>
  void Field(const char* name, E& value) {
    // A missing key keeps the old value; an explicit null is refused here, as null is accepted
    // only for arrays and nested records.
    if (const Json* j = Take(name)) value = ValueFromJson<E>(*j, Path(name));
  }
  template <class E>
  void Field(const char* name, T::Array<E>& array) {
    const Json* j = Take(name);
    if (!j) return;
    if (j->is_null()) {
      array = nullptr;
      return;
    }
    if (!j->is_array()) Bad(Path(name), "expected an array or null");
    // The elements are parsed into a separate vector first, so a bad one throws while the record's
    // array is still untouched.
    std::vector<E> values;
    for (std::size_t i = 0; i < j->size(); ++i)
      values.push_back(ValueFromJson<E>((*j)[i], Path(name) + "[" + std::to_string(i) + "]"));
    if (array) *array = std::move(values);
    else array = std::make_shared<std::vector<E>>(std::move(values));
  }
  void Field(const char* name, T::BoolArray2D& m) {
    const Json* j = Take(name);
    if (!j) return;
    if (j->is_null()) {
      m = nullptr;
      return;
    }
    if (!j->is_array()) Bad(Path(name), "expected an array of rows or null");
    const int rows = static_cast<int>(j->size());
    // The first row sets the width for the rest. If it is not an array the width is 0, and the row
    // check in the loop then refuses it.
    const int cols = rows > 0 && (*j)[0].is_array() ? static_cast<int>((*j)[0].size()) : 0;
    T::BoolMatrix value(rows, cols);
    for (int r = 0; r < rows; ++r) {
      const Json& row = (*j)[static_cast<std::size_t>(r)];
      const std::string at = Path(name) + "[" + std::to_string(r) + "]";
      if (!row.is_array() || static_cast<int>(row.size()) != cols) Bad(at, "rows must be arrays of one length");
      for (int c = 0; c < cols; ++c)
        value.Set(r, c, ValueFromJson<bool>(row[static_cast<std::size_t>(c)], at + "[" + std::to_string(c) + "]"));
    }
    if (m) *m = std::move(value);
    else m = std::make_shared<T::BoolMatrix>(std::move(value));
  }
  void Field(const char* name, T::Difficulty& d) {
    const Json* j = Take(name);
    if (!j) return;
    if (j->is_string()) {
      auto parsed = engine::EnumParse<T::Difficulty>(j->get<std::string>());
      if (!parsed) Bad(Path(name), "no difficulty is named " + j->dump());
      d = *parsed;
    } else {
      d = static_cast<T::Difficulty>(ValueFromJson<std::int32_t>(*j, Path(name)));
    }
  }
  template <class N, class F>
  void Record(const char* name, const std::string&, std::shared_ptr<N>& nested, F visit) {
    const Json* j = Take(name);
    if (!j) return;
    if (j->is_null()) {
      nested = nullptr;
      return;
    }
    // A nested record that is already there keeps the members the JSON leaves out; a new one
    // starts from its defaults.
    if (!nested) {
      nested = std::make_shared<N>();
      // A notice made from JSON starts as "no notice", as a new game's does.
      if constexpr (std::is_base_of_v<T::AddMagicStoneFields, N>) nested->partnerId = -1;
    }
    ReadVisitor v(*j, Path(name) + ".");
    visit(*nested, v);
    // Needed for each nested object, since the outer Finish checks only its own keys.
    v.Finish();
  }

  // Refuses keys no member took: a misspelt member would otherwise be dropped unnoticed.
  void Finish() const {
    for (const auto& [key, value] : in_.items())
      if (!taken_.count(key)) Bad(path_ + key, "no such member");
  }

 private:
  const Json* Take(const char* name) {
    auto it = in_.find(name);
    if (it == in_.end()) return nullptr;
    taken_.insert(name);
    return &*it;
  }
  std::string Path(const char* name) const { return path_ + name; }

  const Json& in_;
  std::string path_;
  std::set<std::string> taken_;
};

}  // namespace

Json ToJson(const T::GameData_v1_2_0& record) {
  Json out = Json::object();
  WriteVisitor v(out);
  save_members::VisitGameData(record, v, "");
  return out;
}

void Assign(T::GameData_v1_2_0& record, const Json& json) {
  ReadVisitor v(json, "");
  save_members::VisitGameData(record, v, "");
  // The check for unknown keys runs after the walk, so a misspelt key throws with the known
  // members already set.
  v.Finish();
}

}  // namespace save_json
