#pragma once
// The room's mascot and, at the same time, the room's input router: it floats at the dominant
// hand, sleeps (Off), is awake (On, room objects can be opened) or gives its attention to an
// open room object or dialog (OpenContent). The head pointer focuses its parts; the wand ray
// focuses, opens and clicks the room objects; the thumb stick steps the customisation's
// carousels.
//
// The shop's and the customisation's own presses, hovers and carousel steps live in
// QuibControllerContent.cpp, one switch per event, so those screens extend them there.
#include <functional>
#include <map>
#include <string>

#include "core/ui/UIRaycaster.h"
#include "engine/Archive.h"
#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "engine/Reactive.h"
#include "engine/Tween.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "room/myroom/BaseRoomObject.h"
#include "room/myroom/BaseRoomQuib.h"

class MyRoomSceneManager;
class MyRoomScaleEffectController;
class MultiPlayObject;
class PlayerInfoQuibPart;
class QuibDecoLing;
class QuibLightController;
class SiderealMenuQuibPart;
class BaseQuibPart;

#define QUIB_EDIT_MODE_MEMBERS(X) X(None, -1) X(BroomCustomize, 0) X(ModsCustomize, 1) X(ShopMenu, 3) X(SinglePlay, 4)
#define QUIB_SIDEREAL_MENU_MEMBERS(X) \
  X(Option, 0) X(Shop, 1) X(SinglePlay, 2) X(Avatar, 3) X(Broom, 4) X(MultiPlay, 5) X(Count, 6)
#define QUIB_ANIMATION_MEMBERS(X) X(On, 0) X(Off, 1) X(Cursor, 2) X(PickObj, 3) X(SleepOn, 4) X(SleepOff, 5)

class QuibController : public BaseRoomQuib {
 public:
  ENGINE_ENUM_IN_CLASS(EditMode, int, QUIB_EDIT_MODE_MEMBERS)
  ENGINE_ENUM_IN_CLASS(SiderealMenu, int, QUIB_SIDEREAL_MENU_MEMBERS)
  ENGINE_ENUM_IN_CLASS(QuibAnimation, int, QUIB_ANIMATION_MEMBERS)

  static inline double MenuRollIntervalMSec = 500;
  static inline int StageNumOfShopBroomCustomizeOpen = 1;
  static constexpr float CrossFadeSeconds = 0.5f;
  static constexpr float CompletionNormalizedTime = 0.9f;
  static constexpr float FollowSeconds = 0.5f;
  static constexpr int HeadLayerMask = 8193;    // layers 0 and 13
  static constexpr int HandLayerMask = 16416;   // layers 5 and 14
  static constexpr int RoomObjectLayer = 14;
  static constexpr int WidgetLayer = 5;
  static constexpr const char* BroomCustomizationTag = "MyRoom/BroomCustomization";
  static constexpr const char* ShopTag = "MyRoom/Shop";

  // Designers' data.
  engine::Ref<MyRoomSceneManager> myRoomSceneManager;
  engine::Ref<MyRoomScaleEffectController> myRoomScaleEffectController;
  engine::Ref<engine::AnimationPlayer> quibAnimation;
  engine::Ref<QuibDecoLing> quibDecoLing;
  engine::Ref<engine::AnimationPlayer> watchQuibAnimation;
  engine::Ref<QuibDecoLing> watchQuibDecoLing;
  engine::Ref<engine::Transform> quib, siderealMenu, siderealMenuTexts, broomStatus, broomModel;
  engine::Ref<engine::Transform> quibOrgPos, siderealMenuTextsOrgPos, broomStatusOrgPos, broomModelOrgPos;
  engine::Ref<engine::TextMesh> siderealMenuTextTitle, siderealMenuTextBody;
  // The shop and the customisation are their screens' own room objects.
  engine::Ref<BaseRoomObject> shopUIController, broomCustomizationUIController;
  engine::Ref<BaseRoomObject> avatarObject, singlePlayObject, galleryObject;
  engine::Ref<MultiPlayObject> multiPlayObject;
  engine::Ref<PlayerInfoQuibPart> playerInfo;
  engine::Ref<engine::Transform> shopSiderealStar, singlePlaySiderealStar, avatarSiderealStar, broomSiderealStar,
      multiPlaySiderealStar, optionSiderealStar;
  engine::Ref<engine::Transform> notFollowObject;
  engine::Ref<engine::SpriteRenderer> returnIconSprite;
  engine::Ref<engine::AnimationPlayer> uiAppearVFX;

