/*
 * Checks which broom model the race shows for an equipped ID, and that the shipped broom and
 * character templates have the parts the race looks up by name. The fixture builds a player with a
 * RaceBroomChanger; Init then sets up the player's own broom with its translucent copy, tags and
 * mascot seat, while MultiInit sets up another player's broom without them. Tests that need fields
 * set before Init, or other arguments, pass false to MakePlayer and make the call themselves.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/animation/Animator.h"
#include <tuple>
#include "race/items/IngameBroomObject.h"
#include "race/racers/RaceCharacterLayerChanger.h"
#include "race/racers/RacerFixture.h"

using namespace engine;

namespace {

// Says that the equipped ID has no model in the array and that the initial broom is instanced
// instead. The space before the line break is part of the text compared with the log.
constexpr const char* kIdError = "装備中のほうきIDのモデルが配列内にありません \n初期ほうきをインスタンスします";

class RaceBroomTest : public racer_test::RacerFixture {};

// Reads the layer of the "Mesh" child, not of the broom's root, so the broom must have that child;
// the template test below checks this for the shipped brooms.
int RendererLayer(GameObject* broom) { return broom->transform()->Find("Mesh")->gameObject()->layer(); }

TEST_F(RaceBroomTest, TheEquippedBroomShowsWithItsTranslucentCopyOnTheNearLayerAndTheGripTags) {
  MakePlayer(3);
  GameObject* shown = changer->playerInstanceBroom.get();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->name(), "PF_Broom_03_Bronze (Clone)");
  EXPECT_EQ(shown->transform()->parent(), changer->transform());
  EXPECT_EQ(RendererLayer(shown), 5);

  GameObject* copy = changer->translucentInstanceBroom.get();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "PF_Broom_03_Bronze (Clone)");
  EXPECT_EQ(copy->transform()->parent()->gameObject()->name(), "TranslucentBroom");
  EXPECT_EQ(copy->transform()->localPosition(), (Vector3{0, 0, -0.2f}));
  EXPECT_EQ(RendererLayer(copy), 5);
  auto* copyRenderer = copy->transform()->Find("Mesh")->gameObject()->GetComponent<MeshRenderer>();
  EXPECT_EQ(copyRenderer->sharedMaterial()->name(), "M_Broom_Translucent");

  // Only the visible broom is tagged for the rig, and its mascot stand shows.
  EXPECT_EQ(GameObject::FindWithTag("Broom/GripPosition_R"), shown->transform()->Find("GripPosition_R")->gameObject());
  EXPECT_EQ(GameObject::FindWithTag("Broom/GripPosition_L"), shown->transform()->Find("GripPosition_L")->gameObject());
  GameObject* stand = shown->transform()->Find("QuibPosition")->gameObject();
  EXPECT_EQ(GameObject::FindWithTag("Broom/QuibPosition"), stand);
  EXPECT_TRUE(stand->activeSelf());
  EXPECT_EQ(stand->transform()->GetChild(0)->gameObject()->layer(), 5);
  // The copy comes from the same broom model and has a stand of its own, which must stay off or a
  // second stand would show just behind the first.
  EXPECT_FALSE(copy->transform()->Find("QuibPosition")->gameObject()->activeSelf());
  EXPECT_FALSE(log.ContainsSubstring("装備中のほうきID"));
}

TEST_F(RaceBroomTest, AnEquippedIdWithoutAModelShowsTheInitialBroomWithTheError) {
  struct Case {
    int id;
    bool tutorial;
    const char* shown;
    bool error;
  };
  // IDs 1 to 19 have models. 20 and 0 lie just outside on either side and fall back to broom 1
  // with the error; the tutorial shows broom 1 even for the valid ID 7, and that is no error.
  for (const Case& c : {Case{1, false, "PF_Broom_01_Bronze (Clone)", false}, Case{19, false, "PF_Broom_19_Nova (Clone)", false},
                        Case{20, false, "PF_Broom_01_Bronze (Clone)", true}, Case{0, false, "PF_Broom_01_Bronze (Clone)", true},
                        Case{7, true, "PF_Broom_01_Bronze (Clone)", false}}) {
    SCOPED_TRACE(c.id);
    // The log would otherwise carry the error of cases 20 and 0 into the tutorial case, which
    // expects none.
    log.Clear();
    MakePlayer(c.id, false);
    changer->Init(c.tutorial, 0, 0.1f, 0);
    EXPECT_EQ(changer->playerInstanceBroom->name(), c.shown);
    EXPECT_EQ(changer->playerInstanceBroom->transform()->localPosition(), (Vector3{0, 0.1f, 0}));
    EXPECT_EQ(log.Contains(kIdError), c.error);
    // Removes the player with its changer and brooms, so that the next round does not leave two
    // objects tagged "Player". Both fixture pointers are stale until MakePlayer sets them again.
    Object::DestroyImmediate(player);
  }
}

TEST_F(RaceBroomTest, TheMascotSeatMovesOntoTheBrooms) {
  MakePlayer(4, false);
  GameObject* seat = GameObject::Create("QuibSeat");
  // A start away from the origin makes the zero local position below proof that the seat was
  // moved, not just reparented.
  seat->transform()->SetPosition({5, 5, 5});
  changer->quibOnBroomTr = seat->transform();
  changer->Init(false, 0, 0, 0);
  EXPECT_EQ(seat->transform()->parent(), changer->playerInstanceBroom->transform()->Find("QuibPosition"));
  EXPECT_EQ(seat->transform()->localPosition(), Vector3{});
}

TEST_F(RaceBroomTest, AnotherPlayersBroomHasNoCopyNoTagsAndNoMascotSeat) {
  MakePlayer(1, false);
  GameObject* seat = GameObject::Create("QuibSeat");
  changer->quibOnBroomTr = seat->transform();
  for (auto [id, shown, error] : {std::tuple{5, "PF_Broom_05_Silver (Clone)", false}, std::tuple{42, "PF_Broom_01_Bronze (Clone)", true}}) {
    SCOPED_TRACE(id);
    log.Clear();
    // The ID comes from the argument, not from the equipped set: broom 1 is equipped here, yet 5
    // shows the fifth broom. The second round calls the same changer again with 42, which has no
    // model, and must replace the first broom.
    changer->MultiInit(id, 0, 0, 1);
    EXPECT_EQ(changer->playerInstanceBroom->name(), shown);
    EXPECT_EQ(changer->playerInstanceBroom->transform()->localPosition(), (Vector3{0, 0, 1}));
    EXPECT_EQ(log.Contains(kIdError), error);
  }
  // Here the seat is switched off instead of being moved onto the broom.
  EXPECT_FALSE(seat->activeSelf());
  EXPECT_EQ(changer->translucentInstanceBroom.get(), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("Broom/GripPosition_R"), nullptr);
}

TEST_F(RaceBroomTest, ThePartnersCopyIsANewPlainInstanceOfTheEquippedBroom) {
  MakePlayer(9);
  GameObject* a = changer->GetRaceBroomTemplate();
  GameObject* b = changer->GetRaceBroomTemplate();
  ASSERT_NE(a, nullptr);
  // Despite the method's name, each call returns a fresh instance, so a caller can change its
  // broom without affecting another's.
  EXPECT_NE(a, b);
  EXPECT_EQ(a->name(), "PF_Broom_09_Gold (Clone)");
  EXPECT_EQ(RendererLayer(a), 0);
  // The player's own broom is already tagged by Init, and a second tagged grip would make a lookup
  // by tag ambiguous.
  EXPECT_EQ(a->transform()->Find("GripPosition_R")->gameObject()->tag(), "Untagged");
}

TEST_F(RaceBroomTest, EveryBroomIdHasATemplateWithTheChildrenTheRaceLooksUp) {
  MakePlayer(1, false);
  ASSERT_EQ(changer->broomArray.size(), 19u);
  std::vector<PrefabRef> all = changer->broomArray;
  // This broom is not in the changer's array, so it is added to a local copy to go through the
  // same checks.
  all.push_back(racer_test::Broom("Broom_Gretholde"));
  for (const PrefabRef& ref : all) {
    SCOPED_TRACE(ref.path);
    ASSERT_TRUE(ref.get());
    GameObject* b = Instantiate(*ref.get());
    for (const char* child : {"QuibPosition", "GripPosition_R", "GripPosition_L", "TandrilLineTerminal", "Mesh"})
      EXPECT_NE(b->transform()->Find(child), nullptr) << child;
    auto* ib = b->GetComponent<IngameBroomObject>();
    ASSERT_NE(ib, nullptr);
    EXPECT_TRUE(ib->renderer && ib->quibStand && ib->gripPositionR && ib->gripPositionL);
  }
}

TEST_F(RaceBroomTest, EveryCharacterModelHasItsAnimatorHandBoneBroomSeatAndBodyMeshes) {
  for (const char* name : {"Mirt", "Pelva", "Orvy", "Selka", "Brisca", "Tamarika", "Gretholde"}) {
    SCOPED_TRACE(name);
    const Prefab* p = racer_test::Character(name).get();
    ASSERT_NE(p, nullptr);
    GameObject* m = Instantiate(*p);
    EXPECT_NE(m->GetComponent<Animator>(), nullptr);
    // Uses the partner's own path constant, so renaming the bone in a model or changing the path
    // in the code fails here.
    EXPECT_NE(m->transform()->Find(SingleRacePartner::kHandBonePath), nullptr);
    EXPECT_NE(m->transform()->Find("BroomPosition"), nullptr);
    auto* layers = m->GetComponent<RaceCharacterLayerChanger>();
    ASSERT_NE(layers, nullptr);
    // An empty array would let the layer loop below pass without checking a single mesh.
    ASSERT_FALSE(layers->bodyMeshArray.empty());
    layers->SetLayer(5);
    for (auto& mesh : layers->bodyMeshArray) EXPECT_EQ(mesh->gameObject()->layer(), 5);
  }
}

}  // namespace
