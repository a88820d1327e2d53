#pragma once
// What the scene change needs of components that later subsystems build (the player's
// hands, the rig cameras, the scenery grid). The core owns these bases; the subsystems
// derive from them, so the core never depends on them.
#include "core/types/SceneTypes.h"
#include "engine/Component.h"

class BasePlayerHandStateChanger : public engine::Component {
 public:
  // Re-parents the broom-grip hand back to the rig before the old scenes go.
  virtual void ResetGripHandModel() {}
  // Hides every hand model.
  virtual void ResetAllHandActive() {}
  // Re-attaches the hand and wand models to the dominant and non-dominant anchors.
  virtual void ResetDominantHand() {}
  // Chooses the hand state for the new scenes.
  virtual void ChangePlayerHandByScene(ISMS_SceneType master, SC_SceneType child) {}
};

class BaseCameraSwitch : public engine::Component {
 public:
  // Back to the single-camera mode that every scene starts in.
  virtual void ResetToSingleCamera() {}
};

class BaseLODManager : public engine::Component {
 public:
  virtual void Init() {}
  virtual void JobSchedule() {}
};

class BaseEnvironmentObjectManager : public engine::Component {
 public:
  virtual void Init() {}
};
