// The shipped room's mascot, stage map and cup panel, and the cup's icon template: every
// reference their code looks up is filled, in both languages, with the counts the code
// indexes by.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "core/types/SceneTypes.h"
#include "engine/Find.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"
#include "engine/animation/AnimationPlayer.h"
#include "room/map/LumethCupIconObject.h"
#include "room/map/LumethCupManager.h"
#include "room/map/SelectMapSceneManager.h"
#include "room/quib/QuibController.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Writes references as the object's name, so that an unset one reads as null.
class NameContext : public ArchiveContext {
 public:
  // The checks here write fields out and read none back, so no stored reference has to be turned
  // into an object.
  GameObject* Resolve(const Json&) override { return nullptr; }
  // An object whose name is empty would write an empty string, which Faults reports as unset just
  // like a null.
  Json Reference(GameObject* target) override { return target->name(); }
};

// Component types whose stored references the code looks up, with the fields that may stay
// empty.
const std::map<std::string, std::set<std::string>>& CheckedTypes() {
  // Keys are compared with the component's TypeName(), and a type that is not listed is not
  // checked. An empty set exempts nothing: every field of that type must then be filled, its plain
  // strings included.
  static const std::map<std::string, std::set<std::string>> types = {
      {"QuibController", {}},
      {"SinglePlayObject", {}},
      {"SelectMapSceneManager", {}},
      {"StagePin", {}},
      {"StageInfoView", {}},
      {"StageScoreView", {}},
      {"TaskListView", {}},
      {"TaskView", {}},
      {"RankNumberView", {}},
      {"MapPiece", {}},
      // It rides on the rig's hands when none are set.
      {"QuibMapSelectController", {"rightHand", "leftHand"}},
      {"LumethCupManager", {}},
      {"LumethCupIconObject", {"cursor"}},
      {"QuibDecoLing", {}},
      {"AnimationPlayer", {"playOnEnable"}},
  };
  return types;
}

// Visits an object before its children, depth first. The active state is not asked for, so hidden
// objects are checked as well.
void Walk(GameObject* o, const std::function<void(GameObject*)>& visit) {
  visit(o);
  for (Transform* c : o->transform()->children()) Walk(c->gameObject(), visit);
}

// Writes each checked component to JSON through its own Fields() and looks for gaps in the result,
// so a field added there is checked without a change here. Faults are collected as text instead of
// asserted, so that a caller comparing with an empty list gets all of them printed at once.
std::vector<std::string> Faults(GameObject* root) {
  std::vector<std::string> faults;
  NameContext context;
  Walk(root, [&](GameObject* o) {
    for (const auto& c : o->components()) {
      const std::string type = c->TypeName();
      auto checked = CheckedTypes().find(type);
      if (checked == CheckedTypes().end()) continue;
      Json fields = Json::object();
      Archive ar(fields, Archive::Mode::Write, &context, type);
      c->Fields(ar);
      for (const auto& [key, value] : fields.items()) {
        // An exempt key skips the whole field, so neither an empty list nor its elements would be
        // reported.
        if (checked->second.count(key)) continue;
        // Only null and empty text count as unset. A number or a flag passes whatever its value,
        // so a legitimate 0 or false is no fault.
        if (value.is_null() || (value.is_string() && value.get<std::string>().empty()))
          faults.push_back(o->name() + ": " + type + "." + key + " is not set");
        // Lists are held to more: an empty one is a fault in itself, and so is each null element,
        // named by its index so the slot can be found in the scene.
        if (!value.is_array()) continue;
        if (value.empty()) faults.push_back(o->name() + ": " + type + "." + key + " is empty");
        for (size_t i = 0; i < value.size(); ++i)
          if (value[i].is_null()) faults.push_back(o->name() + ": " + type + "." + key + "[" + std::to_string(i) + "] is not set");
      }
    }
  });
  return faults;
}

// Runs every test once per language: the parameter is the language suffix of the room's master
// scene.
class MapSceneDataTest : public testing_support::EngineFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Both the folder and the build list are set before the load, which finds the scene by name:
    // "ja_JP" asks for MS_MyRoom_ja_JP. A failed assertion here keeps the test body from running
    // on an empty scene.
    SceneManager::SetSceneFolders({Application::AssetsPath() / "scenes"});
    SceneManager::SetBuildList(SceneBuildList());
    ASSERT_NE(SceneManager::LoadScene("MS_MyRoom_" + GetParam()), nullptr);
  }
  // Finds a scene's top-level object by name and returns null if there is none. A child of the
  // same name is passed over, and the first match is kept.
  static GameObject* Root(const std::string& name) {
    GameObject* found = nullptr;
    ForEachObjectInScenes(true, [&](GameObject* go) {
      if (!found && go->name() == name && !go->transform()->parent()) found = go;
      return !found;
    });
    return found;
  }
};

