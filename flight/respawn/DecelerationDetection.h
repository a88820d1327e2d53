#pragma once
// Brings the player back onto the course after a course-out or a hard collision: stops the
// player, fades out, puts the player at the previous pass point, fades in and waits until
// the player has lowered the head again, showing a translucent broom as a guide and playing
// the mascot's head-tilt hint. On the player object; the race scene drives it.
#include "core/types/SingleRaceUpdateObject.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "flight/move/FlightLookup.h"
#include "flight/move/RaceVoicePlayer.h"
#include "flight/respawn/CourseOutRespawnSource.h"
#include "flight/respawn/RespawnIconDisplay.h"

class PlayerStatus;
class MagicBroomMove;

class DecelerationDetection : public engine::Component, public SingleRaceUpdateObject {
 public:
  static constexpr float kFadeOutTime = 0.25f;
  static constexpr float kCarryDelay = 0.25f;
  static constexpr float kLandingDelay = 0.3f;
  static constexpr float kFadeInTime = 0.7f;

  // Designers' settings.
  float collisionJudgeSpeed = 40.0f;  // km/h
  float fixTime = 3.0f;

  float fixTimeCnt = 0.0f;
  bool isInit = false;
  bool isRaceStart = false;
  bool isRaceFinish = false;
  bool isHunt = false;
  bool isManualRespawn = false;
  bool isRespawnProcess = false;
  bool isFade = false;
  bool isSetBroom = false;
  engine::Ref<engine::Transform> respawnTransform;
  engine::Vector3 translucentBroomDirPosition{};
  engine::Ref<engine::GameObject> translucentBroom;
  engine::Ref<engine::Transform> dummyBroomTransform;

  // Peers. The three race components may be given by the scene (components implementing the
  // interfaces); Init finds them otherwise.
  engine::Ref<PlayerStatus> playerStatus;
  engine::Ref<MagicBroomMove> magicBroomMove;
  engine::Ref<engine::Component> courseOutManagerComponent;
  engine::Ref<engine::Component> showItemUIServiceComponent;
  engine::Ref<engine::Component> inGameVoiceManagerComponent;
  InterfaceRef<CourseOutRespawnSource> courseOutManager;
  InterfaceRef<RespawnIconDisplay> showItemUIService;
  InterfaceRef<RaceVoicePlayer> inGameVoiceManager;

  void Init();
  void RaceSceneUpdate() override;
  // Requests a respawn (ignored for a slow collision, before Init and before the race start).
  void PlayerRespawnFromOtherClass(bool _isCollision, engine::Transform* respawn);
  bool GetNowProcessing() const { return isRespawnProcess; }
  // The carry step: the player is put at the respawn point.
  void CallyPlayer();

  void Fields(engine::Archive& ar) override;
  void Start() override;

 private:
  void RespawnStep();
  void LandingStep();
  bool InSinglePlayerScene() const;
  bool InOnlineBattleScene() const;
  void NotifyGhosts(bool start);
};
