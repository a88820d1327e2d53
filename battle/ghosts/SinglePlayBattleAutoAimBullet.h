#pragma once
// One pooled auto-aim bullet of a hunt stage (the record and the job steps are shared
// with the other lock-on bullet).
#include "battle/ghosts/SinglePlayBattleLockOnBullet.h"

class SinglePlayBattleAutoAimBullet : public SinglePlayBattleLockOnBullet {
 public:
  using AutoAimBulletStruct = LockOnBulletStruct;
  using AutoAimBulletState = LockOnBulletState;
};
