#pragma once
// The pool of the computer-controlled racers' bullets, as a racer fires into it. The battle
// layer's racer-bullet manager implements it (battle/ builds on race/, never the reverse).
#include "engine/Math.h"

class RacerBulletPool {
 public:
  // NPCBulletType STRAIHT: a bullet aimed at the player.
  static constexpr int STRAIHT = 0;

  virtual ~RacerBulletPool() = default;
  // Launches a bullet of that type from the position.
  virtual void FireNPCBullet(int bulletType, engine::Vector3 position) = 0;
};
