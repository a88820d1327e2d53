#pragma once
// The course-out arrow ("PF_CourseOutUIManager"): while the player is off course it points
// at the ring to cross next, either flat in front of the eyes or as a spinning arrow on the
// broom.
#include "core/types/SingleRaceUpdateObject.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class CourseOutManager;

#define COURSE_OUT_UI_MODE_MEMBERS(X) X(DIRECTION_2D, 0) X(DIRECTION_3D, 1)

class CourseOutUIManager : public engine::Component, public SingleRaceUpdateObject {
 public:
  ENGINE_ENUM_IN_CLASS(UI_MODE, int, COURSE_OUT_UI_MODE_MEMBERS)

  static constexpr const char* kObjectName = "PF_CourseOutUIManager";
  static constexpr const char* kDummyBroomTag = "Broom/DummyBroom";
  // The 3D arrow's spin per frame per squared metre to the target.
  static constexpr float kSpinPerSqrDistance = 0.001f;

  // ---- Designers' settings ---------------------------------------------------------------
  UI_MODE uiMode = UI_MODE::DIRECTION_2D;
  engine::Ref<engine::GameObject> courseOutUI_2D;
  engine::Ref<engine::GameObject> courseOutUI_3D;
  engine::Vector3 UI_localPosition{0.0f, 0.0f, 0.0f};
  engine::Vector3 courseOutUIPosition{0.0f, 0.0f, 5.0f};

  // ---- Run-time state --------------------------------------------------------------------
  engine::Ref<engine::Transform> dummyBroomTr;
  // The ring to cross next (set by the ring manager).
  engine::Ref<engine::GameObject> targetObject;
  engine::Ref<engine::GameObject> MainCameraObject;
  engine::Ref<engine::GameObject> courseOutUI_canvasObject;
  float toNextLeyRingAngle = 0.0f;
  float directionRotateAngle = 0.0f;
  engine::Vector3 world_player2targetDirection{};
  engine::Vector3 local_player2targetDirection{};
  engine::Vector2 local_player2targetDirection_vec2{};
  bool isRaceFinish = false;
  bool isInit = false;
  engine::Ref<CourseOutManager> courseOutManager;

  void Init();
  void RaceSceneUpdate() override;
  void FinishRace();
  void SetNextTarget(engine::GameObject* target);

  // The flat arrow's screen angle for a direction in head-camera space: 0 straight up,
  // growing clockwise, in [0, 360).
  static float ScreenAngle(engine::Vector3 localDirection);

  void Fields(engine::Archive& ar) override;
  void OnDestroy() override;

 private:
  void TurnFlatArrow();
  void TurnArrowOnBroom();
};

ENGINE_ENUM_TABLE(CourseOutUIManager::UI_MODE, COURSE_OUT_UI_MODE_MEMBERS)
