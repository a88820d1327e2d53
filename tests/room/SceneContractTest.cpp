// The title and avatar scenes hold every object, reference and text the code looks up, in
// both languages: a missing or misnamed one fails here rather than in play.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/audio/AudioContainer.h"
#include "core/audio/clips/IS_GameInstance_AC_Enum.h"
#include "core/audio/clips/MS_AvatarSelect_AC_Enum.h"
#include "core/audio/clips/MS_OutGame_AC_Enum.h"
#include "core/localize/LocalizeText.h"
#include "core/localize/TextContainer.h"
#include "core/types/SceneTypes.h"
#include "core/ui/ButtonView.h"
#include "engine/Find.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "room/avatar/AvatarBodySelectPhase.h"
#include "room/avatar/AvatarColorSelectPhase.h"
#include "room/avatar/AvatarHairSelectPhase.h"
#include "room/avatar/AvatarSelectPhaseManager.h"
#include "room/avatar/AvatarSelectSceneManager.h"
#include "room/avatar/ColorPickerSlider.h"
#include "room/title/LogoChanger.h"
#include "room/title/TitleScreenManager.h"
#include "support/EngineFixture.h"

namespace {

// Every collider the pointer must hit is compared with this number, so a change of the pointer's
// layer has to be made here as well.
constexpr int kPointerLayer = 5;

// The parameter is the locale suffix, so every test below runs once for each language.
class SceneContractTest : public testing_support::EngineFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  // The shipped scene folder and build list are set before any Load, since LoadScene is given only
  // a bare scene name.
  void SetUp() override {
    EngineFixture::SetUp();
    engine::SceneManager::SetSceneFolders({engine::Application::AssetsPath() / "scenes"});
    engine::SceneManager::SetBuildList(SceneBuildList());
  }
  // Loads "<scene>_<locale>" and keeps every text id its labels use.
  void Load(const std::string& scene) {
    // "MS_TitleScreen" with the parameter "ja_JP" becomes "MS_TitleScreen_ja_JP".
    name = scene + "_" + GetParam();
    // A failed ASSERT leaves only this helper, not the test that called it. Each caller therefore
    // asserts the manager it looks up before using it.
    ASSERT_NE(engine::SceneManager::LoadScene(name), nullptr) << name;
    for (auto* t : engine::FindObjectsOfType<LocalizeText>(true)) textIds.insert(t->stringId);
  }
  // Returns the first object of that name, or null. The callback returns false once it has a match
  // to end the walk, so later objects with the same name are not looked at.
  static engine::GameObject* Named(const std::string& n) {
    engine::GameObject* found = nullptr;
    engine::ForEachObjectInScenes(true, [&](engine::GameObject* go) {
      if (!found && go->name() == n) found = go;
      return !found;
    });
    return found;
  }
  // An object of that name with a collider on the pointer's layer.
  static void ExpectPickable(const std::string& n) {
    engine::GameObject* go = Named(n);
    // Without the object there is nothing more to check, so the helper returns. The calling loop
    // still goes on to the next name.
    ASSERT_NE(go, nullptr) << n;
    EXPECT_NE(go->GetComponent<engine::Collider>(), nullptr) << n;
    EXPECT_EQ(go->layer(), kPointerLayer) << n;
  }
  // Both languages are checked whichever scene was loaded, so a label in the Japanese scene also
  // needs its English text. The common table must load. The scene's own table may be absent, but
  // then the common one has to hold every id.
  void ExpectTextsInBothLanguages(const std::set<std::string>& ids, const std::string& table) {
    for (const char* locale : {"ja_JP", "en_US"}) {
      auto common = TextContainer::Load(std::string("Text/TextContainer_Common_") + locale);
      auto own = TextContainer::Load("Text/TextContainer_" + table + "_" + locale);
      ASSERT_NE(common, nullptr);
      for (const auto& id : ids)
        EXPECT_TRUE(common->Contains(id) || (own && own->Contains(id))) << id << " missing in " << locale;
    }
  }
  std::string name;
  std::set<std::string> textIds;
};

// Prints the field's own expression on failure. It is an EXPECT, so one run lists every unset
// reference and does not stop at the first.
#define EXPECT_SET(ref) EXPECT_TRUE(static_cast<bool>(ref)) << #ref

