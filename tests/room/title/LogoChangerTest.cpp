// The logo in the text language: the title's picture swapped, placed and scaled for Japanese;
// the tutorials' two logo objects shown one at a time.
#include <gtest/gtest.h>

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/GameObject.h"
#include "room/title/LogoChanger.h"
#include "support/EngineFixture.h"

namespace {

// Gives the logo a save manager to read the text language from, and builds logos in the state they
// have before they start.
class LogoChangerTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    save = engine::GameObject::Create("SaveDataManager")->AddComponent<SaveDataManager>();
    // AutoSave goes off before Init, and the game instance gets the manager only once it is
    // initialised.
    save->AutoSave = false;
    save->Init();
    GameInstance::SetForTest(save);
  }
  void TearDown() override {
    // Comes before the engine's own teardown, so that the game instance lets go of the manager
    // while it still exists.
    GameInstance::Clear();
    EngineFixture::TearDown();
  }
  // The root stays inactive while its fields are filled, so the component does not start half set
  // up. The test activates it after setting the language.
  LogoChanger* MakeLogo(bool isTitle) {
    auto* root = engine::GameObject::Create("Logo");
    root->SetActive(false);
    auto* logo = root->AddComponent<LogoChanger>();
    logo->isTitle = isTitle;
    logo->TX_Logo_JP = std::make_shared<engine::Sprite>("TX_Logo_JP");
    auto english = std::make_shared<engine::Sprite>("TX_Logo_EN");
    logo->title = engine::GameObject::Create("Title", root->transform())->AddComponent<engine::SpriteRenderer>();
    logo->title->sprite = english;
    logo->titleEf = engine::GameObject::Create("TitleEf", root->transform())->AddComponent<engine::SpriteMask>();
    logo->titlePT = engine::GameObject::Create("TitlePT", root->transform())->AddComponent<engine::SpriteMask>();
    // All three renderers begin with the English picture, so finding the Japanese one later proves
    // a swap and finding the English one proves that nothing was touched.
    logo->titleEf->sprite = logo->titlePT->sprite = english;
    logo->Logo_JP = engine::GameObject::Create("Logo_JP", root->transform());
    logo->Logo_EN = engine::GameObject::Create("Logo_EN", root->transform());
    return logo;
  }
  SaveDataManager* save = nullptr;
};

TEST_F(LogoChangerTest, TheTitleShowsTheJapanesePictureOnlyInJapanese) {
  // 22 is the Japanese setting; 10 and 7 are two others, which must both get the English logo.
  for (int language : {22, 10, 7}) {
    SCOPED_TRACE(language);
    save->SetTextLanguage(language);
    LogoChanger* logo = MakeLogo(true);
    EXPECT_EQ(logo->mode(), LogoChanger::Mode::Title);
    logo->gameObject()->SetActive(true);
    RunFrames(1);
    const bool japanese = language == 22;
    const char* shown = japanese ? "TX_Logo_JP" : "TX_Logo_EN";
    EXPECT_EQ(logo->title->sprite->name, shown);
    EXPECT_EQ(logo->titleEf->sprite->name, shown);
    EXPECT_EQ(logo->titlePT->sprite->name, shown);
    // The Japanese picture sits at the offsets stored in the component, read here instead of
    // repeated. The English one must stay where it was created, at the origin and at scale one.
    EXPECT_EQ(logo->title->transform()->localPosition(), japanese ? logo->positionOffset : engine::Vector3{});
    EXPECT_EQ(logo->title->transform()->localScale(), japanese ? logo->scaleOffset : engine::Vector3::one());
    engine::Object::Destroy(logo->gameObject());
    // Lets the destruction take effect before the next language builds a new logo.
    RunFrames(1);
  }
}

TEST_F(LogoChangerTest, TheTutorialShowsOneOfItsTwoLogos) {
  for (int language : {22, 10}) {
    save->SetTextLanguage(language);
    LogoChanger* logo = MakeLogo(false);
    EXPECT_EQ(logo->mode(), LogoChanger::Mode::Turtorial);
    logo->gameObject()->SetActive(true);
    RunFrames(1);
    // The two checks are exact opposites, so showing both logos or neither fails in either
    // language.
    EXPECT_EQ(logo->Logo_JP->activeSelf(), language == 22);
    EXPECT_EQ(logo->Logo_EN->activeSelf(), language != 22);
    EXPECT_EQ(logo->title->sprite->name, "TX_Logo_EN") << "the title's picture is left alone";
    engine::Object::Destroy(logo->gameObject());
    RunFrames(1);
  }
}

}  // namespace