  EditMode currentEditMode() const { return cEditMode; }
  QuibMode currentQuibMode() const { return cQuibMode; }
  BaseRoomObject* CurrentOpenedRoomObject() const { return currentOpendRoomObject.get(); }
  SiderealMenu CurrentSiderealMenu() const { return currentSiderealMenu; }
  bool IsMyRoomMenuAnimationPlaying() const;
  PlayerInfoQuibPart* PlayerInfo() const { return playerInfo.get(); }
  PlayerInfoQuibPart* PlayerInfoPart() const override { return playerInfo.get(); }

  void SetQuibMode(QuibMode mode, bool activeRayLaser) override;
  void RegisterRaycastEvent() override;
  void OpenMyRoomObject(BaseRoomObject* target);
  void CloseMyRoomObject(BaseRoomObject* target, bool changeQuibModeOn);
  void OnTriggerDownCloseButton();

  void PreSiderealMenu();
  void NextSiderealMenu();
  void ResetSiderealMenu();
  void RotateAndScaleSiderealMenu();

  void FocusEnterMyRoomObject(MyRoomObjectType);
  void FocusStayMyRoomObject(MyRoomObjectType);
  void FocusExitMyRoomObject(MyRoomObjectType);

  void Pause(bool pause);
  void AddDistance(engine::Vector3 restPosition, engine::Transform* target, float coefficient);
  void LookAtMeAndRotationXZZero(engine::Transform* t);

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override { Pause(paused); }
  void OnApplicationFocus(bool focused) override { Pause(!focused); }
  void Fields(engine::Archive& ar) override;

 private:
  // Pointer handlers.
  void OnHeadEnter(engine::GameObject* go);
  void OnHeadExit(engine::GameObject* go);
  void OnHandEnter(engine::GameObject* go);
  void OnHandStay(engine::GameObject* go);
  void OnHandExit(engine::GameObject* go);
  void OnTriggerDown(engine::GameObject* go);
  void OnStick(bool right);

  // The open content's own events (QuibControllerContent.cpp).
  void ContentHandEnter(engine::GameObject* go);
  void ContentHandExit(engine::GameObject* go);
  // True when the content took the press.
  bool ContentTrigger(engine::GameObject* go);
  // A board's own control (a shop or customisation target) or a room object: what the room's
  // menu acts on.
  bool IsMenuTarget(engine::GameObject* go) const;
  // True when the close stops there (the content stays open).
  bool ContentBeforeClose();
  void ContentCarouselStep(bool next);

  bool RoomDialogPlaying() const;
  bool AnyMascotAnimationPlaying() const;
  void WaitFor(engine::AnimationPlayer* player, QuibAnimation state, std::function<void()> done);
  void Play(engine::AnimationPlayer* player, QuibAnimation state, bool crossFade);
  void SetRing(QuibDecoLing* ring, int state);
  void SetHandLaser(bool shown);
  void ShowCloseHint(bool shown);
  void SetMenuEffects(bool shown);
  void WakeUp();
  void CheckAnimationCompletion();
  void Follow();
  void Spread();
  engine::Transform* DominantHand() const;
  void PlaySE(int clip) const;
  void SetSiderealTexts();

  EditMode cEditMode = EditMode::None;
  QuibMode cQuibMode = QuibMode::On;
  engine::Ref<engine::AnimationPlayer> currentAnimation;
  std::string currentAnimationState;
  std::function<void()> animationCallback;

  engine::Ref<QuibLightController> quibLightController;
  engine::Ref<SiderealMenuQuibPart> siderealMenuQuibPart;
  engine::Ref<UIRaycaster> eyeFocusRaycastHitController, inputRaycastHitController;
  std::map<SiderealMenu, engine::Ref<BaseRoomObject>> roomObjectMap;
  std::map<SiderealMenu, engine::Ref<engine::Transform>> siderealStarMap;
  SiderealMenu currentSiderealMenu = SiderealMenu::Option;
  engine::Ref<engine::Transform> currentSiderealStar;
  engine::Ref<BaseRoomObject> currentOpendRoomObject;
  engine::Ref<BaseQuibPart> focusedQuibPart;
  engine::Ref<BaseRoomObject> focusedRoomObject;
  engine::TweenPtr followTween;
  engine::Vector3 targetLastPosition;
  engine::Ref<engine::GameObject> playerWand;
  engine::Ref<engine::GameObject> watchQuibObject;
  bool isRegisterRaycastEvent = false;
  bool started_ = false;
  engine::Vector3 pauseLocalScale{1, 1, 1};
  std::function<void(const bool&)> stickLeft_, stickRight_;
};

ENGINE_ENUM_TABLE(QuibController::EditMode, QUIB_EDIT_MODE_MEMBERS)
ENGINE_ENUM_TABLE(QuibController::SiderealMenu, QUIB_SIDEREAL_MENU_MEMBERS)
ENGINE_ENUM_TABLE(QuibController::QuibAnimation, QUIB_ANIMATION_MEMBERS)
