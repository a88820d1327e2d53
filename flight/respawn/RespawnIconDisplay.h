#pragma once
// The race HUD's head-tilt icon (ShowItemUIService, built by the race subsystem) as the
// respawn shows and hides it.
class RespawnIconDisplay {
 public:
  virtual ~RespawnIconDisplay() = default;
  virtual void StartRespawning() = 0;
  virtual void FinishRespawning() = 0;
};
