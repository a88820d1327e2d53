/*
 * Picks one row of the tips table for a loading screen and switches on the object and text that
 * belong to it. Init must run first, since it loads the table and indexes the tip objects by name.
 * ShowLoadingTips then clears the previous screen, gathers save data and scene ids into a
 * ChoiceInput, lets ChooseTip decide, and hands the row to ShowRow. The row is kept in
 * loadingImageID, from which checkLoadWait later reads how long the screen should stay up.
 */
#include "core/sceneflow/LoadingTipsController.h"

#include <algorithm>

#include "core/localize/LocalizeManager.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/types/EnumExtensions.h"
#include "engine/Archive.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Worksheet.h"

ENGINE_REGISTER_COMPONENT(LoadingTipsController)

using engine::Debug;

namespace {

// A scene name or number as a scene id; anything that is no member reads as 0.
template <class E>
E ReadScene(const std::string& text) {
  // The name is tried before the number, and a number counts only if the enum defines it.
  if (auto named = engine::EnumParse<E>(text)) return *named;
  if (auto number = engine::Worksheet::ParseInt(text)) {
    auto value = static_cast<E>(*number);
    if (engine::EnumIsDefined(value)) return value;
  }
  return static_cast<E>(0);
}

bool IsTitle(const std::string& prioritySceneName) {
  return EnumExtensions::Equals(ReadScene<ISMS_SceneType>(prioritySceneName), ISMS_SceneType::MS_TitleScreen_ja_JP, true);
}

std::string SkipText(const char* pattern, int row, ISMS_SceneType m, SC_SceneType c) {
  return engine::Format(pattern, row, engine::EnumName(m), engine::EnumName(c));
}

}  // namespace

void LoadingTipsController::Fields(engine::Archive& ar) {
  ar("tipsOrder", tipsOrderAsset);
  ar("tipsObjectsRoot", tipsObjectsRoot);
  ar("tipsTextJp", tipsTextJp);
  ar("tipsTextEn", tipsTextEn);
  ar("loadingImageAnimation", loadingImageAnimation);
}

// The same text is read once as a master id and once as a child id. One reading that is None or
// equals the target is enough for a match.
bool LoadingTipsController::Matches(const std::string& name, ISMS_SceneType master, SC_SceneType child) {
  const auto asMaster = ReadScene<ISMS_SceneType>(name);
  const auto asChild = ReadScene<SC_SceneType>(name);
  return asMaster == ISMS_SceneType::None || EnumExtensions::Equals(asMaster, master, true) ||
         asChild == SC_SceneType::None || asChild == child;
}

