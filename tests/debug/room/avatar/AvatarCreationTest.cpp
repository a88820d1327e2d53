// Avatar creation played through the wand's pointer: the phases, the six stored bytes, the
// special avatar, backing out, and what the models and the player's hands show.
#include <gtest/gtest.h>

#include "core/localize/LocalizeManager.h"
#include "engine/Find.h"
#include "flight/rig/PlayerHandStateChanger.h"
#include "tests/debug/room/RoomPlay.h"
#include "room/avatar/AvatarSelectPhaseManager.h"
#include "room/avatar/ColorPickerSlider.h"
#include "room/avatar/HueColorPickerManager.h"

namespace {

using Phase = AvatarSelectPhaseManager::SELECT_AVATAR_PHASE;
using Bytes = std::vector<std::uint8_t>;

// Plays avatar creation from the title as a player would, with each press aimed and fired through
// the simulated controller, then checks the phase, the texts, the save and the hands. Every test
// begins with EnterAvatarCreation, which leaves the scene in the body phase and sets the shared
// pointer `m`; PickBodyAndHair then carries it on to the colour phase. Objects are found by name
// among the active ones, so a press works only while its phase shows that object. A press that
// changes the scene must be followed by RunUntilLoaded before anything in the new scene is read.
class AvatarCreationTest : public room_test::RoomPlay {
 protected:
  // From a fresh save's title into avatar creation.
  void EnterAvatarCreation() {
    StartAtTitle();
    ASSERT_TRUE(Press("Node_BtnStart"));
    ASSERT_TRUE(RunUntilLoaded());
    m = engine::FindObjectOfType<AvatarSelectPhaseManager>();
    ASSERT_NE(m, nullptr);
    // Press returns true once the ray hit and the trigger was pulled, whatever the button did, so
    // the phase is what proves the arrival.
    ASSERT_EQ(m->nowSelectionPhase, Phase::SELECT_BODY);
  }
  // Needs the body phase on entry and ends in the colour phase with skin and hair colour
  // untouched, so a caller that goes straight on gets the defaults for both.
  void PickBodyAndHair(const char* body, const char* hair) {
    ASSERT_TRUE(Press(body));
    ASSERT_TRUE(Press("Button_Next"));
    ASSERT_EQ(m->nowSelectionPhase, Phase::SELECT_HAIR);
    ASSERT_TRUE(Press(hair));
    ASSERT_TRUE(Press("Button_Next"));
    ASSERT_EQ(m->nowSelectionPhase, Phase::SELECT_COLOR);
  }
  // Looked up on each call, not kept, so it can still be used after a return to the title.
  PlayerHandStateChanger* hands() const { return engine::FindObjectOfType<PlayerHandStateChanger>(true); }
  std::string PhaseText() const { return m->STM_PhaseText->text(); }
  std::string Text(StringID id) const { return GameInstance::LocalizeManager()->GetText(id); }

