#pragma once
// A 3-D button that reacts to the dominant-hand pointer: it turns Select with the hover sound
// when the ray enters its collider and Normal when it leaves; a locked (UnSelect) button
// ignores the ray and answers a trigger press with the cancel sound and a short buzz. The
// press itself is handled by whoever owns the button.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

#define BUTTON_VIEW_STATE_MEMBERS(X) X(Normal, 0) X(Select, 1) X(UnSelect, 2)

class ButtonView : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(State, int, BUTTON_VIEW_STATE_MEMBERS)
  static constexpr const char* StateParameter = "State";

  State currentState = State::Normal;
  State preState = State::Normal;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::TextMesh> labelText;
  engine::Ref<engine::SpriteRenderer> lockSprite;
  engine::Ref<engine::Collider> buttonCollider;

  State CurrentState() const { return currentState; }
  engine::TextMesh* LabelText() const { return labelText.get(); }
  engine::SpriteRenderer* LockSprite() const { return lockSprite.get(); }
  engine::Collider* ButtonCollider() const { return buttonCollider.get(); }

  void ChangeState(State state);
  void UndoState() { ChangeState(preState); }
  void Lock();
  void UnLock();

  void Start() override;
  void OnEnable() override;
  void Fields(engine::Archive& ar) override;

 private:
  bool IsMine(engine::GameObject* hit) const;
};

ENGINE_ENUM_TABLE(ButtonView::State, BUTTON_VIEW_STATE_MEMBERS)
