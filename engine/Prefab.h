#pragma once
// Templates ("prefabs"): object documents in assets/<path>.json, cloned into scenes.
//
// An object document:
//   { "name": "PF_Thing", "tag": "Untagged", "layer": 0, "active": true,
//     "position": [0,0,0], "rotation": [0,0,0], "scale": [1,1,1],
//     "components": [ { "type": "SomeComponent", "enabled": true, "field": value, ... } ],
//     "children": [ ...object documents... ],
//     "template": "templates/PF_Other" }   // optional: start from a template, then override
// A scene document is { "objects": [ ...object documents... ] }.
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace engine {

class GameObject;
class Transform;
class Scene;

class Prefab {
 public:
  Prefab(nlohmann::json doc, std::string path);
  ~Prefab();
  const nlohmann::json& document() const { return *doc_; }
  const std::string& path() const { return path_; }
  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }

  // A template by asset path ("templates/PF_PlayerRig"), loaded once; nullptr when missing.
  static const Prefab* Load(const std::string& assetPath);
  static void ClearCache();
  // Further folders searched after assets/ (tests keep their own templates).
  static void AddSearchFolder(std::filesystem::path folder);

 private:
  std::unique_ptr<const nlohmann::json> doc_;
  std::string path_;
  std::string name_;
};

// Clones a template as a new root object of the active scene (or under `parent`), named
// "<name> (Clone)".
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
// Clones a live object with its children and component fields, named "<name> (Clone)".
// References into the cloned hierarchy point at the clones; others keep their target.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);

// Levels of arrays and objects a scene document or template may nest; a deeper one is refused
// before anything walks it (copying or building from it would recurse that deep).
inline constexpr int kMaxDocumentDepth = 256;
// Parses a scene document or template. On malformed JSON or nesting beyond kMaxDocumentDepth:
// a discarded value; for the nesting, `error` says so (naming `where`), for malformed JSON it
// stays empty.
nlohmann::json ParseDocument(std::string_view text, const std::string& where, std::string* error = nullptr);

// Builds the objects of a document into `scene` (or under `parent`); used by scene loading.
std::vector<GameObject*> BuildObjects(const nlohmann::json& objects, Scene* scene, Transform* parent,
                                      const std::string& documentName);

}  // namespace engine
