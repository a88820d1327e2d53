#pragma once
// One partner witch's icon on the cup panel: her picture, her partnership level (a number, or
// the max-level picture), whether she has joined the cup, and a state in the animator.
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/animation/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

#define LUMETH_CUP_ICON_STATE_MEMBERS(X) X(Idle, 0) X(Flash, 1) X(SelectIdle, 3) X(Run, 5)

class LumethCupIconObject : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(State, int, LUMETH_CUP_ICON_STATE_MEMBERS)
  static constexpr const char* StateParameter = "State";

  struct IconData {
    engine::Vector3 pos;
    engine::Vector3 angle;
    engine::Vector3 scale{1, 1, 1};
    int partnerId = 1;
    int level = 1;
    bool isMaxLevel = false;
    bool hasMod = false;  // joined the cup
  };

  int partnerId = 1;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::SpriteRenderer> SpLevel, SpModGet, SpBg, SpChara;
  engine::Ref<engine::TextMesh> TextMeshLevel;
  engine::Ref<engine::GameObject> cursor;  // not read
  std::vector<engine::SpritePtr> SpCharacterIcon;  // by partner id - 1
  std::vector<engine::SpritePtr> SpLevelBg;        // 0 normal, 1 max level
  std::vector<engine::SpritePtr> SpStatusBg;       // 0 plain, 1 max level, 2 joined, 3 both
  std::vector<engine::SpritePtr> SpStatusMod;      // 0 not joined, 1 joined

  State CurrentState() const { return currentState; }

  void SetIcon(bool unlocked, bool enable, const IconData& data);
  void ChangeState(State state);
  void UndoState() { ChangeState(preState); }
  // The level number is laid out from the right edge of its box.
  void RebuildLevelText();

  void Fields(engine::Archive& ar) override;

 private:
  State currentState = State::Idle;
  State preState = State::Idle;
};

ENGINE_ENUM_TABLE(LumethCupIconObject::State, LUMETH_CUP_ICON_STATE_MEMBERS)
