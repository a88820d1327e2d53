/*
 * Builds the general page's options as pairs of callbacks into this object, which act on the
 * engine or on managers looked up at that moment. The lookup helpers search anew on each call and
 * throw when nothing is found, so no pointer is kept across a scene change. A scene number first
 * goes through ScenesForNumber, which makes a master and child pair of it, and only then to
 * GameManager.
 */
#include "debug/console/GameInstanceOptions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "debug/console/SaveDataDebugManager.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/render/PostProcess.h"
#include "engine/vr/VRRuntime.h"

namespace {

// The highest value among the enum's members, not their count; 0 if none is above zero.
template <class E>
int LargestValue() {
  int most = 0;
  for (const auto& entry : engine::EnumMembers<E>()) most = std::max(most, static_cast<int>(entry.value));
  return most;
}

engine::PostProcessLayer& Layer() {
  auto* layer = engine::FindObjectOfType<engine::PostProcessLayer>(true);
  if (!layer) throw std::runtime_error("no post-processing layer in the loaded scenes");
  return *layer;
}

// Called inside the button callbacks, so a missing object throws at the press and not while
// Options builds the list.
SaveDataDebugManager& Cheats() {
  auto* cheats = engine::FindObjectOfType<SaveDataDebugManager>(true);
  if (!cheats) throw std::runtime_error("no SaveDataDebugManager in the loaded scenes");
  return *cheats;
}

SaveDataManager& Save() {
  SaveDataManager* save = GameInstance::SaveDataManager();
  if (!save) throw std::runtime_error("no SaveDataManager");
  return *save;
}

}  // namespace

std::vector<engine::ConsoleOption> GameInstanceOptions::Options() {
  // The callbacks hold a bare `this`, so the page must outlive the options it hands out.
  return {
      Value(Category, "Debugログ", Kind::Bool, [this] { return DebugLogEnable() ? 1.0 : 0.0; },
            [this](double v) { DebugLogEnable(v != 0); }),
      Value(Category, "画面解像度", Kind::Float, [this] { return ResolutionScale(); },
            [this](double v) { ResolutionScale(static_cast<float>(v)); }, {.step = 0.1}),
      Value(Category, "ポストプロセス ON/OFF", Kind::Bool, [this] { return PostProcessToggle() ? 1.0 : 0.0; },
            [this](double v) { PostProcessToggle(v != 0); }),
      Value(Category, "指定シーンに遷移する", Kind::Float, [this] { return DebugSceneLoad(); },
            [this](double v) { DebugSceneLoad(static_cast<float>(v)); }),
      Button(Category, "TIPS の表示済フラグを全て true にする", [this] { SetTrueTipsLoadHistory(); }),
      Button(Category, "TIPS の表示済フラグを全て false にする", [this] { SetFalseTipsLoadHistory(); }),
      // The save cheats of the scene's SaveDataDebugManager.
      Button(Category, CheatModeButton, [] { Cheats().CheatMode(); }),
      Button(Category, SaveDataClearButton, [] { Cheats().SaveDataClear(); }),
  };
}

bool GameInstanceOptions::DebugLogEnable() const { return engine::Debug::Enabled(); }
void GameInstanceOptions::DebugLogEnable(bool enable) { engine::Debug::SetEnabled(enable); }
float GameInstanceOptions::ResolutionScale() const { return engine::VRRuntime::eyeTextureResolutionScale(); }
void GameInstanceOptions::ResolutionScale(float scale) { engine::VRRuntime::SetEyeTextureResolutionScale(scale); }
bool GameInstanceOptions::PostProcessToggle() const { return Layer().enabled(); }
// Flips the state the layer has now. The argument plays no part, so two calls in a row end where
// they began.
void GameInstanceOptions::PostProcessToggle(bool) {
  engine::PostProcessLayer& layer = Layer();
  layer.SetEnabled(!layer.enabled());
}

// Shows the active scene's build index, not the number last entered; 0 when no scene is active.
float GameInstanceOptions::DebugSceneLoad() const {
  engine::Scene* active = engine::SceneManager::GetActiveScene();
  return active ? static_cast<float>(active->buildIndex()) : 0.0f;
}

std::optional<std::pair<ISMS_SceneType, SC_SceneType>> GameInstanceOptions::ScenesForNumber(double n) {
  // A negative number becomes 0 and so leads to the title; one above the last child scene becomes
  // that last scene.
  n = std::clamp(n, 0.0, static_cast<double>(LargestValue<SC_SceneType>()));
  const auto master = [](int id) { return static_cast<ISMS_SceneType>(id); };
  const auto child = [&] { return static_cast<SC_SceneType>(static_cast<int>(n)); };
  // Below 1 the number would name the instance scene, which is never loaded twice: the title.
  if (n < 1) return std::pair{ISMS_SceneType::MS_TitleScreen_ja_JP, SC_SceneType::None};
  // Tested before the ranges below, so a number that would fit both names a master scene alone.
  // The cast cuts a fraction off.
  if (n <= LargestValue<ISMS_SceneType>()) return std::pair{master(static_cast<int>(n)), SC_SceneType::None};
  // The ranges take the number as it is, so one between two of them names nothing.
  struct Span {
    double from{}, to{};
    ISMS_SceneType master{};
  };
  // Child numbers, both ends included, with the master scene that goes with them. For a number
  // that gets this far, 40 fits the first range, 40.5 lies between the first two and gives
  // nullopt, and 41.9 fits the second and is cut to child 41.
  const Span spans[] = {
      {21, 40, ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP},
      {41, 73, ISMS_SceneType::MS_Adventure_ja_JP},
      {74, 77, ISMS_SceneType::MS_MyRoom_ja_JP},
      {78, 78, ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP},
      {79, 80, ISMS_SceneType::MS_Adventure_ja_JP},
      {81, 85, ISMS_SceneType::MS_Tutorial_ja_JP},
  };
  for (const Span& s : spans)
    if (n >= s.from && n <= s.to) return std::pair{s.master, child()};
  return std::nullopt;
}

void GameInstanceOptions::DebugSceneLoad(float n) {
  // Caught before the table is asked: comparisons with NaN are false, so neither the clamp nor the
  // ranges could place it.
  if (std::isnan(n)) {
    engine::Debug::Log(NotInBuildSettings);
    return;
  }
  auto scenes = ScenesForNumber(n);
  if (!scenes) return;
  GameManager* gm = GameInstance::GameManager();
  if (!gm) throw std::runtime_error("no GameManager");
  gm->MasterSceneLoad(scenes->first, scenes->second, true);
}

// Tip indices run from 0 to MaxOfTipsCount - 1. Without a save manager the first pass throws,
// before any flag is written.
void GameInstanceOptions::SetTrueTipsLoadHistory() {
  for (int i = 0; i < SaveDataManager::MaxOfTipsCount; ++i) Save().SetPriorityTipsAppearFlag(i, true);
}
void GameInstanceOptions::SetFalseTipsLoadHistory() {
  for (int i = 0; i < SaveDataManager::MaxOfTipsCount; ++i) Save().SetPriorityTipsAppearFlag(i, false);
}
