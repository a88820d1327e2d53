/*
 * Hides the ghost, plays its effect and sets isDefeatedGhost, which the monitoring manager polls
 * for proceed id 12 and which nothing here clears.
 */
#include "story/tutorial/TutorialGhostManager.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(TutorialGhostManager)

void TutorialGhostManager::Fields(engine::Archive& ar) {
  ar("ghostModel", ghostModel);
  ar("defeatEffect", defeatEffect);
}

void TutorialGhostManager::DefeatGhost() {
  if (isDefeatedGhost) return;
  if (engine::GameObject* model = ghostModel.get()) model->SetActive(false);
  if (engine::ParticleSystem* effect = defeatEffect.get()) {
    effect->gameObject()->SetActive(true);
    effect->Play();
  }
  isDefeatedGhost = true;
}
