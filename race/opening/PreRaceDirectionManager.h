#pragma once
// The pre-race sequence of a race or hunt stage (on "PF_PreRaceDirectionManager"): the course
// video in a dialog (skippable by holding the trigger), the partner's lines and line magic,
// the rise to the start height while the racers fly in, the mascot's line; in the cup race
// fireworks and the commentator open it. Its last phase sets
// SingleRaceSceneManager::isFinishedDirection, once a map's own opening cameras (started by the
// map's data) have handed over.
#include <functional>

#include "core/types/SingleRaceUpdateObject.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/vcam/SmoothPath.h"
#include "race/scene/SingleRaceSceneManager.h"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
}  // namespace engine
class AudioManager;
class InGameVoiceManager;
class LumethCupFireFlower;
class MasterSceneDialogManager;
class PreRaceDirectionSelector;
class SingleRacePartner;
class TandrilLineConnecter;

#define PRERACE_DIRECTION_MODE_MEMBERS(X) X(PLAY_VIDEO, 0) X(NO_DIRECTION, 1)
#define PRERACE_DIRECTION_PHASE_MEMBERS(X)                                                                   \
  X(WAIT, 0) X(PLAYER_INITIALIZE, 1) X(VIDEO, 2) X(PARTNER_RETURN, 3) X(PARTNER_CHEER, 4) X(PARTNER_MAGIC, 5) \
  X(LAVITATE, 6) X(QUIB_VOICE, 7) X(COUNT_DOWN, 8) X(LUMETH_FIREFLOWER, 9) X(LUMETH_ZUMBELI_VOICE_01, 10)       \
  X(LUMETH_ZUMBELI_VOICE_02, 11) X(LUMETH_ZUMBELI_VOICE_03, 12) X(LUMETH_VOICE, 13) X(LUMETH_MOB_VOICE, 14)    \
  X(LUMETH_PARTNER_CHEER, 15) X(LUMETH_PARTNER_STARTVOICE, 16)

class PreRaceDirectionManager : public engine::Component, public SingleRaceUpdateObject {
 public:
  static constexpr const char* kObjectName = "PF_PreRaceDirectionManager";
  static constexpr const char* kStartPositionName = "PF_PlayerStartPosition";
  static constexpr const char* kSelectorObjectName = "PF_CPUPreRaceDirection";
  // Holding the trigger longer than this skips the video.
  static constexpr float kSkipHoldTime = 2.0f;
  static constexpr float kQuibVoiceWait = 1.0f;

  ENGINE_ENUM_IN_CLASS(DIRECTION_MODE, int, PRERACE_DIRECTION_MODE_MEMBERS)
  ENGINE_ENUM_IN_CLASS(DIRECTION_PHASE, int, PRERACE_DIRECTION_PHASE_MEMBERS)

  DIRECTION_MODE directionMode = DIRECTION_MODE::PLAY_VIDEO;
  DIRECTION_PHASE nowDirectionPhase = DIRECTION_PHASE::WAIT;
  SingleRaceSceneManager::SingleRaceType singleRaceType = SingleRaceSceneManager::SingleRaceType::NONE;
  engine::Ref<engine::GameObject> playerPartner, player;
  engine::PrefabRef levitateEffect;
  engine::Ref<engine::GameObject> ingamePlayerUI;
  engine::Ref<engine::GameObject> cpu_1, cpu_2, cpu_3;
  engine::Ref<TandrilLineConnecter> tandrilLineConnecter;
  engine::Ref<engine::AudioSource> playerPartnerAudioSource;
  engine::Ref<InGameVoiceManager> ingameVM;
  engine::Ref<MasterSceneDialogManager> masterSceneDM;
  engine::Ref<LumethCupFireFlower> lumethCupFireFlower;
  engine::Vector3 partnerPositionOffset{1, 0, 2};
  float levitateHight = 3;
  float timeWhileDirection = 1;
  float cpuMoveSpeed = 5;
  float playerHight = 1.6f;
  float fireFlowerTime = 10;
  bool isCPUReady = false, isStartDirection = false, isInitThisPhase = false, isInitVideoPlayPhase = false,
       isLevitated = false, isLumethCup = false, isStage14Mode = false;
  float phaseElapsedTime = 0, triggerElapsedTime = 0, cpuStartMoveTime = 0;
  engine::Ref<engine::GameObject> playerStartPosition;
  engine::Ref<engine::Animator> partnerAnimator;
  engine::Ref<SingleRaceSceneManager> singleRaceSM;
  engine::Ref<PreRaceDirectionSelector> preRaceDS;
  engine::Ref<AudioManager> audioManager;
  std::function<void()> OnCloseedAction;
  std::function<void()> OnPartnerVoiceEnd;

  void Init(SingleRaceSceneManager* raceSceneManager, SingleRaceSceneManager::SingleRaceType raceType,
            int numOfNPCInThisRace, bool isLumethCup, bool isMultiCameraMode);
  void StartDirection();
  void RaceSceneUpdate() override;
  void SetDirectionPhase(DIRECTION_PHASE phase) { nowDirectionPhase = phase; }
  void AdjustPlayerHight();
  void InitLumethCup();
  // The PLAYER_INITIALIZE check alone.
  void PreRaceDirectionInit();
  // Index of the course video in the dialog's list for the current scene.
  int GetVideoIndexByScene() const;

  void Fields(engine::Archive& ar) override;

 private:
  void InitDirection(int numOfNPCInThisRace);
  void PlacePlayerAndPartner();
  void VideoStep();
  void PartnerCheerStep();
  void PartnerMagicStep();
  void LavitateStep();
  void QuibVoiceStep();
  void CountDownStep();
  // A map's opening director (fixed shots or the racers' fly-in) has been started and not yet
  // handed over.
  bool OpeningCamerasRunning() const;
  void LumethStep();
  void NextPhase(DIRECTION_PHASE phase);
  void PlaySE(int clip);
  InGameVoiceManager* VoiceManager();
  engine::AudioSource* PartnerVoiceSource();
  void StartLumethCommentator();
  std::string ChildSceneName() const;
  bool isWaitingForOpeningCameras_ = false;
};

ENGINE_ENUM_TABLE(PreRaceDirectionManager::DIRECTION_MODE, PRERACE_DIRECTION_MODE_MEMBERS)
ENGINE_ENUM_TABLE(PreRaceDirectionManager::DIRECTION_PHASE, PRERACE_DIRECTION_PHASE_MEMBERS)
