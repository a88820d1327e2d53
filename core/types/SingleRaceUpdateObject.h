#pragma once
// What the race scene drives each frame. The race scene manager collects, once after its
// set-up, every component of the loaded scenes that implements this and calls
// RaceSceneUpdate on it once per frame while the race is not paused (the flight model from a
// second list at the end of the frame). Flight, race and battle components implement it
// beside their engine::Component base; the race finds them by dynamic_cast.
class SingleRaceUpdateObject {
 public:
  virtual ~SingleRaceUpdateObject() = default;
  virtual void RaceSceneUpdate() = 0;
};
