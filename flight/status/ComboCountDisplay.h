#pragma once
// The ring-combo counter on the race HUD (built by the race subsystem), as the flight
// status updates it.
class ComboCountDisplay {
 public:
  virtual ~ComboCountDisplay() = default;
  virtual void CountUpdate(int count) = 0;
};
