/*
 * Turns battle data into what one player sees: score texts are split into entries and spread over
 * rows of text meshes, with a dash for a part that did not come. The flat text lists loaded by
 * Fields become rows in BuildRows, which the score and result setters call themselves, so data may
 * arrive before Awake. SetUIPanel picks the visible panel from the battle state, then lets
 * HookPointer switch the hand's ray; a press on the start button ends in the scene manager's
 * RoundStart.
 */
#include "online/battle/PlayerUIController.h"

#include "core/sceneflow/GameInstance.h"
#include "core/ui/UIRaycastManager.h"
#include "engine/Archive.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Tween.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "online/battle/MultiBattleSceneManager.h"
#include "online/battle/PlayerSyncController.h"

ENGINE_REGISTER_COMPONENT(PlayerUIController)

namespace {

void Show(const engine::Ref<engine::TextMesh>& t, const std::string& text) {
  if (t) t->SetText(text);
}
// Alpha and interactable change together because the pointer handlers read interactable to tell
// whether the wait panel is up. A missing group is skipped.
void Panel(engine::CanvasGroup* g, bool shown) {
  if (!g) return;
  g->alpha = shown ? 1.0f : 0.0f;
  g->interactable = shown;
}

}  // namespace

void PlayerUIController::Fields(engine::Archive& ar) {
  ar("playerSyncController", playerSyncController);
  ar("countDownText", countDownText);
  ar("waitCanvasGroup", waitCanvasGroup);
  ar("resultCanvasGroup", resultCanvasGroup);
  // Rows are stored flat: four texts per score row, five per result row.
  ar("playerScoreTexts", playerScoreTexts_);
  ar("resultTexts", resultTexts_);
  ar("gameStartButton", gameStartButton);
  ar("timeText", timeText);
  ar("totalScoreText", totalScoreText);
}

// Cuts the flat lists into rows once; later calls return at the flag. The division rounds down, so
// ten score texts make two rows of four and the last two texts belong to no row.
void PlayerUIController::BuildRows() {
  if (rowsBuilt_) return;
  rowsBuilt_ = true;
  auto& st = playerScoreTexts_;
  auto& rt = resultTexts_;
  playerScoreArray.assign(st.size() / 4, {});
  for (size_t i = 0; i < playerScoreArray.size(); ++i) playerScoreArray[i] = {st[4 * i], st[4 * i + 1], st[4 * i + 2], st[4 * i + 3]};
  resultTextArray.assign(rt.size() / 5, {});
  for (size_t i = 0; i < resultTextArray.size(); ++i) resultTextArray[i] = {rt[5 * i], rt[5 * i + 1], rt[5 * i + 2], rt[5 * i + 3], rt[5 * i + 4]};
}

void PlayerUIController::Awake() { BuildRows(); }

// The flag keeps a second Start from adding a second listener, which would start the round twice
// on one click. The click itself checks for the owner's copy, so a remote player's panel starts
// nothing.
void PlayerUIController::Start() {
  if (listening_ || !gameStartButton) return;
  listening_ = true;
  gameStartButton->onClick.AddListener([ref = engine::Ref<PlayerUIController>(this)] {
    if (!ref || !ref->playerSyncController || !ref->playerSyncController->IsOwnerCopy()) return;
    if (auto* m = ref->playerSyncController->multiBattleSceneManager.get()) m->RoundStart();
  });
}

void PlayerUIController::SetPlayUI(int time, int item) {
  (void)item;
  Show(timeText, std::to_string(time));
}

