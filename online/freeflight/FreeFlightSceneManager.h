#pragma once
// The online free-flight room's master scene: set-up puts the player on a start slot and
// prepares the broom, menu and own plate; the start resumes the network, creates the local
// avatar, starts the wand, shows the intro dialog and hooks the room's events and the hand
// pointer; each frame drives the wind; "ReturnMyRoom" sends the leave calls, leaves the room
// a second later and goes back to the private room.
#include <string>
#include <vector>

#include "core/sceneflow/BaseMasterSceneManager.h"
#include "engine/Object.h"
#include "engine/input/Keyboard.h"
#include "engine/net/NetworkService.h"

namespace engine {
class GameObject;
}
class MultiPlayBattleManager;
class FreeFlightPlayerModelManager;
class PlayEreaManager;
class MasterSceneDialogManager;
class MagicBroomMove;
class PlayerStatus;
class MultiPlayerNameList;
class UIRaycaster;
class InputManager;
class FreeFlightMenuUIManager;

class FreeFlightSceneManager : public BaseMasterSceneManager {
 public:
  struct RaceBGM {
    std::string sceneName;
    std::string normalBGMName;
    std::string finalLapBGMName;
  };
  static constexpr const char* kAvatarResource = "PF_FreeFlightPlayerModel";
  static constexpr int kWindClip = 3;
  static constexpr int kStartSlots = 10;
  static constexpr int kPointerLayers = 37;  // layers 0, 2 and 5

  engine::Ref<engine::GameObject> freeFlightPlayerModel;
  engine::Ref<MultiPlayBattleManager> battleManager;
  engine::Ref<FreeFlightPlayerModelManager> freeFlightPlayerModelManager;
  engine::Ref<PlayEreaManager> playEreaManager;
  engine::Ref<MasterSceneDialogManager> masterSceneDialogManager;
  engine::Ref<engine::GameObject> player;
  float nearClipNum = 0.1f;
  engine::Ref<MagicBroomMove> magicBroomMove;
  engine::Ref<PlayerStatus> playerStatus;
  bool isStart = false;
  float playerSpeed = 0;
  engine::Ref<MultiPlayerNameList> mMultiPlayerNameList;
  engine::Ref<UIRaycaster> handUIRaycater;
  engine::Ref<InputManager> inputManager;
  engine::Ref<FreeFlightMenuUIManager> menuUIManager;
  engine::Ref<engine::GameObject> wand;
  bool isMenuUIClose = false;
  std::vector<RaceBGM> raceBGMArray;

  void Fields(engine::Archive& ar) override;
  engine::Task<> SceneInit() override;
  void SceneStart() override;
  void Dispose() override;
  void Update() override;

  void MenuPointer(bool isMenuActive);
  bool OhterPlayerCheck() const;
  void ReturnMyRoom();
  void TutorialVideoClear();
  void PlayerCanMove();
  void ExitRoom();
  int PositionCheck() const;
  void InitPositionFlyer();
  void InitRaceBroom();
  void InitButtonSelectWithWand();
  void UpdateWindNoise();
  void GoMyRoom();
  std::string GetNormalBGMName() const;
  void PlayNormalBGM();

  // The start slot of `local` among the room's actor numbers (the local one included).
  static int StartSlot(int local, const std::vector<int>& actors);
  bool IsLeaving() const { return leaving_; }

 private:
  void OnTriggerDown(engine::GameObject* hit);
  void OnRayEnter(engine::GameObject* hit);
  void OnRayExit(engine::GameObject* hit);
  void TakeMenuFrom(engine::GameObject* hit, int depth);
  bool leaving_ = false;
  bool started_ = false;
  engine::KeyClaim f10_;
};

void to_json(engine::Json& j, const FreeFlightSceneManager::RaceBGM& row);
void from_json(const engine::Json& j, FreeFlightSceneManager::RaceBGM& row);
