/*
 * Reads clip containers from JSON assets and looks up their clips by index or by name. Load maps
 * the asset path to a file, returns the container that is still alive for that file if there is
 * one, and otherwise hands the text to Parse. Both share process-wide caches of weak pointers,
 * which give back the same container or clip while somebody holds it but keep nothing alive
 * themselves.
 */
#include "core/audio/AudioContainer.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Archive.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace {

// A stored asset loaded again while something still holds it is the same asset: clips keep
// their identity across reloads of their container, so a source that still holds a clip
// recognises it in the reloaded container.
std::map<std::string, std::weak_ptr<AudioContainer>>& ContainerCache() {
  static std::map<std::string, std::weak_ptr<AudioContainer>> cache;
  return cache;
}
std::map<std::string, std::weak_ptr<const engine::AudioClip>>& ClipCache() {
  static std::map<std::string, std::weak_ptr<const engine::AudioClip>> cache;
  return cache;
}

// Only the lookups by name report a miss; an index out of range gives nullptr silently.
void ReportMissing(std::string_view clipName) {
  engine::Debug::LogError("指定されたオーディオクリップが存在しません。【" + std::string(clipName) + "】");
}

}  // namespace

engine::AudioClipPtr AudioContainer::GetAudioClip(int id) const {
  if (id < 0 || id >= Count()) return nullptr;
  return audioDataList[static_cast<size_t>(id)].audioClip;
}

engine::AudioClipPtr AudioContainer::GetAudioClip(std::string_view clipName) const {
  for (const auto& e : audioDataList)
    if (e.audioName == clipName) return e.audioClip;
  ReportMissing(clipName);
  return nullptr;
}

int AudioContainer::GetAudioClipID(std::string_view clipName) const {
  for (int i = 0; i < Count(); ++i)
    if (audioDataList[static_cast<size_t>(i)].audioName == clipName) return i;
  ReportMissing(clipName);
  return -1;
}

std::shared_ptr<AudioContainer> AudioContainer::Parse(std::string_view text, const std::string& where) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("audioDataList") || !doc["audioDataList"].is_array()) {
    engine::Debug::LogError("AudioContainer '" + where + "': not a clip container");
    return nullptr;
  }
  auto container = std::make_shared<AudioContainer>();
  container->name = doc.value("name", where);
  // One broken entry rejects the whole container, because skipping it would shift the index, and
  // so the clip id, of each later entry.
  try {
    for (const auto& e : doc["audioDataList"]) {
      ContainerData d;
      d.audioName = e.at("audioName").get<std::string>();
      if (const auto* id = engine::archive::Find(e, "audioID")) d.audioID = engine::archive::ReadInt(*id);
      const float length = e.value("length", 0.0f);
      const std::string file = e.value("file", std::string());
      // The size before the push is this entry's index, so the third entry, "Wind", of
      // "Audio/X_AC" gets the key "Audio/X_AC#2#Wind". Two entries with the same name thus keep
      // separate clips.
      const std::string key = where + "#" + std::to_string(container->audioDataList.size()) + "#" + d.audioName;
      auto& cached = ClipCache()[key];
      auto clip = cached.lock();
      // A living clip is reused only while its length and file still match the entry; otherwise a
      // new one takes its place in the cache, and sources holding the old clip keep that.
      if (!clip || clip->length() != length || clip->file() != file) {
        clip = std::make_shared<engine::AudioClip>(d.audioName, length, file);
        cached = clip;
      }
      d.audioClip = clip;
      container->audioDataList.push_back(std::move(d));
    }
  } catch (const std::exception& ex) {
    engine::Debug::LogError("AudioContainer '" + where + "': broken entry: " + ex.what());
    return nullptr;
  }
  return container;
}

std::shared_ptr<AudioContainer> AudioContainer::Load(const std::string& assetPath) {
  // "Audio/X_AC" lives at <assets>/audio/X_AC.json.
  std::string rel = assetPath;
  if (rel.rfind("Audio/", 0) == 0) rel = "audio/" + rel.substr(6);
  const auto file = engine::Application::AssetsPath() / (rel + ".json");
  const std::string key = file.string();
  if (auto alive = ContainerCache()[key].lock()) return alive;
  auto bytes = engine::Files::ReadAll(file);
  // A missing file is no error here, since callers try a path without the language first and then
  // one with it.
  if (!bytes) return nullptr;
  auto container = Parse(*bytes, assetPath);
  // Only a good container is remembered, so a failed load is tried again on the next call.
  if (container) ContainerCache()[key] = container;
  return container;
}
