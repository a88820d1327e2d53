// Managers of the scene-flow stub scenes (the opening, the room and its lighting), so that a
// change from the title or avatar creation into them completes in this program too.
#include <string>

#include "core/sceneflow/BaseMasterSceneManager.h"
#include "core/sceneflow/BaseSCSceneManager.h"
#include "engine/Registry.h"

namespace {

class TestMasterSceneManager : public BaseMasterSceneManager {
 public:
  std::string label;
  engine::Task<> SceneInit() override { co_return; }
  void SceneStart() override {}
  void Dispose() override {}
  void Fields(engine::Archive& ar) override {
    BaseMasterSceneManager::Fields(ar);
    ar("label", label);
  }
};

class TestChildSceneManager : public BaseSCSceneManager {
 public:
  std::string label;
  engine::Task<> SceneInit() override { co_return; }
  void SceneStart() override {}
  void Dispose() override {}
  void Fields(engine::Archive& ar) override {
    BaseSCSceneManager::Fields(ar);
    ar("label", label);
  }
};

}  // namespace

ENGINE_REGISTER_COMPONENT(TestMasterSceneManager)
ENGINE_REGISTER_COMPONENT(TestChildSceneManager)
