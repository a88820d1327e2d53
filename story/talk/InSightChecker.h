#pragma once
// Whether an open speech window is in the player's view. Looked away from (past about 32°),
// the window pops out to an anchor at the edge of the view with an arrow towards its place,
// and the trigger may no longer cut the speaker's voice short; it comes back only well inside
// the view (about 18°).
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Constraints.h"
#include "story/talk/SwitchOutSightPositon.h"

namespace Talk {

class AdvWindowController;
class TalkManager;

class InSightChecker : public engine::Component {
 public:
  enum class DIRECTION { RIGHT = 0, UP = 1, LEFT = 2, DOWN = 3, None = 4 };

  engine::Ref<engine::Animator> advUIAnim;
  engine::Ref<engine::Transform> arrowRect;
  engine::Ref<engine::Transform> mainCamera;
  engine::Ref<engine::Transform> target;
  float inThreshold = 0.95f;
  float outThreshold = 0.85f;
  engine::Ref<engine::ParentConstraint> pConst;
  engine::Ref<AdvWindowController> _controller;
  engine::Ref<TalkManager> _talkManager;
  bool isInSight = false;
  bool isActive = false;
  engine::Ref<SwitchOutSightPositon> _outsight;
  DIRECTION currentDirection = DIRECTION::None;

  void SetManager(TalkManager* manager);
  void Init();
  void OpenWindow();
  void ToClose();
  void SetArrowRotation(DIRECTION direction);
  // The side of the view a direction lies on, from the view's forward crossed with it in the
  // view's own axes (x, y). Straight ahead (no side) gives DOWN.
  static DIRECTION CheckDirection(engine::Vector3 localAxis);

  void Update() override;
  void Fields(engine::Archive& ar) override;

 private:
  void SetUnlocker(bool b);
  void MoveAnchor(DIRECTION d);
  engine::TweenPtr _tween;
};

}  // namespace Talk
