/*
 * Keeps the text and voice languages and answers text lookups from an ordered list of loaded
 * tables. Init settles both languages first, because the text language decides which table files
 * are opened. MasterSceneInit then swaps the tables and refills the labels, which read back
 * through GetText. The scene converters use the same text language to pick between paired scene
 * ids.
 */
#include "core/localize/LocalizeManager.h"

#include <chrono>
#include <regex>

#include "core/localize/LocalizeText.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/util/Util.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(LocalizeManager)

namespace {

// Lookups return references, so a miss needs an empty string that outlives the call.
const std::string kEmpty;
// Matches an underscore, two characters, an underscore and two more, as in "_ja_JP", anywhere in a
// name.
const std::regex kLocaleInName("_.._..");

bool Known(int language) { return language == LocalizeManager::kJapanese || language == LocalizeManager::kEnglish; }

// A device set to anything but Japanese counts as English, so the result always passes Known.
int DeviceLanguage() {
  return engine::Application::SystemLanguage() == LocalizeManager::kJapanese ? LocalizeManager::kJapanese
                                                                               : LocalizeManager::kEnglish;
}

}  // namespace

std::string LocalizeManager::LocaleName(int language) {
  return engine::EnumName(language == kJapanese ? Locale::ja_JP : Locale::en_US);
}

std::string LocalizeManager::LanguageName(int language) {
  if (language == kJapanese) return "Japanese";
  if (language == kEnglish) return "English";
  return std::to_string(language);
}

// Tables already loaded are not reloaded here; they keep their old language until
// LoadTextContainer or MasterSceneInit runs.
void LocalizeManager::SetCurrentTextLanguage(int language) {
  currentTextLanguage = language;
  if (auto save = GameInstance::SaveDataManager()) save->SetTextLanguage(language);
}

void LocalizeManager::SetCurrentVoiceLanguage(int language) {
  currentVoiceLanguage = language;
  if (auto save = GameInstance::SaveDataManager()) save->SetVoiceLanguage(language);
}

void LocalizeManager::Init() {
  // Without a save manager the languages start unknown, as in a new record.
  auto save = GameInstance::SaveDataManager();
  currentTextLanguage = save ? save->GetTextLanguage() : 0;
  currentVoiceLanguage = save ? save->GetVoiceLanguage() : 0;
  // Each language is checked separately, so a valid one survives when the other is replaced. The
  // setter also puts the replacement into the save record: a stored 0 on a Japanese device becomes
  // 22.
  if (!Known(currentTextLanguage)) SetCurrentTextLanguage(DeviceLanguage());
  if (!Known(currentVoiceLanguage)) SetCurrentVoiceLanguage(DeviceLanguage());
  engine::Debug::Log(engine::Format("SaveData > CurrentTextLanguage:{0}, CurrentVoiceLanguage:{1}",
                                    LanguageName(currentTextLanguage), LanguageName(currentVoiceLanguage)));
}

void LocalizeManager::MasterSceneInit() {
  // Loading only appends, so without this the previous scene's tables would stay in front and win
  // lookups. The labels come last because Setup copies text out of the new tables.
  UnloadTextContainer();
  LoadTextContainer();
  auto started = std::chrono::steady_clock::now();
  for (LocalizeText* text : Util::GetComponentsInLoadedScene<LocalizeText>(true)) text->Setup();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  engine::Debug::Log(engine::Format("localizeTexts.Setup() : {0} ms", static_cast<long long>(ms)));
}

void LocalizeManager::UnloadTextContainer() { textContainerList.clear(); }

void LocalizeManager::LoadTextContainer() {
  // Order matters: GetText takes the first match and the fonts come from the front table. The
  // scene's table follows the game manager's current scene type, which must be up to date by now.
  LoadTextContainer("Common");
  if (auto gm = GameInstance::GameManager()) LoadTextContainer(engine::EnumName(gm->currentMasterSceneType));
}

// "Common" with "ja_JP" gives "Text/TextContainer_Common_ja_JP"; a scene name containing "_en_US"
// is used as it is, whatever localeName says.
std::string LocalizeManager::GetFilePath(const std::string& useScene, const std::string& localeName) const {
  std::string path;
  path.reserve(100);
  path += TextPath;
  path += useScene;
  // A master scene's name already carries its locale.
  if (!std::regex_search(useScene, kLocaleInName)) {
    path += "_";
    path += localeName;
  }
  return path;
}

void LocalizeManager::LoadTextContainer(const std::string& useScene) {
  // A table that cannot be loaded is left out, and lookups go on with the others.
  if (auto table = TextContainer::Load(GetFilePath(useScene, LocaleName(currentTextLanguage))))
    textContainerList.push_back(std::move(table));
}

const std::string& LocalizeManager::GetText(StringID id) const { return GetText(engine::EnumName(id)); }

// The reference points into a loaded table, so copy the text if it must outlast
// UnloadTextContainer.
const std::string& LocalizeManager::GetText(std::string_view stringId) const {
  for (const auto& table : textContainerList) {
    const std::string& text = table->GetText(stringId);
    // An empty text counts as missing, which lets a later table supply it.
    if (!text.empty()) return text;
  }
  engine::Debug::LogWarning(
      engine::Format("現在ロード中の TextContainerList に '{0}' という stringID が見つかりません。", std::string(stringId)));
  return kEmpty;
}

std::string LocalizeManager::GetRankText(int rank) const {
  if (IsJapaneseText()) return std::to_string(rank) + "位";
  return Util::AddOrdinal(rank);
}

std::string LocalizeManager::GetMainFont() const {
  if (textContainerList.empty()) {
    engine::Debug::LogWarning("ロード済みの TextContainer がありません。");
    return {};
  }
  // The common table when it loaded, otherwise the scene's own.
  return textContainerList.front()->MainFont();
}

std::string LocalizeManager::GetSystemFont() const {
  if (textContainerList.empty()) {
    engine::Debug::LogWarning("ロード済みの TextContainer がありません。");
    return {};
  }
  return textContainerList.front()->SystemFont();
}

ISMS_SceneType LocalizeManager::ConvertLocaledSceneType(ISMS_SceneType type) const {
  const std::string name = engine::EnumName(type);
  const bool japaneseScene = name.size() >= 5 && name.compare(name.size() - 5, 5, "ja_JP") == 0;
  // Relies on the enum placing each English scene directly after its Japanese twin: a Japanese
  // scene with value 4 becomes 5. Names without the suffix pass through unchanged.
  if (japaneseScene && !IsJapaneseText()) return static_cast<ISMS_SceneType>(engine::ToInt(type) + 1);
  return type;
}

SC_SceneType LocalizeManager::ConvertLocaledSceneType(SC_SceneType type) const {
  const std::string name = engine::EnumName(type);
  const bool japaneseScene = name.size() >= 5 && name.compare(name.size() - 5, 5, "ja_JP") == 0;
  // The same adjacency is needed in this enum.
  if (japaneseScene && !IsJapaneseText()) return static_cast<SC_SceneType>(engine::ToInt(type) + 1);
  return type;
}

// With no name to test, the caller must pass the Japanese scene's value; an English one would be
// moved one further.
int LocalizeManager::ConvertLocaledSceneTypeIntValue(int value) const { return IsJapaneseText() ? value : value + 1; }
