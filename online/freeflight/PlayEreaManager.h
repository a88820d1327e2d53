#pragma once
// The free-flight play area: outside it an alarm swells, and after 3 s outside (counted only
// while the player is not held) the player is put back where they left, facing the map's
// fixed point. Coming back inside stops the count and fades the alarm out.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Transform;
}
class PlayerStatus;
class DecelerationDetection;
class AudioManager;

class PlayEreaManager : public engine::Component {
 public:
  static constexpr int kAlarmClip = 23;  // the in-game container's SE_1PRace_CourseOut
  static constexpr float kAlarmTop = 0.5f;
  static constexpr float kAlarmRate = 0.5f;
  static constexpr float kFixedX = 225.0f;
  static constexpr float kFixedZ = -318.0f;

  engine::Ref<PlayerStatus> playerStatus;
  engine::Ref<DecelerationDetection> decelerationDetection;
  engine::Ref<AudioManager> audioManager;
  engine::Ref<engine::Transform> respwanPosition;
  bool isEreaOut = false;
  bool isRespawn = false;
  bool isCourseOutAlartPlayed = false;
  float counOutTime = 3.0f;
  float outTimeCnt = 0;
  float audioVolume = 0;

  void Fields(engine::Archive& ar) override;
  void Start() override;
  void Update() override;

  void PlayerExit(float x, float y, float z);
  void PlayerEnter();
  void ExitMulti();
  void PlayCourseOutAlart();
};
