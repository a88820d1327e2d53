#pragma once
// The controls manual panel that the pause board, the story's global menu and the free-flight
// menu open: hidden -> fading in (0.5 s) -> shown with its cancel button open -> fading out
// (0.5 s) -> 1.2 s later returned (hidden, the calling menu's buttons enabled again). Its fades
// and delays run on unscaled time, so they work while a pause holds the game.
#include "core/dialog/DialogButtonView.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Tween.h"
#include "engine/render/SpriteRenderer.h"

class MenuButtonsOwner;

class Manual : public engine::Component {
 public:
  static constexpr float kFadeSeconds = 0.5f;
  static constexpr float kReturnDelaySeconds = 1.2f;

  // The calling menu (one is set); each implements MenuButtonsOwner.
  engine::Ref<engine::Component> singlePlayPauseUI;
  engine::Ref<engine::Component> adventureGlobalMenuController;
  engine::Ref<engine::Component> flightMenuUIManager;
  engine::SpritePtr spritePsOrSteamEn, spritePsOrSteamJp, spriteQuestOrRiftEn, spriteQuestOrRiftJp;
  engine::Ref<engine::SpriteRenderer> manualImage, manualFrame, manualBg;
  engine::Ref<DialogButtonView> cancelButtonInManual;
  engine::Ref<engine::SpriteRenderer> cancelButtonInManualImageBg, cancelButtonInManualImageFr,
      cancelButtonInManualImageIcon;

  // Run-time state.
  float alphaNum = 0;
  engine::TweenPtr sequenceShow, sequenceHide, sequenceHideComplete;

  void Init();
  void Show();
  void Hide();
  void HideComplete();
  void ReturnMenu();
  void SetAlpha(float alpha);

  void OnDisable() override { ReturnMenu(); }
  void Fields(engine::Archive& ar) override;

 private:
  MenuButtonsOwner* CallingMenu() const;
  void SetCancelButtonAlpha(float alpha);
  void ShowCancelButton(bool shown);
  bool returning_ = false;
};
