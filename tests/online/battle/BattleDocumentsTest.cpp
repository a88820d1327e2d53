// The shipped battle documents hold every object the battle looks up, and the tool that
// writes them would write them as they are.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Application.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/net/NetworkResourceList.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "flight/effects/BuffEffectManager.h"
#include "engine/ui/Button.h"
#include "online/battle/EnemyCollider.h"
#include "online/battle/EnemySyncController.h"
#include "online/battle/MultiBattleEnemyLarge.h"
#include "online/battle/MultiBattleEnemyMedium.h"
#include "online/battle/MultiBattleLockOnCollider.h"
#include "online/battle/MultiBattleLockOnGuidedBullet.h"
#include "online/battle/MultiBattleLockOnManager.h"
#include "online/battle/MultiBattleMagicBulletFiredBullet.h"
#include "online/battle/MultiBattleMagicBulletManager.h"
#include "online/battle/MultiBattleMiniMapUI.h"
#include "online/battle/MultiBattleMiniMapUIIcon.h"
#include "online/battle/MultiBattlePartner.h"
#include "online/battle/MultiBattleSceneManager.h"
#include "online/battle/MultiPlayerMapManager.h"
#include "online/battle/NetworkAttackObject.h"
#include "online/battle/NetworkPickupObject.h"
#include "online/battle/PlayerSyncController.h"
#include "online/battle/PlayerUIController.h"
#include "support/EngineFixture.h"
#include "support/ToolOutput.h"

namespace {

class BattleDocumentsTest : public testing_support::EngineFixture {};

// Active or not.
engine::GameObject* FindAny(const std::string& name) {
  // The visitor returns false at the first match, which ends the walk, so with several objects of
  // one name the first visited wins. The result is null when no object matches.
  engine::GameObject* found = nullptr;
  engine::ForEachObjectInScenes(true, [&](engine::GameObject* go) {
    if (go->name() == name) found = go;
    return found == nullptr;
  });
  return found;
}

// Both language scenes go through the same checks, one at a time. ASSERT guards what later lines
// dereference and leaves the test on failure, while EXPECT lets the remaining checks run and
// report as well.
TEST_F(BattleDocumentsTest, TheMasterSceneHoldsWhatTheBattleLooksUp) {
  for (const char* scene : {"MS_MultiPlayer_Gameplay_ja_JP", "MS_MultiPlayer_Gameplay_en_US"}) {
    // The language is streamed into the failure text, because otherwise a failed load would not
    // tell which of the two scenes is missing.
    ASSERT_NE(engine::SceneManager::LoadScene(scene), nullptr) << scene;
    auto* manager = engine::FindObjectOfType<MultiBattleSceneManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->playerTemplateName, "PF_MultiBattlePlayer");
    ASSERT_TRUE(manager->multiBattleMiniMap);
    EXPECT_NE(manager->GetComponent<engine::NetworkView>(), nullptr);
    // These are looked up with FindAny, so an object that starts switched off still counts as
    // present. The spelling "Mulit" belongs to the objects' names and must match them letter for
    // letter; changing it in one place breaks the lookup.
    for (const char* name : {"NetworkRoomManager", "IconPlayerOrigin", "IconNPCOrigin", "MiniMap", "PF_MulitBattleLockOnColliderParent",
                             "PF_MulitBattleLockOnCollider", "ChargeGauge", "ChargeGaugeCircle", "LockOnMarker", "PF_FrontDisplayCamera",
                             "SM_Wand", "DummyBroom", MultiBattleSceneManager::kRefreshObjectName})
      EXPECT_NE(FindAny(name), nullptr) << scene << " has no " << name;
    // Mini-map: nine status panels with their three texts; both icon templates with four colours.
    manager->multiBattleMiniMap->Init();
    // The size is asserted before the loop, since a loop over an empty array would pass without
    // checking a single panel. The && chain in the loop fails a panel as soon as one of its parts
    // is unset.
    ASSERT_EQ(manager->multiBattleMiniMap->enemyStatusPanelArray.size(), 9u);
    for (auto& p : manager->multiBattleMiniMap->enemyStatusPanelArray) EXPECT_TRUE(p.canvasGroup && p.nameText && p.hpText && p.itemText);
    for (const char* icon : {"IconPlayerOrigin", "IconNPCOrigin"}) {
      auto* i = engine::GameObject::Find(icon)->GetComponent<MultiBattleMiniMapUIIcon>();
      ASSERT_NE(i, nullptr) << icon;
      // Init gets null instead of a player, so all four colour images have to be there without
      // one. It runs before the images are read.
      i->Init(nullptr);
      EXPECT_TRUE(i->imageRed && i->imageBlue && i->imageGreen && i->imageYellow) << icon;
    }
    EXPECT_NE(engine::GameObject::Find("PF_MulitBattleLockOnCollider")->GetComponent<MultiBattleLockOnCollider>(), nullptr);
    auto* lockOn = engine::FindObjectOfType<MultiBattleLockOnManager>();
    ASSERT_NE(lockOn, nullptr);
    // The lock-on is set up with the object tagged Player, as it needs one to start from, and its
    // marker list, gauge image and collider are read only after that.
    lockOn->Init(engine::GameObject::FindWithTag("Player"));
    EXPECT_EQ(lockOn->lockOnMarkerList.size(), 8u);
    EXPECT_TRUE(lockOn->chargeGaugeCircleImage && lockOn->lockOnCollider);
    // The wand's manager only has to exist in the scene here; the row it plays with is checked in
    // EveryPartThatNamesARowTakesTheShippedRow.
    EXPECT_NE(engine::FindObjectOfType<MultiBattleMagicBulletManager>(), nullptr);
    // Every networked template is on the scene's resource list.
    for (const char* r : {"PF_MultiBattlePlayer", "PF_MultiplayerItem_ItemBox", "PF_MultiplayerItem_Bomb", "PF_MultiplayerItem_Laser",
                          "PF_MultiplayerItem_Laser_Cone", "PF_MultiBattleLockOnGuidedBulletManager", "PF_MultiBattleMagicBulletFiredBullet"})
      EXPECT_NE(engine::NetworkResourceList::Find(r), nullptr) << r;
    // The loop walks a copy of the scene list, because unloading can change the list itself and
    // would upset an iteration over it.
    for (auto* s : std::vector<engine::Scene*>(engine::SceneManager::LoadedScenes())) engine::SceneManager::UnloadSceneAsync(s);
    // Unloading is asynchronous. The frames give it time to finish before the next language loads;
    // otherwise FindObjectOfType could return the manager of the scene that is on its way out, and
    // the second pass would test the first scene again.
    RunFrames(3);
  }
}

