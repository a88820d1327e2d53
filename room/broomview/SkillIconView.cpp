/*
 * Shows a battle skill's picture by finding the skill id in the broom settings and using the found
 * row's own id as the picture index. The settings manager is fetched on the first SetId.
 */
#include "room/broomview/SkillIconView.h"

#include <string>

#include "core/sceneflow/GameInstance.h"
#include "engine/Log.h"
#include "engine/Registry.h"

void SkillIconView::Init() {
  if (!broomSettingStatusManager) broomSettingStatusManager = GameInstance::BroomSettingStatusManager();
  isInit = true;
}

void SkillIconView::SetId(std::int32_t skillId) {
  if (!isInit) Init();
  // Stays 0, the no-skill picture, when the manager is missing or doesn't know the skill.
  int index = 0;
  if (auto* m = broomSettingStatusManager.get()) {
    auto it = m->battleSkillDict.find(skillId);
    if (it != m->battleSkillDict.end()) index = it->second.id;
  }
  if (index < 0 || index >= static_cast<int>(skillSprites.size())) {
    engine::Debug::LogWarning("SkillIconView: no picture for skill " + std::to_string(skillId) + " (index " +
                              std::to_string(index) + " of " + std::to_string(skillSprites.size()) + ")");
    return;
  }
  if (auto* r = skillSpriteRenderer.get()) r->sprite = skillSprites[static_cast<size_t>(index)];
}

ENGINE_REGISTER_COMPONENT(SkillIconView)
