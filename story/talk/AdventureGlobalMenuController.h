#pragma once
// The talk scenes' hand menu: skip the conversation, go back to the private room, or show
// the controls manual. It is off in the first tutorial's two conversations.
#include "core/ui/BaseGlobalMenuController.h"
#include "core/ui/Manual.h"
#include "core/ui/MenuButton.h"
#include "engine/GameObject.h"
#include "engine/render/TextMesh.h"

namespace Talk {

class TalkManager;

class AdventureGlobalMenuController : public BaseGlobalMenuController {
 public:
  engine::Ref<MenuButton> skipButton;
  engine::Ref<engine::TextMesh> skipButtonNote;
  engine::Ref<MenuButton> goMyRoomButton;
  engine::Ref<MenuButton> toManualButton;
  engine::Ref<engine::GameObject> toManualButtonTextOff;
  engine::Ref<engine::GameObject> toManualButtonTextOn;
  engine::Ref<MenuButton> cancelManualButton;
  engine::Ref<TalkManager> talkManager;
  engine::Ref<Manual> manual;

  // The skip note for the current controller kind.
  void InitBtnSkip();
  void ShowAllButtons() override;
  void HideAllButtons();
  void EnableAllButtons() override;
  void DisableAllButtons();
  void ShowManual();
  void HideManual();
  void InitManual();

  void Start() override;
  void Update() override;
  void Fields(engine::Archive& ar) override;

 private:
  void Highlight(engine::GameObject* hit, bool on);
  void Press(engine::GameObject* hit);
  static bool IsColliderOf(const engine::Ref<MenuButton>& button, const engine::GameObject* hit);
  TalkManager* Runner();
};

}  // namespace Talk
