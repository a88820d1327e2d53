// The shipped room documents: every object, component and reference the room's code looks
// up is there, in both languages.
#include <gtest/gtest.h>

#include <set>

#include "core/localize/LocalizeManager.h"
#include "core/localize/LocalizeText.h"
#include "core/ui/MenuButton.h"
#include "engine/Prefab.h"
#include "engine/physics/Collider.h"
#include "tests/debug/room/myroom/RoomFixture.h"
#include "room/broomview/BroomInstantiateHelper.h"
#include "room/broomview/ModInstantiateHelper.h"
#include "room/myroom/AvatarObject.h"
#include "room/myroom/GalleryObject.h"
#include "room/myroom/MultiPlayObject.h"
#include "room/myroom/MyRoomChildSceneManager.h"
#include "room/myroom/MyRoomGlobalMenuController.h"
#include "room/myroom/MyRoomLightingManager.h"
#include "room/quib/BroomStatusQuibPart.h"
#include "room/quib/PlayerInfoQuibPart.h"
#include "room/quib/QuibDecoLing.h"
#include "room/quib/QuibLightController.h"
#include "room/quib/SiderealMenuQuibPart.h"

using namespace engine;

namespace {

class RoomSceneDataTest : public room_testing::RoomFixture {};

// The expected lines are matched as an ordered subsequence of the log: other lines may stand
// between them, but each one has to come after the one before it.
TEST_F(RoomSceneDataTest, TheShippedRoomLoadsWithItsLightingSceneInOrder) {
  EnterRoom();
  const std::vector<std::string> expected{"GameInstance => MS_TitleScreen_en_US", "MS_TitleScreen_en_US => MS_MyRoom_en_US",
                                          "loadedScene(2) : SC_MyRoom_LIGHTING_02_Noon", "MyRoomSceneManager.SceneInit()",
                                          "MyRoomChildSceneManager.SceneInit()", "MyRoomSceneManager.SceneStart()"};
  // Starting at -1 makes the first search begin at index 0 and lets a hit on the very first log
  // line still count as greater.
  int at = -1;
  for (const auto& line : expected) {
    const int next = log.IndexOf(line, at + 1);
    EXPECT_GT(next, at) << line;
    // Keeps the last good position when a line isn't found, so one missing line is reported by
    // itself and the later ones are still searched for from the right place.
    at = std::max(at, next);
  }
  EXPECT_FALSE(log.ContainsSubstring("MasterSceneLoad failed"));
  // Goes through the whole log of the start and the room load, and prints the text of an error
  // line so that the failure names its cause.
  for (const auto& l : log.Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
  EXPECT_EQ(gm()->PlayerObject->transform()->position(), (Vector3{0, 0, 0}));
  EXPECT_FLOAT_EQ(Camera::main()->farClipPlane, 50.0f);
}

TEST_F(RoomSceneDataTest, EveryReferenceOfTheRoomIsFilled) {
  EnterRoomAgain();
  MyRoomSceneManager* m = room();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->playerStartPosition && m->myRoomScaleEffectController && m->myRoomDialogManager && m->dialogTransform);
  EXPECT_EQ(m->playerStartPosition->position(), (Vector3{0, 0, 0}));
  // Only the entries are checked, so an empty list passes here.
  for (auto& t : m->richTextMeshes) EXPECT_TRUE(t);
  MasterSceneDialogManager* dialogs = m->myRoomDialogManager.get();
  // The sizes are asserted, not just expected, because the loop below indexes both lists up to 4
  // and would read past the end of a shorter one.
  ASSERT_EQ(dialogs->videoClip_ja_JP_List.size(), 5u);
  ASSERT_EQ(dialogs->videoClip_en_US_List.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_GT(dialogs->videoClip_ja_JP_List[size_t(i)]->length, 0);
    EXPECT_GT(dialogs->videoClip_en_US_List[size_t(i)]->length, 0);
  }
  EXPECT_TRUE(dialogs->dialogObject) << "the room's dialog is made at set-up";

  MyRoomScaleEffectController* effect = m->myRoomScaleEffectController.get();
  EXPECT_TRUE(GameObject::Find("PF_MyRoomModel"));
  // The lists are checked for being non-empty first, since a loop over an empty list, like the one
  // below, would pass without having looked at anything.
  EXPECT_FALSE(effect->meshRenderers.empty());
  EXPECT_FALSE(effect->effectTexture.empty());
  EXPECT_FALSE(effect->menuObjectArray.empty());
  for (auto& t : effect->menuObjectArray) EXPECT_TRUE(t);
  ASSERT_TRUE(effect->postProcessVolume);
  // The volume has to live in the manager's own scene; a filled reference into another loaded
  // scene would not be enough.
  EXPECT_EQ(effect->postProcessVolume->gameObject()->scene(), m->gameObject()->scene());

  auto* menu = FindObjectOfType<MyRoomGlobalMenuController>(true);
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->goTitleMenuButton && menu->rootTransform);
  EXPECT_TRUE(menu->goTitleMenuButton->OnImageSprite());
  ASSERT_TRUE(menu->goTitleMenuButton->ButtonCollider());
  // The close buttons of the room objects and the ray targets of the shop board are held to this
  // same layer for their colliders.
  EXPECT_EQ(menu->goTitleMenuButton->ButtonCollider()->gameObject()->layer(), 5);

