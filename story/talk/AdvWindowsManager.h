#pragma once
// The talk scene's pool of speech windows. A line of the speaker at the place of the open
// window replaces its text; any other line closes the open window and opens the first closed
// one at the speaker's stand point, so with two windows one flies away as the next grows.
#include <string>
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/SpriteRenderer.h"
#include "story/talk/AdvWindowController.h"
#include "story/talk/InSightChecker.h"
#include "story/talk/TalkCompanions.h"

namespace Talk {

class AdvWindowsManager : public engine::Component, public SpeechWindows {
 public:
  std::vector<engine::Ref<AdvWindowController>> controllers;
  std::vector<engine::Ref<InSightChecker>> _checkers;
  int currentId = 0;
  engine::Vector3 currentPosition;
  // The icon of character id n is entry n - 1.
  std::vector<engine::SpritePtr> icons;

  void SetManager(TalkManager* manager) override;
  void Init() override;
  void SetNewData(int charaId, engine::Vector3 position, const std::string& name, const std::string& text) override;

  // The open window (the first in pool order), or none.
  AdvWindowController* OpenWindow() const;

  void Awake() override;
  void Fields(engine::Archive& ar) override;

 private:
  void FillCheckers();
};

}  // namespace Talk
