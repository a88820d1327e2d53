#pragma once
// The item life of the computer-controlled racers, as their states call it: looking ahead
// for item points, claiming and chasing a box, spending a held item (a dash only on a
// straight stretch; a curse with its warning, voice and cast 1 s later; a long dash spent as
// a curse), and the attack timer with its shot at the player. One per race scene; it keeps
// no state of its own, everything lives on the racer.
#include "engine/Component.h"
#include "race/racers/RacerItemLife.h"

class SingleRaceCPU;

class ItemUseAIManager : public engine::Component, public RacerItemLife {
 public:
  static constexpr float kItemHoldTimeBeforeUse = 3.0f;
  static constexpr float kCurseHoldTime = 4.0f;
  static constexpr float kCurseDelay = 1.0f;
  static constexpr float kShotDelay = 0.5f;
  static constexpr float kLookAheadDistance = 30.0f;
  static constexpr float kStraightCheckDistance = 100.0f;

  // The timing rules as a query: (item id, seconds held, magic points, straight route).
  static bool thinkItemUseTiming(int itemID, float secondsHeld, int magicPoint, bool isStraight);

  bool IsApproachedTheItemGeneratePoint(SingleRaceCPU& racer) override;
  void AimForItem(SingleRaceCPU& racer) override;
  bool IsPassedTargetItemGeneratePoint(SingleRaceCPU& racer) override;
  void TryUseMagic(SingleRaceCPU& racer) override;
  void UseDebuffMagic(SingleRaceCPU& racer);
  void AttackToPlayer(SingleRaceCPU& racer) override;
  bool IsPossibleToAttackToPlayer(SingleRaceCPU& racer);
  void ReadyToBulletFiring(SingleRaceCPU& racer);
  // direction: InGameVoiceManager::DIRECTION (RIGHT 0, LEFT 1).
  void BulletFiring(SingleRaceCPU& racer, int direction);
  void DrawTimeIntervalForAttackToPlayer(SingleRaceCPU& racer);
  void InitAttackToPlayer(SingleRaceCPU& racer);
};
