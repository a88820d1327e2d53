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
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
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

GameObject* ArchiveRefObject(Component* c);
GameObject* ArchiveRefObject(GameObject* g);
GameObject* ArchiveRefObject(class Transform* t);
template <class T>
T* ArchiveTargetOf(GameObject* go);

class Archive {
 public:
  enum class Mode { Read, Write };
  Archive(Json& data, Mode mode, ArchiveContext* context, std::string owner)
      : data_(data), mode_(mode), context_(context), owner_(std::move(owner)) {}

  bool reading() const { return mode_ == Mode::Read; }
  bool writing() const { return mode_ == Mode::Write; }
  Json& data() { return data_; }

  template <class T>
  void operator()(const char* key, T& value) {
    if (mode_ == Mode::Write) {
      data_[key] = Save(value);
    } else {
      auto it = data_.find(key);
      if (it == data_.end() || it->is_null()) return;
      try {
        Load(*it, value, key);
      } catch (const std::exception& e) {
        Debug::LogError(owner_ + "." + key + ": " + e.what());
      }
    }
  }

 private:
  template <class T>
  Json Save(const T& value) {
    if constexpr (requires { typename T::archive_value_type; }) {
      return Save(value.get());
    } else if constexpr (IsRef<T>::value) {
      GameObject* go = value ? ArchiveRefObject(value.get()) : nullptr;
      return go && context_ ? context_->Reference(go) : Json(nullptr);
    } else if constexpr (std::is_same_v<T, PrefabRef>) {
      return value.path;
    } else if constexpr (IsElementVector<T>::value) {
      Json arr = Json::array();
      for (const auto& e : value) arr.push_back(Save(e));
      return arr;
    } else if constexpr (std::is_enum_v<T>) {
      if constexpr (HasEnumTable<T>::value) return EnumName(value);
      else return static_cast<long long>(value);
    } else {
      return Json(value);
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
      Json refCopy = j;
      T* slot = &value;
      ArchiveContext* ctx = context_;
      std::string where = owner_ + "." + key;
      context_->Defer([slot, refCopy, ctx, where] {
        GameObject* go = ctx->Resolve(refCopy);
        if (!go) {
          Debug::LogError(where + ": no object at " + refCopy.dump());
          return;
        }
        Target* t = ArchiveTargetOf<Target>(go);
        if (!t) Debug::LogError(where + ": the object at " + refCopy.dump() + " has no such component");
        *slot = T(t);
      });
    } else if constexpr (std::is_same_v<T, PrefabRef>) {
      value.path = j.get<std::string>();
    } else if constexpr (IsElementVector<T>::value) {
      if (!j.is_array()) throw std::runtime_error("expected an array");
      value.clear();
      value.resize(j.size());
      for (size_t i = 0; i < j.size(); ++i) Load(j[i], value[i], key);
    } else if constexpr (std::is_enum_v<T>) {
      if (j.is_string()) {
        if constexpr (HasEnumTable<T>::value) {
          auto parsed = EnumParse<T>(j.get<std::string>());
          if (!parsed) throw std::runtime_error("unknown member " + j.get<std::string>());
          value = *parsed;
        } else {
          throw std::runtime_error("expected a number");
        }
      } else {
        value = static_cast<T>(j.get<long long>());
      }
    } else {
      value = j.get<T>();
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
