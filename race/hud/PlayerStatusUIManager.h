#pragma once
// The player's debug speed panel (on "PF_PlayerStatusUI"): kept by the race scene, stepping
// itself. Hidden until a developer shows it.
#include <cstdint>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/WorldLocal.h"
#include "engine/input/Keyboard.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh.h"

class MagicBroomMove;

class PlayerStatusUIManager : public engine::Component {
 public:
  static constexpr const char* kObjectName = "PF_PlayerStatusUI";
  // Closer than this to the flight model's top speed counts as flying at it.
  static constexpr float kMaxSpeedMargin = 2.5f;
  // False while an online battle's own player flies (per world: clients run side by side).
  static inline engine::WorldLocal<bool, struct IsSinglePlayModeSlot> IsSinglePlayMode{true};

#define PLAYER_STATUS_RUN_MEMBERS(X) X(Accelerating, 0) X(SlowDown, 1) X(MaxSpeed, 2) X(Dash, 3)
  ENGINE_ENUM_IN_CLASS(Run, int, PLAYER_STATUS_RUN_MEMBERS)
#define PLAYER_STATUS_COURSE_MEMBERS(X) X(IN_COURSE, 0) X(COURSE_OUT_LOW, 1) X(COURSE_OUT_HIGH, 2)
  ENGINE_ENUM_IN_CLASS(COURSE, int, PLAYER_STATUS_COURSE_MEMBERS)

  engine::Ref<MagicBroomMove> magicBroomMove;
  engine::Ref<engine::Rigidbody> playerTransform;
  engine::Ref<engine::TextMesh> speed_kmh;
  engine::Ref<engine::TextMesh> speed_Magnitude;
  engine::Ref<engine::TextMesh> RunPrmt;
  engine::Ref<engine::TextMesh> CourseOutPrmt;
  engine::Ref<engine::TextMesh> DecelerationRateByCourceOut;
  bool isUIActive = false;
  Run runMode = Run::Accelerating;
  COURSE courseMode = COURSE::IN_COURSE;
  float preSpeed = 0.0f;
  float playerMagnitude = 0.0f;
  engine::Ref<engine::GameObject> childCanvas;

 private:
  // What each text last showed, so that a value that did not change is not formatted again
  // (the panel steps every frame, hidden or not).
  struct Shown {
    const engine::TextMesh* mesh = nullptr;
    uint32_t bits = 0;
  };
  // Writes `text()` into `t` unless it already shows `value`.
  template <class Text>
  void Show(const engine::Ref<engine::TextMesh>& t, Shown& shown, uint32_t value, Text&& text);
  Shown shownKmh_, shownMagnitude_, shownRun_, shownCourse_, shownDeceleration_;
  engine::KeyClaim debugKey_;  // L shows and hides the panel, in debug builds

 public:

  void Start() override;
  void Update() override;
  // One step of the panel: reads the flight model and writes the texts.
  void Step();
  // The course-out state is not tracked on this panel.
  void CheckCourseOut() {}
  void SetUIActive(bool active);

  void Fields(engine::Archive& ar) override;
};

ENGINE_ENUM_TABLE(PlayerStatusUIManager::Run, PLAYER_STATUS_RUN_MEMBERS)
ENGINE_ENUM_TABLE(PlayerStatusUIManager::COURSE, PLAYER_STATUS_COURSE_MEMBERS)
