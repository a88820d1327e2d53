#pragma once
// A computer-controlled racer (SingleRaceCPU, built by the race subsystem) as the broom
// effects read it: its slot (1 to 3) and its current speed in units per second. The racer
// derives from engine::Component and from this.
class RacerEffectSource {
 public:
  virtual ~RacerEffectSource() = default;
  virtual int RacerSlot() const = 0;
  virtual float CurrentMoveSpeed() const = 0;
};
