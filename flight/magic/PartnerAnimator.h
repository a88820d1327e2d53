#pragma once
// The partner witches' gestures (InGameAnimationManager on "PF_InGameAnimationManager", built
// by the race subsystem) as the magic effects ask for them.
class PartnerAnimator {
 public:
  // Values of the race's partner animation enum used here.
  static constexpr int SPEED_UP = 2;
  static constexpr int USE_MAGIC = 3;

  virtual ~PartnerAnimator() = default;
  // Partner slot 0 is the player's partner, 1 to 3 the racers' partners.
  virtual void PartnerAnimate(int partner, int animType) = 0;
};
