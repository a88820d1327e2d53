#pragma once
// A small race stage for the racer tests: the equipped broom set, the player object with its
// race broom (the shipped templates), and helpers to make racers and partners from the
// shipped character and broom templates.
#include <string>

#include "core/sceneflow/GameInstance.h"
#include "core/state/BroomSettingStatusManager.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "race/racers/RaceBroomChanger.h"
#include "race/racers/SingleRacePartner.h"
#include "support/EngineFixture.h"

namespace racer_test {

inline engine::PrefabRef Template(const std::string& path) { return engine::PrefabRef{"templates/race/" + path}; }
inline engine::PrefabRef Character(const std::string& name) { return Template("characters/PF_Character_" + name); }
inline engine::PrefabRef Broom(const std::string& name) { return Template("brooms/PF_" + name); }

class RacerFixture : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Inactive, so that it never loads the (absent) save over the ids a test sets.
    engine::GameObject* set = engine::GameObject::Create("BroomSettingStatusManager");
    set->SetActive(false);
    broomSet = set->AddComponent<BroomSettingStatusManager>();
    GameInstance::SetForTest(broomSet);
  }
  void TearDown() override {
    GameInstance::Clear();
    EngineFixture::TearDown();
  }

  // The player object tagged "Player" with its "PF_RaceBroom" child from the shipped template.
  RaceBroomChanger* MakePlayer(int equippedBroomID, bool initBroom = true) {
    broomSet->equipedBroomID = static_cast<std::uint8_t>(equippedBroomID);
    player = engine::GameObject::Create("Player");
    player->SetTag("Player");
    const engine::Prefab* p = engine::Prefab::Load("templates/race/PF_RaceBroom");
    engine::GameObject* rb = engine::Instantiate(*p, player->transform());
    rb->SetName(RaceBroomChanger::kObjectName);
    changer = rb->GetComponent<RaceBroomChanger>();
    if (initBroom) changer->Init(false, 0, 0, 0);
    return changer;
  }

  // A partner slot object from the shipped template, named as in the master scene.
  SingleRacePartner* MakePartner(const std::string& objectName, engine::Vector3 position = {}) {
    const engine::Prefab* p = engine::Prefab::Load("templates/race/PF_SingleRacePartner");
    engine::GameObject* go = engine::Instantiate(*p, position, engine::Quaternion::identity());
    go->SetName(objectName);
    return go->GetComponent<SingleRacePartner>();
  }

  BroomSettingStatusManager* broomSet = nullptr;
  engine::GameObject* player = nullptr;
  RaceBroomChanger* changer = nullptr;
};

}  // namespace racer_test
