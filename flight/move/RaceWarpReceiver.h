#pragma once
// What the flight model's warp needs of the single-player race's scene manager (built by the
// race subsystem): the end of the warp, after which the race switches the active field and
// the tutorial's speed.
class RaceWarpReceiver {
 public:
  virtual ~RaceWarpReceiver() = default;
  virtual void EndWarp() = 0;
};