  auto* lighting = FindObjectOfType<MyRoomLightingManager>();
  ASSERT_NE(lighting, nullptr);
  EXPECT_EQ(lighting->gameObject()->scene()->name(), "SC_MyRoom_LIGHTING_02_Noon");
  EXPECT_FALSE(lighting->lights.empty());
  for (auto& l : lighting->lights) EXPECT_TRUE(l);
  ASSERT_TRUE(lighting->lampLightMaterial());
  // Comes after the references have been checked because it changes the scene: it takes the lamp
  // material's intensity to 0 and switches off the object of each light in the list.
  lighting->ResetLighting();
  EXPECT_FLOAT_EQ(lighting->lampLightMaterial()->GetFloat("_SelfLitIntensity"), 0);
  for (auto& l : lighting->lights) EXPECT_FALSE(l->gameObject()->activeSelf());
}

TEST_F(RoomSceneDataTest, EveryLightingSceneHasItsManagers) {
  StartGame();
  ASSERT_TRUE(RunUntilLoaded());
  // The four scenes are taken by their position in the build list, 74 to 77, so adding or removing
  // a scene ahead of them shifts this range and the numbers have to follow.
  for (int i = 74; i <= 77; ++i) {
    const std::string name = SceneManager::BuildList()[size_t(i)];
    Scene* scene = SceneManager::LoadScene(name);
    // A failed assertion leaves the whole test, so the scenes after the one named here are not
    // tried in that run.
    ASSERT_NE(scene, nullptr) << name;
    // The searches below are not limited to one scene, so each hit is compared with the scene just
    // loaded. Without that, the managers of the room or of an earlier pass could be counted too.
    int managers = 0, lightings = 0;
    for (auto* c : FindObjectsOfType<MyRoomChildSceneManager>())
      if (c->gameObject()->scene() == scene) ++managers;
    for (auto* l : FindObjectsOfType<MyRoomLightingManager>())
      if (l->gameObject()->scene() == scene) {
        ++lightings;
        EXPECT_TRUE(l->lampLightMaterial()) << name;
        EXPECT_EQ(l->lights.size(), 3u) << name;
      }
    // Exactly one is wanted: a scene without a manager gives 0 and a doubled one gives 2, and both
    // fail.
    EXPECT_EQ(managers, 1) << name;
    EXPECT_EQ(lightings, 1) << name;
  }
}

