/*
 * Fills the reward texts in one go, then reveals the lines one after another on a timer. SetParams
 * must come first: it picks the race or hunt line list and hides its entries and the total.
 * ItemDisplayStart then lets Update run, which shows one line per interval and finally schedules
 * the total together with the OK button. Text or objects left unset are skipped.
 */
#include "race/result/RewardInThisTimePanel.h"

#include <string>
#include "core/localize/LocalizeManager.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "race/result/RewardPanelButton.h"

ENGINE_REGISTER_COMPONENT(RewardInThisTimePanel)

void RewardInThisTimePanel::Fields(engine::Archive& ar) {
  ar("ItemsAtRace", ItemsAtRace);
  ar("ItemsAtHunt", ItemsAtHunt);
  ar("rankText1", rankText1);
  ar("rankText2", rankText2);
  ar("getRingText1", getRingText1);
  ar("getRingText2", getRingText2);
  ar("ringMaxComboText1", ringMaxComboText1);
  ar("ringMaxComboText2", ringMaxComboText2);
  ar("normalGhostKillText1", normalGhostKillText1);
  ar("normalGhostKillText2", normalGhostKillText2);
  ar("rareGhostKillText1", rareGhostKillText1);
  ar("rareGhostKillText2", rareGhostKillText2);
  ar("totalOmbraPointParent", totalOmbraPointParent);
  ar("totalOmbraPointText", totalOmbraPointText);
  ar("displayItemAtRaceArray", displayItemAtRaceArray);
  ar("displayItemAtHuntArray", displayItemAtHuntArray);
  ar("itemDisplayTimeInterval", itemDisplayTimeInterval);
  ar("totalDisplayTimeInterval", totalDisplayTimeInterval);
  ar("btnOk", btnOk);
  ar("btnOkCollider", btnOkCollider);
}

namespace {
void Set(const engine::Ref<engine::TextMesh>& t, int n) {
  if (engine::TextMesh* m = t.get()) m->SetText(std::to_string(n));
}
void Active(const engine::Ref<engine::GameObject>& o, bool on) {
  if (engine::GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

void RewardInThisTimePanel::SetParams(const Params& p) {
  isRace = p.isRace;
  if (engine::TextMesh* t = rankText1.get()) {
    LocalizeManager* localize = GameInstance::LocalizeManager();
    // Without a localize manager the bare number stands in for the localized rank text.
    t->SetText(localize ? localize->GetRankText(p.rankNum) : std::to_string(p.rankNum));
  }
  Set(rankText2, p.rankGetOmbraPointNum);
  Set(getRingText1, p.getRingNum);
  Set(getRingText2, p.getRingGetOmbraPointNum);
  Set(ringMaxComboText1, p.ringMaxComboNum);
  Set(ringMaxComboText2, p.ringMaxComboGetOmbraPointNum);
  Set(normalGhostKillText1, p.normalGhostKillNum);
  Set(normalGhostKillText2, p.normalGhostKillGetOmbraPointNum);
  Set(rareGhostKillText1, p.rareGhostKillNum);
  Set(rareGhostKillText2, p.rareGhostKillGetOmbraPointNum);
  Set(totalOmbraPointText, p.totalOmbraPointNum);
  if (isRace) {
    Active(ItemsAtHunt, false);
    // The list is copied, so Update can step through one array without asking again which kind of
    // run it was.
    displayItemAtThisTimeArray = displayItemAtRaceArray;
  } else {
    Active(ItemsAtRace, false);
    displayItemAtThisTimeArray = displayItemAtHuntArray;
  }
  // Everything that Update will reveal has to start hidden, or the step-by-step display would show
  // nothing new.
  for (auto& line : displayItemAtThisTimeArray) Active(line, false);
  Active(totalOmbraPointParent, false);
}

// Only flips the state; the first line follows one full interval later, not at once.
void RewardInThisTimePanel::ItemDisplayStart() { currentState = State::DISPLAY_ITEM; }

void RewardInThisTimePanel::Update() {
  if (currentState != State::DISPLAY_ITEM) return;
  itemDisplayElapsedTime += engine::Time::deltaTime();
  if (itemDisplayElapsedTime < itemDisplayTimeInterval) return;
  // The surplus over the interval is dropped, so one frame shows at most one line, even after a
  // long frame.
  itemDisplayElapsedTime = 0.0f;
  const size_t i = static_cast<size_t>(displayItemAtThisTimeArrayCurrentIndex);
  if (i < displayItemAtThisTimeArray.size()) Active(displayItemAtThisTimeArray[i], true);
  ++displayItemAtThisTimeArrayCurrentIndex;
  // Tested after the increment, so the last line and the end of the sequence fall in the same
  // frame. An empty list also ends here after one interval. With three lines and the default
  // times, lines appear at about 0.2, 0.4 and 0.6 seconds and the total at about 1.0.
  if (static_cast<size_t>(displayItemAtThisTimeArrayCurrentIndex) >= displayItemAtThisTimeArray.size()) {
    // Leaving DISPLAY_ITEM first makes Update return early from now on, so the delayed call is
    // scheduled once.
    currentState = State::WAIT;
    engine::Tweens::DelayedCall(totalDisplayTimeInterval, [this] {
      Active(totalOmbraPointParent, true);
      OpenBtnOK();
    }, true)->SetLink(this);
  }
}

void RewardInThisTimePanel::OpenBtnOK() { OpenRewardPanelButton(btnOk, btnOkCollider, true); }
void RewardInThisTimePanel::CloseBtnOK() { OpenRewardPanelButton(btnOk, btnOkCollider, false); }
