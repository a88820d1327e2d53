#pragma once
// A development scene's headset listener: from its start it logs one "DebugKRV " line for each
// of twelve headset events (the headset acquired and lost, put on and taken off, VR and input
// focus, the audio devices, tracking). Its subscriptions end with it, so nothing reaches it
// once its scene has gone.
#include <vector>

#include "engine/Component.h"
#include "engine/Reactive.h"

class TestHMD : public engine::Component {
 public:
  void Start() override;
  void OnDestroy() override;

 private:
  std::vector<engine::Subscription> subscriptions_;
};
