#pragma once
// Named events keyed at times of an animator state's clip. When the state's time passes an
// event, the animator raises it to every component of its object that receives animation
// events, in time order (several in one frame when a frame skips over them).
#include <string>
#include <vector>

#include "engine/Archive.h"

namespace engine {

struct AnimationEvent {
  float time = 0;  // seconds into the clip
  std::string functionName;
};

void to_json(Json& j, const AnimationEvent& e);
void from_json(const Json& j, AnimationEvent& e);

class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const std::string& functionName) = 0;
};

}  // namespace engine
