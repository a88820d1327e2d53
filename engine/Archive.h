#pragma once
// Stored fields of components. A component declares its fields once:
//
//   void Fields(engine::Archive& ar) override {
//     ar("speed", speed);
//     ar("target", target);          // Ref<GameObject> or Ref<SomeComponent>: a path
//     ar("template", bulletPrefab);  // PrefabRef: an asset path under assets/
//   }
//
// The same declaration reads scene documents and templates, writes them, and copies
// components when an object is instantiated. Missing keys keep the code's default; a value
// of the wrong type keeps the default and logs an error naming the component and field.
// Object references are paths of object names from the document's top ("Rig/Head").
//
// The header names the document type only by its forward declaration, so the JSON library's
// full header stays in the few files that read or write documents themselves; what the
// archive needs of a document goes through the small functions below (Archive.cpp).
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Enum.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class GameObject;
class Component;
class Prefab;

// A reference to a template asset ("templates/PF_PlayerRig").
struct PrefabRef {
  std::string path;
  const Prefab* get() const;
  explicit operator bool() const { return !path.empty() && get() != nullptr; }
};

using Json = nlohmann::json;

void to_json(Json& j, const Vector2& v);
void from_json(const Json& j, Vector2& v);
void to_json(Json& j, const Vector3& v);
void from_json(const Json& j, Vector3& v);
void to_json(Json& j, const Vector4& v);
void from_json(const Json& j, Vector4& v);
// Rotations are stored as Euler angles in degrees.
void to_json(Json& j, const Quaternion& q);
void from_json(const Json& j, Quaternion& q);
void to_json(Json& j, const Color& c);
void from_json(const Json& j, Color& c);

// Resolves object paths for one document (a scene, a template, or a clone).
class ArchiveContext {
 public:
  virtual ~ArchiveContext() = default;
  virtual GameObject* Resolve(const Json& reference) = 0;
  virtual Json Reference(GameObject* target) = 0;
  // Work to run once every object of the document exists.
  void Defer(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }
  void RunDeferred() {
    for (size_t i = 0; i < deferred_.size(); ++i) deferred_[i]();
    deferred_.clear();
  }

 private:
  std::vector<std::function<void()>> deferred_;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Element = T;
};

// Vectors of anything but bool hold elements the archive converts one by one.
template <class T>
struct IsElementVector : std::false_type {};
template <class T, class A>
struct IsElementVector<std::vector<T, A>> : std::bool_constant<!std::is_same_v<T, bool>> {};

// Maps keyed by strings are stored as objects.
template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};

GameObject* ArchiveRefObject(Component* c);
GameObject* ArchiveRefObject(GameObject* g);
GameObject* ArchiveRefObject(class Transform* t);
template <class T>
T* ArchiveTargetOf(GameObject* go);

// The document operations the archive's templates use. Reads throw on a value of the wrong
// type; the archive turns that into an error line naming the field.
namespace archive {
// The member `key` of an object, or nullptr when it is missing or null.
const Json* Find(const Json& object, const char* key);
// The member `key` of an object, made if missing (the value becomes an object if it is null).
Json& Member(Json& object, const char* key);
void Write(Json& out, bool v);
void Write(Json& out, long long v);
void Write(Json& out, unsigned long long v);
void Write(Json& out, double v);
void Write(Json& out, const std::string& v);
void Write(Json& out, const std::vector<bool>& v);
void WriteNull(Json& out);
void Read(const Json& in, bool& v);
void Read(const Json& in, long long& v);
void Read(const Json& in, unsigned long long& v);
void Read(const Json& in, double& v);
void Read(const Json& in, std::string& v);
// An int, refusing (throwing on) a number it cannot hold.
int ReadInt(const Json& in);
void Read(const Json& in, std::vector<bool>& v);
// The string a value holds, or nullptr when it holds something else.
const std::string* StringOrNull(const Json& in);
// The length of an array; throws when the value is not one.
size_t ArraySize(const Json& in);
const Json& ArrayAt(const Json& in, size_t i);
void MakeArray(Json& out);
Json& Append(Json& array);
// The keys of an object in their stored order; throws when the value is not one.
std::vector<std::string> Keys(const Json& in);
const Json& MemberAt(const Json& in, const std::string& key);
void MakeObject(Json& out);
// Writes the reference to `target` (null for none or without a context).
void WriteRef(Json& out, ArchiveContext* context, GameObject* target);
// Resolves `reference` once the document's objects exist and hands the object to `assign`,
// which says whether it had the component wanted; `where` names the field in error lines.
void DeferRef(ArchiveContext* context, const Json& reference, std::string where,
              std::function<bool(GameObject*)> assign);
}  // namespace archive

class Archive {
 public:
  enum class Mode { Read, Write };
  Archive(Json& data, Mode mode, ArchiveContext* context, std::string owner)
      : data_(data), mode_(mode), context_(context), owner_(std::move(owner)) {}

