#pragma once
// A battle skill's icon: the picture at the skill row's id, picture 0 for no skill.
#include <cstdint>
#include <vector>

#include "core/state/BroomSettingStatusManager.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/render/SpriteRenderer.h"

class SkillIconView : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> skillSpriteRenderer;
  std::vector<engine::SpritePtr> skillSprites;
  engine::Ref<BroomSettingStatusManager> broomSettingStatusManager;
  bool isInit = false;

  engine::SpriteRenderer* SkillSpriteRenderer() const { return skillSpriteRenderer.get(); }
  // Finds the broom-settings manager (SetId does on first use).
  void Init();
  // Looks the skill up by its skill_id; a row id outside the pictures is logged and the icon
  // is left as it was.
  void SetId(std::int32_t skillId);

  void Fields(engine::Archive& ar) override {
    ar("skillSpriteRenderer", skillSpriteRenderer);
    ar("skillSprites", skillSprites);
  }
};
