/*
 * Carries out the JSON operations behind the Archive templates: finding and making members,
 * converting values, walking arrays and objects, and handling object references. Wrong types
 * surface as exceptions, which Archive catches per field. References are read in two steps, since
 * their targets may not exist until the whole document is built.
 */
#include "engine/Archive.h"

#include <nlohmann/json.hpp>

namespace engine::archive {

const Json* Find(const Json& object, const char* key) {
  // On a value that is not an object, find returns end(), so this also gives nullptr.
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

Json& Member(Json& object, const char* key) { return object[key]; }

void Write(Json& out, bool v) { out = v; }
void Write(Json& out, long long v) { out = v; }
void Write(Json& out, unsigned long long v) { out = v; }
void Write(Json& out, double v) { out = v; }
void Write(Json& out, const std::string& v) { out = v; }
void Write(Json& out, const std::vector<bool>& v) { out = v; }
void WriteNull(Json& out) { out = nullptr; }

void Read(const Json& in, bool& v) { v = in.get<bool>(); }
void Read(const Json& in, long long& v) { v = in.get<long long>(); }
void Read(const Json& in, unsigned long long& v) { v = in.get<unsigned long long>(); }
void Read(const Json& in, double& v) { v = in.get<double>(); }
void Read(const Json& in, std::string& v) { v = in.get<std::string>(); }
void Read(const Json& in, std::vector<bool>& v) { v = in.get<std::vector<bool>>(); }

// Points into the document without copying, so it is valid only while that value lives unchanged.
const std::string* StringOrNull(const Json& in) { return in.is_string() ? in.get_ptr<const std::string*>() : nullptr; }

size_t ArraySize(const Json& in) {
  if (!in.is_array()) throw std::runtime_error("expected an array");
  return in.size();
}
// The index is not checked; callers stay below ArraySize.
const Json& ArrayAt(const Json& in, size_t i) { return in[i]; }
void MakeArray(Json& out) { out = Json::array(); }
Json& Append(Json& array) {
  array.push_back(nullptr);
  // The next Append may move the elements, so fill this one before adding another.
  return array.back();
}

std::vector<std::string> Keys(const Json& in) {
  if (!in.is_object()) throw std::runtime_error("expected an object");
  std::vector<std::string> keys;
  // The library's default object type sorts its keys, so they come in alphabetical order.
  for (auto it = in.begin(); it != in.end(); ++it) keys.push_back(it.key());
  return keys;
}
const Json& MemberAt(const Json& in, const std::string& key) { return in.at(key); }
void MakeObject(Json& out) { out = Json::object(); }

void WriteRef(Json& out, ArchiveContext* context, GameObject* target) {
  if (target && context) out = context->Reference(target);
  else out = nullptr;
}

void DeferRef(ArchiveContext* context, const Json& reference, std::string where,
              std::function<bool(GameObject*)> assign) {
  // The reference is copied because the document may be gone when this runs. Whatever `assign`
  // writes to must stay in place until then. An unresolved reference leaves the field untouched.
  context->Defer([context, ref = Json(reference), where = std::move(where), assign = std::move(assign)] {
    GameObject* go = context->Resolve(ref);
    if (!go) {
      Debug::LogError(where + ": no object at " + ref.dump());
      return;
    }
    if (!assign(go)) Debug::LogError(where + ": the object at " + ref.dump() + " has no such component");
  });
}

}  // namespace engine::archive
