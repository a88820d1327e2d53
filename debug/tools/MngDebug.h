#pragma once
// Steps a talk scene's speech windows through designer-written lines: Space in a development
// build, or the `next` toggle in any build (both in one frame: two steps). The step after the
// last line shows the first again; with no lines nothing happens.
#include <vector>

#include "debug/tools/AdvDebug.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "story/talk/AdvWindowsManager.h"

class MngDebug : public engine::Component {
 public:
  static constexpr const char* SpeakerName = "debugname";

  engine::Ref<Talk::AdvWindowsManager> mng;
  std::vector<AdvDebug> dbg;
  int current = -1;
  bool next = false;

  void Update() override;
  void Fields(engine::Archive& ar) override;
  void DoNext();
};