TEST_F(RoomSceneDataTest, TheRoomObjectsCarryTheirAnimationsTitlesEffectsAndCloseButtons) {
  EnterRoomAgain();
  // These objects are looked up by name, so renaming one in the scene document breaks this list
  // even when its components are unchanged.
  const char* names[] = {"SinglePlayObject", "ShopObject", "BroomCustomizationObject", "MultiPlayObject", "AvatarObject",
                         "GalleryObject"};
  for (const char* name : names) {
    // Adds the object's name to each failure inside the loop body, which is why the checks below
    // carry no message of their own.
    SCOPED_TRACE(name);
    GameObject* go = GameObject::Find(name);
    ASSERT_NE(go, nullptr);
    // Room objects sit on layer 14, apart from the mascot's parts on 13 and the buttons on 5.
    EXPECT_EQ(go->layer(), 14);
    ASSERT_NE(go->GetComponent<Collider>(), nullptr);
    auto* player = go->GetComponent<AnimationPlayer>();
    ASSERT_NE(player, nullptr);
    auto* animator = go->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // Only the presence of the two states is checked, not how long they last.
    EXPECT_TRUE(animator->stateLengths.count("MyRoomContentOpen"));
    EXPECT_TRUE(animator->stateLengths.count("MyRoomContentClose"));
    auto* close = go->transform()->Find("CloseButton");
    ASSERT_NE(close, nullptr);
    auto* button = close->gameObject()->GetComponent<DialogButtonView>();
    ASSERT_TRUE(button && button->ButtonCollider());
    // The expected nesting is CloseButton, one object in between, then the object with the
    // collider, so going up twice from the collider has to end at CloseButton.
    EXPECT_EQ(button->ButtonCollider()->transform()->parent()->parent(), close) << "two levels above its collider";
    EXPECT_EQ(button->ButtonCollider()->gameObject()->layer(), 5);
    EXPECT_NE(go->transform()->Find("Title"), nullptr);
    EXPECT_NE(go->transform()->Find("MenuVFX"), nullptr);
  }
  // The search may come back empty for a type, so the pointers go into the list as they are and
  // each is asserted at the top of the loop, before its fields are read.
  for (BaseRoomObject* o : std::vector<BaseRoomObject*>{FindObjectOfType<AvatarObject>(), FindObjectOfType<GalleryObject>(),
                                                        FindObjectOfType<MultiPlayObject>()}) {
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->animationPlayer && o->titleRootObject && o->menuVFX && o->closeButton && o->collider);
    EXPECT_EQ(o->myRoomSceneManager.get(), room());
  }
  // Needs no null check of its own: the loop above has already asserted that an object of this
  // type is found.
  auto* entry = FindObjectOfType<MultiPlayObject>();
  EXPECT_TRUE(entry->multiIconSpriteRenderer && entry->comingSoonSprite && entry->overviewText.text && entry->overviewText.richText);
}

TEST_F(RoomSceneDataTest, TheMascotsPartsLightAndRingAreComplete) {
  EnterRoomAgain();
  auto* star = FindObjectOfType<SiderealMenuQuibPart>();
  auto* info = FindObjectOfType<PlayerInfoQuibPart>();
  auto* status = FindObjectOfType<BroomStatusQuibPart>();
  ASSERT_TRUE(star && info && status);
  for (Component* part : std::vector<Component*>{star, info, status}) {
    EXPECT_EQ(part->gameObject()->layer(), 13) << part->gameObject()->name();
    EXPECT_NE(part->GetComponent<Collider>(), nullptr) << part->gameObject()->name();
  }
  EXPECT_TRUE(star->textTitleRenderer && star->textBodyRenderer);
  for (TextPair* p : {&info->moneyText, &info->magicStoneText, &info->timeText}) EXPECT_TRUE(p->text && p->richText);
  EXPECT_TRUE(info->tutorialFocus);
  // The highlight has to be present but start hidden; the part's focus handling skips a hidden
  // highlight.
  EXPECT_FALSE(info->tutorialFocus->gameObject()->activeSelf());
  EXPECT_TRUE(status->infoText.text && status->infoText.richText && status->broomParent);
  auto* light = FindObjectOfType<QuibLightController>();
  ASSERT_TRUE(light && light->innerLight && light->outerLight);
  auto* ring = FindObjectOfType<QuibDecoLing>();
  ASSERT_TRUE(ring && ring->animator);
  // The names come from the ring's own list, so a parameter renamed in only one of the two places
  // fails here. Extra parameters on the animator go unnoticed.
  for (const char* p : QuibDecoLing::Parameters) EXPECT_TRUE(ring->animator->HasParameter(p)) << p;
}

