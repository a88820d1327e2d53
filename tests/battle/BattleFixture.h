#pragma once
// The battle layer on the flight test scene: the magic effects with the save and the
// equipped set, a sound manager whose in-game clips are all there, the shipped race wand (hand ->
// "PF_Wand" -> "SM_Wand") in the right (dominant) hand, aimed by turning the controller, the start position, the battle manager with its bullet pools and
// fire effect from the shipped template, the laser pointer's template, and a driver that
// steps the battle objects every frame as the race scene does. Stand-ins for the hunt's
// ghost manager, ghost colliders and kill board.
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BattleHuntSeams.h"
#include "battle/core/SinglePlayBattleManager.h"
#include "battle/weapons/SinglePlayBattleBulletManager.h"
#include "battle/weapons/SinglePlayBattleLaserPointer.h"
#include "battle/weapons/SinglePlayBattleNPCBulletManager.h"
#include "core/audio/AudioManager.h"
#include "core/audio/clips/MS_InGame_AC_Enum.h"
#include "engine/Find.h"
#include "engine/Prefab.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "core/masterdata/ItemLot.h"
#include "engine/render/ParticleSystem.h"
#include "flight/magic/MagicFixture.h"
#include "race/racers/SingleRaceCPU.h"
#include "race/racers/SingleRacePartner.h"

namespace battle_test {

// Steps every race-driven component of the scene once per frame, as the race scene does.
class RaceDriver : public engine::Component {
 public:
  bool paused = false;
  void Update() override {
    if (paused) return;
    std::vector<SingleRaceUpdateObject*> driven;
    engine::ForEachObjectInScenes(false, [&](engine::GameObject* go) {
      for (auto& c : go->components())
        if (auto* u = dynamic_cast<SingleRaceUpdateObject*>(c.get()))
          if (!dynamic_cast<MagicBroomMove*>(c.get()) && !dynamic_cast<SingleRaceCPU*>(c.get()) &&
              !dynamic_cast<SingleRacePartner*>(c.get()))
            driven.push_back(u);
      return true;
    });
    for (auto* u : driven) u->RaceSceneUpdate();
  }
};

class FakeGhostTarget : public engine::Component, public BattleGhostTarget {};

class FakeGhostField : public engine::Component, public BattleGhostField {
 public:
  engine::Vector3 bossPosition{0, 0, 100};
  std::vector<std::string> calls;
  std::vector<BattleGhostTarget*> hits;
  engine::Ref<engine::GameObject> pacer;

  void Init(SinglePlayBattleManager*, engine::GameObject*) override { calls.push_back("Init"); }
  std::vector<engine::Ref<engine::GameObject>> AllGhostList() const override { return {}; }
  void GameStart() override { calls.push_back("GameStart"); }
  void GameEnd() override { calls.push_back("GameEnd"); }
  void PlayerWarpStart() override { calls.push_back("PlayerWarpStart"); }
  void PlayerWarpEnd() override { calls.push_back("PlayerWarpEnd"); }
  engine::Vector3 GetGhostPositionByID(int id) const override { return id == kBossGhostID ? bossPosition : engine::Vector3{}; }
  engine::GameObject* GhostPacerObject() const override { return pacer.get(); }
  void BulletHitsGhost(BattleGhostTarget& target) override { hits.push_back(&target); }
};

class FakeKillBoard : public engine::Component, public BattleKillBoard {
 public:
  std::vector<std::string> calls;
  void Init() override { calls.push_back("Init"); }
  void GameEnd() override { calls.push_back("GameEnd"); }
  void ShowNormalGhostKills(int k) override { calls.push_back("normal:" + std::to_string(k)); }
  void ShowRareGhostKills(int k) override { calls.push_back("rare:" + std::to_string(k)); }
};

class BattleFixture : public flight_test::MagicFixture {
 protected:
  using RaceType = SinglePlayBattleManager::SingleRaceType;