// Loads the map by itself, without the master scene, so everything checked here has to come from
// the map document.
TEST_F(BattleDocumentsTest, TheMapHoldsItsPointsGhostsAndStateEvents) {
  ASSERT_NE(engine::SceneManager::LoadScene("SC_MultiBattle_Map_01"), nullptr);
  auto* map = engine::FindObjectOfType<MultiPlayerMapManager>();
  ASSERT_NE(map, nullptr);
  // SceneInit comes before the counts, so the map's own set-up has run by the time its point
  // arrays and events are read.
  auto init = map->SceneInit();
  EXPECT_EQ(map->startPositionArray.size(), 10u);
  EXPECT_EQ(map->restartPositionArray.size(), 3u);
  // The count is exact for both events, so a doubled entry fails here just as a lost one does.
  EXPECT_EQ(map->OnPlay.callCount(), 1);
  EXPECT_EQ(map->OnEnd.callCount(), 1);
  int pops = 0;
  // Unlike FindAny, this walk passes false and so leaves out inactive objects: a pop point that is
  // switched off is not counted. It returns true each time to reach the last object, and adds the
  // comparison's result, 1 or 0, to the sum. Any object whose name merely contains the text
  // counts, so a parent named that way would raise the total above six.
  engine::ForEachObjectInScenes(false, [&](engine::GameObject* go) {
    pops += go->name().find("ItemPopPoint") != std::string::npos;
    return true;
  });
  EXPECT_EQ(pops, 6);
  auto large = engine::FindObjectsOfType<MultiBattleEnemyLarge>();
  auto medium = engine::FindObjectsOfType<MultiBattleEnemyMedium>();
  EXPECT_EQ(large.size(), 4u);
  EXPECT_EQ(medium.size(), 4u);
  // Large and medium ghosts share this component, so one loop covers both kinds. The name goes
  // into most messages because the failing ghost could not be told from its neighbours otherwise.
  for (auto* sync : engine::FindObjectsOfType<EnemySyncController>()) {
    EXPECT_NE(sync->name().find("PF_MultiplayerEnemy"), std::string::npos) << "the lock-on finds ghosts by name";
    EXPECT_TRUE(sync->enemyObject) << sync->name();
    EXPECT_EQ(sync->deathEffectParticleArray.size(), 1u) << sync->name();
    EXPECT_NE(sync->GetComponent<engine::NetworkView>(), nullptr);
    auto* collider = sync->gameObject()->GetComponentInChildren<EnemyCollider>();
    ASSERT_NE(collider, nullptr) << sync->name();
    // Comparing with this very ghost is stricter than a null check: a reference copied from a
    // neighbouring ghost would be set and still be wrong.
    EXPECT_EQ(collider->enemySyncController.get(), sync);
    EXPECT_EQ(collider->transform()->parent(), sync->transform()) << "the lock-on takes the collider's parent as the ghost";
    for (const char* fx : {"DebuffEffect", "StunEffect"}) EXPECT_NE(sync->transform()->Find(fx), nullptr) << sync->name() << " " << fx;
  }
}

