#pragma once
// The child-scene manager of every race and hunt map (SC_SinglePlayer_Map_01 .. _20) and of
// the tutorial maps (SC_Tutorial_00 .. _04, SC_Tutorial_00_GamePlay). SceneInit brings the
// map's remembered renderers in a few per frame while the loading screen is up and completes
// once all are on; SceneStart plays the map's music in the tutorial maps (the race music
// starts with the race); Dispose stops the tutorial's wind when SC_Tutorial_00 unloads.
// SceneStart first raises the map's own scene-start calls (`OnSceneStart`, the designers' event
// list), which is how a map starts its opening cameras.
#include <string>

#include "core/sceneflow/BaseSCSceneManager.h"
#include "engine/Archive.h"
#include "engine/events/EventList.h"

class SingleRaceMapManager : public BaseSCSceneManager {
 public:
  // Clip 11 of the tutorial master scene's container: its wind.
  static constexpr int kTutorialWindAmbient = 11;

  // Designers' setting: the map's music in the child-scene clip container.
  std::string BGMFileName;
  // Designers' calls made once the screen has been revealed.
  engine::EventList OnSceneStart;

  engine::Task<> SceneInit() override;
  void SceneStart() override;
  void Dispose() override;

  void Fields(engine::Archive& ar) override;
};
