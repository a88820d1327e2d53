/*
 * Shows one task row and turns its state into animator flags. Cleared and Completed set the flags
 * for something achieved earlier, Clear and Complete those for a change from normal in this run.
 * SetParams should run before them, since it picks up the animator on the row's own object.
 */
#include "race/result/TaskView.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(TaskView)

void TaskView::Fields(engine::Archive& ar) {
  ar("taskNameText", taskNameText);
  ar("itemIconRenderer", itemIconRenderer);
  ar("itemAmountText", itemAmountText);
  ar("itemSprites", itemSprites);
  ar("animator", animator);
}

void TaskView::SetBool(const char* name, bool value) {
  if (engine::Animator* a = animator.get()) a->SetBool(name, value);
}

void TaskView::Init() {
  if (engine::TextMesh* t = taskNameText.get()) t->SetText("");
}

void TaskView::SetParams(const Params& params, bool ignoreSetTaskName) {
  if (engine::Animator* own = gameObject()->GetComponent<engine::Animator>()) {
    // Replaces any assigned animator; without one on this object the assigned one stays in use.
    animator = own;
    // The pause board shows the list while the game is paused.
    own->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
  }
  SetBool("isClear", params.isClear);
  SetBool("isNormal", !params.isClear);
  if (engine::TextMesh* t = taskNameText.get(); t && !ignoreSetTaskName) t->SetText(params.taskName);
  if (engine::SpriteRenderer* icon = itemIconRenderer.get()) {
    // itemSprites holds the point icon at 0 and the stone icon at 1; a shorter list leaves the
    // icon blank.
    const size_t i = params.itemType == ItemType::MagicStone ? 1 : 0;
    icon->sprite = i < itemSprites.size() ? itemSprites[i] : nullptr;
  }
  // An amount of 0 shows as blank, not as "0".
  if (engine::TextMesh* t = itemAmountText.get())
    t->SetText(params.itemAmount > 0 ? std::to_string(params.itemAmount) : std::string());
}

void TaskView::Usually() { SetBool("isNormal", true); }

void TaskView::Cleared() {
  SetBool("isNormal", false);
  SetBool("isClear", true);
}

void TaskView::Clear() {
  SetBool("isNormal", false);
  SetBool("isNormalToClear", true);
}

// Shared by both completion calls, so the row becomes visible whether completion is old or new.
void TaskView::ShowComplete() {
  gameObject()->SetActive(true);
  if (engine::TextMesh* t = taskNameText.get()) t->SetText(kCompleteText);
}

void TaskView::Completed() {
  SetBool("isClearComplete", true);
  ShowComplete();
}

void TaskView::Complete() {
  SetBool("isNormalToClearComplete", true);
  ShowComplete();
}
