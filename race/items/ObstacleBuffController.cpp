/*
 * Casts buffType through the DealMagicEffectManager when a collider enters the trigger, passing 0
 * for the player and npcID for a racer. Start looks up that manager and picks the material that
 * fits the buff; without the manager, contacts do nothing.
 */
#include "race/items/ObstacleBuffController.h"

#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "flight/magic/DealMagicEffectManager.h"
#include "race/racers/SingleRaceCPU.h"
#include "race/scene/SingleRaceSceneManager.h"

ENGINE_REGISTER_COMPONENT(ObstacleBuffController)

using namespace engine;

void ObstacleBuffController::Fields(Archive& ar) {
  ar("buffType", buffType);
  ar("materials", materialNames_);
  // Only the names are archived; clearing first keeps a second read from doubling the list.
  if (ar.reading()) {
    materials.clear();
    for (const std::string& n : materialNames_) materials.push_back(std::make_shared<Material>(n));
  }
}

void ObstacleBuffController::Start() {
  race_ = FindObjectOfType<SingleRaceSceneManager>();
  GameObject* deal = GameObject::Find(DealMagicEffectManager::kObjectName);
  if (!deal) return;
  dealMagicEffectManager = deal->GetComponent<DealMagicEffectManager>();
  Renderer* renderer = GetComponent<Renderer>();
  if (!renderer) return;
  // Starts one past the end, so a buff without an entry, or a list too short, leaves the
  // renderer's material alone.
  size_t entry = materials.size();
  if (buffType == ItemLot::ITEM::SHINE_BALL) entry = 1;
  else if (buffType == ItemLot::ITEM::THORN_BALL) entry = 0;
  if (entry < materials.size()) renderer->SetSharedMaterial(materials[entry]);
}

void ObstacleBuffController::OnTriggerEnter(Collider& other) {
  GameObject* go = other.gameObject();
  if (!go || !dealMagicEffectManager) return;
  if (go->tag() == "Player") {
    dealMagicEffectManager->UseMagic(static_cast<int>(buffType), 0);
    return;
  }
  // Start may have run before the scene existed, so the lookup is repeated on contact.
  if (!race_) race_ = FindObjectOfType<SingleRaceSceneManager>();
  SingleRaceSceneManager* race = race_.get();
  if (!race) return;
  for (const Ref<SingleRaceCPU>& racer : race->CurrentRaceNPCList)
    if (racer && racer->gameObject() == go) dealMagicEffectManager->UseMagic(static_cast<int>(buffType), racer->npcID);
}