// Each template is loaded, instantiated and then inspected as a live object, so references between
// its parts are checked after they have been carried over to the copy, not just in the document.
TEST_F(BattleDocumentsTest, TheTemplatesCarryTheirParts) {
  const engine::Prefab* player = engine::Prefab::Load("templates/online/PF_MultiBattlePlayer");
  ASSERT_NE(player, nullptr);
  auto* p = engine::Instantiate(*player)->GetComponent<PlayerSyncController>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->nameText && p->avatarObject && p->playerUIController && p->playerColliderObject);
  auto* ui = p->playerUIController.get();
  // One frame passes before the interface is inspected, so that what it sets up in its first frame
  // is in place when the arrays are read.
  RunFrames(1);
  // Four rows are required in both panels, one for each place in the round. As with the mini-map,
  // the sizes are asserted first so that the loops below cannot pass on empty arrays.
  ASSERT_EQ(ui->playerScoreArray.size(), 4u);
  ASSERT_EQ(ui->resultTextArray.size(), 4u);
  for (auto& r : ui->playerScoreArray) EXPECT_TRUE(r.nameText && r.largeEnemyKillText && r.mediumEnemyKillText && r.smallEnemyKillText);
  // A result row needs a score and a rank text on top of the name and kill texts. No small-enemy
  // text is asked of it, unlike the score rows above.
  for (auto& r : ui->resultTextArray) EXPECT_TRUE(r.nameText && r.largeEnemyKillText && r.mediumEnemyKillText && r.scoreText && r.rankText);
  ASSERT_TRUE(ui->gameStartButton);
  EXPECT_NE(ui->gameStartButton->GetComponent<engine::Collider>(), nullptr) << "the hand pointer needs a collider to hit";
  EXPECT_EQ(ui->gameStartButton->gameObject()->layer(), 5) << "the hand pointer's ray sees the interface layer only";
  EXPECT_TRUE(ui->countDownText && ui->waitCanvasGroup && ui->resultCanvasGroup && ui->timeText && !ui->totalScoreText.empty());

  const engine::Prefab* partner = engine::Prefab::Load("templates/online/PF_MultiBattlePartner");
  ASSERT_NE(partner, nullptr);
  auto* pa = engine::Instantiate(*partner)->GetComponent<MultiBattlePartner>();
  ASSERT_NE(pa, nullptr);
  EXPECT_TRUE(pa->tailLine);
  for (const char* m : {"SK_Mirt_Uniform_Flying_LOD0_Mirt", "SK_Pelva_Uniform_Flying_LOD0_Pelva", "SK_Orvy_Uniform_Flying_LOD0_Orvy"})
    EXPECT_NE(pa->transform()->Find(m), nullptr) << m;

  // Pairs a template with the attack type its component must carry. Five templates cover four
  // types, because the laser and its cone both count as Laser.
  struct Attack {
    const char* path;
    NetworkAttackObject::AttackType type;
  };
  for (const Attack a : {Attack{"PF_MultiplayerItem_Bomb", NetworkAttackObject::AttackType::Bomb},
                         Attack{"PF_MultiplayerItem_Laser", NetworkAttackObject::AttackType::Laser},
                         Attack{"PF_MultiplayerItem_Laser_Cone", NetworkAttackObject::AttackType::Laser},
                         Attack{"PF_MultiBattleLockOnGuidedBulletManager", NetworkAttackObject::AttackType::LockOn},
                         Attack{"PF_MultiBattleMagicBulletFiredBullet", NetworkAttackObject::AttackType::MagicBullet}}) {
    const engine::Prefab* t = engine::Prefab::Load(std::string("templates/online/") + a.path);
    ASSERT_NE(t, nullptr) << a.path;
    // A fresh copy is made for each template, and both components are looked up on its root
    // object, so one sitting on a child would not satisfy the check.
    auto* go = engine::Instantiate(*t);
    auto* attack = go->GetComponent<NetworkAttackObject>();
    ASSERT_NE(attack, nullptr) << a.path;
    EXPECT_EQ(attack->attackType, a.type) << a.path;
    EXPECT_NE(go->GetComponent<engine::NetworkView>(), nullptr) << a.path;
  }
  auto* holder = engine::Instantiate(*engine::Prefab::Load("templates/online/PF_MultiBattleLockOnGuidedBulletManager"));
  // Passing true includes inactive children, so bullets that wait switched off are counted. There
  // are eight, as many as the lock-on markers in the master scene, so each marker can have a
  // bullet.
  EXPECT_EQ(holder->GetComponentsInChildren<MultiBattleLockOnGuidedBullet>(true).size(), 8u);
  auto* bullet = engine::Instantiate(*engine::Prefab::Load("templates/online/PF_MultiBattleMagicBulletFiredBullet"));
  EXPECT_TRUE(bullet->GetComponent<MultiBattleMagicBulletFiredBullet>()->rendererObject);
  auto* box = engine::Instantiate(*engine::Prefab::Load("templates/online/PF_MultiplayerItem_ItemBox"));
  EXPECT_NE(box->GetComponent<NetworkPickupObject>(), nullptr);
}

