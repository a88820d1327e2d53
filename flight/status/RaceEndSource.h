#pragma once
// What the flight status asks of the single-player race's scene manager (built by the
// race subsystem, on the object "PF_SingleRaceSceneManager"): whether the race has ended.
class RaceEndSource {
 public:
  virtual ~RaceEndSource() = default;
  virtual bool IsRaceEnd() const = 0;
};