TEST_P(SceneContractTest, TheTitleHoldsEveryObjectItsManagerLooksUp) {
  Load("MS_TitleScreen");
  auto* t = engine::FindObjectOfType<TitleScreenManager>(true);
  ASSERT_NE(t, nullptr);
  EXPECT_SET(t->objTitle); EXPECT_SET(t->objOption); EXPECT_SET(t->objTutorial);
  EXPECT_SET(t->optionOKButton); EXPECT_SET(t->optionCancelButton); EXPECT_SET(t->tutorialCancelButton);
  EXPECT_SET(t->avatarBtn); EXPECT_SET(t->optionBtn); EXPECT_SET(t->tutorialBtn); EXPECT_SET(t->openingBtn);
  EXPECT_SET(t->tutorial01Btn); EXPECT_SET(t->tutorial02Btn); EXPECT_SET(t->tutorial03Btn);
  EXPECT_SET(t->tutorial04Btn); EXPECT_SET(t->tutorial05Btn); EXPECT_SET(t->tutorial06Btn);
  EXPECT_SET(t->animatorStartBtn); EXPECT_SET(t->footerText);
  EXPECT_SET(t->srNormalCheckMark); EXPECT_SET(t->srHardCheckMark); EXPECT_SET(t->srLanguageJp);
  EXPECT_SET(t->srLanguageEn); EXPECT_SET(t->srVoiceLanguageJp); EXPECT_SET(t->srVoiceLanguageEn);
  EXPECT_SET(t->srRightHandCheckMark); EXPECT_SET(t->srLeftHandCheckMark);
  EXPECT_SET(t->masterVolumeText); EXPECT_SET(t->bgmVolumeText); EXPECT_SET(t->seVolumeText);
  EXPECT_SET(t->voiceVolumeText);
  EXPECT_SET(t->stmDifficulty); EXPECT_SET(t->stmNormal); EXPECT_SET(t->stmHard); EXPECT_SET(t->stmDifficultyComment);
  EXPECT_SET(t->stmHand); EXPECT_SET(t->stmLeftHand); EXPECT_SET(t->stmRightHand); EXPECT_SET(t->stmHandComment);
  EXPECT_SET(t->colliderNormal); EXPECT_SET(t->colliderHard); EXPECT_SET(t->colliderLeftHand);
  EXPECT_SET(t->colliderRightHand);
  // Asserted again because the next line goes through the reference, and the EXPECT above would
  // not have stopped the test.
  ASSERT_TRUE(t->objOption);
  EXPECT_NE(t->objOption->GetComponent<engine::AudioSource>(), nullptr) << "the voice sample's source";
  // Equality fixes the number and order of the steps as well as their values: index 0 is -80 and
  // index 10 is 0. The steps are uneven, 40 apart at the bottom and 2 apart at the top.
  EXPECT_EQ(t->masterVolumeSetList, (std::vector<float>{-80, -40, -30, -24, -18, -14, -10, -7, -4, -2, 0}));

  // Every name of the action table is a pickable object.
  std::vector<std::string> names = {TitleScreenManager::Node_BtnStart, TitleScreenManager::BtnAvatar,
                                    TitleScreenManager::BtnOption,     TitleScreenManager::BtnTutorial,
                                    TitleScreenManager::BtnOk,         TitleScreenManager::BtnCancel,
                                    TitleScreenManager::Node_Normal,   TitleScreenManager::Node_Hard,
                                    TitleScreenManager::Node_Japanese, TitleScreenManager::Node_English,
                                    TitleScreenManager::Node_JapaneseVoice, TitleScreenManager::Node_EnglishVoice,
                                    TitleScreenManager::Node_RightHand, TitleScreenManager::Node_LeftHand};
  // These names come from the manager's own table, so a tutorial page added there is checked
  // without a change here.
  for (const auto& e : TitleScreenManager::TutorialList()) names.push_back(e.objectName);
  for (auto c : {TitleScreenManager::Channel::Master, TitleScreenManager::Channel::BGM,
                 TitleScreenManager::Channel::SE, TitleScreenManager::Channel::Voice}) {
    // Each channel adds its two volume buttons, which makes eight names for the four channels.
    names.push_back(TitleScreenManager::Info(c).upObject);
    names.push_back(TitleScreenManager::Info(c).downObject);
  }
  for (const auto& n : names) ExpectPickable(n);
  // The dialog buttons' colliders are the ones the table names.
  for (auto* d : {t->optionOKButton.get(), t->optionCancelButton.get(), t->tutorialCancelButton.get()}) {
    // A lookup by name stops at the first match, so the dialogs' buttons are reached through the
    // manager's references instead. That way each of the three is checked itself.
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->ButtonCollider(), nullptr) << d->name();
    EXPECT_EQ(d->ButtonCollider()->gameObject()->layer(), kPointerLayer);
  }
  // Every button view is complete, with its collider on the pointer's layer.
  auto views = engine::FindObjectsOfType<ButtonView>(true);
  // The exact number matters because the loop below would pass without checking anything if no
  // view were found. Adding or removing a ButtonView in the scene means changing it.
  EXPECT_EQ(views.size(), 10u);
  for (auto* v : views) {
    EXPECT_NE(v->animator.get(), nullptr) << v->name();
    EXPECT_NE(v->LabelText(), nullptr) << v->name();
    EXPECT_NE(v->LockSprite(), nullptr) << v->name();
    ASSERT_NE(v->ButtonCollider(), nullptr) << v->name();
    EXPECT_EQ(v->ButtonCollider()->gameObject()->layer(), kPointerLayer) << v->name();
  }
  auto* logo = engine::FindObjectOfType<LogoChanger>(true);
  ASSERT_NE(logo, nullptr);
  EXPECT_TRUE(logo->isTitle);
  EXPECT_SET(logo->TX_Logo_JP); EXPECT_SET(logo->title); EXPECT_SET(logo->titleEf); EXPECT_SET(logo->titlePT);

  // Load gathers only the ids the labels carry when the scene is loaded. This one is added by hand
  // so that the tables are checked for it even if no label holds it.
  textIds.insert("TITLE_MENU_OPTION_DIFFICULTY_HARD_ANNOTATION");
  ExpectTextsInBothLanguages(textIds, "MS_TitleScreen");
}

