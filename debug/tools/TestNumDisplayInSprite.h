#pragma once
// A development scene's digit-display trial: at its start it shows 9 on the hunt's count
// display, and on the race's time display first the cleared digits (no hyphens), then 23.5 s.
// A display the scene lacks is logged and skipped.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"

class SinglePlayHuntUINumDisplayInSprite;
class SingleRaceTimeDisplayInSprite;

class TestNumDisplayInSprite : public engine::Component {
 public:
  static constexpr int kShownCount = 9;
  static constexpr float kShownSeconds = 23.5f;

  // Designers' data.
  engine::Ref<SinglePlayHuntUINumDisplayInSprite> numDisplayInSprite;
  engine::Ref<SingleRaceTimeDisplayInSprite> timeDisplayInSprite;

  void Start() override;
  void Fields(engine::Archive& ar) override;
};