  // Set by EnterAvatarCreation. A test that enters the scene a second time has to look it up
  // again.
  AvatarSelectPhaseManager* m = nullptr;
};

TEST_F(AvatarCreationTest, TheFullPathStoresSixBytesAndLeadsToTheOpeningThenASecondAvatarToTheTitle) {
  EnterAvatarCreation();
  EXPECT_EQ(PhaseText(), Text(StringID::AVATAR_EXPLANATION_BODY));
  EXPECT_EQ(m->buttonView_Next->CurrentState(), ButtonView::State::UnSelect);
  ASSERT_TRUE(Press("Button_Next"));  // nothing picked: refused
  EXPECT_EQ(m->nowSelectionPhase, Phase::SELECT_BODY);
  PickBodyAndHair("AvatarSelectBlackBody_pelva", "PF_AvatarSelectHair_Medium");
  ASSERT_TRUE(Press("Selecter_Color_Dark"));
  // The middle of the picker. Local x runs from 0 to 1 as saturation and local y from 0 down to -1
  // as falling brightness, so at hue 0 this gives red 0.5 and green and blue 0.5 * (1 - 0.5) =
  // 0.25.
  ASSERT_TRUE(HoldAt("ColorPickerScreen", 0.5f, -0.5f));
  ASSERT_TRUE(Press("Button_Next"));
  EXPECT_EQ(m->nowSelectionPhase, Phase::CONFIRMATION);
  EXPECT_EQ(PhaseText(), Text(StringID::AVATAR_EXPLANATION_CONFIRM));
  EXPECT_EQ(m->buttonView_Next->LabelText()->text(), Text(StringID::MENU_LABEL_YES));
  ASSERT_TRUE(Press("Button_Next"));
  ASSERT_TRUE(RunUntilLoaded());
  const Bytes stored = save()->GetAvatarSelectData();
  ASSERT_EQ(stored.size(), 6u);
  // Body, hair style and skin, as indices: pelva is 1, the Medium style is 2 and dark skin is 2.
  EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 3), (Bytes{1, 2, 2}));
  // The last three bytes are the hair colour: 0.5 * 255 = 127.5 and 0.25 * 255 = 63.75. One step
  // of slack covers the rounding and a ray that lands only close to the point.
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(stored[3 + c], (Bytes{127, 63, 63})[c], 1) << "channel " << c;
  EXPECT_TRUE(save()->IsExistAvatarData());
  EXPECT_TRUE(log.Contains("MS_AvatarSelect_en_US => MS_Opning_en_US"));

  // The title again (the opening would lead on to the first talk), its avatar button, and a
  // second avatar: back to the title this time.
  gm()->MasterSceneLoad(ISMS_SceneType::MS_TitleScreen_ja_JP, SC_SceneType::None, true);
  ASSERT_TRUE(RunUntilLoaded());
  ASSERT_TRUE(Press("PF_UI_Button_Avatar"));
  ASSERT_TRUE(RunUntilLoaded());
  // The first manager went with its scene, so the pointer is fetched again before the helper uses
  // it.
  m = engine::FindObjectOfType<AvatarSelectPhaseManager>();
  ASSERT_NE(m, nullptr);
  PickBodyAndHair("AvatarSelectBlackBody_gretholde", "PF_AvatarSelectHair_Dreads");
  // The first press leaves the colour phase for the confirmation, the second confirms; neither
  // skin nor colour is picked on the way.
  ASSERT_TRUE(Press("Button_Next"));
  ASSERT_TRUE(Press("Button_Next"));
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_TRUE(log.Contains("MS_AvatarSelect_en_US => MS_TitleScreen_en_US"));
  EXPECT_EQ(save()->GetAvatarSelectData(), (Bytes{0, 0, 1, 0, 0, 0})) << "medium skin and the untouched picker's black";
}

// Reaches the special avatar from the hair phase first and from the body phase second, so its
// button is tried from both. Going back from its confirmation skips the hair phase.
TEST_F(AvatarCreationTest, TheSpecialAvatarFromTheHairPhaseGoesBackToTheBodyPhaseAndStoresNinetyNines) {
  EnterAvatarCreation();
  ASSERT_TRUE(Press("AvatarSelectBlackBody_tamarika"));
  ASSERT_TRUE(Press("Button_Next"));
  ASSERT_EQ(m->nowSelectionPhase, Phase::SELECT_HAIR);
  ASSERT_TRUE(Press("BackerOriginalButton"));
  EXPECT_EQ(m->nowSelectionPhase, Phase::CONFIRMATION_ORIGINAL);
  EXPECT_EQ(PhaseText(), Text(StringID::AVATAR_EXPLANATION_BACKER_ORIGINAL));
  EXPECT_TRUE(m->backerOriginalAvatar->activeSelf());
  for (auto& body : m->avatarBodyArray) EXPECT_FALSE(body->gameObject()->activeSelf());
  ASSERT_TRUE(Press("Parent"));
  EXPECT_EQ(m->nowSelectionPhase, Phase::SELECT_BODY);
  EXPECT_FALSE(m->backerOriginalAvatar->activeSelf());
  EXPECT_FALSE(m->isSelectOriginalAvatar);
  // The body picked before the detour no longer counts: the button is back in the state it has
  // when nothing is picked.
  EXPECT_EQ(m->buttonView_Next->CurrentState(), ButtonView::State::UnSelect);
  ASSERT_TRUE(Press("BackerOriginalButton"));
  ASSERT_TRUE(Press("Button_Next"));
  ASSERT_TRUE(RunUntilLoaded());
  // 99 stands in the body, hair and skin bytes alike, where an ordinary avatar has its indices;
  // the colour bytes stay 0.
  EXPECT_EQ(save()->GetAvatarSelectData(), (Bytes{99, 99, 99, 0, 0, 0}));
}

