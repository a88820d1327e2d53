/*
 * Turns a clip name or an inline JSON object into a shared clip. A string goes through a
 * process-wide cache and, on a miss, the asset file; an object is built directly and never enters
 * the cache. Both routes meet in one length check that throws, which Load turns into a log entry
 * and null, while an inline object's error reaches the caller of from_json.
 */
#include "engine/video/VideoClip.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace engine {
namespace {
std::map<std::string, VideoClipPtr>& Cache() {
  static std::map<std::string, VideoClipPtr> cache;
  return cache;
}

VideoClipPtr FromObject(const nlohmann::json& j, const std::string& fallbackName) {
  double length = j.at("length").get<double>();
  // NaN would pass the comparison with 0, so finiteness is tested first.
  if (!std::isfinite(length) || length < 0) throw std::runtime_error("a video length must be 0 or more seconds");
  return std::make_shared<VideoClip>(j.value("name", fallbackName), length);
}
}  // namespace

VideoClipPtr VideoClip::Load(const std::string& name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto path = Application::AssetsPath() / "video" / (name + ".json");
  auto text = Files::ReadAll(path);
  if (!text) {
    Debug::LogError("video clip \"" + name + "\" not found at " + path.string());
    return nullptr;
  }
  try {
    auto clip = FromObject(nlohmann::json::parse(*text), name);
    // Stored only after a successful parse, so a failed name is read again on the next call.
    cache[name] = clip;
    return clip;
  } catch (const std::exception& e) {
    Debug::LogError("video clip \"" + name + "\" is broken: " + e.what());
    return nullptr;
  }
}

// Clips still held elsewhere live on; the next Load of the same name makes a separate object,
// which SetClip treats as a different clip.
void VideoClip::ClearCache() { Cache().clear(); }

void to_json(nlohmann::json& j, const VideoClipPtr& clip) {
  if (!clip) j = nullptr;
  else j = nlohmann::json{{"name", clip->name}, {"length", clip->length}};
}

void from_json(const nlohmann::json& j, VideoClipPtr& clip) {
  if (j.is_null()) clip.reset();
  else if (j.is_string()) clip = VideoClip::Load(j.get<std::string>());
  else if (j.is_object()) clip = FromObject(j, "Video");
  else throw std::runtime_error("a video clip is a name or an object");
}

}  // namespace engine
