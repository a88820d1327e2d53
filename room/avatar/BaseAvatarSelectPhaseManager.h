#pragma once
// Base of the five avatar-creation phases. A phase fills its table of pickable object names
// and registers its pointer handlers once, on its first PhaseInit; they act only while the
// phase is current.
#include <functional>
#include <map>
#include <string>

#include "core/ui/UIRaycaster.h"
#include "engine/Archive.h"
#include "engine/Component.h"

class AvatarSelectPhaseManager;

class BaseAvatarSelectPhaseManager : public engine::Component {
 public:
  static constexpr float HoverScale = 1.1f;

  bool isRegisterRayEvent = false;
  bool isNowThisPhase = false;
  engine::Ref<AvatarSelectPhaseManager> avatarSelectPhaseManager;
  std::map<std::string, std::function<void()>> dicAction;
  engine::Ref<UIRaycaster> handUIRaycater;

  virtual void PhaseInit();
  virtual void PhaseDispose();
  // Trigger press: pick sound and the action; enter: hover sound and, unless the hair
  // phase, the object grows to 1.1; exit: back to (1, 1, 1) unless the hair phase.
  void ActivateUIRayCaster(bool isHairPhase);

  void Fields(engine::Archive& ar) override;

 protected:
  AvatarSelectPhaseManager* phaseManager() const { return avatarSelectPhaseManager.get(); }

 private:
  bool Handles(engine::GameObject* hit) const;
};