// Tries four sources in turn: the index forced by the caller, rows of priority 99, the remaining
// priorities by appear flag, then a random draw. Save data is reached only through the callbacks
// in the input, and each of them may be empty.
LoadingTipsController::Choice LoadingTipsController::ChooseTip(const TipsOrder& rows, ChoiceInput& in) {
  // CheckMaxTipsRow gives the last permitted index, so a result of 4 permits the five rows 0 to 4.
  const int allowed = rows.CheckMaxTipsRow(in.clearCount) + 1;
  Debug::Log("出て良いTipsの項目数 ： " + std::to_string(allowed));
  if (in.imageType != ImgaeType::RANDOM) return {};

  // Allowed rows that carry a priority, in row order.
  std::vector<int> prioritized;
  for (int i = 0; i < allowed; ++i)
    if (rows.EffectivePriority(i) > 0) prioritized.push_back(i);

  // -1 means nothing is forced. Other values are clamped to the whole table, not to the permitted
  // rows: with 10 rows, 25 becomes 9 and -5 becomes 0. No appear flag is set on this path.
  if (in.forceTipsIndex != -1) {
    if (rows.RowCount() == 0) {
      Debug::LogWarning("Tips の行がないため、強制表示する Tips がありません");
      return {};
    }
    const int index = std::clamp(in.forceTipsIndex, 0, rows.RowCount() - 1);
    Debug::Log("Tips index " + std::to_string(index) + "が引数で渡されてきたので強制表示");
    return {index, "(強制)いま出ているTipsの index："};
  }

  // The first matching row in table order wins. Appear flags are not consulted here, so such a row
  // can return on every matching load, apart from the title's.
  for (int row : prioritized) {
    if (rows.EffectivePriority(row) != TipsOrder::kForcedPriority) continue;
    const std::string& scene = rows.prioritySceneName[static_cast<size_t>(row)];
    if (!Matches(scene, in.master, in.child)) {
      Debug::Log(SkipText("priority 99 の 強制 TIPS を見つけましたが、再生すべきシーンへのロード画面では有りません。\nTipsIndex:{0}, \n{1}, \n{2}",
                          row, in.master, in.child));
      continue;
    }
    const bool title = IsTitle(scene);
    // Leaving the loop also passes over later rows of priority 99; the choice goes on with the
    // flag-checked loop below.
    if (title && in.alreadyShowLogo && *in.alreadyShowLogo) break;  // the title's tip shows once a run
    if (title && in.alreadyShowLogo) *in.alreadyShowLogo = true;
    Debug::Log("Tips index " + std::to_string(row) + "が priority 99 なので再生する");
    if (in.setAppearFlag) in.setAppearFlag(row, true);
    return {row, "(優先)いま出ているTipsの index："};
  }

  // Lower numbers come first and equal ones keep table order: rows 0, 2 and 3 with priorities 5, 1
  // and 5 are tried as 2, 0, 3.
  std::vector<int> byPriority = prioritized;
  std::stable_sort(byPriority.begin(), byPriority.end(),
                   [&](int a, int b) { return rows.EffectivePriority(a) < rows.EffectivePriority(b); });
  for (int row : byPriority) {
    if (in.getAppearFlag && in.getAppearFlag(row)) {
      Debug::Log(SkipText("優先 TIPS を見つけましたが、再生済みか再生すべきシーンへのロード画面では有りません。\nTipsIndex:{0}, \n{1}, \n{2}",
                          row, in.master, in.child));
      continue;
    }
    if (!Matches(rows.prioritySceneName[static_cast<size_t>(row)], in.master, in.child)) {
      Debug::Log(SkipText("優先TIPSを見つけましたが、再生済みか再生すべきシーンへのロード画面では有りません。\nTipsIndex:{0}, \n{1}, \n{2}",
                          row, in.master, in.child));
      continue;
    }
    Debug::Log("Tips index " + std::to_string(row) + "に優先フラグが立っていて、未再生なので再生する");
    // Setting the flag makes this loop skip the row on later loads.
    if (in.setAppearFlag) in.setAppearFlag(row, true);
    return {row, "(優先)いま出ているTipsの index："};
  }

  Debug::Log("優先TIPS無し");
  // Drawing again while the row has priority 99 ends only if some allowed row has another
  // priority; without one no tip is shown.
  bool drawable = false;
  // With no permitted rows this stays false, so the draw below never gets an empty range.
  for (int i = 0; i < allowed && !drawable; ++i) drawable = rows.EffectivePriority(i) != TipsOrder::kForcedPriority;
  if (!drawable) {
    Debug::LogWarning("出せるTipsがないため、Tipsを表示しません");
    return {};
  }
  // Appear flags play no part in the draw, so a lower-priority row that was already shown can come
  // up again.
  int index = 0;
  do {
    index = engine::Random::Range(0, allowed);
  } while (rows.EffectivePriority(index) == TipsOrder::kForcedPriority);
  return {index, "いま出ているTipsの index："};
}

namespace {
bool JapaneseText() {
  // Without a localize manager the text counts as Japanese.
  auto lm = GameInstance::LocalizeManager();
  return lm ? lm->IsJapaneseText() : true;
}
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}
void SetActive(const engine::Ref<engine::TextMesh>& text, bool active) {
  if (text) text->gameObject()->SetActive(active);
}
}  // namespace

// The table is loaded only while it has no rows, but the object list and dictionary are rebuilt on
// each call.
void LoadingTipsController::Init() {
  if (tipsOrder.RowCount() == 0) tipsOrder = TipsOrder::Load(tipsOrderAsset);
  tipsObjectList.clear();
  tipsObjectDict.clear();
  if (!tipsObjectsRoot) return;
  for (engine::Transform* child : tipsObjectsRoot->transform()->children()) {
    engine::GameObject* go = child->gameObject();
    tipsObjectList.emplace_back(go);
    // For a duplicate name the dictionary keeps the first object. The list holds both, so
    // DisableLoadObject still switches off the second.
    if (!tipsObjectDict.emplace(go->name(), go).second)
      Debug::LogWarning("Tips の GameObject 名が重複しています: " + go->name());
  }
}