TEST_P(SceneContractTest, AvatarCreationHoldsEveryObjectItsPhasesLookUp) {
  Load("MS_AvatarSelect");
  auto* scene = engine::FindObjectOfType<AvatarSelectSceneManager>(true);
  ASSERT_NE(scene, nullptr);
  AvatarSelectPhaseManager* m = scene->avatarSPM.get();
  ASSERT_NE(m, nullptr);
  // The five roots are the steps of avatar creation. Each must carry a component derived from
  // BaseAvatarSelectPhaseManager, whichever concrete phase it is.
  ASSERT_EQ(m->phaseRootObjectArray.size(), 5u);
  for (auto& root : m->phaseRootObjectArray) {
    ASSERT_TRUE(root);
    EXPECT_NE(root->GetComponent<BaseAvatarSelectPhaseManager>(), nullptr) << root->name();
    // The link has to run both ways: a phase that points at another manager, or at none, would not
    // report to the one that holds it.
    EXPECT_EQ(root->GetComponent<BaseAvatarSelectPhaseManager>()->avatarSelectPhaseManager.get(), m) << root->name();
  }
  EXPECT_SET(m->buttonView_Next); EXPECT_SET(m->animator_NEXT); EXPECT_SET(m->animator_CANCEL);
  EXPECT_SET(m->STM_PhaseText); EXPECT_SET(m->selectEffectTr); EXPECT_SET(m->AvatarPreviewPointTr);
  EXPECT_SET(m->backerOriginalAvatar); EXPECT_SET(m->backerOriginalAvatarButton);
  // Three bodies with three skin materials each. The hair parts below also need three, matching
  // the three skin choices Light, Medium and Dark that are checked further down.
  ASSERT_EQ(m->avatarBodyArray.size(), 3u);
  for (auto& b : m->avatarBodyArray) {
    ASSERT_TRUE(b);
    EXPECT_SET(b->skinnedMeshRenderer);
    EXPECT_EQ(b->skinMaterialArray.size(), 3u) << b->name();
  }
  // The four hair parts match the four entries of hairObjectArray and the four children under each
  // body's hair root, so one hair number fits all of these.
  ASSERT_EQ(m->avatarHairArray.size(), 4u);
  for (auto& h : m->avatarHairArray) {
    ASSERT_TRUE(h);
    EXPECT_SET(h->skinRenderer);
    EXPECT_SET(h->hairMaterial);
    EXPECT_EQ(h->skinMaterialArray.size(), 3u) << h->name();
  }
  // The three buttons' colliders sit under objects of the names the manager routes by.
  for (const char* button : {AvatarSelectPhaseManager::NextButtonName, AvatarSelectPhaseManager::BackButtonName,
                             AvatarSelectPhaseManager::OriginalButtonName}) {
    engine::GameObject* go = Named(button);
    ASSERT_NE(go, nullptr) << button;
    // The collider belongs to the first child, not to the named object itself, so a button without
    // children has to stop the test before GetChild(0).
    ASSERT_GT(go->transform()->childCount(), 0) << button;
    engine::GameObject* collider = go->transform()->GetChild(0)->gameObject();
    EXPECT_NE(collider->GetComponent<engine::Collider>(), nullptr) << button;
    EXPECT_EQ(collider->layer(), kPointerLayer) << button;
  }
  // Follows the link from the other end: from the view's collider up to its parent, which must
  // bear the name used for routing. An object of the right name elsewhere in the scene would not
  // be enough.
  EXPECT_EQ(m->buttonView_Next->ButtonCollider()->gameObject()->transform()->parent()->gameObject()->name(),
            AvatarSelectPhaseManager::NextButtonName);
  EXPECT_EQ(m->animator_CANCEL->gameObject()->name(), AvatarSelectPhaseManager::BackButtonName);

  auto* body = engine::FindObjectOfType<AvatarBodySelectPhase>(true);
  ASSERT_NE(body, nullptr);
  ASSERT_EQ(body->blackBosyObjectArray.size(), 3u);
  for (const char* n : {AvatarBodySelectPhase::Gretholde, AvatarBodySelectPhase::Pelva, AvatarBodySelectPhase::Tamarika})
    ExpectPickable(n);
  auto* hair = engine::FindObjectOfType<AvatarHairSelectPhase>(true);
  ASSERT_NE(hair, nullptr);
  EXPECT_SET(hair->headBaseRoot);
  ASSERT_EQ(hair->hairBaseBodyRootArray.size(), 3u);
  for (auto& root : hair->hairBaseBodyRootArray) {
    ASSERT_TRUE(root);
    // Every body root holds one child for each hair, so three roots with four children give twelve
    // body and hair pairings.
    EXPECT_EQ(root->transform()->childCount(), 4) << root->name();
  }
  ASSERT_EQ(hair->hairObjectArray.size(), 4u);
  for (const char* n : AvatarHairSelectPhase::HairNames) ExpectPickable(n);
  auto* color = engine::FindObjectOfType<AvatarColorSelectPhase>(true);
  ASSERT_NE(color, nullptr);
  EXPECT_SET(color->avatarPosition);
  for (const char* n : {AvatarColorSelectPhase::Light, AvatarColorSelectPhase::Medium, AvatarColorSelectPhase::Dark})
    ExpectPickable(n);

  // The square covers local x 0 to 1 and y -1 to 0; the slider stands at the bar's centre.
  HueColorPickerManager* picker = color->colorPickerManager.get();
  // Everything after this goes through the picker, so a null one ends the test here.
  ASSERT_NE(picker, nullptr);
  EXPECT_SET(picker->selectorTr); EXPECT_SET(picker->pickerRenderer); EXPECT_SET(picker->colorPickerSlider);
  ASSERT_TRUE(picker->colorPickerTr);
  engine::GameObject* square = picker->colorPickerTr->gameObject();
  // The scene object's name has to equal the string kept in the picker, so renaming one means
  // renaming the other.
  EXPECT_EQ(square->name(), picker->colorPickerScreen);
  ExpectPickable(picker->colorPickerScreen);
  auto* box = square->GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  // A centre of 0.5 with a size of 1 spans x from 0 to 1, and a centre of -0.5 spans y from -1 to
  // 0. Moving or resizing the collider would shift the saturation and brightness read from a hit.
  // Depth is left unchecked.
  EXPECT_EQ(box->center, (engine::Vector3{0.5f, -0.5f, 0}));
  EXPECT_EQ(box->size.x, 1.0f);
  EXPECT_EQ(box->size.y, 1.0f);
  ColorPickerSlider* slider = picker->colorPickerSlider.get();
  ASSERT_TRUE(slider->spectramColorTr);
  ASSERT_TRUE(slider->spectramHandlerTr);
  // The slider must point back at the picker that owns it, so that a change of hue reaches the
  // square shown beside it.
  EXPECT_EQ(slider->hueColorPickerManager.get(), picker);
  EXPECT_EQ(slider->spectramColorTr->gameObject()->name(), slider->spectrumColorScreen);
  ExpectPickable(slider->spectrumColorScreen);
  EXPECT_NE(slider->spectramColorTr->gameObject()->GetComponent<engine::SpriteRenderer>(), nullptr);
  // The bar and the slider component must share one world position, so an offset measured from
  // either comes out the same.
  EXPECT_EQ(slider->spectramColorTr->position(), slider->transform()->position());
  // With a scale of one above it, a distance in the handle's local space is as long as the same
  // distance in the world.
  EXPECT_EQ(slider->spectramHandlerTr->parent()->lossyScale(), engine::Vector3::one()) << "the handle's parent is unscaled";

  // As on the title, these ids are added by hand to those gathered from the labels, so their texts
  // are required in both languages.
  for (const char* id : {"AVATAR_EXPLANATION_BODY", "AVATAR_EXPLANATION_HAIR", "AVATAR_EXPLANATION_COLOR",
                         "AVATAR_EXPLANATION_CONFIRM", "AVATAR_EXPLANATION_BACKER_ORIGINAL", "AVATAR_UI_NEXT",
                         "MENU_LABEL_YES"})
    textIds.insert(id);
  ExpectTextsInBothLanguages(textIds, "MS_AvatarSelect");
}

