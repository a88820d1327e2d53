#pragma once
// A development label showing the tutorial's settle timer every frame, in any build.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/TextMesh.h"

class TutorialProgressManager;

class DebugWindowManager : public engine::Component {
 public:
  engine::Ref<engine::TextMesh> derray;
  engine::Ref<TutorialProgressManager> tutorialP;

  void Update() override;
  void Fields(engine::Archive& ar) override;

 private:
  bool reported_ = false;
};
