#pragma once
// Client worlds that each load the shipped battle master scene and map, with a head camera,
// and run the scene flow's set-up steps on them, so the battle connects by itself.
#include <gtest/gtest.h>

#include <string>

#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "online/battle/EnemySyncController.h"
#include "online/battle/MultiBattleSceneManager.h"
#include "online/battle/MultiPlayerMapManager.h"
#include "online/battle/NetworkAttackObject.h"
#include "online/battle/PlayerSyncController.h"
#include "online/battle/PlayerUIController.h"
#include "support/online/OnlineFixture.h"

namespace battletest {

class BattleFixture : public onlinetest::OnlineFixture {
 protected:
  static constexpr const char* kMaster = "MS_MultiPlayer_Gameplay_ja_JP";
  static constexpr const char* kMap = "SC_MultiBattle_Map_01";

  // A client on the battle's debug start; it joins (or makes) the room by itself.
  onlinetest::ClientWorld& AddBattleClient(const std::string& name) {
    auto& c = AddClient(name, {}, kMaster);
    In(c, [&] {
      engine::Scene* map = engine::SceneManager::LoadScene(kMap);
      EXPECT_NE(map, nullptr);
      auto* head = engine::GameObject::Create("CenterEyeAnchor");
      head->SetTag("MainCamera");
      head->AddComponent<engine::Camera>();
      head->transform()->SetPosition({0, 30, 0});
      auto* mapManager = engine::FindObjectOfType<MultiPlayerMapManager>();
      auto* manager = engine::FindObjectOfType<MultiBattleSceneManager>();
      EXPECT_TRUE(mapManager && manager);
      if (!mapManager || !manager) return;
      // The scene flow's order: every SceneInit, then every SceneStart.
      auto managerInit = manager->SceneInit();
      auto mapInit = mapManager->SceneInit();
      manager->SceneStart();
      mapManager->SceneStart();
    });
    return c;
  }
  MultiBattleSceneManager* Manager(onlinetest::ClientWorld& c) {
    MultiBattleSceneManager* m = nullptr;
    In(c, [&] { m = engine::FindObjectOfType<MultiBattleSceneManager>(); });
    return m;
  }
  MultiBattleState State(onlinetest::ClientWorld& c) { return Manager(c)->CurrentState(); }
  // This client's copy of the player object of `actor`.
  PlayerSyncController* Player(onlinetest::ClientWorld& c, int actor) {
    PlayerSyncController* p = nullptr;
    In(c, [&] { p = Manager(c)->GetPlayerSyncControllerByOwnerID(actor); });
    return p;
  }
  PlayerSyncController* Own(onlinetest::ClientWorld& c) {
    int actor = 0;
    In(c, [&] { actor = engine::NetworkService::LocalActorNumber(); });
    return Player(c, actor);
  }
  bool Joined(onlinetest::ClientWorld& c) {
    bool in = false;
    In(c, [&] { in = engine::NetworkService::InRoom() && Own(c) != nullptr; });
    return in;
  }
  // Clients that have joined and see every one of `count` players.
  bool AllSee(size_t count) {
    for (auto& c : clients) {
      size_t n = 0;
      In(*c, [&] {
        if (auto* m = engine::FindObjectOfType<MultiBattleSceneManager>()) n = m->playerSyncControllerList.size();
      });
      if (n != count) return false;
    }
    return true;
  }
  std::string OwnText(onlinetest::ClientWorld& c, const std::string& path) {
    std::string t;
    In(c, [&] {
      auto* p = Own(c);
      if (!p || !p->playerUIController) return;
      if (auto* tr = p->playerUIController->transform()->Find(path))
        if (auto* tm = tr->gameObject()->GetComponent<engine::TextMesh>()) t = tm->text();
    });
    return t;
  }
  // The ghost of that name in this client's map.
  EnemySyncController* Ghost(onlinetest::ClientWorld& c, const std::string& name) {
    EnemySyncController* g = nullptr;
    In(c, [&] {
      if (auto* go = engine::GameObject::Find(name)) g = go->GetComponent<EnemySyncController>();
    });
    return g;
  }
  // A hit on the master's copy of a ghost by an attack owned by `attacker`.
  void HitGhost(onlinetest::ClientWorld& master, const std::string& ghost, int attacker, int damage = 1) {
    In(master, [&] {
      auto* go = engine::GameObject::Create("TestAttack");
      go->AddComponent<engine::NetworkView>()->Assign(attacker * 1000 + 999, attacker, attacker, false);
      auto* attack = go->AddComponent<NetworkAttackObject>();
      attack->Damege = damage;
      if (auto* g = Ghost(master, ghost)) g->RecieveDamage(*attack);
      engine::Object::Destroy(go);
    });
  }
};

}  // namespace battletest
