#pragma once
// Development scenes' restart key: R, or the left hand's second button, in a development
// build. With the game's core running the scene flow reloads the current master and child
// scene (the instance scene stays); a scene played without the core is loaded again as the
// only scene.
#include <string>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"

class InputManager;

class ReStart : public engine::Component {
 public:
  engine::Ref<InputManager> inputManager;
  // The scene that was active when this one started.
  std::string loadScene;

  void Start() override;
  void Update() override;
  void Fields(engine::Archive& ar) override;

  void Restart();
};