// The clips the title and avatar creation play are where their ids say, in both voice languages.
TEST_P(SceneContractTest, TheClipsTheScreensPlayAreInTheirContainers) {
  // One expected clip: the container's path, the enum value as a plain number, and the name the
  // clip at that number must have.
  struct Case {
    std::string container;
    int id;
    const char* name;
  };
  const std::string loc = GetParam();
  const Case cases[] = {
      {"Audio/MS_OutGame_AC_" + loc, static_cast<int>(MS_OutGame_AC_Enum::BGM_Title), "BGM_Title"},
      {"Audio/MS_OutGame_AC_" + loc, static_cast<int>(MS_OutGame_AC_Enum::SE_TitleButton), "SE_TitleButton"},
      {"Audio/MS_OutGame_AC_" + loc, static_cast<int>(MS_OutGame_AC_Enum::VOD_TitleCall_Mirt), "VOD_TitleCall_Mirt"},
      {"Audio/IS_GameInstance_AC_" + loc, static_cast<int>(IS_GameInstance_AC_Enum::SE_Room_OK), "SE_Room_OK"},
      {"Audio/IS_GameInstance_AC_" + loc, static_cast<int>(IS_GameInstance_AC_Enum::SE_Room_OK2), "SE_Room_OK2"},
      {"Audio/IS_GameInstance_AC_" + loc, static_cast<int>(IS_GameInstance_AC_Enum::SE_Room_Cancel), "SE_Room_Cancel"},
      {"Audio/IS_GameInstance_AC_" + loc, static_cast<int>(IS_GameInstance_AC_Enum::SE_Room_Hover), "SE_Room_Hover"},
      {"Audio/MS_AvatarSelect_AC", static_cast<int>(MS_AvatarSelect_AC_Enum::SE_Room_OK), "SE_Room_OK"},
      {"Audio/MS_AvatarSelect_AC", static_cast<int>(MS_AvatarSelect_AC_Enum::SE_Room_Hover), "SE_Room_Hover"},
      {"Audio/MS_AvatarSelect_AC", static_cast<int>(MS_AvatarSelect_AC_Enum::SE_Room_Cancel), "SE_Room_Cancel"},
      {"Audio/MS_AvatarSelect_AC", static_cast<int>(MS_AvatarSelect_AC_Enum::SE_Room_OK2), "SE_Room_OK2"},
  };
  for (const auto& c : cases) {
    auto container = AudioContainer::Load(c.container);
    ASSERT_NE(container, nullptr) << c.container;
    auto clip = container->GetAudioClip(c.id);
    ASSERT_NE(clip, nullptr) << c.container << " " << c.name;
    // Finding a clip is not enough. If the enum and the container drifted apart by one entry, the
    // id would still give a clip, but the wrong one, and only the name shows that.
    EXPECT_EQ(clip->name(), c.name) << c.container;
  }
}

// The values are joined straight onto scene and container names, so they must match the file
// suffixes exactly. A further language would also have to go into the locale list of
// ExpectTextsInBothLanguages.
INSTANTIATE_TEST_SUITE_P(Languages, SceneContractTest, ::testing::Values("ja_JP", "en_US"));

}  // namespace
