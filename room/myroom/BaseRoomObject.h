#pragma once
// Base of the room's large selectable objects (stage map, shop, customisation, online entry,
// avatar corner, gallery): a type, an open flag, open and close animations, a title while
// the wand points at it, an inviting menu effect that comes back a while after the wand
// leaves, and a close button. The mascot decides when they open and close.
#include "core/dialog/DialogButtonView.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "engine/Reactive.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/physics/Collider.h"

class MyRoomSceneManager;

#define MY_ROOM_OBJECT_TYPE_MEMBERS(X) \
  X(Unknown, -1) X(Shop, 0) X(Broom, 1) X(Avatar, 2) X(MultiPlay, 3) X(SinglePlay, 4) X(Gallery, 5)
ENGINE_ENUM(MyRoomObjectType, int, MY_ROOM_OBJECT_TYPE_MEMBERS)

#define BASE_ROOM_OBJECT_ANIMATION_NAME_MEMBERS(X) X(MyRoomContentOpen, 0) X(MyRoomContentClose, 1)

class BaseRoomObject : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(AnimationName, int, BASE_ROOM_OBJECT_ANIMATION_NAME_MEMBERS)
  static inline float MSecIntervalOfShowMenuVFX = 5000;
  static inline float MSecOpenMenuVoiceDelay = 1000;

  // Designers' data.
  engine::Ref<engine::AnimationPlayer> animationPlayer;
  engine::Ref<engine::GameObject> titleRootObject;
  engine::Ref<engine::GameObject> uxRootObject;  // not read
  engine::Ref<engine::GameObject> menuVFX;
  engine::Ref<DialogButtonView> closeButton;

  // Run-time state.
  engine::Ref<engine::Collider> collider;
  engine::Subscription showMenuVFXTimerDisposable;
  engine::Ref<MyRoomSceneManager> myRoomSceneManager;

  MyRoomObjectType ObjectType() const { return objectType; }
  engine::ReadOnlyReactiveProperty<bool>& IsOpenObservable() { return IsOpen; }
  bool IsAnimationPlaying() const { return animationPlayer && animationPlayer->IsPlaying(); }
  DialogButtonView* CloseButton() const { return closeButton.get(); }

  virtual void Setup();
  virtual void SelectedAction();
  virtual void UnSelectedAction();

  void RaycastEnter();
  void RaycastStay() {}
  void RaycastExit(bool startMenuVFXTimer);
  void SetMenuVFXActive(bool active);

  void Start() override { Setup(); }
  void OnDestroy() override { showMenuVFXTimerDisposable.Dispose(); }
  void Fields(engine::Archive& ar) override;

  engine::ReactiveProperty<bool> IsOpen{false};

 protected:
  void PlayAnimation(AnimationName name);
  MyRoomObjectType objectType = MyRoomObjectType::Unknown;
};

ENGINE_ENUM_TABLE(BaseRoomObject::AnimationName, BASE_ROOM_OBJECT_ANIMATION_NAME_MEMBERS)
