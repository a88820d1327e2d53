#pragma once
// A whole game start-up for tests: the shipped instance scene, the scene build list, a
// temporary data folder, and helpers to run scene changes to their end. Test scene
// documents in tests/assets/scenes take the place of shipped ones of the same name; the
// scene-flow stubs (tests/assets/sceneflow_stubs: room, lighting, talk and opening with
// recording managers) only for tests that opt in, so everywhere else the shipped scenes load.
#include <filesystem>

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "support/EngineFixture.h"

namespace testing_support {

class GameFixture : public EngineFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the instance scene (start-up runs) with the given headset code and language.
  void StartGame(int headsetCode = 9, int language = engine::Application::kLanguageEnglish);
  // Ticks until no scene change runs; false if one was still running after `maxSeconds`.
  bool RunUntilLoaded(double maxSeconds = 30);
  // Puts the scene-flow stubs in front of the other scene folders (their managers are
  // registered by the core test program only) and, in front of them, an empty folder of this
  // test's own for documents it writes itself; returns that folder.
  std::filesystem::path UseSceneFlowStubs();
  GameManager* gm() const { return GameInstance::GameManager(); }
};

}  // namespace testing_support
