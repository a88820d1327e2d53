#pragma once
// The wand's swing effect (WandEffectManager on "PF_Wand", among the player's hands and
// wand) as the casting shows it.
class WandSwingEffect {
 public:
  virtual ~WandSwingEffect() = default;
  virtual void SwingEffectActive() = 0;
};
