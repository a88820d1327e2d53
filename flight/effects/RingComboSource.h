#pragma once
// The race's ley-ring manager (on "LeyRingManager", built by the race subsystem) as the
// speed particles read its current combo.
class RingComboSource {
 public:
  virtual ~RingComboSource() = default;
  virtual int CurrentRingCombo() const = 0;
};
