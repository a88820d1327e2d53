/*
 * Turns JSON scenery assets into lists of mesh and material pairs and picks the pair for a level
 * of detail. Load answers from a cache shared by all callers; on a miss it reads the text from the
 * asset folder or the added search folders and has FromJson check it and build the resource. The
 * cache and the folder list have no lock, so calls must not overlap between threads.
 */
#include "flight/scenery/LODObjectResource.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"

using engine::Debug;

LODObjectResource::RenderData LODObjectResource::GetRenderData(int lodlevel) const {
  if (lodArray.empty()) return {};
  // Must come before the cast: as a size_t, -1 would become huge and pick the last entry. With
  // three entries, level -1 gives entry 0 and level 5 gives entry 2.
  if (lodlevel < 0) lodlevel = 0;
  size_t i = static_cast<size_t>(lodlevel);
  return i < lodArray.size() ? lodArray[i] : lodArray.back();
}

std::shared_ptr<LODObjectResource> LODObjectResource::FromJson(const std::string& text, const std::string& source) {
  // With exceptions turned off, broken text comes back as a discarded value, which the next check
  // catches.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Debug::LogError("LODObjectResource " + source + ": not a JSON object");
    return nullptr;
  }
  auto res = std::make_shared<LODObjectResource>();
  auto tag = doc.find("tagName");
  if (tag == doc.end() || !tag->is_string() || tag->get<std::string>().empty()) {
    Debug::LogError("LODObjectResource " + source + ": tagName missing");
    return nullptr;
  }
  res->tagName = tag->get<std::string>();
  auto lods = doc.find("lodArray");
  if (lods == doc.end() || !lods->is_array() || lods->empty()) {
    Debug::LogError("LODObjectResource " + source + ": lodArray needs at least one entry");
    return nullptr;
  }
  std::map<std::string, engine::MeshPtr> meshes;
  std::map<std::string, engine::MaterialPtr> materials;
  // An absent key or a non-string value reads as an empty string, which leaves that pointer of the
  // pair null.
  auto text_of = [](const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  for (const auto& entry : *lods) {
    if (!entry.is_object()) {
      Debug::LogError("LODObjectResource " + source + ": lodArray entries must be objects");
      return nullptr;
    }
    RenderData data;
    if (std::string m = text_of(entry, "mesh"); !m.empty()) {
      // A name seen for the first time gets an empty slot that is filled once; later entries copy
      // its pointer. The maps last for one call, so separate resources do not share instances.
      auto& slot = meshes[m];
      if (!slot) slot = std::make_shared<engine::Mesh>(m);
      data.mesh = slot;
    }
    if (std::string m = text_of(entry, "material"); !m.empty()) {
      auto& slot = materials[m];
      if (!slot) slot = std::make_shared<engine::Material>(m);
      data.material = slot;
    }
    res->lodArray.push_back(std::move(data));
  }
  return res;
}

namespace {
std::map<std::string, std::shared_ptr<const LODObjectResource>>& Cache() {
  static std::map<std::string, std::shared_ptr<const LODObjectResource>> cache;
  return cache;
}
std::vector<std::filesystem::path>& SearchFolders() {
  static std::vector<std::filesystem::path> folders;
  return folders;
}
}  // namespace

void LODObjectResource::AddSearchFolder(std::filesystem::path folder) {
  auto& folders = SearchFolders();
  if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
}

std::shared_ptr<const LODObjectResource> LODObjectResource::Load(const std::string& assetPath) {
  auto& cache = Cache();
  if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
  // Asset paths are relative names inside the asset folders, never paths out of them.
  const std::filesystem::path relative = std::filesystem::path(assetPath + ".json").lexically_normal();
  // The check works on the normalised path: "lod/../../x" becomes "../x.json" and is refused,
  // while "lod/../x" becomes "x.json" and passes.
  if (assetPath.empty() || relative.is_absolute() || *relative.begin() == "..") {
    Debug::LogError("LODObjectResource " + assetPath + ": not an asset path");
    return nullptr;
  }
  // The asset folder wins over the search folders, which are tried in the order they were added
  // until one yields text.
  std::optional<std::string> text = engine::Files::ReadAll(engine::Application::AssetsPath() / relative);
  for (const auto& folder : SearchFolders()) {
    if (text) break;
    text = engine::Files::ReadAll(folder / relative);
  }
  if (!text) {
    Debug::LogError("LODObjectResource " + assetPath + ": no such asset");
    return nullptr;
  }
  std::shared_ptr<const LODObjectResource> res = FromJson(*text, assetPath);
  // Failures are not cached, so a later call tries the files again.
  if (res) cache[assetPath] = res;
  return res;
}

// Resources still held elsewhere stay alive through their shared pointers; the next Load builds a
// new instance.
void LODObjectResource::ClearCache() { Cache().clear(); }
