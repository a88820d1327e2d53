/*
 * Runs the language manager inside a small engine environment: it is attached to a game object,
 * registered as the shared instance, and then asked for tables, texts, fonts, rank strings and
 * scene ids. Tests that need texts first set the language fields and then run the manager's
 * master-scene initialisation, which fills its table list from the text language and the current
 * master scene. Text lookups, character names and the labels in the scene all draw on that list,
 * so languages have to be set before tables are loaded. The numbers 22 and 10 mean Japanese and
 * English throughout.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/localize/CharacterManager.h"
#include "core/localize/LocalizeManager.h"
#include "core/localize/LocalizeText.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/render/TextMesh.h"
#include "support/EngineFixture.h"
#include "support/core/IdleManagers.h"

using namespace engine;

namespace {

class LocalizeManagerTest : public testing_support::EngineFixture {
 protected:
  // The base set-up and the scene come before the manager's game object, which needs a place to
  // live. Registering the manager afterwards matters for callers that get no pointer to it, such
  // as the static CharacterManager functions.
  void SetUp() override {
    EngineFixture::SetUp();
    SceneManager::CreateScene("IS_GameInstance", 0);
    lm = GameObject::Create("LocalizeManager")->AddComponent<LocalizeManager>();
    GameInstance::SetForTest(lm);
    gm = testing_support::IdleGameManager();  // only its current scene ids are read
    // The device language is static state shared by the whole process and some tests change it, so
    // it is kept here for TearDown to put back.
    savedLanguage = Application::SystemLanguage();
  }
  // Runs in the reverse order of SetUp. Clearing GameInstance also drops a save manager that a
  // test registered, so the next test cannot reach objects of this one.
  void TearDown() override {
    Application::SetSystemLanguage(savedLanguage);
    GameInstance::Clear();
    EngineFixture::TearDown();
  }
  // Writes the fields directly instead of calling the setters, so no save record is involved and
  // no table is loaded. Texts follow the new language only after LoadTablesFor; rank texts and
  // scene ids follow at once.
  void Languages(int text, int voice) {
    lm->currentTextLanguage = text;
    lm->currentVoiceLanguage = voice;
  }
  // The scene id has to be stored first because MasterSceneInit reads it from the game manager. A
  // second call in one test switches the lookups to the new tables.
  void LoadTablesFor(ISMS_SceneType master) {
    gm->currentMasterSceneType = master;
    lm->MasterSceneInit();
  }
  // Uses EXPECT because ASSERT works only in functions returning void; a failed parse is reported
  // and the empty pointer is still returned.
  static std::shared_ptr<TextContainer> Table(const char* json) {
    auto t = TextContainer::Parse(json);
    EXPECT_TRUE(t);
    return t;
  }

  LocalizeManager* lm = nullptr;
  GameManager* gm = nullptr;
  int savedLanguage = 0;
};

// A supported device language is taken as it is, 22 or 10, while 14 is not supported and ends as
// English. Text and voice get the same value.
TEST_F(LocalizeManagerTest, StartUpReplacesAnUnknownSavedLanguageByTheDeviceLanguage) {
  struct Case {
    int device;
    int expected;
    const char* name;
  };
  for (Case c : {Case{22, 22, "Japanese"}, Case{10, 10, "English"}, Case{14, 10, "English"}}) {
    Application::SetSystemLanguage(c.device);
    // Without this the English line logged for device 10 would also satisfy the check for device
    // 14.
    log.Clear();
    lm->Init();  // a new save holds no language
    EXPECT_EQ(lm->CurrentTextLanguage(), c.expected) << c.device;
    EXPECT_EQ(lm->CurrentVoiceLanguage(), c.expected) << c.device;
    EXPECT_TRUE(log.Contains(std::string("SaveData > CurrentTextLanguage:") + c.name + ", CurrentVoiceLanguage:" + c.name));
  }
}

TEST_F(LocalizeManagerTest, LanguagesComeFromTheSaveAndGoBackIntoIt) {
  // The process id keeps test runs going on at the same time out of each other's folder; the
  // removal clears what an earlier process with the same id may have left.
  const auto folder = std::filesystem::temp_directory_path() / ("broom-localize-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  Application::SetPersistentDataPath(folder);
  auto* save = GameObject::Create("SaveDataManager")->AddComponent<SaveDataManager>();
  save->AutoSave = false;
  save->Init();
  GameInstance::SetForTest(save);
  // Text and voice get different values so that a mix-up of the two would show in the checks after
  // Init.
  save->SetTextLanguage(10);
  save->SetVoiceLanguage(22);
  lm->Init();
  EXPECT_EQ(lm->CurrentTextLanguage(), 10);
  EXPECT_EQ(lm->CurrentVoiceLanguage(), 22);
  EXPECT_TRUE(log.Contains("SaveData > CurrentTextLanguage:English, CurrentVoiceLanguage:Japanese"));
  // A language the game does not know is replaced, and the save record follows.
  Application::SetSystemLanguage(22);
  // The manager still holds 10 as its text language, so the 22 expected after Init cannot be a
  // leftover from the first round.
  save->SetTextLanguage(14);
  lm->Init();
  EXPECT_EQ(lm->CurrentTextLanguage(), 22);
  EXPECT_EQ(save->GetTextLanguage(), 22);
  // The setter writes through to the save at once; no further Init is needed.
  lm->SetCurrentVoiceLanguage(10);
  EXPECT_EQ(save->GetVoiceLanguage(), 10);
  std::filesystem::remove_all(folder);
}

TEST_F(LocalizeManagerTest, TablePathsCarryTheLocaleOnlyWhenTheUseSceneHasNone) {
  EXPECT_EQ(lm->GetFilePath("Common", "ja_JP"), "Text/TextContainer_Common_ja_JP");
  EXPECT_EQ(lm->GetFilePath("Common", "en_US"), "Text/TextContainer_Common_en_US");
  // The use scene already ends in a locale, so the ja_JP argument is ignored. Appending it would
  // give a name ending in "_en_US_ja_JP".
  EXPECT_EQ(lm->GetFilePath("MS_TitleScreen_en_US", "ja_JP"), "Text/TextContainer_MS_TitleScreen_en_US");
  EXPECT_EQ(LocalizeManager::LocaleName(22), "ja_JP");
  EXPECT_EQ(LocalizeManager::LocaleName(10), "en_US");
  // A language without a locale of its own gets the English one, the same fallback as at start-up.
  EXPECT_EQ(LocalizeManager::LocaleName(14), "en_US");
}

// The voice language is Japanese on purpose: it must have no influence on which tables are loaded.
// The common table comes first in the list and the scene's own table second.
TEST_F(LocalizeManagerTest, EnglishTextsWithJapaneseVoicesLoadTheEnglishTables) {
  Languages(10, 22);
  LoadTablesFor(ISMS_SceneType::MS_AvatarSelect_en_US);
  ASSERT_EQ(lm->textContainerList.size(), 2u);
  EXPECT_EQ(lm->textContainerList[0]->useScene, "Common");
  EXPECT_EQ(lm->textContainerList[0]->locale, "en_US");
  EXPECT_EQ(lm->textContainerList[1]->useScene, "MS_AvatarSelect_en_US");
  EXPECT_EQ(lm->GetText(StringID::MENU_LABEL_YES), "Yes");
  // The common table has no such id, so this answer shows that the lookup goes on to the second
  // table.
  EXPECT_EQ(lm->GetText("AVATAR_UI_NEXT"), "Next");
  EXPECT_EQ(lm->GetMainFont(), "RoundSans_en_US_Main");
  EXPECT_EQ(lm->GetSystemFont(), "RoundSans_en_US_System");
  EXPECT_TRUE(log.ContainsSubstring("localizeTexts.Setup() : "));

  // The same manager loads again. If the English tables were still first in the list, the lookups
  // would go on returning "Yes" and "Next".
  Languages(22, 22);
  LoadTablesFor(ISMS_SceneType::MS_AvatarSelect_ja_JP);
  EXPECT_EQ(lm->GetText(StringID::MENU_LABEL_YES), "はい");
  EXPECT_EQ(lm->GetText("AVATAR_UI_NEXT"), "つぎへ");
}

// The title scene has no table of its own, which is a normal state: only the common table is
// loaded and nothing is logged as a warning or error.
TEST_F(LocalizeManagerTest, AMasterSceneWithoutATableIsSkippedSilently) {
  Languages(22, 22);
  LoadTablesFor(ISMS_SceneType::MS_TitleScreen_ja_JP);
  EXPECT_EQ(lm->textContainerList.size(), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(LocalizeManagerTest, LookupFallsThroughEmptyTextsAndWarnsWhenNoTableHasTheId) {
  // Assigning the list directly fixes both the contents and the search order. The first table
  // knows the id but has an empty text, which counts as not found, so the search continues and
  // returns "OK!" from the second.
  lm->textContainerList = {
      Table(R"({"useScene":"Common","locale":"en_US","textDataList":[{"stringId":"MENU_LABEL_OK_CAPS","text":""}]})"),
      Table(R"({"useScene":"MS_MyRoom_en_US","locale":"en_US","textDataList":[{"stringId":"MENU_LABEL_OK_CAPS","text":"OK!"}]})")};
  EXPECT_EQ(lm->GetText(StringID::MENU_LABEL_OK_CAPS), "OK!");
  EXPECT_EQ(lm->GetText("NO_SUCH_ID"), "");
  EXPECT_TRUE(log.Contains("現在ロード中の TextContainerList に 'NO_SUCH_ID' という stringID が見つかりません。"));
}

// With an empty list both getters return an empty name and log one warning each, which makes two.
TEST_F(LocalizeManagerTest, FontsWithNoTableLoaded) {
  EXPECT_EQ(lm->GetMainFont(), "");
  EXPECT_EQ(lm->GetSystemFont(), "");
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains("ロード済みの TextContainer がありません。"));
}

// No table is loaded here, so the strings are built by the manager itself. English has to treat 11
// apart from its last digit, "11th" and not "11st", while 22 does follow its last digit; 0 gets no
// suffix. Japanese adds the same character even to 0.
TEST_F(LocalizeManagerTest, RankTextsInBothLanguages) {
  struct Case {
    int language;
    int rank;
    const char* text;
  };
  const Case cases[] = {{22, 2, "2位"}, {22, 1, "1位"}, {22, 0, "0位"}, {10, 1, "1st"}, {10, 2, "2nd"},
                        {10, 3, "3rd"}, {10, 4, "4th"}, {10, 11, "11th"}, {10, 22, "22nd"}, {10, 0, "0"}};
  for (const Case& c : cases) {
    Languages(c.language, 22);
    EXPECT_EQ(lm->GetRankText(c.rank), c.text) << c.language << " " << c.rank;
  }
}

// The conversion works in one direction: with English texts a Japanese scene id becomes its
// English partner, but with Japanese texts an English id stays as it is. Callers therefore have to
// start from the Japanese id. Ids without a locale pass through unchanged.
TEST_F(LocalizeManagerTest, SceneIdsFollowTheTextLanguage) {
  Languages(10, 22);
  EXPECT_EQ(lm->ConvertLocaledSceneType(ISMS_SceneType::MS_Adventure_ja_JP), ISMS_SceneType::MS_Adventure_en_US);
  EXPECT_EQ(lm->ConvertLocaledSceneType(ISMS_SceneType::MS_Adventure_en_US), ISMS_SceneType::MS_Adventure_en_US);
  EXPECT_EQ(lm->ConvertLocaledSceneType(ISMS_SceneType::IS_GameInstance), ISMS_SceneType::IS_GameInstance);
  EXPECT_EQ(lm->ConvertLocaledSceneType(SC_SceneType::SC_Episode_01_GoScene), SC_SceneType::SC_Episode_01_GoScene);
  // The integer form follows the same rule; for this pair the English id is one above the Japanese
  // one.
  EXPECT_EQ(lm->ConvertLocaledSceneTypeIntValue(5), 6);
  Languages(22, 10);
  EXPECT_EQ(lm->ConvertLocaledSceneType(ISMS_SceneType::MS_Adventure_ja_JP), ISMS_SceneType::MS_Adventure_ja_JP);
  EXPECT_EQ(lm->ConvertLocaledSceneType(ISMS_SceneType::MS_Adventure_en_US), ISMS_SceneType::MS_Adventure_en_US);
  EXPECT_EQ(lm->ConvertLocaledSceneTypeIntValue(5), 5);
}

TEST_F(LocalizeManagerTest, CharacterNames) {
  Languages(22, 22);
  LoadTablesFor(ISMS_SceneType::MS_TitleScreen_ja_JP);
  using C = CharacterManager::Character;
  EXPECT_EQ(CharacterManager::GetCharacterName(C::Mirt), "ミルト");
  EXPECT_EQ(CharacterManager::GetCharacterName(7), "グレトホルデ");
  EXPECT_EQ(CharacterManager::GetCharacterFullName(C::Pelva), "ペルヴァ・ローズウィンド");
  // Empties the log so that the count of zero below covers just the three calls that follow.
  log.Clear();
  EXPECT_EQ(CharacterManager::GetCharacterName(C::Player), "");
  EXPECT_EQ(CharacterManager::GetCharacterName(C::Max), "");
  EXPECT_EQ(CharacterManager::GetCharacterFullName(99), "");
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);  // no lookup is made for them
  Languages(10, 22);
  LoadTablesFor(ISMS_SceneType::MS_TitleScreen_en_US);
  EXPECT_EQ(CharacterManager::GetCharacterName(C::Orvy), "Orvy");
  EXPECT_EQ(CharacterManager::GetCharacterFullName(C::Gretholde), "Gretholde von Eisenwald");
}

TEST_F(LocalizeManagerTest, SceneSetUpFillsEveryLocalizeTextInactiveOnesIncluded) {
  GameObject* label = GameObject::Create("OkLabel");
  auto* mesh = label->AddComponent<TextMesh>();
  auto* text = label->AddComponent<LocalizeText>();
  text->stringId = "MENU_LABEL_OK_CAPS";
  GameObject* hidden = GameObject::Create("CancelLabel");
  auto* hiddenText = hidden->AddComponent<LocalizeText>();
  hiddenText->SetStringId("MENU_LABEL_CANCEL");
  // Deactivated before the tables are loaded, so the set-up has to search inactive objects as
  // well. This object also has no TextMesh, and its text is kept by the LocalizeText itself.
  hidden->SetActive(false);
  Languages(10, 10);
  LoadTablesFor(ISMS_SceneType::MS_TitleScreen_en_US);
  EXPECT_EQ(text->text(), "OK");
  EXPECT_EQ(mesh->text(), "OK");
  EXPECT_EQ(hiddenText->text(), "Cancel");
  // Objects made later keep their text until someone calls Setup.
  Languages(22, 22);
  LoadTablesFor(ISMS_SceneType::MS_TitleScreen_ja_JP);
  EXPECT_EQ(mesh->text(), "OK");
  // The new id is set before Setup, which looks it up in the Japanese tables now loaded and passes
  // the text on to the mesh.
  text->SetStringId("MENU_LABEL_NO");
  text->Setup();
  EXPECT_EQ(mesh->text(), "いいえ");
}

TEST_F(LocalizeManagerTest, ChangeFontRebuildsTheLabelOnlyForANewFont) {
  GameObject* label = GameObject::Create("Label");
  auto* mesh = label->AddComponent<TextMesh>();
  auto* text = label->AddComponent<LocalizeText>();
  // Adding the components may already have updated the mesh, so the later check looks for an
  // increase and not for a fixed count.
  const int before = mesh->meshUpdateCount();
  text->ChangeFont("RoundSans_en_US_Main");
  EXPECT_TRUE(log.Contains("ChangeFont: to RoundSans_en_US_Main"));
  EXPECT_EQ(text->font(), "RoundSans_en_US_Main");
  EXPECT_GT(mesh->meshUpdateCount(), before);
  log.Clear();
  // Asking for the font already in use ends early, before the log line and the rebuild.
  text->ChangeFont("RoundSans_en_US_Main");
  EXPECT_TRUE(log.Lines().empty());
  GameObject* bare = GameObject::Create("NoMesh");
  bare->AddComponent<LocalizeText>()->ChangeFont("X");  // nothing to change
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