  void SetUp() override {
    MagicFixture::SetUp();
    auto* audioObject = engine::GameObject::Create("AudioManager");
    audio = audioObject->AddComponent<AudioManager>();
    GameInstance::SetForTest(audio);
    auto clips = std::make_shared<AudioContainer>();
    for (const auto& e : engine::EnumMembers<MS_InGame_AC_Enum>())
      clips->audioDataList.push_back({std::make_shared<engine::AudioClip>(std::string(e.name), 0.5f),
                                      std::string(e.name), static_cast<int>(e.value)});
    audio->masterSceneAudioContainer = clips;

    // The race wand as the stage ships it, held in the right (dominant) hand's holder.
    engine::GameObject::Create("RightHandChildren", rightHand->transform());
    engine::GameObject::Create("LeftHandChildren", leftHand->transform());
    const engine::Prefab* wandPrefab = engine::Prefab::Load("templates/race/PF_RaceWand");
    EXPECT_NE(wandPrefab, nullptr);
    if (wandPrefab) wandRoot = engine::Instantiate(*wandPrefab);
    wand = wandRoot ? engine::GameObject::Find(SinglePlayBattleManager::kWandName) : nullptr;
    EXPECT_NE(wand, nullptr) << "the race wand's \"SM_Wand\"";
    start = engine::GameObject::Create(SinglePlayBattleManager::kStartPositionName);
    start->transform()->SetPosition({0, 0, 0});

    const engine::Prefab* battlePrefab = engine::Prefab::Load("templates/race/PF_SinglePlayBattleManager");
    EXPECT_NE(battlePrefab, nullptr);
    if (battlePrefab) battleObject = engine::Instantiate(*battlePrefab);
    battle = battleObject ? battleObject->GetComponent<SinglePlayBattleManager>() : nullptr;
    bullets = engine::FindObjectOfType<SinglePlayBattleBulletManager>();
    npcBullets = engine::FindObjectOfType<SinglePlayBattleNPCBulletManager>();
    driver = engine::GameObject::Create("RaceDriver")->AddComponent<RaceDriver>();
  }

  // Sets the battle up as the race scene does, after the scene's first frames.
  void InitBattle(RaceType type, SingleRacePartner* partner = nullptr) {
    StartMagicScene();
    battle->SetNPCBulletParameter(30.0f, 0.6f);
    battle->Init(type, partner);
  }
  void StartBattle(RaceType type, SingleRacePartner* partner = nullptr) {
    InitBattle(type, partner);
    battle->GameStart();
  }

  void WandTrigger(bool pressed) { Press(engine::VRButton::IndexTrigger, engine::VRHand::Right, pressed); }
  // Turns the wand hand's controller; the wand follows from the next frame.
  void AimWand(engine::Vector3 euler) { SetHand(engine::VRHand::Right, kWandHandPosition, euler); }
  static constexpr engine::Vector3 kWandHandPosition{0.2f, 1.1f, 0.4f};

  // Sounds queued this frame with that clip.
  int Queued(MS_InGame_AC_Enum clip) const {
    int n = 0;
    for (const auto& se : audio->seQueue) n += se.id == static_cast<int>(clip) ? 1 : 0;
    return n;
  }

  // A computer-controlled racer with its body and collider, as the racer template has.
  SingleRaceCPU* MakeRacer(int npcID, engine::Vector3 position) {
    auto* go = engine::GameObject::Create("PF_SingleRaceCPU_" + std::to_string(npcID));
    go->transform()->SetPosition(position);
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->useGravity = false;
    rb->isKinematic = true;
    auto* col = go->AddComponent<engine::CapsuleCollider>();
    col->radius = 0.6f;
    col->height = 1.8f;
    auto* cpu = go->AddComponent<SingleRaceCPU>();
    cpu->npcID = npcID;
    return cpu;
  }

  AudioManager* audio = nullptr;
  engine::GameObject* wandRoot = nullptr;
  engine::GameObject* wand = nullptr;
  engine::GameObject* start = nullptr;
  engine::GameObject* battleObject = nullptr;
  SinglePlayBattleManager* battle = nullptr;
  SinglePlayBattleBulletManager* bullets = nullptr;
  SinglePlayBattleNPCBulletManager* npcBullets = nullptr;
  RaceDriver* driver = nullptr;
};

}  // namespace battle_test
