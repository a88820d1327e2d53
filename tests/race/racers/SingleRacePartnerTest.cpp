/*
 * Steps a racer's partner beside the player or a computer racer and checks her broom, her place,
 * her posture and her flight on the result board. Init builds her model and broom and hangs a
 * carrier with a slot under the followed object, leaving her standing. StartMove then lets each
 * step carry her with the followed object's movement and spring her towards the slot. Moving the
 * slot or the followed object is therefore how the tests steer her, and Step fixes the order in
 * which they move.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "race/racers/RaceCharacterLayerChanger.h"
#include "race/racers/RacerFixture.h"
#include "race/racers/SingleRaceCPU.h"

using namespace engine;
using Key = SingleRaceSceneManager::SingleRaceCharacterKey;

namespace {

class SingleRacePartnerTest : public racer_test::RacerFixture {
 protected:
  // A racer object carrying its SingleRaceCPU (not initialised: the partner only reads it).
  SingleRaceCPU* MakeRacer(int npcID, Vector3 position) {
    GameObject* go = GameObject::Create("PF_SingleRaceCPU_" + std::to_string(npcID));
    go->transform()->SetPosition(position);
    auto* cpu = go->AddComponent<SingleRaceCPU>();
    // Set by hand because Init, which would normally give the racer its number, is not called.
    cpu->npcID = npcID;
    return cpu;
  }

  // Race frames in which the partner is stepped as the race scene would, with `move` applied
  // to the followed object first.
  void Step(SingleRacePartner* p, int frames = 1, const std::function<void()>& move = {}) {
    for (int i = 0; i < frames; ++i) {
      // The order matters: the engine frame sets the delta time, then the followed object moves,
      // and only then does the partner step, so she sees the movement in the same frame.
      RunFrames(1);
      if (move) move();
      p->RaceSceneUpdate();
    }
  }

  static int CountChildrenNamed(GameObject* go, const std::string& name) {
    int n = 0;
    // Direct children only; each matching name adds 1 to the count.
    for (Transform* t : go->transform()->children()) n += t->gameObject()->name() == name;
    return n;
  }
};

TEST_F(SingleRacePartnerTest, KeySevenAlwaysFliesHerOwnBroom) {
  MakePlayer(3);
  struct Case {
    Key key;
    bool playerPartner;
    const char* broom;
  };
  // Broom_05_Silver is passed in every case. GRETHOLDE ignores it whomever she follows. ORVY flies
  // it with a racer, but with the player she gets PF_Broom_03_Bronze, in keeping with the 3 given
  // to MakePlayer.
  for (const Case& c : {Case{Key::GRETHOLDE, true, "PF_Broom_Gretholde (Clone)"},
                        Case{Key::GRETHOLDE, false, "PF_Broom_Gretholde (Clone)"},
                        Case{Key::ORVY, true, "PF_Broom_03_Bronze (Clone)"},
                        Case{Key::ORVY, false, "PF_Broom_05_Silver (Clone)"}}) {
    SCOPED_TRACE(std::string(EnumName(c.key)) + (c.playerPartner ? " with the player" : " with a racer"));
    SingleRacePartner* p = MakePartner("PF_SingleRacePartner");
    GameObject* target = c.playerPartner ? player : MakeRacer(1, {})->gameObject();
    p->Init(target, racer_test::Character("Orvy"), racer_test::Broom("Broom_05_Silver"), c.key, false);
    ASSERT_TRUE(p->broom);
    EXPECT_EQ(p->broom->name(), c.broom);
    EXPECT_EQ(p->broom->transform()->parent()->gameObject()->name(), "BroomPosition");
    EXPECT_NE(p->GetBroomTandrilTerminalPosition(), nullptr);
  }
}

TEST_F(SingleRacePartnerTest, InitTwiceMakesOneModelBroomCarrierAndSlotAndStandsAgain) {
  MakePlayer(1);
  SingleRacePartner* p = MakePartner("PF_SingleRacePartner(player)");
  p->Init(player, racer_test::Character("Mirt"), {}, Key::MIRT, false);
  // Kept as plain pointers to compare after the second Init, which has to reuse these objects and
  // not make new ones.
  GameObject* model = p->model.get();
  GameObject* broom = p->broom.get();
  GameObject* slot = p->targetObject.get();
  // Takes her out of STAND, so that the check further down shows the second Init putting her back.
  p->StartMove();
  p->Init(player, racer_test::Character("Mirt"), {}, Key::MIRT, false);
  EXPECT_EQ(p->model.get(), model);
  EXPECT_EQ(p->broom.get(), broom);
  EXPECT_EQ(p->targetObject.get(), slot);
  // Counted under the player, because the carrier hangs on the followed object and a second one
  // would not show among her own children.
  EXPECT_EQ(CountChildrenNamed(player, "PartnerTargetObjectParent"), 1);
  EXPECT_EQ(CountChildrenNamed(p->gameObject(), model->name()), 1);
  EXPECT_TRUE(p->IsCurrentState(SingleRacePartnerState::STAND));
  EXPECT_TRUE(p->isPlayerPartner);
  EXPECT_EQ(p->npcID, 0);
  EXPECT_EQ(p->targetObject->transform()->localPosition(), (Vector3{3, 0, 3}));
}

TEST_F(SingleRacePartnerTest, TheCarryFollowsAJumpOfHerRacerInOneStep) {
  MakePlayer(1);
  // A racer's warp, and the player's respawn (the carrier then is the object under the player).
  for (bool followsPlayer : {false, true}) {
    SCOPED_TRACE(followsPlayer ? "player respawn" : "racer warp");
    // Made in both passes but followed only in the first; in the player's pass it merely stands
    // by.
    SingleRaceCPU* cpu = MakeRacer(2, {0, 10, 0});
    GameObject* racer = followsPlayer ? player : cpu->gameObject();
    racer->transform()->SetPosition({0, 10, 0});
    SingleRacePartner* p = MakePartner("PF_SingleRacePartner", {3, 10, 3});
    p->Init(racer, racer_test::Character("Pelva"), racer_test::Broom("Broom_02_Bronze"), Key::PELVA, false);
    p->StartMove();
    // Thirty frames bring her close to rest in her slot, so the one step measured below holds
    // almost nothing but the jump.
    Step(p, 30);
    const Vector3 before = p->transform()->position();
    const Vector3 jump{400, 0, -250};
    // The jump is about 470 metres within one frame. A spring towards the slot could not cover
    // that in a single step, so her movement has to include the carrier's own. The half metre of
    // tolerance leaves room for the spring.
    Step(p, 1, [&] { racer->transform()->SetPosition(racer->transform()->position() + jump); });
    const Vector3 moved = p->transform()->position() - before;
    EXPECT_NEAR(moved.x, jump.x, 0.5f);
    EXPECT_NEAR(moved.z, jump.z, 0.5f);
    Object::DestroyImmediate(p->gameObject());
    Object::DestroyImmediate(cpu->gameObject());
  }
}

TEST_F(SingleRacePartnerTest, StartMoveForgetsTheCarriersMovementBeforeIt) {
  SingleRaceCPU* cpu = MakeRacer(1, {});
  SingleRacePartner* p = MakePartner("PF_SingleRacePartner(cpu1)", {3, 0, 3});
  p->Init(cpu->gameObject(), racer_test::Character("Selka"), racer_test::Broom("Broom_04_Silver"), Key::SELKA, false);
  // Were this movement still counted at the first step, she would land near z 503. She starts at z
  // 3, and below 10 only the first pull of the spring has acted.
  cpu->transform()->SetPosition({0, 0, 500});  // the pre-race sequence moved the racer
  p->StartMove();
  Step(p);
  EXPECT_LT(p->transform()->position().z, 10.0f);
}

TEST_F(SingleRacePartnerTest, StandingSheNeitherMovesNorSetsHerPosture) {
  SingleRaceCPU* cpu = MakeRacer(1, {});
  cpu->leftAndRightRotationAnimationLevel = 0.7f;
  SingleRacePartner* p = MakePartner("PF_SingleRacePartner(cpu1)", {10, 0, 0});
  p->Init(cpu->gameObject(), racer_test::Character("Brisca"), racer_test::Broom("Broom_01_Bronze"), Key::BRISCA, false);
  // The racer flies 20 metres away in all, so any carrying or springing while she stands would
  // show in the exact comparison below.
  Step(p, 20, [&] { cpu->transform()->SetPosition(cpu->transform()->position() + Vector3{0, 0, 1}); });
  EXPECT_EQ(p->transform()->position(), (Vector3{10, 0, 0}));
  // The parameter does not even exist yet, which shows that no posture was set, not merely that it
  // was set to 0.
  EXPECT_FALSE(p->animator->HasParameter("Roll"));

  // One step after the start is enough for her to take over the racer's roll level as it is.
  p->StartMove();
  Step(p);
  EXPECT_FLOAT_EQ(p->animator->GetFloat("Roll"), 0.7f);
}

TEST_F(SingleRacePartnerTest, SheEasesIntoHerSlotBesideAndAheadOfHerRacer) {
  SingleRaceCPU* cpu = MakeRacer(3, {});
  // She starts about 33 metres from her slot. The racer stays unturned at the origin, so the
  // slot's local position is also its place in the world.
  SingleRacePartner* p = MakePartner("PF_SingleRacePartner(cpu3)", {-20, 5, -20});
  p->Init(cpu->gameObject(), racer_test::Character("Tamarika"), racer_test::Broom("Broom_06_Silver"), Key::TAMARIKA, false);
  p->StartMove();
  Step(p, 72 * 6);
  EXPECT_LT(Vector3::Distance(p->transform()->position(), {3, 0, 3}), 0.2f);
  // Close to the player only the slot moves; the spring brings her there over time.
  p->MoveCloseToThePlayer();
  EXPECT_EQ(p->targetObject->transform()->localPosition(), (Vector3{0.6f, 0.3f, 0.3f}));
  Step(p);
  // The two slots are about 3.6 metres apart; after one step she must still be on her way, so the
  // change is no jump.
  EXPECT_GT(Vector3::Distance(p->transform()->position(), {0.6f, 0.3f, 0.3f}), 1.0f);
  Step(p, 72 * 4);
  EXPECT_LT(Vector3::Distance(p->transform()->position(), {0.6f, 0.3f, 0.3f}), 0.2f);
  // Only the slot is checked on the way back; she would follow it by the same spring.
  p->MoveToUsualPosition();
  EXPECT_EQ(p->targetObject->transform()->localPosition(), (Vector3{3, 0, 3}));
}

TEST_F(SingleRacePartnerTest, ThePlayersCarrierTurnsToTheWayOfTravelOnlyWhenThePlayerFliesFast) {
  MakePlayer(1);
  SingleRacePartner* p = MakePartner("PF_SingleRacePartner(player)");
  p->Init(player, racer_test::Character("Mirt"), {}, Key::MIRT, false);
  p->StartMove();
  Transform* carrier = p->targetObjectParent->transform();
  // Slow: the carrier keeps its yaw relative to the player and loses pitch and roll.
  carrier->SetLocalEulerAngles({20, 30, 10});
  // 0.1 metres in a frame is about 7 metres per second, slow enough for the carrier to keep its
  // heading.
  Step(p, 1, [&] { player->transform()->SetPosition(player->transform()->position() + Vector3{0.1f, 0, 0}); });
  EXPECT_NEAR(carrier->localEulerAngles().x, 0, 1e-3f);
  EXPECT_NEAR(carrier->localEulerAngles().y, 30, 1e-3f);
  EXPECT_NEAR(carrier->localEulerAngles().z, 0, 1e-3f);
  // Fast: it faces the way the player moved.
  Step(p, 1, [&] { player->transform()->SetPosition(player->transform()->position() + Vector3{2, 0, 0}); });
  // 2 metres in a frame is 144 metres per second, so the carrier gives up its yaw of 30 degrees
  // and faces along +x, the way of travel.
  EXPECT_NEAR(carrier->forward().x, 1, 1e-4f);
}

TEST_F(SingleRacePartnerTest, InMultiCameraModeThePlayersPartnerAndHerBroomAreOnTheNearLayer) {
  MakePlayer(2);
  // Layer 5 is expected for the player's partner and layer 0 for a racer's, although multi-camera
  // mode is on for both.
  for (auto [playerPartner, layer] : {std::pair{true, 5}, std::pair{false, 0}}) {
    SCOPED_TRACE(playerPartner);
    SingleRacePartner* p = MakePartner("PF_SingleRacePartner");
    GameObject* target = playerPartner ? player : MakeRacer(1, {})->gameObject();
    p->Init(target, racer_test::Character("Orvy"), racer_test::Broom("Broom_02_Bronze"), Key::ORVY, true);
    for (auto& mesh : p->model->GetComponent<RaceCharacterLayerChanger>()->bodyMeshArray)
      EXPECT_EQ(mesh->gameObject()->layer(), layer);
    // The broom is an object of its own, not part of the body meshes, so its layer has to be
    // changed separately.
    EXPECT_EQ(p->broom->transform()->Find("Mesh")->gameObject()->layer(), layer);
  }
}

TEST_F(SingleRacePartnerTest, TheWandGoesToHerHandHiddenUntilSwitchedOn) {
  SingleRacePartner* p = MakePartner("PF_SingleRacePartner(cpu1)");
  p->Init(MakeRacer(1, {})->gameObject(), racer_test::Character("Mirt"), racer_test::Broom("Broom_01_Bronze"), Key::MIRT, false);
  ASSERT_TRUE(p->wandModel);
  EXPECT_EQ(p->wandModel->transform()->parent()->gameObject()->name(), "PropPivot_R");
  // Init attaches the wand already hidden; showing and hiding it later only switches the object
  // and leaves it in her hand.
  EXPECT_FALSE(p->wandModel->activeSelf());
  p->PartnerWandActive();
  EXPECT_TRUE(p->wandModel->activeSelf());
  p->PartnerWandDeactive();
  EXPECT_FALSE(p->wandModel->activeSelf());
}

TEST_F(SingleRacePartnerTest, LookingBackFiresItsTriggerAndNeutralFiresNone) {
  SingleRacePartner* p = MakePartner("PF_SingleRacePartner(cpu1)");
  p->Init(MakeRacer(1, {})->gameObject(), racer_test::Character("Mirt"), racer_test::Broom("Broom_01_Bronze"), Key::MIRT, false);
  p->SetAnimation(SingleRacePartner::AnimationState::NUTORAL);
  // The two counts are added, so a trigger fired on either side would make the sum differ from 0.
  EXPECT_EQ(p->animator->TriggerCount("triggerLookBackLeft") + p->animator->TriggerCount("triggerLookBackRight"), 0);
  p->SetAnimation(SingleRacePartner::AnimationState::LOOK_BACK_LEFT);
  p->SetAnimation(SingleRacePartner::AnimationState::LOOK_BACK_RIGHT);
  // After both calls each count is exactly 1, so neither side fires the other's trigger.
  EXPECT_EQ(p->animator->TriggerCount("triggerLookBackLeft"), 1);
  EXPECT_EQ(p->animator->TriggerCount("triggerLookBackRight"), 1);
}

TEST_F(SingleRacePartnerTest, OnTheResultBoardSheFliesToTheTargetAndTurnsToFaceThePlayer) {
  SingleRacePartner* p = MakePartner("PF_SingleRacePartner(player)", {0, 0, 0});
  MakePlayer(1);
  p->Init(player, racer_test::Character("Mirt"), {}, Key::MIRT, false);
  GameObject* target = GameObject::Create("ResultTarget");
  target->transform()->SetPosition({4, 1, 6});
  // Turned by a quarter, so that taking over the target's rotation can be told from keeping her
  // own.
  target->transform()->SetEulerAngles({0, 90, 0});
  GameObject* cam = GameObject::Create("MainCamera");
  // The tag and the camera are in place before EndMoveAtResult, after which playerCamera must hold
  // this object.
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  cam->transform()->SetPosition({4, 1.5f, 0});
  p->StartMoveAtResult(target);
  Step(p, 72 * 3);
  EXPECT_LT(Vector3::Distance(p->transform()->position(), {4, 1, 6}), 0.1f);
  EXPECT_LT(Quaternion::Angle(p->transform()->rotation(), target->transform()->rotation()), 2.0f);
  p->EndMoveAtResult();
  ASSERT_EQ(p->playerCamera.get(), cam);
  // Another three seconds, because the turn from the target's facing of +x to the camera on the -z
  // side happens over time.
  Step(p, 72 * 3);
  // She looks at a point 0.5 below the camera.
  const Vector3 toFace = (Vector3{4, 1.0f, 0} - p->transform()->position()).normalized();
  // A dot product of 0.999 allows her to be off by about 2.5 degrees.
  EXPECT_GT(Vector3::Dot(p->transform()->forward(), toFace), 0.999f);
}

}  // namespace