TEST_F(AvatarCreationTest, BackFromTheBodyPhaseLeavesTheSaveAndPutsTheSavedSkinBackOnTheHands) {
  EnterAvatarCreation();
  // Both values are taken before the first pick, because the skin pick below changes the hands
  // while the save must stay as it was.
  const Bytes before = save()->GetAvatarSelectData();
  const auto skinBefore = hands()->playerSkinColor;
  PickBodyAndHair("AvatarSelectBlackBody_pelva", "PF_AvatarSelectHair_Wavy");
  EXPECT_EQ(hands()->playerSkinColor, skinBefore) << "entering the colour phase leaves the hands";
  ASSERT_TRUE(Press("Selecter_Color_Dark"));
  EXPECT_EQ(static_cast<int>(hands()->playerSkinColor), 2) << "a skin pick colours the hands at once";
  // Each press goes back one phase, from colour to hair to body; only the third press, below,
  // leaves the scene.
  for (const char* expected : {"SELECT_HAIR", "SELECT_BODY"}) {
    ASSERT_TRUE(Press("Parent"));
    EXPECT_EQ(engine::EnumName(m->nowSelectionPhase), expected);
  }
  EXPECT_EQ(PhaseText(), Text(StringID::AVATAR_EXPLANATION_BODY));
  ASSERT_TRUE(Press("Parent"));
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_TRUE(log.Contains("MS_AvatarSelect_en_US => MS_TitleScreen_en_US"));
  EXPECT_EQ(save()->GetAvatarSelectData(), before);
  EXPECT_FALSE(save()->IsExistAvatarData());
  EXPECT_EQ(hands()->playerSkinColor, skinBefore);
}

TEST_F(AvatarCreationTest, BackFromTheConfirmationRestartsTheHairColourFromBlack) {
  EnterAvatarCreation();
  PickBodyAndHair("AvatarSelectBlackBody_pelva", "PF_AvatarSelectHair_Medium");
  // The same index that is stored as the hair byte: 2 is the Medium style picked above.
  AvatarHairManager* hair = m->GetHairManager(2);
  // Slot 1 of the body's materials holds the skin, which is medium until a skin is picked.
  EXPECT_EQ(m->GetBodyManager(1)->skinnedMeshRenderer->sharedMaterials()[1]->name(), "M_AvatarSkin_Medium");
  // Just inside the corner, so that the ray still hits the picker: saturation and brightness are
  // both 0.998, which leaves green and blue at about 0.002.
  ASSERT_TRUE(HoldAt("ColorPickerScreen", 0.998f, -0.002f));
  const engine::Color red = hair->HairColor();
  EXPECT_NEAR(red.r, 1.0f, 0.01f) << "top-right at hue 0 is red";
  EXPECT_NEAR(red.g, 0.0f, 0.01f);
  EXPECT_NEAR(red.b, 0.0f, 0.01f);
  ASSERT_TRUE(Press("Button_Next"));
  EXPECT_EQ(hair->HairColor(), red) << "the colour stays for the confirmation";
  ASSERT_TRUE(Press("Parent"));
  EXPECT_EQ(m->nowSelectionPhase, Phase::SELECT_COLOR);
  EXPECT_EQ(PhaseText(), Text(StringID::AVATAR_EXPLANATION_COLOR));
  RunFrames(1);
  EXPECT_EQ(hair->HairColor(), engine::Color::black());
  EXPECT_EQ(m->hairColorValur_R, 0);
}

