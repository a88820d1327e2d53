/*
 * Runs one question at a time on a reusable set of buttons. Init hides and disarms everything,
 * SetChoices fills and arms the buttons it needs, and Choose disarms them again, waits, shrinks
 * the panel and reports the index to the runner. `stay` is true from SetChoices until that report,
 * so the runner sees a waiting choice through the closing animation too. Init has to run between
 * two questions, because it alone restores the pivot's scale.
 */
#include "story/talk/AdvChoicesManager.h"

#include "engine/Archive.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Tween.h"
#include "story/talk/TalkManager.h"

namespace Talk {

void AdvChoicesManager::Awake() {
  if (!advChoicePointer) advChoicePointer = engine::Ref<AdvChoicePointer>(gameObject()->GetComponent<AdvChoicePointer>());
}

void AdvChoicesManager::SetManager(TalkManager* manager) { talkManager = engine::Ref<TalkManager>(manager); }

// Looks up the parts of choice i that the scene did not wire, growing the lists to reach index i.
// The search includes inactive children, since Init leaves the choices hidden.
void AdvChoicesManager::FillChoice(size_t i) {
  engine::GameObject* choice = choices[i].get();
  if (!choice) return;
  if (btns.size() <= i) btns.resize(i + 1);
  if (btnCols.size() <= i) btnCols.resize(i + 1);
  if (texts.size() <= i) texts.resize(i + 1);
  if (!btns[i]) btns[i] = engine::Ref<engine::Button>(choice->GetComponentInChildren<engine::Button>(true));
  if (!btnCols[i]) btnCols[i] = engine::Ref<engine::BoxCollider>(choice->GetComponentInChildren<engine::BoxCollider>(true));
  if (!texts[i]) texts[i] = engine::Ref<engine::TextMesh>(choice->GetComponentInChildren<engine::TextMesh>(true));
}

void AdvChoicesManager::SetColliderOn(size_t i, bool on) {
  if (i < btnCols.size())
    if (engine::BoxCollider* c = btnCols[i].get()) c->SetEnabled(on);
}

// Also serves as ResetPanel, so it runs many times over the panel's life.
void AdvChoicesManager::Init() {
  SetStay(false);
  if (AdvChoicePointer* pointer = advChoicePointer.get()) {
    pointer->Init();
    pointer->SetPointerUpdate(false);
  }
  for (size_t i = 0; i < choices.size(); ++i) {
    FillChoice(i);
    if (engine::GameObject* choice = choices[i].get()) choice->SetActive(false);
    if (engine::Button* b = i < btns.size() ? btns[i].get() : nullptr) {
      b->interactable = false;
      // A button the scene wires to nothing chooses its index.
      if (!clicksBound_ && b->onClick.empty()) b->onClick.AddListener([self = engine::Ref<AdvChoicesManager>(this), i] {
        if (AdvChoicesManager* m = self.get()) m->Choose(static_cast<int>(i));
      });
    }
    SetColliderOn(i, false);
  }
  // From here on a repeated Init adds no more click listeners.
  clicksBound_ = true;
  // The last answer shrank the pivot to zero; without this the next question would open invisible.
  if (engine::Transform* p = pivot.get()) p->SetLocalScale(engine::Vector3::one());
}

void AdvChoicesManager::SetChoices(const std::string& text1, const std::string& text2, const std::string& text3) {
  SetStay(true);
  const std::string* shown[3] = {&text1, &text2, &text3};
  for (size_t i = 0; i < 3 && i < choices.size(); ++i) {
    // The first empty text ends the list: "Yes", "No", "" shows two buttons, and "Yes", "", "No"
    // shows just the first.
    if (shown[i]->empty()) break;
    FillChoice(i);
    if (engine::TextMesh* t = texts[i].get()) t->SetText(*shown[i]);
    SetColliderOn(i, true);
    if (engine::Button* b = btns[i].get()) b->interactable = true;
    if (engine::GameObject* choice = choices[i].get()) choice->SetActive(true);
  }
  if (AdvChoicePointer* pointer = advChoicePointer.get()) pointer->SetPointerUpdate(true);
}

// Leaves the button at `index` visible but takes the collider from every choice, so the ray can no
// longer hit one. An index that matches none, such as -1, hides them all.
void AdvChoicesManager::UnableButtons(int index) {
  if (AdvChoicePointer* pointer = advChoicePointer.get()) pointer->SetPointerUpdate(false);
  for (size_t i = 0; i < choices.size(); ++i) {
    if (static_cast<int>(i) != index) {
      if (engine::Button* b = i < btns.size() ? btns[i].get() : nullptr) b->interactable = false;
      if (engine::GameObject* choice = choices[i].get()) choice->SetActive(false);
    }
    SetColliderOn(i, false);
  }
}

// With a pivot the answer reaches the runner about 1.175 seconds after the click: 1 second of
// hold, then 0.175 of shrinking. Without one it goes out right after the hold.
void AdvChoicesManager::Choose(int index) {
  UnableButtons(index);
  engine::Ref<AdvChoicesManager> self(this);
  // The chosen button stays a moment, then the panel shrinks away; all of it ends with the panel.
  engine::Tweens::DelayedCall(kChosenSeconds, [self, index] {
    // The panel may be destroyed during the delay, so each callback resolves its reference again
    // instead of keeping a raw pointer.
    AdvChoicesManager* m = self.get();
    if (!m) return;
    auto finish = [self, index] {
      AdvChoicesManager* panel = self.get();
      if (!panel) return;
      engine::Debug::Log("ChooseNext: " + std::to_string(index));
      // Cleared before ChooseNext: if that call opens another question, its SetChoices sets `stay`
      // to true, and clearing afterwards would wipe that out.
      panel->SetStay(false);
      if (TalkManager* runner = panel->talkManager.get()) runner->ChooseNext(index);
    };
    engine::Ref<engine::Transform> pivot = m->pivot;
    if (!pivot) {
      finish();
      return;
    }
    engine::Tweens::To([pivot] { return pivot ? pivot->localScale() : engine::Vector3::zero(); },
                       [pivot](engine::Vector3 v) {
                         if (engine::Transform* t = pivot.get()) t->SetLocalScale(v);
                       },
                       engine::Vector3::zero(), kShrinkSeconds)
        ->SetEase(engine::Ease::OutCubic)
        .SetLink(m)
        .OnComplete(finish);
  })->SetLink(this);
}

void AdvChoicesManager::SetStay(bool b) {
  stay = b;
  engine::Debug::Log(std::string("SetStay:") + (b ? "True" : "False"));
}

void AdvChoicesManager::Fields(engine::Archive& ar) {
  ar("choices", choices);
  ar("btns", btns);
  ar("btnCols", btnCols);
  ar("texts", texts);
  ar("advChoicePointer", advChoicePointer);
  ar("pivot", pivot);
}

namespace {
// Lets a button wired in the scene choose through its event, with the index as the integer
// argument.
const auto kChoose = engine::EventOperationOf<AdvChoicesManager>(
    "AdvChoicesManager", "Choose", [](AdvChoicesManager& m, const engine::EventArgument& a) { m.Choose(a.intValue); });
}  // namespace

}  // namespace Talk

ENGINE_REGISTER_COMPONENT_AS(Talk::AdvChoicesManager, AdvChoicesManager)
