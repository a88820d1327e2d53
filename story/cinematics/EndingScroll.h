#pragma once
// A text of the ending that scrolls upwards from one height to another over a fixed time,
// then tells its owner. The credits and the supporters' names are both one.
#include "engine/Archive.h"
#include "engine/Component.h"

namespace Ending {

class EndingManager;

class EndingScroll : public engine::Component {
 public:
  float startYPosition = -131.4f;
  float endYPosition = 148.5f;
  float totalTimeToFinish = 120.0f;
  bool isInit = false;
  bool isScroll = false;
  float scrollSpeed = 0;
  EndingManager* endingManager = nullptr;

  void Init(EndingManager* manager);
  void StartScroll() { isScroll = true; }
  void StopScroll() { isScroll = false; }

  void Awake() override;
  void Update() override;
  void Fields(engine::Archive& ar) override;

 protected:
  // What follows once the scroll has reached its end.
  virtual void ScrollEnded() = 0;
};

}  // namespace Ending
