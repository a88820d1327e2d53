/*
 * Fills the stage map's info panel from one Params value and switches it between its open and
 * locked looks. Init only prepares the task list. SetParams then pushes texts, partner icon,
 * scores and tasks to the child views and finishes with SetActiveView, so hidden parts are filled
 * too. Each reference is checked before use, so a panel with some parts unassigned still shows the
 * rest.
 */
#include "room/map/StageInfoView.h"

#include "engine/Log.h"
#include "engine/Registry.h"

void StageInfoView::Init() {
  if (auto* list = taskListView.get()) list->Init();
}

void StageInfoView::SetParams(const Params& p) {
  if (auto* t = stageNumberText.get()) t->SetText(std::to_string(p.stageNumber));
  if (auto* t = stageTitleText.get()) t->SetText(p.stageTitle);
  if (auto* t = descriptionText.get()) t->SetText(p.description);
  if (auto* icon = partnerIconSprite.get()) {
    // The id indexes charaIconSprites directly: with three sprites, ids 0 to 2 show an icon, while
    // -1 or 3 hides it and logs a warning.
    const bool known = p.partnerId >= 0 && p.partnerId < static_cast<int>(charaIconSprites.size());
    if (known) {
      icon->sprite = charaIconSprites[static_cast<size_t>(p.partnerId)];
    } else {
      // A stage row naming no known partner shows no icon rather than a wrong one.
      engine::Debug::LogWarning("StageInfoView: no icon for partner " + std::to_string(p.partnerId) + " of stage " +
                                std::to_string(p.stageNumber));
    }
    icon->gameObject()->SetActive(known);
  }
  if (auto* score = stageScoreView.get()) score->SetParams(p.stageScoreParams);
  if (auto* list = taskListView.get()) list->SetParams(p.taskViewsParams);
  SetActiveView(p.isOpen);
}

void StageInfoView::SetActiveView(bool isStageOpen) {
  // The four open parts and the lock frame take opposite values, so a locked stage shows the lock
  // frame in place of its details.
  for (auto* part : {stageFrame.get(), stageInfo.get(), stageScore.get(), stageTaskList.get()})
    if (part) part->SetActive(isStageOpen);
  if (auto* lock = stageFrameLock.get()) lock->SetActive(!isStageOpen);
}

void StageInfoView::Fields(engine::Archive& ar) {
  ar("stageNumberText", stageNumberText);
  ar("stageTitleText", stageTitleText);
  ar("descriptionText", descriptionText);
  ar("partnerIconSprite", partnerIconSprite);
  ar("charaIconSprites", charaIconSprites);
  ar("stageScoreView", stageScoreView);
  ar("taskListView", taskListView);
  ar("taskListLockView", taskListLockView);
  ar("stageFrame", stageFrame);
  ar("stageInfo", stageInfo);
  ar("stageScore", stageScore);
  ar("stageTaskList", stageTaskList);
  ar("stageFrameLock", stageFrameLock);
}

ENGINE_REGISTER_COMPONENT(StageInfoView)
