#pragma once
// The course-out judge ("PF_CourseOutManager"). Each frame it measures the player in the
// frame of the pass point the player heads for (local z along the course, x and y across
// it). Beyond courseOutRange of the axis the player is off course: the broom is slowed, the
// mascot warns once per episode, the alarm loop swells, and after respawnTime the player is
// put back at the previous pass point. Beyond forcedCourseOutRange, or farther than about
// 1.732 × forcedCourseOutRange along the axis, the player is put back at once and judging
// waits until that respawn has ended.
#include <string>

#include "core/types/SingleRaceUpdateObject.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "flight/respawn/CourseOutRespawnSource.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class AudioManager;
class CourseOutUIManager;
class DecelerationDetection;
class MagicBroomMove;
class PassPoint;
class PlayerStatus;
class SingleRaceSceneManager;

class CourseOutManager : public engine::Component, public SingleRaceUpdateObject, public CourseOutRespawnSource {
 public:
  static constexpr const char* kObjectName = "PF_CourseOutManager";
  static constexpr const char* kCourseTag = "RaceCourceObject";
  static constexpr const char* kPassPointParentName = "CPUPassPointGenerator";
  // The alarm's resting level and its ramp per second, up and down.
  static constexpr float kAlarmVolume = 0.5f;
  static constexpr float kAlarmRamp = 0.5f;

  // ---- Designers' settings ---------------------------------------------------------------
  float respawnTime = 5.0f;
  float courseOutRange = 15.0f;
  float forcedCourseOutRange = 15.0f;
  engine::Ref<engine::GameObject> player;
  engine::Ref<MagicBroomMove> magicBroomMove;
  engine::Ref<DecelerationDetection> deceleration;
  engine::Ref<SingleRaceSceneManager> singleRaceSM;
  engine::Ref<PlayerStatus> playerStatus;
  engine::Ref<CourseOutUIManager> courseOutUIManager;

  // ---- Read and written by others --------------------------------------------------------
  bool isCourseOut = false;
  bool isForcedRespawn = false;
  // A forced respawn runs; the respawn clears it when it ends.
  bool isNowRespawning = false;
  bool isWaitEnterUnit = false;
  bool isFinishRace = false;
  std::string currentSectionID;

  // ---- Run-time state --------------------------------------------------------------------
  engine::Ref<PassPoint> targetPassPoint;
  engine::Ref<PassPoint> prevPassPoint;
  float elapsedTime = 0.0f;
  float audioVolume = kAlarmVolume;
  float sqrDistanceFromCenter = 0.0f;
  float sqrDistanceFromTarget = 0.0f;
  float sqrCourseOutRange = 0.0f;
  float calcCourseOutRange = 0.0f;
  float sqrForcedRespawnRange = 0.0f;
  float calcForceRespawnRange = 0.0f;
  float calcForceRespawnRangeZ = 0.0f;
  bool isSlowDown = false;
  bool isInit = false;
  bool isCourseOutAlartPlayed = false;
  bool isAlartPause = false;
  engine::Vector3 dirPassPoint2Player{};
  engine::Ref<AudioManager> audioManager;

  // ---- Operations ------------------------------------------------------------------------
  void Init();
  void RaceSceneUpdate() override;
  // The player reached its target: the old target becomes the previous pass point.
  void UpdatePassPoint(PassPoint* passPoint);
  // The player entered another section (or left the no-target mode).
  void EnterNextUnit(PassPoint* passPoint);
  PassPoint* GetTargetPassPoint() const;
  // Where a respawn puts the player.
  engine::Transform* GetPrevPassPointTransform() override;
  void RaceFinishAction();
  void StopCourseOutAlart();
  void StopAlart();
  void RePlayAlart();
  // The timer step and the alarm step alone.
  void CourseOutControl();
  void SetCurrentSectionID();

  // CourseOutRespawnSource
  RespawnPassPoint* TargetPassPoint() override;
  void SetNowRespawning(bool respawning) override;

  void Fields(engine::Archive& ar) override;

 private:
  void Measure();
  void Judge();
  void TimerStep();
  void AlarmStep();
  // A forced request suspends judging until the respawn ends.
  void RequestRespawn(bool forced);
  bool RaceHasStarted() const;
};