  // A list of plain records, each declaring its fields as a component does (references
  // included): `void Fields(engine::Archive&)`.
  template <class T>
  void Records(const char* key, std::vector<T>& records) {
    if (mode_ == Mode::Write) {
      Json& out = archive::Member(data_, key);
      archive::MakeArray(out);
      for (T& r : records) {
        Archive item(archive::Append(out), mode_, context_, owner_ + "." + key);
        r.Fields(item);
      }
      return;
    }
    const Json* found = archive::Find(data_, key);
    if (!found) return;
    try {
      const size_t n = archive::ArraySize(*found);
      // Sized once: the references resolved later point into these records.
      records.clear();
      records.resize(n);
      for (size_t i = 0; i < n; ++i) {
        Archive item(const_cast<Json&>(archive::ArrayAt(*found, i)), mode_, context_,
                     owner_ + "." + key + "[" + std::to_string(i) + "]");
        records[i].Fields(item);
      }
    } catch (const std::exception& e) {
      Debug::LogError(owner_ + "." + key + ": " + e.what());
    }
  }

  bool reading() const { return mode_ == Mode::Read; }
  bool writing() const { return mode_ == Mode::Write; }
  Json& data() { return data_; }

  template <class T>
  void operator()(const char* key, T& value) {
    if (mode_ == Mode::Write) {
      Save(archive::Member(data_, key), value);
    } else {
      const Json* found = archive::Find(data_, key);
      if (!found) return;
      try {
        Load(*found, value, key);
      } catch (const std::exception& e) {
        Debug::LogError(owner_ + "." + key + ": " + e.what());
      }
    }
  }

 private:
  template <class T>
  void Save(Json& out, const T& value) {
    if constexpr (requires { typename T::archive_value_type; }) {
      Save(out, value.get());
    } else if constexpr (IsRef<T>::value) {
      archive::WriteRef(out, context_, value ? ArchiveRefObject(value.get()) : nullptr);
    } else if constexpr (std::is_same_v<T, PrefabRef>) {
      archive::Write(out, value.path);
    } else if constexpr (IsElementVector<T>::value) {
      archive::MakeArray(out);
      for (const auto& e : value) Save(archive::Append(out), e);
    } else if constexpr (IsStringMap<T>::value) {
      archive::MakeObject(out);
      for (const auto& [k, v] : value) Save(archive::Member(out, k.c_str()), v);
    } else if constexpr (std::is_enum_v<T>) {
      if constexpr (HasEnumTable<T>::value) archive::Write(out, std::string(EnumName(value)));
      else archive::Write(out, static_cast<long long>(value));
    } else if constexpr (std::is_same_v<T, bool>) {
      archive::Write(out, value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
      archive::Write(out, static_cast<long long>(value));
    } else if constexpr (std::is_integral_v<T>) {
      archive::Write(out, static_cast<unsigned long long>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
      archive::Write(out, static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::vector<bool>>) {
      archive::Write(out, value);
    } else {
      to_json(out, value);
    }
  }

  template <class T>
  void Load(const Json& j, T& value, const char* key) {
    if constexpr (requires { typename T::archive_value_type; }) {
      typename T::archive_value_type v = value.get();
      Load(j, v, key);
      value = v;
    } else if constexpr (IsRef<T>::value) {
      using Target = typename IsRef<T>::Target;
      if (!context_) return;
      T* slot = &value;
      archive::DeferRef(context_, j, owner_ + "." + key, [slot](GameObject* go) {
        Target* t = ArchiveTargetOf<Target>(go);
        *slot = T(t);
        return t != nullptr;
      });
    } else if constexpr (std::is_same_v<T, PrefabRef>) {
      archive::Read(j, value.path);
    } else if constexpr (IsElementVector<T>::value) {
      const size_t n = archive::ArraySize(j);
      value.clear();
      value.resize(n);
      for (size_t i = 0; i < n; ++i) Load(archive::ArrayAt(j, i), value[i], key);
    } else if constexpr (IsStringMap<T>::value) {
      T read;
      for (const std::string& k : archive::Keys(j)) Load(archive::MemberAt(j, k), read[k], key);
      value = std::move(read);
    } else if constexpr (std::is_enum_v<T>) {
      if (const std::string* name = archive::StringOrNull(j)) {
        if constexpr (HasEnumTable<T>::value) {
          auto parsed = EnumParse<T>(*name);
          if (!parsed) throw std::runtime_error("unknown member " + *name);
          value = *parsed;
        } else {
          throw std::runtime_error("expected a number");
        }
      } else {
        long long v = 0;
        archive::Read(j, v);
        value = static_cast<T>(v);
      }
    } else if constexpr (std::is_same_v<T, bool>) {
      archive::Read(j, value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
      long long v = 0;
      archive::Read(j, v);
      value = static_cast<T>(v);
    } else if constexpr (std::is_integral_v<T>) {
      unsigned long long v = 0;
      archive::Read(j, v);
      value = static_cast<T>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
      double v = 0;
      archive::Read(j, v);
      value = static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::vector<bool>>) {
      archive::Read(j, value);
    } else {
      from_json(j, value);
    }
  }

  Json& data_;
  Mode mode_;
  ArchiveContext* context_;
  std::string owner_;
};

}  // namespace engine

#include "engine/GameObject.h"

namespace engine {
template <class T>
T* ArchiveTargetOf(GameObject* go) {
  if constexpr (std::is_same_v<T, GameObject>) return go;
  else if constexpr (std::is_same_v<T, Transform>) return go->transform();
  else return go->template GetComponent<T>();
}
}  // namespace engine
