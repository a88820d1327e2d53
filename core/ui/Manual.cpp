/*
 * Runs the manual panel's life cycle with two fades that share alphaNum and one delayed call. Init
 * picks the picture and hides the panel; Show fades it in and then opens the cancel button; Hide
 * fades it out, and HideComplete waits before ReturnMenu gives the calling menu its buttons back.
 * Disabling the panel also leads to ReturnMenu, so that method cancels whatever is still running.
 */
#include "core/ui/Manual.h"

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/ui/MenuButtonsOwner.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(Manual)

namespace {
constexpr int kJapanese = 22;

bool UsesGamepad() {
  GameManager* gm = GameInstance::GameManager();
  return gm && gm->IsCurrentControllerIsGamepad();
}

int SavedTextLanguage() {
  SaveDataManager* save = GameInstance::SaveDataManager();
  return save ? save->GetTextLanguage() : kJapanese;
}

void Kill(engine::TweenPtr& t) {
  if (t) t->Kill(false);
  // Emptied so that a later Kill finds nothing to do.
  t.reset();
}
}  // namespace

MenuButtonsOwner* Manual::CallingMenu() const {
  // The first reference that is set decides. If that component does not implement MenuButtonsOwner
  // the cast gives nullptr, and the remaining references are not tried.
  for (const auto* ref : {&singlePlayPauseUI, &adventureGlobalMenuController, &flightMenuUIManager})
    if (engine::Component* c = ref->get()) return dynamic_cast<MenuButtonsOwner*>(c);
  return nullptr;
}

void Manual::Init() {
  const bool japanese = SavedTextLanguage() == kJapanese;
  // Chosen once here, so a later change of controller or language shows only after another Init.
  engine::SpritePtr picture = UsesGamepad() ? (japanese ? spritePsOrSteamJp : spritePsOrSteamEn)
                                            : (japanese ? spriteQuestOrRiftJp : spriteQuestOrRiftEn);
  if (engine::SpriteRenderer* image = manualImage.get()) image->sprite = picture;
  gameObject()->SetActive(false);
  SetAlpha(alphaNum);
  // A pause that stops scaled time would otherwise freeze the cancel button's animation.
  if (DialogButtonView* cancel = cancelButtonInManual.get())
    if (engine::Animator* a = cancel->animator.get()) a->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
}

void Manual::SetAlpha(float alpha) {
  for (const auto* ref : {&manualImage, &manualFrame, &manualBg})
    if (engine::SpriteRenderer* s = ref->get()) s->SetAlpha(alpha);
}

// Kept apart from SetAlpha because the cancel button does not take part in the fades: Show sets it
// to full opacity at once.
void Manual::SetCancelButtonAlpha(float alpha) {
  for (const auto* ref : {&cancelButtonInManualImageBg, &cancelButtonInManualImageFr, &cancelButtonInManualImageIcon})
    if (engine::SpriteRenderer* s = ref->get()) s->SetAlpha(alpha);
}

void Manual::ShowCancelButton(bool shown) {
  if (DialogButtonView* cancel = cancelButtonInManual.get()) cancel->gameObject()->SetActive(shown);
}

void Manual::Show() {
  alphaNum = 0;
  // Made transparent before the object is switched on, so the opacity of the last showing does not
  // flash up.
  SetAlpha(alphaNum);
  ShowCancelButton(true);
  SetCancelButtonAlpha(1);
  if (DialogButtonView* cancel = cancelButtonInManual.get()) cancel->ChangeState(DialogButtonView::State::Wait);
  gameObject()->SetActive(true);
  Kill(sequenceShow);
  sequenceShow = engine::Tweens::To([this] { return alphaNum; },
                                    [this](float a) {
                                      alphaNum = a;
                                      SetAlpha(a);
                                    },
                                    1.0f, kFadeSeconds);
  // The callbacks capture this, so the tween is linked to the component.
  sequenceShow->SetUpdate(true).SetLink(this);
  // The button stays in Wait during the fade and opens when the panel is fully visible.
  sequenceShow->OnComplete([this] {
    if (DialogButtonView* cancel = cancelButtonInManual.get()) cancel->ChangeState(DialogButtonView::State::Open);
  });
}

void Manual::Hide() {
  Kill(sequenceHide);
  sequenceHide = engine::Tweens::To([this] { return alphaNum; },
                                    [this](float a) {
                                      alphaNum = a;
                                      SetAlpha(a);
                                    },
                                    0.0f, kFadeSeconds);
  sequenceHide->SetUpdate(true).SetLink(this);
  sequenceHide->OnComplete([this] { HideComplete(); });
  if (DialogButtonView* cancel = cancelButtonInManual.get()) cancel->ChangeState(DialogButtonView::State::Close);
  // The menu's buttons reappear as the fade starts, but are enabled by ReturnMenu about 1.7 s
  // later: 0.5 s of fade plus 1.2 s of delay.
  if (MenuButtonsOwner* menu = CallingMenu()) menu->ShowAllButtons();
}

void Manual::HideComplete() {
  // An inactive panel has already been through ReturnMenu by way of OnDisable, so no delay is
  // started.
  if (!gameObject()->activeSelf()) return;
  Kill(sequenceHideComplete);
  sequenceHideComplete = engine::Tweens::DelayedCall(kReturnDelaySeconds, [this] { ReturnMenu(); }, true);
  sequenceHideComplete->SetLink(this);
}

void Manual::ReturnMenu() {
  // Hiding the panel disables it, which comes back here: once is enough.
  if (returning_) return;
  // Must be set before SetActive(false) below, which re-enters this method through OnDisable.
  returning_ = true;
  Kill(sequenceShow);
  Kill(sequenceHide);
  Kill(sequenceHideComplete);
  if (DialogButtonView* cancel = cancelButtonInManual.get()) {
    cancel->gameObject()->SetActive(false);
    cancel->ChangeState(DialogButtonView::State::Wait);
  }
  gameObject()->SetActive(false);
  // Reached on the early-disable path too, so the menu does not stay locked when the panel is
  // switched off in mid-fade.
  if (MenuButtonsOwner* menu = CallingMenu()) menu->EnableAllButtons();
  returning_ = false;
}

void Manual::Fields(engine::Archive& ar) {
  ar("singlePlayPauseUI", singlePlayPauseUI);
  ar("adventureGlobalMenuController", adventureGlobalMenuController);
  ar("flightMenuUIManager", flightMenuUIManager);
  ar("spritePsOrSteamEn", spritePsOrSteamEn);
  ar("spritePsOrSteamJp", spritePsOrSteamJp);
  ar("spriteQuestOrRiftEn", spriteQuestOrRiftEn);
  ar("spriteQuestOrRiftJp", spriteQuestOrRiftJp);
  ar("manualImage", manualImage);
  ar("manualFrame", manualFrame);
  ar("manualBg", manualBg);
  ar("cancelButtonInManual", cancelButtonInManual);
  ar("cancelButtonInManualImageBg", cancelButtonInManualImageBg);
  ar("cancelButtonInManualImageFr", cancelButtonInManualImageFr);
  ar("cancelButtonInManualImageIcon", cancelButtonInManualImageIcon);
}