TEST_P(MapSceneDataTest, TheMascotAndTheMapHoldEveryReferenceTheirCodeLooksUp) {
  for (const char* root : {"Quib", "WatchQuib", "SelectMap", "SinglePlayObject"}) {
    GameObject* go = Root(root);
    ASSERT_NE(go, nullptr) << root;
    // Compared with an empty list so that a failure prints each gap of this root, not just their
    // number.
    EXPECT_EQ(Faults(go), std::vector<std::string>{}) << root;
  }
  auto* quib = FindObjectOfType<QuibController>(true);
  ASSERT_NE(quib, nullptr);
  // Both mascots are asked for the same five states, so a state that only one of them has a clip
  // for shows up here.
  for (auto* player : {quib->quibAnimation.get(), quib->watchQuibAnimation.get()})
    for (const char* state : {"On", "Off", "Cursor", "SleepOn", "SleepOff"})
      EXPECT_GT(player->Length(state), 0) << state;
  EXPECT_NE(quib->quibDecoLing.get(), quib->watchQuibDecoLing.get()) << "each mascot has its ring";
  EXPECT_FALSE(quib->returnIconSprite->gameObject()->activeSelf()) << "the close hint waits hidden";
}

TEST_P(MapSceneDataTest, TheMapHasAPinAnchorAndObjectsPerStageAndTheCupItsSevenSeats) {
  auto* map = FindObjectOfType<SelectMapSceneManager>(true);
  ASSERT_NE(map, nullptr);
  // The enum's MAX serves as the number of stages. The four lists must have exactly this length,
  // since one stage index is used for all of them.
  const size_t pins = static_cast<size_t>(SelectMapSceneManager::MAPSELECT_STATE::MAX);
  EXPECT_EQ(map->stagePinArray.size(), pins);
  EXPECT_EQ(map->stageInfoPositions.size(), pins);
  EXPECT_EQ(map->mapGeoObjectArray.size(), pins);
  EXPECT_EQ(map->mapCourceObjectArray.size(), pins);
  EXPECT_FLOAT_EQ(map->stageInfoViewDisplayDelaySec, 0.5f);
  for (auto& pin : map->stagePinArray) {
    EXPECT_FALSE(pin->PinCollider()->enabled()) << pin->gameObject()->name() << " waits for the map to open";
    EXPECT_EQ(pin->gameObject()->layer(), QuibController::RoomObjectLayer);
  }
  for (auto& piece : map->mapPieceArray) {
    EXPECT_NE(piece->LightMesh(), nullptr);
    // The collider must sit on a direct child of the piece, because code that starts from the
    // object hit has to go up one level to reach it.
    EXPECT_EQ(piece->Collider()->transform()->parent(), piece->transform()) << "the pointer hits a child";
  }
  StageInfoView* info = map->stageInfoView.get();
  EXPECT_EQ(info->charaIconSprites.size(), 8u);
  EXPECT_EQ(info->taskListView->taskViews.size(), 4u);
  EXPECT_EQ(info->stageScoreView->rankNumberView->numberSprites.size(), 5u);
  // The hand mascot of the map is a separate object below the map's own, with its own player, so
  // its cursor clip is checked apart from the room's two mascots.
  auto* handQuib = map->gameObject()->transform()->Find("QuibMapSelect")->gameObject();
  EXPECT_GT(handQuib->GetComponent<AnimationPlayer>()->Length("Cursor"), 0);

  LumethCupManager* cup = map->lumethCupManager.get();
  // Locked and unlocked icons have separate anchor lists; both need all seven seats, whichever
  // panel is showing.
  EXPECT_EQ(cup->LockedIconsPositions.size(), 7u);
  EXPECT_EQ(cup->UnlockedIconsPositions.size(), 7u);
  EXPECT_FLOAT_EQ(cup->secPer360DegreeRotation, 6.0f);
  // Neither panel may catch the pointer in the freshly loaded room, so both colliders start
  // disabled although their layer is already the one for room objects.
  EXPECT_FALSE(cup->colliderLockedObject->enabled());
  EXPECT_FALSE(cup->colliderUnlockedObject->enabled());
  for (auto* c : {cup->colliderLockedObject.get(), cup->colliderUnlockedObject.get()})
    EXPECT_EQ(c->gameObject()->layer(), QuibController::RoomObjectLayer);

  // The icon is a template and no object of the scene, so the walk over the roots above does not
  // reach inside it. It has to be instantiated before its fields can be checked.
  const Prefab* icon = cup->PartnershipIconTemplate.get();
  ASSERT_NE(icon, nullptr);
  GameObject* made = Instantiate(*icon);
  EXPECT_EQ(Faults(made), std::vector<std::string>{});
  auto* view = made->GetComponent<LumethCupIconObject>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->SpCharacterIcon.size(), 7u);
  EXPECT_EQ(view->SpLevelBg.size(), 2u);
  EXPECT_EQ(view->SpStatusBg.size(), 4u);
  EXPECT_EQ(view->SpStatusMod.size(), 2u);
  EXPECT_NE(made->GetComponent<Collider>(), nullptr) << "the icon is pressed";
}

INSTANTIATE_TEST_SUITE_P(Languages, MapSceneDataTest, ::testing::Values("ja_JP", "en_US"));

}  // namespace
