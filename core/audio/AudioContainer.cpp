#include "core/audio/AudioContainer.h"

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace {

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
  try {
    for (const auto& e : doc["audioDataList"]) {
      ContainerData d;
      d.audioName = e.at("audioName").get<std::string>();
      d.audioID = e.value("audioID", 0);
      d.audioClip = std::make_shared<engine::AudioClip>(d.audioName, e.value("length", 0.0f), e.value("file", std::string()));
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
  auto bytes = engine::Files::ReadAll(engine::Application::AssetsPath() / (rel + ".json"));
  if (!bytes) return nullptr;
  return Parse(*bytes, assetPath);
}