// What the templates show of a player: the partner's trail takes the colour of its player's id
// (the trail carried no trail colours, so every partner flew with the template's), and a
// remote player's copy shows the buff state its owner streams (the copy had no buff look).
TEST_F(BattleDocumentsTest, ThePartnersTrailAndARemotePlayersBuffLookComeFromTheTemplates) {
  const engine::Prefab* partnerTemplate = engine::Prefab::Load("templates/online/PF_MultiBattlePartner");
  const engine::Prefab* playerTemplate = engine::Prefab::Load("templates/online/PF_MultiBattlePlayer");
  ASSERT_TRUE(partnerTemplate && playerTemplate);
  // One player serves all five cases below and only its id changes between them, which shows that
  // the colour follows the id and not the player object.
  auto* player = engine::Instantiate(*playerTemplate)->GetComponent<PlayerSyncController>();
  ASSERT_NE(player, nullptr);
  RunFrames(1);
  struct Case {
    int id;
    const char* colour;  // in the trail material's name; nullptr: the template's material stays
  };
  for (const Case c : {Case{1, "Red"}, Case{2, "Blue"}, Case{3, "Green"}, Case{4, "Yellow"}, Case{5, nullptr}}) {
    // Every case gets a new partner. With a reused one, the material noted as "before" would be
    // the colour left by the previous case, and the case without a colour would compare against
    // the wrong material.
    auto* go = engine::Instantiate(*partnerTemplate);
    auto* partner = go->GetComponent<MultiBattlePartner>();
    ASSERT_TRUE(partner && partner->tailLine);
    auto* trail = partner->tailLine->GetComponent<engine::TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    const engine::MaterialPtr before = trail->sharedMaterial();
    // The id has to be set before Init and StartMove, since the partner takes its colour from this
    // player during those calls.
    player->PlayerIdNum = c.id;
    partner->Init(player, go, go, false, {});
    partner->StartMove();
    EXPECT_TRUE(partner->tailLine->activeSelf()) << "id " << c.id;
    const engine::MaterialPtr after = trail->sharedMaterial();
    if (!c.colour) {
      // This compares the material pointers, so an equal-looking copy would fail: with id 5 the
      // trail must still hold the very same shared material.
      EXPECT_EQ(after, before) << "an id without a colour keeps the template's trail";
      continue;
    }
    ASSERT_NE(after, nullptr) << "id " << c.id;
    // The colour only has to appear somewhere in the material's name. Id 2, for example, passes
    // with any name that contains "Blue".
    EXPECT_NE(after->name().find(c.colour), std::string::npos) << "id " << c.id << " flies with " << after->name();
  }

  // The remote copy (not the owner's) follows the streamed buff state with its buff look.
  auto* look = player->buffEffectManager ? player->buffEffectManager->GetComponent<BuffEffectManager>() : nullptr;
  ASSERT_NE(look, nullptr) << "the player template's buff object has no buff look";
  // The component holds separate effect objects for NPCs and players. The test follows its isNPC
  // flag, so it watches the pair that this copy would show rather than assuming one.
  const auto& dash = look->isNPC ? look->constantDashEffect_NPC : look->constantDashEffect_Player;
  const auto& curse = look->isNPC ? look->constantCurseEffect_NPC : look->constantCurseEffect_Player;
  ASSERT_TRUE(dash && curse);
  struct Buff {
    int status;
    bool dashShown, curseShown;
  };
  // The order matters: going from 1 to 2 shows that the dash effect goes off when the curse comes
  // on, and ending with 0 shows that the curse goes off too. Starting with 0 would prove only that
  // nothing was on yet.
  for (const Buff b : {Buff{1, true, false}, Buff{2, false, true}, Buff{0, false, false}}) {
    // Writing the field stands in for the value arriving over the network; the frame after it lets
    // the player pass the state on to its effects.
    player->currentBuffStatus = b.status;
    RunFrames(1);
    EXPECT_EQ(dash->activeSelf(), b.dashShown) << "buff state " << b.status;
    EXPECT_EQ(curse->activeSelf(), b.curseShown) << "buff state " << b.status;
  }
}

