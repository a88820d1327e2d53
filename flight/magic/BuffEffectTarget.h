#pragma once
// A racer slot's effect owner (BuffEffectManager, among the flight visual effects) as the
// magic effects start their one-off looks. On the computer-controlled racers' managers these
// show nothing.
class BuffEffectTarget {
 public:
  virtual ~BuffEffectTarget() = default;
  virtual void InitialDashEffectActive() = 0;
  virtual void InitialLongDashEffectActive() = 0;
  virtual void initialCurseEffectActive() = 0;
  virtual void PlayerCurseMagicEffectActive() = 0;
};