TEST_F(RoomSceneDataTest, ModelTablesReferToTheRaceBroomsAndTheFifteenAccessories) {
  EnterRoomAgain();
  auto* brooms = FindObjectOfType<BroomInstantiateHelper>();
  auto* mods = FindObjectOfType<ModInstantiateHelper>();
  ASSERT_TRUE(brooms && mods);
  ASSERT_EQ(brooms->BroomTemplateLength(), 19);
  for (auto& t : brooms->broomTemplates) {
    // The path is checked apart from the reference, so a reference that resolves but points into
    // another folder still fails.
    EXPECT_TRUE(t.path.starts_with("templates/race/brooms/PF_Broom_")) << t.path;
    EXPECT_TRUE(t) << t.path;
  }
  ASSERT_EQ(mods->ModTemplateLength(), 15);
  // Accessory numbers start at 1: with 15 templates, 1 gives the first and 15 the last. Counting
  // from 0 would put 15 past the end.
  EXPECT_EQ(mods->GetModTemplate(1)->path, "templates/room/mods/PF_Mod_01_Altair");
  EXPECT_EQ(mods->GetModTemplate(15)->path, "templates/room/mods/PF_Mod_15_Comet");
  for (auto& t : mods->modTemplates) EXPECT_TRUE(t) << t.path;
  for (const char* view : {"templates/room/PF_BroomInfoView", "templates/room/PF_ModInfoView", "templates/room/PF_ItemIconView",
                           "templates/room/PF_PassiveSkillView"})
    EXPECT_NE(Prefab::Load(view), nullptr) << view;
}

TEST_F(RoomSceneDataTest, EveryTextTheRoomShowsIsThereInBothLanguages) {
  // Ids listed by hand, to go with those gathered below, which come only from the LocalizeText
  // components found in the loaded room.
  std::set<std::string> ids{"TUTORIAL_MYROOM_00", "TUTORIAL_MYROOM_01", "TUTORIAL_MYROOM_02", "TUTORIAL_MYROOM_03",
                            "TUTORIAL_MYROOM_04", "MENU_MYROOM_ADD_TICKET_BY_PARTNER_LEVEL_UP", "MULTI_NETWORK_CHECK_ERROR",
                            "MENU_MYROOM_MULTI_PLAY_DESCRIPTION_COMING_SOON"};
  for (int language : {Application::kLanguageJapanese, Application::kLanguageEnglish}) {
    // Each language starts from a reset engine and cleared game instances, so that nothing loaded
    // for the first language can answer for the second.
    Engine::Reset();
    GameInstance::Clear();
    StartGame(9, language);
    ASSERT_TRUE(RunUntilLoaded());
    gm()->MasterSceneLoad(ISMS_SceneType::MS_MyRoom_ja_JP, SC_SceneType::SC_MyRoom_LIGHTING_01_Morning, true);
    ASSERT_TRUE(RunUntilLoaded());
    // Works on a fresh copy in each pass, so ids gathered under one language are not carried into
    // the next. The set also drops ids that several components share.
    std::set<std::string> all = ids;
    for (auto* t : FindObjectsOfType<LocalizeText>(true)) all.insert(t->stringId);
    LocalizeManager* lm = GameInstance::LocalizeManager();
    for (const auto& id : all) {
      const std::string& text = lm->GetText(std::string_view(id));
      EXPECT_FALSE(text.empty()) << id << " in " << language;
      // A text equal to its own id counts as missing as well, so an id that is merely echoed back
      // does not pass.
      EXPECT_NE(text, id) << id << " in " << language;
    }
  }
}

}  // namespace