// Every part that names a tuning row plays with the shipped row's values, also where the
// component's own fallback bears the row's name (the wand bullet flew at the fallback's 10
// units a second instead of the row's 60, slower than a fleeing ghost).
TEST_F(BattleDocumentsTest, EveryPartThatNamesARowTakesTheShippedRow) {
  // The scene supplies the lock-on and the wand, while the bullets come from templates
  // instantiated into it.
  ASSERT_NE(engine::SceneManager::LoadScene("MS_MultiPlayer_Gameplay_ja_JP"), nullptr);
  auto* holder = engine::Instantiate(*engine::Prefab::Load("templates/online/PF_MultiBattleLockOnGuidedBulletManager"));
  auto* bullet = engine::Instantiate(*engine::Prefab::Load("templates/online/PF_MultiBattleMagicBulletFiredBullet"));
  auto* lockOn = engine::FindObjectOfType<MultiBattleLockOnManager>();
  auto* wand = engine::FindObjectOfType<MultiBattleMagicBulletManager>();
  ASSERT_TRUE(lockOn && wand);
  auto* guided = holder->GetComponentInChildren<MultiBattleLockOnGuidedBullet>(true);
  auto* shot = bullet->GetComponent<MultiBattleMagicBulletFiredBullet>();
  ASSERT_TRUE(guided && shot);
  struct Part {
    const char* what;
    // A reference, so the comparison reads the component's own row and no copy is made. It is
    // valid here because the objects outlive the loop.
    const MultiBattleItemStatus& row;
    const char* name;
  };
  for (const Part& part : {Part{"the wand bullet", shot->multiBattleItemStatus, "MagicBullet"},
                           Part{"the wand", wand->multiBattleItemStatus, "MagicBullet"},
                           Part{"the lock-on", lockOn->multiBattleItemStatus, "LockOn"},
                           Part{"a guided bullet", guided->multiBattleItemStatus, "LockOn"},
                           Part{"the wand bullet's attack", bullet->GetComponent<NetworkAttackObject>()->multiBattleItemStatus, "MagicBullet"}}) {
    // The whole row is compared, but the message prints just two of its fields. If both pairs of
    // numbers look equal in a failure, the difference is in another field.
    const MultiBattleItemStatus shipped = MultiBattleItemStatus::Stored(part.name);
    EXPECT_TRUE(part.row == shipped) << part.what << ": speed " << part.row.BulletVelocity << " against the row's " << shipped.BulletVelocity
                                     << ", lock-on limit " << part.row.UpperLimitForLockOn << " against " << shipped.UpperLimitForLockOn;
  }
  // The bullet keeps its speed in a field apart from the row, so holding the right row does not
  // prove that it flies at that speed. This closes the gap.
  EXPECT_FLOAT_EQ(shot->speed, MultiBattleItemStatus::Stored("MagicBullet").BulletVelocity) << "the bullet flies at its row's speed";
}

// Guards against hand edits to the documents that the tool does not know about: such an edit would
// be lost the next time the tool writes them.
TEST_F(BattleDocumentsTest, TheToolWritesTheDocumentsAsShipped) {
  if (!testing_support::ToolOutput::PythonAvailable()) GTEST_SKIP() << "python3 is not available";
  testing_support::ToolOutput tool("multi_battle_scenes.py", "--root");
  ASSERT_TRUE(tool.Run()) << tool.error();
  // The difference is compared as text and not as a yes or no, so a failure prints where the
  // documents part.
  EXPECT_EQ(tool.FirstDifference(), "");
}

}  // namespace
