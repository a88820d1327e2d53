/*
 * Tests the two lock-on weapons and their markers against a small ghost field that keeps its dead
 * ghosts in a set. A test places ghosts relative to the player's head, then builds a weapon, which
 * receives the ghost list and asks the field whether a ghost is dead, what kind it is and where it
 * stands. Locking on picks targets and either shows markers for the player or fires at once for
 * the partner. Bullets that touch a ghost report back to the field, and the weapon and markers
 * react to the changed set on later frames. The last test checks the shipped templates instead.
 */
#include <gtest/gtest.h>

#include <set>

#include "battle/ghosts/SinglePlayBattleAutoAimBulletManager.h"
#include "battle/ghosts/SinglePlayBattleHomingBulletManager.h"
#include "battle/ghosts/SinglePlayBattleLockOnMarkerManager.h"
#include "battle/weapons/LockOnSelection.h"
#include "core/sceneflow/GameInstance.h"
#include "core/state/InputManager.h"
#include "engine/jobs/TransformAccess.h"
#include "engine/render/Renderer.h"
#include "battle/BattleFixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// A ghost field that kills what a bullet touches, as the hunt's ghost manager does for every
// kind but the boss (ghost 1).
class KillingGhostField : public engine::Component, public BattleGhostField {
 public:
  std::set<int> dead;
  std::vector<engine::Ref<GameObject>> ghosts;
  void Init(SinglePlayBattleManager*, GameObject*) override {}
  std::vector<engine::Ref<GameObject>> AllGhostList() const override { return ghosts; }
  void GameStart() override {}
  void GameEnd() override {}
  void PlayerWarpStart() override {}
  void PlayerWarpEnd() override {}
  // Ghosts are found by the number in their name, and an unknown id gives the zero position.
  Vector3 GetGhostPositionByID(int id) const override {
    for (const auto& g : ghosts)
      if (g && LockOnSelection::GhostIdOf(g->name()) == id) return g->transform()->position();
    return {};
  }
  GameObject* GhostPacerObject() const override { return nullptr; }
  // The target sits on the hit collider, a child of the ghost, so the id comes from the parent's
  // name. The interface is not a component itself, hence the dynamic_cast. A failed cast or a
  // missing parent gives -1, which the comparison rejects together with the boss.
  void BulletHitsGhost(BattleGhostTarget& target) override {
    auto* c = dynamic_cast<engine::Component*>(&target);
    GameObject* ghost = c && c->transform()->parent() ? c->transform()->parent()->gameObject() : nullptr;
    const int id = ghost ? LockOnSelection::GhostIdOf(ghost->name()) : -1;
    if (id > BattleGhostField::kBossGhostID) dead.insert(id);
  }
  // The functions capture this field and read its set at each call, so a kill shows at once in
  // every weapon and marker manager that holds them. The field must outlive those holders.
  LockOnGhostQueries Queries() {
    LockOnGhostQueries q;
    q.isDead = [this](int id) { return dead.count(id) > 0; };
    q.typeOf = [](int id) { return id == kBossGhostID ? BattleGhostType::BOSS : BattleGhostType::FOLLOW; };
    q.positionOf = [this](int id) { return GetGhostPositionByID(id); };
    return q;
  }
};

