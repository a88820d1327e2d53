#pragma once
// A computer-controlled racer's item life (looking ahead for item boxes, claiming and chasing
// one, spending a held item, the attack timer and its shot), as the racer's states call it.
// ItemUseAIManager, the scene's item-use component, implements it; SingleRaceCPU finds the
// implementer once in Init and forwards its item operations to it. Without one in the scene
// the racer only races.
class SingleRaceCPU;

class RacerItemLife {
 public:
  virtual ~RacerItemLife() = default;
  // Sets racer.targetItemGeneratePoint from the look-ahead within 30 m of its target pass
  // point; true when there is one.
  virtual bool IsApproachedTheItemGeneratePoint(SingleRaceCPU& racer) = 0;
  // Claims a box of racer.targetItemGeneratePoint into racer.targetItem (none when all are claimed).
  virtual void AimForItem(SingleRaceCPU& racer) = 0;
  // The racer is past its target item generation point.
  virtual bool IsPassedTargetItemGeneratePoint(SingleRaceCPU& racer) = 0;
  // Spends the held item when its rule allows.
  virtual void TryUseMagic(SingleRaceCPU& racer) = 0;
  // The attack timer and, when possible, the shot at the player.
  virtual void AttackToPlayer(SingleRaceCPU& racer) = 0;
};