void LoadingTipsController::SetActiveTipsObject(const std::string& objectName, bool active) {
  auto it = tipsObjectDict.find(objectName);
  if (it == tipsObjectDict.end() || !it->second) {
    Debug::LogWarning("Tips の GameObject が見つかりません: " + objectName);
    return;
  }
  tipsObject = it->second;
  tipsObject->SetActive(active);
}

void LoadingTipsController::SetText(const TipsOrder& rows, int index) {
  if (index < 0 || index >= rows.RowCount()) return;
  if (JapaneseText()) {
    SetActive(tipsTextJp, true);
    if (tipsTextJp) tipsTextJp->SetText(rows.tipsJp[static_cast<size_t>(index)]);
  } else {
    SetActive(tipsTextEn, true);
    if (tipsTextEn) tipsTextEn->SetText(rows.tipsEn[static_cast<size_t>(index)]);
  }
}

// The row must be a valid table index, because the name lookup here has no range check, unlike
// SetText.
void LoadingTipsController::ShowRow(int row, const std::string& prefix) {
  SetActiveTipsObject(tipsOrder.tipsObjectName[static_cast<size_t>(row)], true);
  SetText(tipsOrder, row);
  Debug::Log(prefix + std::to_string(row));
  loadingImageID = row;
}

void LoadingTipsController::ShowLoadingTips(ImgaeType imageType, ISMS_SceneType master, SC_SceneType child,
                                            int forceTipsIndex) {
  // Must come first: ShowRow only switches things on, so the previous tip would stay visible. It
  // also deactivates this object, hence the activation that follows.
  DisableLoadObject();
  gameObject()->SetActive(true);
  auto save = GameInstance::SaveDataManager();
  ChoiceInput in;
  in.clearCount = save ? save->MaxClearStageNumber() : 0;
  in.imageType = imageType;
  in.master = master;
  in.child = child;
  in.forceTipsIndex = forceTipsIndex;
  in.alreadyShowLogo = &GameManager::alreadyShowKORVEXLogo.value();
  // Without save data every row reads as not yet shown, and setting a flag does nothing.
  in.getAppearFlag = [save](int row) { return save && save->GetPriorityTipsAppearFlag(row); };
  in.setAppearFlag = [save](int row, bool flag) {
    if (save) save->SetPriorityTipsAppearFlag(row, flag);
  };
  Choice choice = ChooseTip(tipsOrder, in);
  if (choice.row >= 0) ShowRow(choice.row, choice.prefix);
  else loadingImageID = -1;
  IsShowing = true;
}

void LoadingTipsController::ShowLoadingSpriteAnimation() {
  gameObject()->SetActive(true);
  SetActive(loadingImageAnimation, true);
  IsShowing = true;
}

// Leaves loadingImageID alone, so the last row's duration can still be asked for after hiding.
void LoadingTipsController::DisableLoadObject() {
  for (auto& tip : tipsObjectList) SetActive(tip, false);
  if (tipsTextJp) tipsTextJp->SetText("");
  if (tipsTextEn) tipsTextEn->SetText("");
  SetActive(tipsTextJp, false);
  SetActive(tipsTextEn, false);
  SetActive(loadingImageAnimation, false);
  IsShowing = false;
  gameObject()->SetActive(false);
}

// Only returns the duration for the current text language; the waiting is left to the caller.
float LoadingTipsController::checkLoadWait() const {
  float seconds = 0.0f;
  if (loadingImageID >= 0 && loadingImageID < tipsOrder.RowCount()) {
    const auto row = static_cast<size_t>(loadingImageID);
    seconds = JapaneseText() ? tipsOrder.durationSecJp[row] : tipsOrder.durationSecEn[row];
  }
  Debug::Log(engine::ToText(seconds) + " 秒、Load画面を見せるためにわざと待ちます");
  return seconds;
}