TEST_F(AvatarCreationTest, FiguresGrowUnderThePointerInTheBodyPhaseAndHairDoesNot) {
  EnterAvatarCreation();
  engine::GameObject* figure = Active("AvatarSelectBlackBody_gretholde");
  // Aiming alone is enough for the hover; the trigger isn't pulled until the picks further down.
  ASSERT_TRUE(AimAt(figure));
  EXPECT_EQ(figure->transform()->localScale(), (engine::Vector3{1.1f, 1.1f, 1.1f}));
  // Drops the sound of the first hover, so the count below covers only the move to the second
  // figure. Aiming takes several frames, and a sound repeated on each would push the count above
  // one.
  ClearHeard();
  ASSERT_TRUE(AimAt(Active("AvatarSelectBlackBody_pelva")));
  EXPECT_EQ(figure->transform()->localScale(), engine::Vector3::one());
  EXPECT_EQ(Heard("SE_Room_Hover"), 1);
  ASSERT_TRUE(Press("AvatarSelectBlackBody_pelva"));
  ASSERT_TRUE(Press("AvatarSelectBlackBody_tamarika"));
  EXPECT_EQ(m->bodyID, 2) << "a second pick overrides the first";
  const engine::Vector3 circle = m->selectEffectTr->position();
  // The circle follows the picked figure sideways but stays on the floor, at height 0.
  EXPECT_NEAR(circle.x, Active("AvatarSelectBlackBody_tamarika")->transform()->position().x, 1e-4f);
  EXPECT_EQ(circle.y, 0.0f);
  ASSERT_TRUE(Press("Button_Next"));
  engine::GameObject* style = Active("PF_AvatarSelectHair_SidePony");
  ClearHeard();
  ASSERT_TRUE(AimAt(style));
  EXPECT_EQ(style->transform()->localScale(), engine::Vector3::one());
  EXPECT_EQ(Heard("SE_Room_Hover"), 1);
  // The line-up: the chosen body's four copies, the styles at its head height.
  EXPECT_TRUE(Active("BaseBodies_2") != nullptr);
  EXPECT_EQ(Active("BaseBodies_0"), nullptr);
  // The styles hang from a shared parent that is moved to the head of body 2, the last one picked.
  EXPECT_EQ(m->GetHairManager(1)->transform()->parent()->localPosition(), m->HeadOffset(2));
}

TEST_F(AvatarCreationTest, ThePickersCornersAndTheHueBarsEnds) {
  EnterAvatarCreation();
  PickBodyAndHair("AvatarSelectBlackBody_gretholde", "PF_AvatarSelectHair_Dreads");
  auto* picker = engine::FindObjectOfType<HueColorPickerManager>();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->GetSelectedColor(), engine::Color::black()) << "untouched";
  ASSERT_TRUE(HoldAt("ColorPickerScreen", 0.002f, -0.998f));
  EXPECT_NEAR(picker->GetSelectedColor().r, 0.0f, 0.01f) << "bottom-left is black";
  EXPECT_NEAR(picker->GetSelectedColor().g, 0.0f, 0.01f);
  // Saturation is close to 0 here and brightness is 1 - 0.3 = 0.7, so all channels come out near
  // 0.7.
  ASSERT_TRUE(HoldAt("ColorPickerScreen", 0.002f, -0.3f));
  EXPECT_NEAR(picker->GetSelectedColor().g, 0.7f, 0.01f) << "left edge: grey of the brightness";
  EXPECT_NEAR(picker->GetSelectedColor().r, 0.7f, 0.01f);
  // The bar's collider reaches past its ends: above the top the hue stays 1, below the bottom 0.
  ASSERT_TRUE(HoldAt("SpectrumColor", 0.0f, 0.54f));
  auto* slider = engine::FindObjectOfType<ColorPickerSlider>();
  EXPECT_NEAR(slider->hueValue, 1.0f, 0.01f);
  EXPECT_NEAR(picker->value_Hue, slider->hueValue, 1e-6f);
  ASSERT_TRUE(HoldAt("SpectrumColor", 0.0f, -0.54f));
  EXPECT_NEAR(slider->hueValue, 0.0f, 0.01f);
  ASSERT_TRUE(HoldAt("SpectrumColor", 0.0f, 0.0f));
  EXPECT_NEAR(slider->hueValue, 0.5f, 0.01f);
}

}  // namespace
