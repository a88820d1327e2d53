/*
 * Fills in the currencies once at set-up, refreshes the clock every tick and runs the highlight's
 * life: shown on request, then closed by a delayed call that the first focus starts.
 */
#include "room/quib/PlayerInfoQuibPart.h"

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/GameObject.h"
#include "engine/LocalTime.h"
#include "engine/Registry.h"

void PlayerInfoQuibPart::Setup() {
  quibPartType = ::QuibPartType::PlayerInfo;
  if (SaveDataManager* save = GameInstance::SaveDataManager()) {
    // Entry 0 is the Ombrahaven points, entry 1 the magic stones.
    auto currency = save->GetCurrency();
    SetOmbrahavenPointText(currency[0]);
    SetMagicStoneText(currency[1]);
  }
}

void PlayerInfoQuibPart::Tick() {
  const std::string now = engine::LocalTime::Format(engine::LocalTime::Now());
  // The rich-text twin holds the clock as shown; a part without one compares the plain text.
  engine::TextMesh* shown = timeText.richText ? timeText.richText.get() : timeText.text.get();
  // Setting a text each frame would be wasted work, as the formatted time seldom changes between
  // frames.
  if (shown && shown->text() == now) return;
  timeText.Set(now);
  ++clockWrites_;
}

void PlayerInfoQuibPart::OnFocused() {
  BaseQuibPart::OnFocused();
  TutorialFocus* focus = tutorialFocus.get();
  // A closed or hidden highlight needs no hide.
  if (!focus || !focus->gameObject()->activeInHierarchy() || hideTutorialFocusTween ||
      focus->CurrentState() == TutorialFocus::State::Close)
    return;
  // The stored tween doubles as the pending mark: a second focus within the half second starts no
  // second call. The callback resets it, so a highlight shown again later can be closed again.
  hideTutorialFocusTween = engine::Tweens::DelayedCall(
      HideTutorialFocusSeconds,
      [this] {
        HideTutorialFocus();
        hideTutorialFocusTween.reset();
      },
      true);
  hideTutorialFocusTween->SetLink(this);
}

void PlayerInfoQuibPart::ShowTutorialFocus() {
  if (TutorialFocus* focus = tutorialFocus.get()) {
    // Activated first, since OnFocused ignores a highlight that is not active in the hierarchy.
    focus->gameObject()->SetActive(true);
    focus->ChangeState(TutorialFocus::State::Open);
  }
}

void PlayerInfoQuibPart::HideTutorialFocus() {
  if (TutorialFocus* focus = tutorialFocus.get()) focus->ChangeState(TutorialFocus::State::Close);
}

void PlayerInfoQuibPart::Fields(engine::Archive& ar) {
  moneyText.Fields(ar, "moneyText");
  magicStoneText.Fields(ar, "magicStoneText");
  timeText.Fields(ar, "timeText");
  ar("tutorialFocus", tutorialFocus);
}

ENGINE_REGISTER_COMPONENT(PlayerInfoQuibPart)
