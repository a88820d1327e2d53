// A pool at rest leaves its job out: only when every bullet waits and sits bit for bit at its
// own park as a root, so that skipping the job changes nothing the job would have changed. A
// busy pool's job leaves out the bullets that are at rest in that sense.
#include "battle/weapons/BulletPool.h"

#include "battle/core/BusyIndexes.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleFixture.h"
#include "engine/GameObject.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

struct Record {
  bool waiting = true;
  Vector3 waitPosition{99999, 99999, 99999};
};

class BulletPoolRest : public testing_support::EngineFixture {};

TEST_F(BulletPoolRest, APoolIsAtRestOnlyWhenEveryBulletWaitsAtItsOwnPark) {
  enum class Change { None, OneFlies, OneMovedOff, OneParkMoved, OneUnderAParent, OneGone, NegativeZeroPark };
  const struct Case {
    const char* what;
    Change change;
    bool atRest;
    std::vector<int> busy;
  } cases[] = {
      {"all waiting at their parks", Change::None, true, {}},
      {"one in flight", Change::OneFlies, false, {2}},
      {"one moved off its park", Change::OneMovedOff, false, {1}},
      {"one whose park moved", Change::OneParkMoved, false, {3}},
      {"one under a parent (its job step works in world space)", Change::OneUnderAParent, false, {0}},
      {"one destroyed (the job skips it too)", Change::OneGone, true, {}},
      {"a park differing only in the sign of a zero", Change::NegativeZeroPark, false, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Record> records(4);
    std::vector<engine::Transform*> transforms;
    std::vector<GameObject*> made;
    for (Record& r : records) {
      if (c.change == Change::NegativeZeroPark) r.waitPosition = {0, 5, 0};
      GameObject* go = GameObject::Create("Bullet");
      go->transform()->SetPosition(r.waitPosition);
      transforms.push_back(go->transform());
      made.push_back(go);
    }
    GameObject* holder = GameObject::Create("Holder");
    switch (c.change) {
      case Change::OneFlies: records[2].waiting = false; break;
      case Change::OneMovedOff: made[1]->transform()->SetPosition({1, 2, 3}); break;
      case Change::OneParkMoved: records[3].waitPosition = {10, 10, 10}; break;
      case Change::OneUnderAParent: made[0]->transform()->SetParent(holder->transform(), true); break;
      case Change::NegativeZeroPark: records[1].waitPosition = {-0.0f, 5, 0}; break;
      default: break;
    }
    engine::TransformAccessArray array(transforms);
    if (c.change == Change::OneGone) {
      engine::Object::DestroyImmediate(made[2]);
      made.erase(made.begin() + 2);
    }
    EXPECT_EQ(PoolAtRest(records, array, [](const Record& r) { return r.waiting; }), c.atRest);
    std::vector<int> busy{7};  // filled afresh
    ListBusyIndexes(
        records, array, [](const Record& r) { return r.waiting; }, [](const Record& r) { return r.waitPosition; }, busy);
    EXPECT_EQ(busy, c.busy);
    for (GameObject* go : made) engine::Object::DestroyImmediate(go);
    engine::Object::DestroyImmediate(holder);
  }
}

// In the battle: a pool at rest whose parked bullet is moved away by someone else, or whose
// park is moved, puts the bullet back at its park on the next frame, as its job does.
class ParkedBulletTest : public battle_test::BattleFixture {};

TEST_F(ParkedBulletTest, AParkedBulletMovedAwayIsBackAtItsParkOnTheNextFrame) {
  StartBattle(RaceType::RACE);
  RunFrames(2);
  ASSERT_EQ(bullets->FlyingBulletCount(), 0);
  ASSERT_EQ(npcBullets->FlyingBulletCount(), 0);
  engine::Transform* plain = bullets->battleBulletArray[3]->transform();
  engine::Transform* racer = npcBullets->npcBulletArray[4]->transform();
  plain->SetPosition({1, 2, 3});
  racer->SetPosition({4, 5, 6});
  RunFrames(1);
  EXPECT_EQ(plain->position(), bullets->bulletStructArray[3].waitPosition);
  EXPECT_EQ(racer->position(), npcBullets->npcBulletStructArray[4].waitPosition);
  bullets->bulletStructArray[5].waitPosition = {7, 8, 9};
  RunFrames(1);
  EXPECT_EQ(bullets->battleBulletArray[5]->transform()->position(), (Vector3{7, 8, 9}));
  // A parked bullet whose look someone shows has it hidden again, as a bullet just parked does.
  bullets->battleBulletArray[6]->BulletEffectEnable(true);
  RunFrames(1);
  EXPECT_FALSE(bullets->battleBulletArray[6]->isAppereEffect);
  EXPECT_FALSE(bullets->battleBulletArray[6]->bulletEffect->activeSelf());
}

}  // namespace
