#pragma once
// Video clips as data: a name and a length. A stored clip is its asset name, whose length
// comes from "video/<name>.json" under the assets folder ({"length": seconds}), or an inline
// object {"name": ..., "length": seconds}.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class VideoClip {
 public:
  VideoClip(std::string name, double length) : name(std::move(name)), length(length) {}
  std::string name;
  double length = 0;  // seconds

  // A clip by asset name, loaded once; nullptr (with an error in the log) when the asset is
  // missing or broken.
  static std::shared_ptr<VideoClip> Load(const std::string& name);
  static void ClearCache();
};
using VideoClipPtr = std::shared_ptr<VideoClip>;

void to_json(nlohmann::json& j, const VideoClipPtr& clip);
void from_json(const nlohmann::json& j, VideoClipPtr& clip);

}  // namespace engine
