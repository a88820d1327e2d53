#pragma once
// The free-flight room's hand menu at the broom: return to the private room, stay, and the
// controls manual, with the local player's own name plate. The controller's menu button
// opens and closes it once the intro dialog has closed; while it is open the name list is
// hidden and the wand's pointer picks the buttons.
#include "core/ui/MenuButtonsOwner.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
struct NetworkPlayer;
}  // namespace engine
class InputManager;
class FreeFlightSceneManager;
class MultiPlayerNameList;
class NameCandidateManager;
class Manual;

class FreeFlightMenuUIManager : public engine::Component, public MenuButtonsOwner {
 public:
  static constexpr int kCometAccessory = 15;

  engine::Vector3 positionOffset{0, 0.35f, 0.45f};
  engine::Ref<InputManager> inputManager;
  engine::Ref<FreeFlightSceneManager> freeFlightSceneManager;
  bool isMenuActive = false;
  engine::Ref<MultiPlayerNameList> multiPlayerNameList;
  engine::Ref<engine::GameObject> menuUI;
  engine::Ref<engine::GameObject> btnReturnMyroom, btnReturnMyroomOnImage, btnReturnMyroomCollider;
  engine::Ref<engine::GameObject> btnStayFreeFlightOnImage, btnStayFreeFlightCollider;
  engine::Ref<engine::GameObject> toManualButton, toManualButtonOnImage, toManualButtonCollider, toManualButtonTextOff,
      toManualButtonTextOn;
  engine::Ref<NameCandidateManager> playerName;
  bool isInitDialogClose = false;
  engine::Ref<Manual> manual;
  engine::Ref<engine::GameObject> nomalFrame, backerFrame;

  void Fields(engine::Archive& ar) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  void PlayerNickName(const engine::NetworkPlayer& player);
  void InitDialogClose();
  void StayFreeFlight();
  void ShowManual();
  void InitManual();
  void HideManual();
  void ShowAllButtons() override;
  void HideAllButtons();
  void EnableAllButtons() override;
  void DisableAllButtons();
  void btnToManual(bool isOnImage);
  void btnReturn(bool isOnImage);
  void btnStay(bool isOnImage);
  static bool BackerCheck();

 private:
  void OpenMenu();
  void CloseMenu();
};
