#pragma once
// The mascot's player-info part: the two currencies and a clock, and the highlight that
// invites the player to look at it after the first visit (half a second of looking closes it).
#include "core/ui/TutorialFocus.h"
#include "engine/Archive.h"
#include "engine/Tween.h"
#include "room/broomview/TextPair.h"
#include "room/quib/BaseQuibPart.h"

class PlayerInfoQuibPart : public BaseQuibPart {
 public:
  static constexpr float HideTutorialFocusSeconds = 0.5f;
  TextPair moneyText;
  TextPair magicStoneText;
  TextPair timeText;
  engine::Ref<TutorialFocus> tutorialFocus;
  engine::TweenPtr hideTutorialFocusTween;

  void Setup() override;
  // The clock, written only when its text changes.
  void Tick() override;
  void OnFocused() override;

  void SetOmbrahavenPointText(int amount) { moneyText.Set(std::to_string(amount)); }
  void SetMagicStoneText(int amount) { magicStoneText.Set(std::to_string(amount)); }
  void ShowTutorialFocus();
  void HideTutorialFocus();
  // Times the clock texts were written (tests).
  int clockWrites() const { return clockWrites_; }

  void Fields(engine::Archive& ar) override;

 private:
  int clockWrites_ = 0;
};