void PlayerUIController::SetUIPanel(MultiBattleState state) {
  engine::Debug::Log("SetUIType => " + engine::EnumName(state));
  switch (state) {
    case MultiBattleState::Start:
    case MultiBattleState::Play:
      Panel(waitCanvasGroup.get(), false);
      Panel(resultCanvasGroup.get(), false);
      break;
    case MultiBattleState::End:
    case MultiBattleState::Result:
      Panel(waitCanvasGroup.get(), false);
      Panel(resultCanvasGroup.get(), true);
      break;
    case MultiBattleState::Wait:
      Panel(waitCanvasGroup.get(), true);
      Panel(resultCanvasGroup.get(), false);
      break;
    // Any other state leaves the panels and the ray as they were.
    default: return;
  }
  // The start button is the battle's only pointer target: the hand's ray is on while the wait
  // panel shows it (every scene change leaves the ray off) and off in play, where the trigger
  // shoots.
  HookPointer(state == MultiBattleState::Wait);
}

// Without a pointer this returns with nothing stored, so the next SetUIPanel call tries again.
void PlayerUIController::HookPointer(bool rayOn) {
  UIRaycastManager* pointers = GameInstance::UIRaycastManager();
  UIRaycaster* ray = pointers ? pointers->DominantHandRaycaster.get() : nullptr;
  if (!ray) return;
  ray->EnableUpdateRaycasting(rayOn);
  // The ray is switched before this check, so a state change takes effect even when the handlers
  // are already in place. A new ray or a new event generation means they must be added again;
  // adding them otherwise would double each press.
  if (pointer_.get() == ray && ray->EventGeneration() == pointerGeneration_) return;
  pointer_ = ray;
  pointerGeneration_ = ray->EventGeneration();
  engine::Ref<PlayerUIController> self(this);
  auto startButton = [self](engine::GameObject* hit) -> engine::Button* {
    if (!self || !self->gameStartButton || !hit) return nullptr;
    // A hidden wait panel takes no presses.
    if (hit != self->gameStartButton->gameObject() || !self->waitCanvasGroup || !self->waitCanvasGroup->interactable) return nullptr;
    return self->gameStartButton.get();
  };
  ray->AddOnRaycastEnterEvent([startButton](engine::GameObject* hit) { if (auto* b = startButton(hit)) b->PointerEnter(); }, this);
  ray->AddOnRaycastExitEvent([startButton](engine::GameObject* hit) { if (auto* b = startButton(hit)) b->PointerExit(); }, this);
  // Down and click are sent together, so the button acts on the trigger's press without waiting
  // for its release.
  ray->AddOnTriggerDownEvent(
      [startButton](engine::GameObject* hit) {
        if (auto* b = startButton(hit)) {
          b->PointerDown();
          b->PointerClick();
        }
      },
      this);
}

// Entries end at "/" and parts at ",": "A,1,0,4/B,0,2,7/" gives two entries of four parts. An
// entry holds at least one part, which may be empty. On false the list is left empty.
bool PlayerUIController::SplitScoreText(const std::string& text, size_t maxEntries, std::vector<std::vector<std::string>>& entries) {
  entries.clear();
  if (text.size() > kMaxScoreTextBytes) return false;
  size_t start = 0;
  while (start < text.size() && entries.size() < maxEntries) {
    size_t end = text.find('/', start);
    if (end == std::string::npos) break;  // the part after the last "/" is no entry
    std::vector<std::string> parts;
    size_t p = start;
    // At most eight parts are kept; further ones are dropped, and the next entry still starts
    // after this entry's "/".
    while (parts.size() < 8) {
      size_t comma = text.find(',', p);
      // The search can run past this entry: in "A,1/B,2/" the comma after "1" is B's, beyond the
      // first "/", so the part is cut at the "/" instead.
      if (comma == std::string::npos || comma > end) {
        parts.push_back(text.substr(p, end - p));
        break;
      }
      parts.push_back(text.substr(p, comma - p));
      p = comma + 1;
    }
    entries.push_back(std::move(parts));
    start = end + 1;
  }
  return true;
}

