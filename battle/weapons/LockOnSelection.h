#pragma once
// The lock-on target choice that every lock-on weapon shares: the ghosts whose model is
// visible, alive and of a lockable kind, inside the cone of the head's view and within
// range, nearest first, at most a given number.
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"

class LockOnSelection {
 public:
  // The id after the first "_" of a ghost's name ("Ghost_12" is 12); -1 when there is none.
  static int GhostIdOf(const std::string& objectName);
  // Degrees between (target - the transform's position) and the transform's forward axis.
  static float AngleToTargetPositionFromOwnDirection(engine::Vector3 target, const engine::Transform& own);
  // On the cone's edge and exactly at the range count as inside.
  static bool IsGhostInLockOnArea(engine::Vector3 ghostPosition, const engine::Transform& camera, float lockOnAngle,
                                  float lockOnRange);
  // Whether a ghost's first descendant with a renderer is visible.
  static bool IsVisible(engine::GameObject* ghost);

  struct Settings {
    float lockOnAngle = 0;
    float lockOnRange = 0;
    int upperLimitForLockOn = 0;
    // True for a ghost id that may not be locked (dead, or a kind that is never locked).
    std::function<bool(int id)> excluded;
  };

  // Fills the two lists (cleared first): the visible ghosts in list order, then the locked
  // ones nearest the camera first (equal distances keep their order), cut to the limit.
  static void Select(const std::vector<engine::Ref<engine::GameObject>>& allGhostList, const engine::Transform& camera,
                     const Settings& settings, std::vector<engine::Ref<engine::GameObject>>& enemyInCameraList,
                     std::vector<engine::Ref<engine::GameObject>>& enemyInLockOnAreaList);
};
