// Every shipped HUD and board template of the single-player stage, and every stage scene
// document, holds what the boards' code looks up: each designers' reference and picture set
// (none missing, none empty, the digit sets complete), the children found by name, a lap row
// and a lap display for each lap of the longest race, and for every button a collider on the
// pointer's layer that a ray from in front of the board reaches first; the tutorial flyer's
// animator, path and sound (with its clip), the cup fireworks' sounds, a map's opening shots
// and the mascot's seat on the race broom are there too.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/masterdata/MasterData.h"
#include <nlohmann/json.hpp>

#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/vcam/SmoothPath.h"
#include "engine/vcam/VirtualCamera.h"
#include "race/boards/SingleRaceMiniMapCurveLineIcon.h"
#include "race/hud/SingleRaceTimeDisplayInSprite.h"
#include "race/opening/LumethCupFireFlower.h"
#include "race/opening/VelmaruneController.h"
#include "support/EngineFixture.h"

namespace {

constexpr int kPointerLayer = 5;
constexpr int kPointerMask = 1 << kPointerLayer;

// Component types whose stored references are all looked up by the boards' code, with the
// fields that may stay empty.
const std::map<std::string, std::set<std::string>>& CheckedTypes() {
  static const std::map<std::string, std::set<std::string>> types = {
      {"SingleRaceUITop", {}},
      {"SingleRaceTimeDisplaySecondVer", {}},
      {"SingleRaceTimeDisplaySecondVerAtHunt", {}},
      {"SingleRaceTimeDisplayInSprite", {}},
      {"SingleRaceRankDisplaySecondVer", {}},
      {"SingleRaceRankDisplaySecondVerRankNum", {}},
      {"SingleRaceMiniMapCurveLineIcon", {}},
      {"SinglePlayFinishUI", {}},
      {"PlayerStatusUIManager", {}},
      {"SinglePlayPauseUI", {}},
      // The manual serves one calling menu.
      {"Manual", {"adventureGlobalMenuController", "flightMenuUIManager"}},
      {"DialogButtonView", {}},
      {"TaskListView", {}},
      {"TaskView", {}},
      // The result boards show the best placing as text; only the stage map sets the picture.
      {"StageScoreView", {"rankNumberView"}},
      {"RewardInThisTimePanel", {}},
      {"RewardInFirstTime", {}},
      {"ResultSinglePlayerUIController", {}},
      {"ResultSinglePlayerUIControllerAtLumethCup", {}},
      {"RankAndCharacterIcon", {}},
      {"SinglePlayHuntUINumDisplayInSprite", {}},
      {"BuffEffectManager", {}},
      // The head camera comes from the input manager when the template leaves it out.
      {"VelmaruneController", {"cameraPos"}},
      {"SplineFollower", {}},
      {"RaceBroomChanger", {}},
      // A map's opening cameras: every shot and dolly track named.
      {"BlendListCamera", {}},
      {"DollyCart", {}},
  };
  return types;
}

// Picture and reference lists that must be complete, by type and field.
const std::map<std::pair<std::string, std::string>, size_t>& ListSizes() {
  static const std::map<std::pair<std::string, std::string>, size_t> sizes = {
      {{"SingleRaceTimeDisplayInSprite", "numSpriteArray"}, 10},
      {{"SingleRaceTimeDisplayInSprite", "displayNumSpriteArray"}, 6},
      {{"SinglePlayHuntUINumDisplayInSprite", "numSpriteArray"}, 10},
      {{"SinglePlayHuntUINumDisplayInSprite", "displayNumSpriteArray"}, 3},
      {{"SingleRaceRankDisplaySecondVerRankNum", "spriteArray"}, 4},
      {{"ResultSinglePlayerUIController", "spriteRankNumArray"}, 4},
      {{"ResultSinglePlayerUIController", "spriteRankDecorationArray"}, 4},
      {{"RankAndCharacterIcon", "spriteRankNumArray"}, 4},
      {{"RankAndCharacterIcon", "spriteRankDecorationArray"}, 4},
      {{"RankAndCharacterIcon", "spriteCharacterIconArray"}, 8},
      {{"ResultSinglePlayerUIControllerAtLumethCup", "rankAndCharacterIconArray"}, 4},
      {{"TaskListView", "taskViews"}, 4},
      {{"TaskView", "itemSprites"}, 2},
  };
  return sizes;
}

// Buttons by the name the race scene knows them by, and how far up from the hit collider
// that name sits.
const std::map<std::string, int>& Buttons() {
  static const std::map<std::string, int> buttons = {
      {"NextAdventureButton", 1}, {"RetryButton", 1}, {"RetryButtonInPause", 1}, {"ToMyRoomButtonInPause", 1},
      {"PF_UI_ToManualButton", 1}, {"BoxColliderScoreAndTaskList", 1}, {"CancelButtonInManual", 2},
      {"PF_RewardInThisTimePanel", 3}, {"PF_RewardInFirstTime", 3},
  };
  return buttons;
}

// Writes references as the object's name, so that an unset one reads as null.
class NameContext : public engine::ArchiveContext {
 public:
  engine::GameObject* Resolve(const engine::Json&) override { return nullptr; }
  engine::Json Reference(engine::GameObject* target) override { return target->name(); }
};

std::string PathOf(engine::GameObject* o) {
  std::string p = o->name();
  for (engine::Transform* t = o->transform()->parent(); t; t = t->parent()) p = t->gameObject()->name() + "/" + p;
  return p;
}

void Walk(engine::GameObject* o, const std::function<void(engine::GameObject*)>& visit) {
  visit(o);
  for (engine::Transform* c : o->transform()->children()) Walk(c->gameObject(), visit);
}

engine::GameObject* Below(engine::GameObject* root, const std::string& name) {
  engine::GameObject* found = nullptr;
  Walk(root, [&](engine::GameObject* o) {
    if (!found && o != root && o->name() == name) found = o;
  });
  return found;
}

int LongestRace() {
  int laps = 0;
  for (int l : MasterData::Instance().stageSetting.rap) laps = std::max(laps, l);
  return laps;
}

// What is wrong with one built object tree, one line per fault.
std::vector<std::string> Faults(engine::GameObject* root) {
  std::vector<std::string> faults;
  auto fault = [&](engine::GameObject* o, const std::string& what) { faults.push_back(PathOf(o) + ": " + what); };
  NameContext context;
  const int laps = LongestRace();
  Walk(root, [&](engine::GameObject* o) {
    for (const auto& c : o->components()) {
      const std::string type = c->TypeName();
      // Each firework bursts with a sound of its own.
      if (type == "LumethCupFireFlower") {
        for (const engine::PrefabRef& t : static_cast<LumethCupFireFlower*>(c.get())->fireFlowerTemplateArray) {
          const engine::Prefab* prefab = t.get();
          engine::GameObject* burst = prefab ? engine::Instantiate(*prefab) : nullptr;
          auto* sound = burst ? burst->GetComponentInChildren<engine::AudioSource>(true) : nullptr;
          if (!sound || !sound->clip()) fault(o, "the firework " + t.path + " has no sound with a clip");
          if (burst) engine::Object::DestroyImmediate(burst);
        }
      }
      // The fixed-shot opening runs through the blend list on its first child, shot by shot.
      if (type == "FixedPointCamera") {
        engine::Transform* first = o->transform()->children().empty() ? nullptr : o->transform()->children().front();
        auto* list = first ? first->gameObject()->GetComponent<engine::BlendListCamera>() : nullptr;
        if (!list) fault(o, "no blend list on the first child");
        if (list && (list->cameras.size() < 2 || list->cameras.size() != list->instructions.size()))
          fault(o, "the blend list needs two shots or more, each with its hold");
      }
      auto checked = CheckedTypes().find(type);
      if (checked == CheckedTypes().end()) continue;
      engine::Json fields = engine::Json::object();
      engine::Archive ar(fields, engine::Archive::Mode::Write, &context, type);
      c->Fields(ar);
      for (const auto& [key, value] : fields.items()) {
        if (checked->second.count(key)) continue;
        if (value.is_null()) fault(o, type + "." + key + " is not set");
        if (!value.is_array()) continue;
        if (value.empty()) fault(o, type + "." + key + " is empty");
        for (size_t i = 0; i < value.size(); ++i)
          if (value[i].is_null()) fault(o, type + "." + key + "[" + std::to_string(i) + "] is not set");
        auto size = ListSizes().find({type, key});
        if (size != ListSizes().end() && value.size() != size->second)
          fault(o, type + "." + key + " holds " + std::to_string(value.size()) + ", not " + std::to_string(size->second));
        if ((key == "lapTimeTextArray") && static_cast<int>(value.size()) < laps)
          fault(o, type + ".lapTimeTextArray has fewer displays than the longest race's " + std::to_string(laps) + " laps");
      }
      // Children the code finds by name.
      if (type == "SingleRaceTimeDisplaySecondVer") {
        if (!Below(o, "InGameLapLapBorder")) fault(o, "no \"InGameLapLapBorder\"");
        for (int lap = 1; lap <= laps; ++lap) {
          engine::GameObject* row = Below(o, "InGameLapLap" + std::to_string(lap));
          engine::GameObject* display = row ? Below(row, "PF_InGame_LapDisplay") : nullptr;
          if (!display || !display->GetComponent<SingleRaceTimeDisplayInSprite>())
            fault(o, "no row with a time display for lap " + std::to_string(lap));
        }
      }
      if (type == "SingleRaceRankDisplaySecondVer") {
        engine::GameObject* p = Below(o, "PT_RankUp");
        if (!p || !p->GetComponent<engine::ParticleSystem>()) fault(o, "no \"PT_RankUp\" particles");
      }
      if (type == "SingleRaceRankDisplaySecondVerRankNum" && !o->GetComponent<engine::SpriteRenderer>())
        fault(o, "the rank number has no sprite renderer");
      // The flyer's animator plays the two moments its steps trigger.
      if (type == "VelmaruneController") {
        auto* flyer = static_cast<VelmaruneController*>(c.get());
        engine::Animator* animator = flyer->animator.get();
        for (const char* state : {"Flip", "FlyUp"})
          if (animator && !animator->stateLengths.count(state))
            fault(o, std::string("the flyer's animator has no \"") + state + "\" state");
        if (!flyer->se.get() || !flyer->se->clip()) fault(o, "the flyer's sound names no clip the game has");
        engine::SplineFollower* follower = flyer->spContrller.get();
        if (follower && (!follower->path.get() || follower->path->PathLength() <= 0))
          fault(o, "the flyer's follower has no path to fly");
      }
      if (type == "SingleRaceMiniMapCurveLine") {
        engine::GameObject* origin = Below(o, "PF_CharaIconOrigin");
        engine::GameObject* face = origin ? Below(origin, "CharaIcon") : nullptr;
        if (!origin || !origin->GetComponent<SingleRaceMiniMapCurveLineIcon>()) fault(o, "no icon template");
        if (!face || !face->GetComponent<engine::SpriteRenderer>()) fault(o, "the icon template has no \"CharaIcon\"");
      }
    }
  });
  return faults;
}

// Every button of the tree: its collider sits on the pointer's layer at the depth the race
// scene reads, and a ray cast as the pointer casts it, from in front of the board, hits it
// before anything else.
std::vector<std::string> ButtonFaults(engine::GameObject* root) {
  std::vector<std::string> faults;
  std::vector<std::pair<engine::GameObject*, int>> buttons;
  Walk(root, [&](engine::GameObject* o) {
    if (auto b = Buttons().find(o->name()); b != Buttons().end()) buttons.push_back({o, b->second});
  });
  for (auto [button, depth] : buttons) {
    std::vector<engine::Collider*> colliders;
    Walk(button, [&](engine::GameObject* o) {
      int up = 0;
      for (engine::Transform* t = o->transform(); t && t->gameObject() != button; t = t->parent()) ++up;
      if (up != depth) return;
      for (engine::Collider* c : o->GetComponents<engine::Collider>())
        if (o->layer() == kPointerLayer) colliders.push_back(c);
    });
    if (colliders.empty()) {
      faults.push_back(PathOf(button) + ": no collider on layer 5 " + std::to_string(depth) + " below the button");
      continue;
    }
    // The two reward panels stand in one place and show one after the other.
    for (const char* panel : {"PF_RewardInThisTimePanel", "PF_RewardInFirstTime"})
      if (engine::GameObject* other = Below(root, panel)) other->SetActive(other == button);
    for (engine::Collider* c : colliders) {
      // The button as it is once shown: itself and everything above it active.
      for (engine::Transform* t = c->transform(); t; t = t->parent()) t->gameObject()->SetActive(true);
      engine::Vector3 centre = c->transform()->position();
      if (auto* box = dynamic_cast<engine::BoxCollider*>(c)) {
        centre = c->transform()->TransformPoint(box->center);
        if (box->size.x <= 0 || box->size.y <= 0) faults.push_back(PathOf(c->gameObject()) + ": an empty collider");
      }
      const engine::Vector3 forward = root->transform()->forward();
      engine::RaycastHit hit;
      const bool any = engine::Physics::Raycast(centre - forward * 1.0f, forward, hit, 100.0f, kPointerMask);
      if (!any || !hit.collider || hit.collider != c)
        faults.push_back(PathOf(c->gameObject()) + ": the pointer's ray from in front of the board " +
                         (any && hit.collider ? "hits " + PathOf(hit.collider->gameObject()) + " first" : "misses it"));
    }
  }
  return faults;
}

class StageTemplatesTest : public testing_support::EngineFixture, public testing::WithParamInterface<const char*> {};

TEST_P(StageTemplatesTest, HoldsEveryPartTheBoardsLookUp) {
  const engine::Prefab* prefab = engine::Prefab::Load(GetParam());
  ASSERT_NE(prefab, nullptr) << GetParam();
  engine::GameObject* root = engine::Instantiate(*prefab);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << testing::PrintToString(log.Texts());
  EXPECT_EQ(Faults(root), std::vector<std::string>{});
  EXPECT_EQ(ButtonFaults(root), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Templates, StageTemplatesTest,
    testing::Values("templates/race/PF_SingleRaceUITop", "templates/race/PF_SingleRaceTimeDisplaySecondVer",
                    "templates/race/PF_SingleRaceTimeDisplaySecondVerAtHunt",
                    "templates/race/PF_SingleRaceRankDisplaySecondVer", "templates/race/PF_SingleRaceMiniMapCurveLine",
                    "templates/race/PF_SinglePlayFinishUI", "templates/race/PF_PlayerStatusUI",
                    "templates/race/PF_SinglePlayPauseUI", "templates/race/PF_ResultSinglePlayerUI",
                    "templates/race/PF_ResultSinglePlayerUIAtLumethCup", "templates/race/PF_RacePlayer",
                    "templates/race/PF_RaceBroom", "templates/race/VelmaruneController"),
    [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param).substr(15); });

class StageDocumentsTest : public testing_support::EngineFixture, public testing::WithParamInterface<const char*> {};

// The documents as the game loads them: the master scene with a map beside it.
TEST_P(StageDocumentsTest, HoldEveryPartTheBoardsLookUp) {
  ASSERT_NE(engine::SceneManager::LoadScene("MS_SinglePlayer_Gameplay_en_US"), nullptr);
  engine::Scene* map = engine::SceneManager::LoadScene(GetParam());
  ASSERT_NE(map, nullptr) << GetParam();
  std::vector<std::string> faults;
  for (engine::Scene* scene : engine::SceneManager::LoadedScenes())
    for (engine::GameObject* root : scene->rootObjects())
      for (auto& f : Faults(root)) faults.push_back(f);
  EXPECT_EQ(faults, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Stages, StageDocumentsTest,
    testing::Values("SC_SinglePlayer_Map_01", "SC_SinglePlayer_Map_02", "SC_SinglePlayer_Map_03",
                    "SC_SinglePlayer_Map_04_Hunt", "SC_SinglePlayer_Map_05", "SC_SinglePlayer_Map_06_Hunt",
                    "SC_SinglePlayer_Map_07", "SC_SinglePlayer_Map_08_Hunt", "SC_SinglePlayer_Map_09",
                    "SC_SinglePlayer_Map_10", "SC_SinglePlayer_Map_11", "SC_SinglePlayer_Map_12",
                    "SC_SinglePlayer_Map_13", "SC_SinglePlayer_Map_14", "SC_SinglePlayer_Map_15",
                    "SC_SinglePlayer_Map_16", "SC_SinglePlayer_Map_17", "SC_SinglePlayer_Map_18",
                    "SC_SinglePlayer_Map_19", "SC_SinglePlayer_Map_20", "SC_Tutorial_00_GamePlay"));

}  // namespace
