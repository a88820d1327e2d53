#pragma once
// The private room's online menu: a picker that builds a nickname from one of six first
// words and one of six second words; confirming writes the player's properties, connects,
// joins the lobby and a random free-flight room (or creates one when none is open), takes a
// trail colour, pauses the network and loads the free-flight room. A failure on the way is
// shown as a dialog and closes the picker.
//
// One join at a time: the confirm sets `joining`, every failure clears it, and the service's
// reports are acted on only while it is set, so a stray report sends nobody into a room and
// a second confirm waits for the first to end.
#include <string>
#include <vector>

#include "core/localize/StringID.h"
#include "engine/Object.h"
#include "net/Protocol.h"
#include "room/myroom/BaseMultiPlayMenu.h"

namespace engine {
class GameObject;
class TextMesh;
class Transform;
}  // namespace engine
class UIRaycaster;
class SystemDialogManager;
class DialogButtonView;

class MultiPlaySystem : public BaseMultiPlayMenu {
 public:
  enum class MapType { Ombrahaven = 0, OrvyWorld = 1, GiantTree = 2 };
  static constexpr int kNone = 99;
  static constexpr int kFirstWords = 6;
  static constexpr int kCometAccessory = 15;
  static constexpr const char* NAME_UI_CLOSE_BUTTON = "UI_CloseButton";

  engine::Ref<UIRaycaster> handRaycaster;
  engine::Ref<engine::GameObject> objConnecting;
  engine::Ref<engine::Transform> TfDialog;
  bool isTestMode = false;
  engine::Ref<SystemDialogManager> systemDialogManager;
  int iCurrentMap = 0;
  bool bOnStartConnect = false;
  engine::Ref<engine::GameObject> nameSelectUI;
  std::vector<engine::Ref<engine::GameObject>> nameCandidates;  // 0-5 first, 6-11 second, last: confirm
  std::vector<engine::Ref<engine::GameObject>> onImages;
  std::vector<engine::Ref<engine::TextMesh>> nameTexts;  // the word slots, then the two previews
  int nameNum1 = kNone;
  int nameNum2 = kNone;
  int selectNum = kNone;
  std::string selectNickName;
  engine::Ref<DialogButtonView> okButton;
  bool joining = false;

  void Fields(engine::Archive& ar) override;
  void Awake() override;
  void Start() override;

  void OpenUI() override;
  void CloseUI() override;
  void ResetNameSelect();
  static bool BackerCheck();

  void OnPointerEnter(engine::GameObject* hit);
  void OnPointerExit(engine::GameObject* hit);
  void OnTriggerPress(engine::GameObject* go);

  // The room's events, acted on only while a join is under way.
  void OnConnectedToMaster();
  void OnJoinedLobby();
  void OnJoinRandomFailed(int16_t code, const std::string& message);
  void OnCreateRoomFailed(int16_t code, const std::string& message);
  void OnJoinedRoom();
  void OnDisconnected(net::DisconnectCause cause);

 private:
  int Slots() const { return static_cast<int>(nameCandidates.size()); }
  int ConfirmSlot() const { return Slots() - 1; }
  bool BothChosen() const { return nameNum1 != kNone && nameNum2 != kNone; }
  void Highlight(int slot, bool shown);
  std::string SlotText(int slot) const;
  std::string NameOf(int slot) const;
  void Confirm();
  void Fail(StringID dialog, const std::string& why);
  void ShowDialog(StringID id);
};
