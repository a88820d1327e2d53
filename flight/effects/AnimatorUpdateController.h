#pragma once
// Steps the race partners' animators by hand, a share of them per frame: animator i advances
// on the frames whose count modulo frameTarget is i modulo frameTarget, by the frame times
// of the last frameTarget frames (times 1.1, so the gestures keep their pace). The
// animators are switched off so that the engine no longer steps them.
#include <vector>

#include "core/types/SceneTypes.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"

class AnimatorUpdateController {
 public:
  static constexpr float kTimeFactor = 1.1f;

  // Three slots, four on the heaviest map.
  static int FrameTargetFor(SC_SceneType childScene);

  // With the frame target of the current child scene.
  explicit AnimatorUpdateController(std::vector<engine::Ref<engine::Animator>> animators);
  AnimatorUpdateController(std::vector<engine::Ref<engine::Animator>> animators, int frameTarget);

  // Once per frame (the race scene manager calls it).
  void Update();
  void Dispose();

  int frameTarget = 3;
  std::vector<float> timeCache;
  std::vector<engine::Ref<engine::Animator>> animatorArray;
};
