#pragma once
// The race as the items see it: the flight scene of the magic tests (save, equipped set, the
// deal manager, the flight status), the player with its item holder and collider, the race
// scene manager holding up to three computer-controlled racers, the player's buff effects
// with the item-get look, and the master scene set to the single-player race.
#include <string>
#include <vector>

#include "core/masterdata/ItemLot.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "flight/effects/BuffEffectManager.h"
#include "flight/magic/MagicFixture.h"
#include "flight/magic/MagicGageManager.h"
#include "flight/magic/PlayerMagicManager.h"
#include "race/racers/SingleRaceCPU.h"
#include "race/scene/SingleRaceSceneManager.h"

namespace items_test {

class ItemsFixture : public flight_test::MagicFixture {
 protected:
  void SetUp() override {
    MagicFixture::SetUp();
    gm->currentMasterSceneType = ISMS_SceneType::MS_SinglePlayer_Gameplay_en_US;
    playerCollider = player->AddComponent<engine::SphereCollider>();
    playerCollider->radius = 0.5f;
    gage = player->AddComponent<MagicGageManager>();
    magic = player->AddComponent<PlayerMagicManager>();

    auto* raceObject = engine::GameObject::Create(SingleRaceSceneManager::kObjectName);
    race = raceObject->AddComponent<SingleRaceSceneManager>();

    auto* effectsObject = engine::GameObject::Create("PF_BuffEffectManager", player->transform());
    itemGetEffect = engine::GameObject::Create("ItemGetEffect", effectsObject->transform());
    itemGetEffect->SetActive(false);
    buffEffects = effectsObject->AddComponent<BuffEffectManager>();
    buffEffects->playerItemGetEffect = itemGetEffect;
    race->buffEffectManagerArray.push_back(engine::Ref<engine::Component>(buffEffects));
  }

  // A racer far from everything, in the race's current list; its own start is left out so
  // that the test owns its fields.
  SingleRaceCPU* AddRacer(int npcID, engine::Vector3 at = {500, 0, 0}) {
    auto* go = engine::GameObject::Create("PF_SingleRaceCPU_" + std::to_string(npcID));
    go->SetTag(SingleRaceCPU::kTag);
    go->transform()->SetPosition(at);
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    go->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    auto* racer = go->AddComponent<SingleRaceCPU>();
    racer->SetEnabled(false);
    racer->npcID = npcID;
    race->CurrentRaceNPCList.emplace_back(racer);
    return racer;
  }

  // Draw weights as a row the reader would give.
  static ItemLot Lot(int w1, int w2, int w3, int total = -1) {
    ItemLot lot("test");
    lot.starDashLot = w1;
    lot.curseOfWitchLot = w2;
    lot.longDashLot = w3;
    lot.columnArray = {w1, w2, w3};
    lot.lotTotal = total < 0 ? w1 + w2 + w3 : total;
    return lot;
  }

  void EquipAccessory(int id) { broomSet->equipedAccessoryIDArray[0] = static_cast<std::uint8_t>(id); }

  engine::SphereCollider* playerCollider = nullptr;
  MagicGageManager* gage = nullptr;
  PlayerMagicManager* magic = nullptr;
  SingleRaceSceneManager* race = nullptr;
  BuffEffectManager* buffEffects = nullptr;
  engine::GameObject* itemGetEffect = nullptr;
};

}  // namespace items_test