// Row 0 is the player's own; the others follow in entry order. An oversized text leaves the rows
// as they were.
void PlayerUIController::SetTotalData(const std::string& totalData) {
  const int id = playerSyncController ? playerSyncController->PlayerIdNum : -1;
  engine::Debug::Log("id = " + std::to_string(id));
  BuildRows();
  std::vector<std::vector<std::string>> entries;
  if (!SplitScoreText(totalData, 64, entries)) return;
  auto part = [](const std::vector<std::string>& e, size_t i) { return i < e.size() ? e[i] : std::string("-"); };
  auto fill = [&](PlayerScorePanel& row, const std::vector<std::string>* e) {
    Show(row.nameText, e ? part(*e, 0) : "-");
    Show(row.largeEnemyKillText, e ? part(*e, 1) : "-");
    Show(row.mediumEnemyKillText, e ? part(*e, 2) : "-");
    Show(row.smallEnemyKillText, e ? part(*e, 3) : "-");
  };
  if (playerScoreArray.empty()) return;
  // Player ids count from 1 and entries from 0. With no valid id or no own entry, row 0 keeps its
  // texts.
  const int own = id - 1;
  if (own >= 0 && static_cast<size_t>(own) < entries.size()) fill(playerScoreArray[0], &entries[static_cast<size_t>(own)]);
  // With four rows and id 2, row 0 takes entry 1, then rows 1, 2 and 3 take entries 0, 2 and 3.
  // Rows without an entry show dashes.
  size_t next = 1;
  for (size_t j = 0; j < playerScoreArray.size() && next < playerScoreArray.size(); ++j) {
    if (static_cast<int>(j) == own) continue;
    fill(playerScoreArray[next++], j < entries.size() ? &entries[j] : nullptr);
  }
}

// Rows keep the order of the entries, so the sender decides the ranking; entries beyond the number
// of rows are not read.
void PlayerUIController::SetResultData(const std::string& result) {
  BuildRows();
  std::vector<std::vector<std::string>> entries;
  if (!SplitScoreText(result, resultTextArray.size(), entries)) return;
  auto part = [](const std::vector<std::string>& e, size_t i) { return i < e.size() ? e[i] : std::string("-"); };
  for (size_t i = 0; i < resultTextArray.size(); ++i) {
    auto& row = resultTextArray[i];
    const std::vector<std::string>* e = i < entries.size() ? &entries[i] : nullptr;
    Show(row.nameText, e ? part(*e, 0) : "-");
    Show(row.largeEnemyKillText, e ? part(*e, 1) : "-");
    Show(row.mediumEnemyKillText, e ? part(*e, 2) : "-");
    // Part 3 has no text in a result row, so the score comes from part 4 and the rank from part 5.
    Show(row.scoreText, e ? part(*e, 4) : "-");
    Show(row.rankText, e ? part(*e, 5) : "-");
  }
  engine::Debug::Log("result = " + net::EscapeForLog(result));
}

void PlayerUIController::SetScoreData(int score, int totalScore) {
  (void)score;
  for (auto& t : totalScoreText) Show(t, std::to_string(totalScore));
}

// For 3 the texts are "3" at once, "2" after one second, "1" after two, "Start!!" after three and
// an empty text after four. For 0 "Start!!" comes at once.
void PlayerUIController::StartCountDown(int sec) {
  auto set = [ref = engine::Ref<PlayerUIController>(this)](std::string text) {
    return [ref, text] {
      if (ref) Show(ref->countDownText, text);
    };
  };
  for (int d = 0; d < sec; ++d) engine::Tweens::DelayedCall(static_cast<float>(d), set(std::to_string(sec - d)), true)->SetLink(this);
  engine::Tweens::DelayedCall(static_cast<float>(sec), set("Start!!"), true)->SetLink(this);
  engine::Tweens::DelayedCall(static_cast<float>(sec) + 1.0f, set(""), true)->SetLink(this);
}

// Changes alpha only; interactable keeps the value SetUIPanel gave it.
void PlayerUIController::ShowResultUI() {
  if (resultCanvasGroup) resultCanvasGroup->alpha = 1;
}
void PlayerUIController::HideResultUI() {
  if (resultCanvasGroup) resultCanvasGroup->alpha = 0;
}
