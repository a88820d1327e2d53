#pragma once
// One pooled homing bullet of a hunt stage (the record and the job steps are shared
// with the other lock-on bullet).
#include "battle/ghosts/SinglePlayBattleLockOnBullet.h"

class SinglePlayBattleHomingBullet : public SinglePlayBattleLockOnBullet {
 public:
  using HomingBulletStruct = LockOnBulletStruct;
  using HomingBulletState = LockOnBulletState;
};