class LockOnWeaponTest : public battle_test::BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    field = GameObject::Create("Ghosts")->AddComponent<KillingGhostField>();
    StartMagicScene();
    InputManager* input = GameInstance::InputManager();
    ASSERT_TRUE(input && input->cameraTransform);
    // The head is taken from the input manager, which is why the magic scene has to be started
    // before.
    head = input->cameraTransform.get();
    RunFrames(1);
  }

  // A ghost with its model (what the visibility test reads) and its hit collider, placed
  // `ahead` along the head's view and `side` to its right.
  GameObject* Ghost(int id, float ahead, float side = 0) {
    // The number in the name is the ghost's only id here; queries, hits and lock-on results all
    // parse it.
    GameObject* g = GameObject::Create("Ghost_" + std::to_string(id));
    g->transform()->SetPosition(head->position() + head->forward() * ahead + head->right() * side);
    GameObject* model = GameObject::Create("Model", g->transform());
    model->AddComponent<engine::MeshRenderer>();
    GameObject* hit = GameObject::Create("SinglePlayHuntGhostCollider", g->transform());
    hit->transform()->SetLocalPosition({});
    // Kinematic, so physics reports contacts but does not push the ghost from its place.
    hit->AddComponent<engine::Rigidbody>()->isKinematic = true;
    hit->AddComponent<engine::SphereCollider>()->radius = 1.5f;
    hit->AddComponent<battle_test::FakeGhostTarget>();
    field->ghosts.emplace_back(g);
    return g;
  }

  template <class Weapon>
  Weapon* MakeWeapon(const char* prefab, int fireNum, float interval = 5) {
    // Ghosts have to exist before this call, because the weapon gets a copy of the list as it is
    // now; one added later must be handed over again through allGhostList. The markers are built
    // first, since the weapon's setup needs them, and GameStart comes last.
    auto* markerObject = GameObject::Create("Markers");
    markers = markerObject->AddComponent<SinglePlayBattleLockOnMarkerManager>();
    markers->lockOnMarkerPrefab.path = "templates/battle/PF_SinglePlayBattleLockOnMarker";
    markers->Setup(1.5f, nullptr, battle, field, head->gameObject());
    markers->ghosts = field->Queries();
    markers->SetGameStart();
    Weapon* w = GameObject::Create("Weapon")->AddComponent<Weapon>();
    w->bulletPrefab.path = prefab;
    // Six bullets against salvos of at most three leave slots unused, so the tests can see that
    // the lowest ones are taken.
    w->bulletNum = 6;
    BattleLockOnWeaponSetup s;
    s.totals.bulletSpeed = 60;
    s.totals.bulletSize = 1;
    s.totals.bulletFireInterval = interval;
    s.totals.bulletFireNum = fireNum;
    s.lockOnAngle = 20;
    s.lockOnRange = 150;
    s.autoAimBulletMoveSpeedAcceleration = 4;
    s.battleManager = battle;
    s.ghostManager = field;
    s.allGhostList = field->ghosts;
    s.lockOnMarkerManager = markers;
    GameObject* partnerObject = GameObject::Create("Partner");
    // Three units to the side, so that a bullet starting at the partner can be told from one
    // starting at the wand.
    partnerObject->transform()->SetPosition(head->position() + head->right() * 3);
    partner = partnerObject->AddComponent<SingleRacePartner>();
    s.partnerOfPlayer = partner;
    w->Setup(s);
    // Assigned after Setup, so the field's answers replace whatever Setup may have put there.
    w->ghosts = field->Queries();
    w->GameStart();
    return w;
  }

  static std::vector<int> Ids(const std::vector<engine::Ref<GameObject>>& list) {
    std::vector<int> ids;
    for (const auto& g : list) ids.push_back(LockOnSelection::GhostIdOf(g->name()));
    return ids;
  }

  KillingGhostField* field = nullptr;
  engine::Transform* head = nullptr;
  SinglePlayBattleLockOnMarkerManager* markers = nullptr;
  SingleRacePartner* partner = nullptr;
};

}  // namespace

