/*
 * Disables the animators it is given and steps them from a ring of recent frame times, so an
 * animator catches up on the frames it was passed over; the constructor without a target delegates
 * to the one that sizes the ring, and Dispose empties both lists, after which Update returns at
 * once.
 */
#include "flight/effects/AnimatorUpdateController.h"

#include <numeric>

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/Time.h"

int AnimatorUpdateController::FrameTargetFor(SC_SceneType childScene) {
  return childScene == SC_SceneType::SC_SinglePlayer_Map_14 ? 4 : 3;
}

AnimatorUpdateController::AnimatorUpdateController(std::vector<engine::Ref<engine::Animator>> animators)
    : AnimatorUpdateController(std::move(animators),
                               FrameTargetFor(GameInstance::GameManager() ? GameInstance::GameManager()->currentChildSceneType
                                                                          : SC_SceneType::None)) {}

// A target below 1 becomes 1, which keeps the modulo in Update defined. The ring's size comes from
// frameTarget, so that field must stay declared before timeCache.
AnimatorUpdateController::AnimatorUpdateController(std::vector<engine::Ref<engine::Animator>> animators, int target)
    : frameTarget(target > 0 ? target : 1), timeCache(static_cast<size_t>(frameTarget), 0.0f),
      animatorArray(std::move(animators)) {
  for (auto& a : animatorArray)
    if (a) a->SetEnabled(false);
}

void AnimatorUpdateController::Update() {
  if (timeCache.empty()) return;
  const int slot = engine::Time::frameCount() % frameTarget;
  timeCache[static_cast<size_t>(slot)] = engine::Time::deltaTime();
  const float step = std::accumulate(timeCache.begin(), timeCache.end(), 0.0f) * kTimeFactor;
  // With a target of 3, frame 7 gives slot 1 and steps animators 1, 4 and 7; three frames of 0.02
  // s make a step of 0.066 s.
  for (size_t i = static_cast<size_t>(slot); i < animatorArray.size(); i += static_cast<size_t>(frameTarget))
    if (animatorArray[i]) animatorArray[i]->Update(step);
}

void AnimatorUpdateController::Dispose() {
  timeCache.clear();
  animatorArray.clear();
}