TEST_F(LockOnWeaponTest, TheThreeNearestOfFiveAreLockedTiesInOrderTheBossAndTheDeadNever) {
  Ghost(1, 10);       // the boss, nearest of all
  Ghost(2, 60);
  Ghost(3, 40, 0.0f);
  Ghost(4, 40, 0.0f);  // the same distance as 3: after it, as listed
  Ghost(5, 20);
  Ghost(6, 80);
  Ghost(7, 15);        // dead
  // Its distance is about 134.5, within the range of 150, and its direction about 42 degrees off
  // the view, so the angle alone rules it out.
  Ghost(8, 100, 90);   // outside the cone
  field->dead.insert(7);
  auto* w = MakeWeapon<SinglePlayBattleAutoAimBulletManager>("templates/battle/PF_SinglePlayBattleAutoAimBullet", 3);
  audio->seQueue.clear();

  // False asks for the player's lock-on and true for the partner's.
  ASSERT_TRUE(w->LockOnTargets(false));
  // Of the lockable ghosts, 5 is at 20, 3 and 4 at 40, 2 at 60 and 6 at 80, so the three places
  // are used up before 2 and 6.
  EXPECT_EQ(Ids(w->enemyInLockOnAreaList), (std::vector<int>{5, 3, 4}));
  // The player's lock-on shows a marker per locked ghost, with one lock-on sound, and fires nothing itself.
  EXPECT_EQ(markers->ShownMarkerCount(), 3);
  EXPECT_EQ(Queued(MS_InGame_AC_Enum::SE_MPBattle_Lockon), 1);
  EXPECT_EQ(w->FlyingBulletCount(), 0);

  // The partner's fires at once from the lowest slots, nearest ghost first, without markers.
  markers->DeleteLockOnMarker();
  // The markers were cleared just before, so a count of zero afterwards shows that this lock-on
  // added none.
  ASSERT_TRUE(w->LockOnTargets(true));
  EXPECT_EQ(markers->ShownMarkerCount(), 0);
  EXPECT_EQ(Queued(MS_InGame_AC_Enum::SE_MPBattle_Homing), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(w->bulletStructArray[i].targetGhostID, (std::vector<int>{5, 3, 4})[i]);
  EXPECT_EQ(w->FlyingBulletCount(), 3);
  // They start at the partner but head along the wand-to-ghost line.
  const Vector3 fromWand = (field->ghosts[4]->transform()->position() - wand->transform()->position()).normalized();
  // No frame has run since the shot, so the bullet is still at its starting point. Slot 0 aims at
  // ghost 5, the fifth entry in the field's list.
  EXPECT_EQ(w->bulletArray[0]->transform()->position(), partner->transform()->position());
  EXPECT_NEAR(Vector3::Angle(w->bulletStructArray[0].moveVector, fromWand), 0.0f, 0.05f);
}

TEST_F(LockOnWeaponTest, NothingLockableReturnsFalseSilentlyAndNothingFiresAfterTheEnd) {
  Ghost(1, 10);
  // One unit beyond the lock-on range of 150; the only other ghost is the boss, so nothing is left
  // to lock.
  Ghost(2, 151);  // beyond the range
  auto* w = MakeWeapon<SinglePlayBattleHomingBulletManager>("templates/battle/PF_SinglePlayBattleHomingBullet", 3);
  audio->seQueue.clear();
  EXPECT_FALSE(w->LockOnTargets(false));
  EXPECT_EQ(Queued(MS_InGame_AC_Enum::SE_MPBattle_Lockon), 0);

  Ghost(3, 30);
  // The weapon keeps its own list, so it has to be told about ghost 3. With a lockable ghost in
  // reach, the refusal below can come only from GameEnd.
  w->allGhostList = field->ghosts;
  w->GameEnd();
  EXPECT_FALSE(w->LockOnTargets(true));
  EXPECT_EQ(w->FlyingBulletCount(), 0);
}

TEST_F(LockOnWeaponTest, AHomingBulletWhoseGhostDiesFliesOnStraight) {
  // 10 to the side at 60 ahead is about 9.5 degrees, inside the lock-on angle but off the straight
  // line, so the bullet has steering to do.
  Ghost(2, 60, 10);
  auto* w = MakeWeapon<SinglePlayBattleHomingBulletManager>("templates/battle/PF_SinglePlayBattleHomingBullet", 1);
  ASSERT_TRUE(w->LockOnTargets(true));
  RunFrames(1);
  // The first step already brakes, steers and caps the burst of 150 to the limit of 60.
  EXPECT_NEAR(w->bulletStructArray[0].moveVector.magnitude(), 60.0f, 1e-3f);
  // Only the set changes; the bullet learns of it through the isDead query during the next frame.
  field->dead.insert(2);
  RunFrames(1);
  ASSERT_EQ(w->bulletStructArray[0].currentState, SinglePlayBattleLockOnBullet::LockOnBulletState::STRAIHT);
  const Vector3 v = w->bulletStructArray[0].moveVector;
  const Vector3 p = w->bulletArray[0]->transform()->position();
  RunFrames(10);
  // Exact equality is meant: once flying straight the bullet neither steers nor changes speed, so
  // the vector must not change at all.
  EXPECT_EQ(w->bulletStructArray[0].moveVector, v);
  const Vector3 moved = w->bulletArray[0]->transform()->position() - p;
  EXPECT_NEAR(Vector3::Angle(moved, v), 0.0f, 0.1f);
  EXPECT_NEAR(moved.magnitude(), v.magnitude() * 10 * static_cast<float>(kFrame), 1e-2f);
}

TEST_F(LockOnWeaponTest, HoldingTheTriggerTheAutoAimWeaponKillsAGhostItLocksOnto) {
  // Off the wand's own axis: the shot goes at the ghost, not where the wand points.
  Ghost(2, 40, 8);
  auto* w = MakeWeapon<SinglePlayBattleAutoAimBulletManager>("templates/battle/PF_SinglePlayBattleAutoAimBullet", 1);
  WandTrigger(true);
  // The weapon is built with a fire interval of 5 seconds, so the wait of 6 seconds covers one
  // full interval and a little more.
  ASSERT_TRUE(RunUntil([&] { return w->FlyingBulletCount() > 0; }, 72 * 6));
  EXPECT_FALSE(w->isReadyToFire);
  EXPECT_EQ(markers->ShownMarkerCount(), 1);
  ASSERT_TRUE(RunUntil([&] { return field->dead.count(2) > 0; }, 72 * 3));
  // Gives the weapon and the marker manager time to notice the kill: the bullet goes back to its
  // parking place and the marker is released.
  RunFrames(2);
  EXPECT_EQ(w->FlyingBulletCount(), 0);
  EXPECT_EQ(w->bulletArray[0]->transform()->position().x, SinglePlayBattleLockOnBullet::kParkedCoordinate);
  // Its marker is freed the frame after the kill.
  EXPECT_EQ(markers->ShownMarkerCount(), 0);
}

TEST_F(LockOnWeaponTest, AMarkerSitsTwentyUnitsOutOnTheLineToItsGhostForItsTime) {
  GameObject* g = Ghost(2, 90, 12);
  MakeWeapon<SinglePlayBattleAutoAimBulletManager>("templates/battle/PF_SinglePlayBattleAutoAimBullet", 1);
  markers->IndicateLockOnMarker({2});
  RunFrames(1);
  const Vector3 at = markers->lockOnMarkerArray[0]->transform()->position();
  // The ghost is about 91 units away, yet the marker stays at a fixed distance from the head; only
  // its direction comes from the ghost.
  EXPECT_NEAR(Vector3::Distance(at, head->position()), 20.0f, 1e-3f);
  EXPECT_NEAR(Vector3::Angle(at - head->position(), g->transform()->position() - head->position()), 0.0f, 0.05f);
  // Just longer than the 1.5 seconds passed to the markers' Setup, after which the marker must be
  // hidden and parked although the ghost still lives.
  RunSeconds(1.6);
  EXPECT_EQ(markers->ShownMarkerCount(), 0);
  EXPECT_EQ(markers->lockOnMarkerArray[0]->transform()->position().x, SinglePlayBattleLockOnMarker::kParkedCoordinate);
}

TEST_F(LockOnWeaponTest, TheGhostManagersTemplateCarriesTheMarkersAndBothWeaponsWithLoadableTemplates) {
  const engine::Prefab* prefab = engine::Prefab::Load("templates/battle/PF_SinglePlayBattleGhostManager");
  ASSERT_NE(prefab, nullptr);
  GameObject* go = engine::Instantiate(*prefab);
  auto* shippedMarkers = go->GetComponentInChildren<SinglePlayBattleLockOnMarkerManager>();
  auto* autoAim = go->GetComponentInChildren<SinglePlayBattleAutoAimBulletManager>();
  auto* homing = go->GetComponentInChildren<SinglePlayBattleHomingBulletManager>();
  ASSERT_TRUE(shippedMarkers && autoAim && homing);
  EXPECT_NE(shippedMarkers->lockOnMarkerPrefab.get(), nullptr);
  EXPECT_EQ(autoAim->WeaponBulletType(), 1);
  EXPECT_EQ(homing->WeaponBulletType(), 2);
  // Both weapons are checked through their common base, so whatever the loop asks for holds for
  // either bullet template.
  for (SinglePlayBattleLockOnWeapon* w : {static_cast<SinglePlayBattleLockOnWeapon*>(autoAim),
                                          static_cast<SinglePlayBattleLockOnWeapon*>(homing)}) {
    const engine::Prefab* bullet = w->bulletPrefab.get();
    ASSERT_NE(bullet, nullptr);
    GameObject* b = engine::Instantiate(*bullet);
    auto* piece = b->GetComponent<SinglePlayBattleLockOnBullet>();
    ASSERT_NE(piece, nullptr);
    EXPECT_NE(piece->bulletEffect.get(), nullptr);
    auto* trigger = b->GetComponent<engine::Collider>();
    ASSERT_NE(trigger, nullptr);
    // A trigger reports what it touches without pushing it, so a bullet can hit a ghost without a
    // collision response.
    EXPECT_TRUE(trigger->isTrigger);
  }
  // The flight test above counts on this burst of 150, so a changed template value shows up here.
  EXPECT_EQ(homing->homingBulletInitialSpeed, 150.0f);
  EXPECT_EQ(homing->moveSpeedDeceleration, 5.0f);
}
