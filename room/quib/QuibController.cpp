/*
 * Runs the room's mascot: it follows the dominant hand and turns pointer events into opening and
 * closing room objects. The head ray sets focusedQuibPart, the hand ray sets focusedRoomObject,
 * and a trigger press is read according to cQuibMode (Off, On or OpenContent). Opening and closing
 * keep the mode, the open object, the scale effect and the menu effects in step. Animation
 * follow-ups wait in a single slot that Update polls. RegisterRaycastEvent must find both pointers
 * before any press is heard, and the per-frame work waits for Start.
 */
#include "room/quib/QuibController.h"

#include <cmath>

#include "core/audio/AudioManager.h"
#include "core/audio/clips/MS_OutGame_AC_Enum.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/InputManager.h"
#include "core/ui/ScaleChanger.h"
#include "core/ui/UIRaycastManager.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/ReactiveTime.h"
#include "engine/Registry.h"
#include "engine/render/Camera.h"
#include "engine/vr/VRRuntime.h"
#include "flight/rig/PlayerHandStateChanger.h"
#include "room/myroom/MultiPlayObject.h"
#include "room/myroom/MyRoomScaleEffectController.h"
#include "room/myroom/MyRoomSceneManager.h"
#include "room/myroom/RoomTweens.h"
#include "room/quib/BaseQuibPart.h"
#include "room/quib/PlayerInfoQuibPart.h"
#include "room/quib/QuibDecoLing.h"
#include "room/quib/QuibLightController.h"
#include "room/quib/SiderealMenuQuibPart.h"
#include "engine/ui/PressReport.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using Ring = QuibDecoLing::State;
using Tutorial = SaveDataManager::MyRoomTutorial;

namespace {
constexpr const char* kMenuTextSuffix = " の説明文を表示";
// The chosen star of the menu grows to the first scale and the one left behind shrinks to the
// second, both over half a second.
constexpr float kStarScale = 0.35f;
constexpr float kStarIdleScale = 0.1f;
constexpr float kStarSeconds = 0.5f;
// Hand pitch in degrees at which the parts would reach their full spread.
constexpr float kSpreadMaxAngle = 90.0f;
const Vector3 kFollowTurn{-35, 180, 0};

// Null when there is no game manager or when its hand object is of another type.
PlayerHandStateChanger* Hands() {
  GameManager* gm = GameInstance::GameManager();
  return gm ? dynamic_cast<PlayerHandStateChanger*>(gm->playerHandStateChanger.get()) : nullptr;
}

// Pointer events can carry a null object when the ray hits nothing; this lookup then gives null as
// well.
template <class T>
T* On(GameObject* go) {
  return go ? go->GetComponent<T>() : nullptr;
}
}  // namespace

// ---- creation --------------------------------------------------------------------------

void QuibController::Start() {
  if (UIRaycastManager* pointers = GameInstance::UIRaycastManager()) {
    eyeFocusRaycastHitController = pointers->HeadRaycaster;
    inputRaycastHitController = pointers->DominantHandRaycaster;
  }
  // The close hint hangs on the ray's hit point, so it moves with the spot the player points at.
  // It also leaves this object's hierarchy, which is why OnDestroy removes it by hand.
  if (UIRaycaster* hand = inputRaycastHitController.get())
    if (auto* hint = returnIconSprite.get())
      if (Transform* hitPoint = hand->HitPointObject()) hint->transform()->SetParent(hitPoint, false);
  quibLightController = GetComponent<QuibLightController>();
  if (Transform* s = siderealMenu.get()) siderealMenuQuibPart = s->gameObject()->GetComponent<SiderealMenuQuibPart>();

  // Option has an empty entry: its star can be chosen, but a trigger press on it finds no target
  // and does nothing.
  roomObjectMap = {{SiderealMenu::Option, {}},
                   {SiderealMenu::Shop, shopUIController},
                   {SiderealMenu::SinglePlay, singlePlayObject},
                   {SiderealMenu::Avatar, avatarObject},
                   {SiderealMenu::Broom, broomCustomizationUIController},
                   {SiderealMenu::MultiPlay, engine::Ref<BaseRoomObject>(multiPlayObject.get())}};
  siderealStarMap = {{SiderealMenu::Option, optionSiderealStar},  {SiderealMenu::Shop, shopSiderealStar},
                     {SiderealMenu::SinglePlay, singlePlaySiderealStar}, {SiderealMenu::Avatar, avatarSiderealStar},
                     {SiderealMenu::Broom, broomSiderealStar},    {SiderealMenu::MultiPlay, multiPlaySiderealStar}};

  // What the player has not reached yet stays out of the room.
  SaveDataManager* save = GameInstance::SaveDataManager();
  // Shop and broom board are shrunk to nothing until that stage has been cleared once. They stay
  // active, so their components keep running.
  if (save && save->CheckStageClearCount(StageNumOfShopBroomCustomizeOpen) == 0)
    for (BaseRoomObject* o : {shopUIController.get(), broomCustomizationUIController.get()})
      if (o) {
        o->transform()->SetLocalScale({0, 0, 0});
        o->SetMenuVFXActive(false);
      }
  if (save && !save->IsMultiPlayOpen())
    if (MultiPlayObject* online = multiPlayObject.get()) {
      // Online play that is announced but not open stays visible with another icon and text;
      // otherwise it is hidden like the shop.
      if (save->IsMultiPlayComingSoon()) {
        online->ChangeIconToComingSoon();
        online->ChangeOverviewText(StringID::MENU_MYROOM_MULTI_PLAY_DESCRIPTION_COMING_SOON);
      } else {
        online->transform()->SetLocalScale({0, 0, 0});
        online->SetMenuVFXActive(false);
      }
    }

  if (siderealMenuQuibPart) {
    if (auto* r = siderealMenuQuibPart->textTitleRenderer.get()) r->SetEnabled(false);
    if (auto* r = siderealMenuQuibPart->textBodyRenderer.get()) r->SetEnabled(false);
  }
  SetSiderealTexts();

  PlayerHandStateChanger* hands = Hands();
  if (auto* watch = watchQuibAnimation.get()) {
    watchQuibObject = watch->gameObject();
    // The bracelet's mascot rides on the rig, which outlives the room.
    if (hands && hands->QuibBracelet_sitPosition()) watch->transform()->SetParent(hands->QuibBracelet_sitPosition(), false);
    Play(watch, QuibAnimation::SleepOff, false);
  }
  // Forced closed so that the bracelet's ring starts from a known state, matching its mascot, who
  // starts awake.
  SetRing(watchQuibDecoLing.get(), static_cast<int>(Ring::ForceClose));
  // The wand is looked up by object name first, and the game manager's hands serve when that finds
  // none.
  if (auto* handObject = engine::GameObject::Find("PlayerHandManager"))
    if (auto* h = handObject->GetComponent<PlayerHandStateChanger>()) playerWand = h->wandMesh;
  if (!playerWand && hands) playerWand = hands->wandMesh;

  // Each direction has its own throttle, so a step to the left does not hold back a step to the
  // right that follows at once.
  stickLeft_ = engine::Observable::ThrottleFirst<bool>(MenuRollIntervalMSec, [this](const bool&) { OnStick(false); });
  stickRight_ = engine::Observable::ThrottleFirst<bool>(MenuRollIntervalMSec, [this](const bool&) { OnStick(true); });

  if (Transform* hand = DominantHand()) {
    // Recording the hand's position here lets Follow leave this first tween running until the hand
    // has moved.
    targetLastPosition = hand->position();
    followTween = engine::Tweens::To([this] { return transform()->position(); },
                                     [this](Vector3 v) { transform()->SetPosition(v); }, targetLastPosition,
                                     FollowSeconds);
    followTween->SetLink(this);
  }
  // Set last: Update calls the stick throttles, which are empty until the lines above have run.
  started_ = true;
}

// Title and body come from the enumerator's name: Shop gives "Shop" and "Shop" followed by the
// suffix.
void QuibController::SetSiderealTexts() {
  const std::string name(engine::EnumName(currentSiderealMenu));
  if (auto* t = siderealMenuTextTitle.get()) t->SetText(name);
  if (auto* t = siderealMenuTextBody.get()) t->SetText(name + kMenuTextSuffix);
}

// Both objects were moved under parents outside this one, so destroying the mascot would leave
// them behind.
void QuibController::OnDestroy() {
  if (auto* hint = returnIconSprite.get()) engine::Object::Destroy(hint->gameObject());
  if (auto* watch = watchQuibObject.get()) engine::Object::Destroy(watch);
}

// ---- helpers ---------------------------------------------------------------------------

Transform* QuibController::DominantHand() const {
  // Without an input manager the right hand is taken.
  InputManager* input = GameInstance::InputManager();
  const bool left = input && input->dominantHand == InputManager::DominantHand::Left;
  return left ? engine::VRRuntime::LeftHandAnchor() : engine::VRRuntime::RightHandAnchor();
}

void QuibController::PlaySE(int clip) const {
  if (AudioManager* am = GameInstance::AudioManager()) am->PlaySE_2D(AudioContainerType::MasterScene, clip, 0.5f);
}

bool QuibController::RoomDialogPlaying() const {
  const MyRoomSceneManager* room = myRoomSceneManager.get();
  return room && room->DialogPlaying();
}

bool QuibController::AnyMascotAnimationPlaying() const {
  return (quibAnimation && quibAnimation->IsPlaying()) || (watchQuibAnimation && watchQuibAnimation->IsPlaying());
}

// Covers the shop, the broom board and the single-play map. An animation of the online, avatar or
// gallery object does not hold back presses.
bool QuibController::IsMyRoomMenuAnimationPlaying() const {
  for (const BaseRoomObject* o : {shopUIController.get(), broomCustomizationUIController.get(), singlePlayObject.get()})
    if (o && o->IsAnimationPlaying()) return true;
  return false;
}

// The enumerator's name is the animation state's name, so renaming a QuibAnimation value means
// renaming the state as well.
void QuibController::Play(engine::AnimationPlayer* player, QuibAnimation state, bool crossFade) {
  if (!player) return;
  const std::string name(engine::EnumName(state));
  if (crossFade) player->CrossFade(name, CrossFadeSeconds);
  else player->Play(name);
}

void QuibController::SetRing(QuibDecoLing* ring, int state) {
  if (ring) ring->ChangeState(static_cast<Ring>(state));
}

// There is one slot for both mascots. If On is asked for while the Off animation still runs, the
// wait for Off is dropped and the bracelet's mascot is not put to sleep afterwards.
void QuibController::WaitFor(engine::AnimationPlayer* player, QuibAnimation state, std::function<void()> done) {
  // A new completion replaces a pending one.
  currentAnimation = engine::Ref<engine::AnimationPlayer>(player);
  currentAnimationState = std::string(engine::EnumName(state));
  animationCallback = std::move(done);
}

void QuibController::CheckAnimationCompletion() {
  engine::AnimationPlayer* player = currentAnimation.get();
  if (!animationCallback || !player) return;
  // Polled each frame against the named state's progress, which also works for an animation that
  // stops just short of its end.
  if (player->NormalizedTime(currentAnimationState) < CompletionNormalizedTime) return;
  // The slot is emptied before the call, so the callback may start a new wait without having it
  // wiped on return.
  auto done = std::move(animationCallback);
  currentAnimation = {};
  currentAnimationState.clear();
  animationCallback = nullptr;
  done();
}

// Shows or hides the beam and its hit point. Raycasting itself goes on, so pointer events still
// arrive with the laser hidden.
void QuibController::SetHandLaser(bool shown) {
  UIRaycaster* hand = inputRaycastHitController.get();
  if (!hand) return;
  if (auto* laser = hand->laserObject.get()) laser->SetActive(shown);
  if (auto* hit = hand->hitPointObject.get()) hit->SetActive(shown);
}

void QuibController::ShowCloseHint(bool shown) {
  if (auto* hint = returnIconSprite.get()) hint->gameObject()->SetActive(shown);
}

// Switches locked objects too; whoever turns the effects on must turn those of locked objects off
// again, as CloseMyRoomObject does.
void QuibController::SetMenuEffects(bool shown) {
  for (BaseRoomObject* o : {broomCustomizationUIController.get(), shopUIController.get(), singlePlayObject.get(),
                            static_cast<BaseRoomObject*>(multiPlayObject.get())})
    if (o) o->SetMenuVFXActive(shown);
}

// ---- modes -----------------------------------------------------------------------------

void QuibController::WakeUp() {
  if (auto* light = quibLightController.get()) light->SetActive(true);
  // In On mode the mascot is the pointer's partner and the beam stays hidden; opened content
  // brings it back.
  SetHandLaser(false);
  Play(quibAnimation.get(), QuibAnimation::On, true);
  SetRing(quibDecoLing.get(), static_cast<int>(Ring::Open));
  PlaySE(static_cast<int>(MS_OutGame_AC_Enum::SE_Room_QuibOn));
}

// The laser flag counts for OpenContent alone, and a call for the current mode returns before
// looking at it. To change the laser without a mode change, call SetHandLaser.
void QuibController::SetQuibMode(QuibMode mode, bool activeRayLaser) {
  if (mode == cQuibMode) return;
  const QuibMode from = cQuibMode;
  switch (mode) {
    case QuibMode::Off:
      // The mode changes at once, here and in the other cases, while the visible follow-up waits
      // for the animation. Code that reads cQuibMode sees the new mode during the transition.
      cQuibMode = mode;
      Play(quibAnimation.get(), QuibAnimation::Off, true);
      SetRing(quibDecoLing.get(), static_cast<int>(Ring::Close));
      PlaySE(static_cast<int>(MS_OutGame_AC_Enum::SE_Room_QuibOff));
      // The bracelet's mascot falls asleep after the big one has finished leaving, so the two seem
      // to be one creature changing places.
      WaitFor(quibAnimation.get(), QuibAnimation::Off, [this] {
        Play(watchQuibAnimation.get(), QuibAnimation::SleepOn, false);
        SetRing(watchQuibDecoLing.get(), static_cast<int>(Ring::OpenSleep));
      });
      break;
    case QuibMode::OpenContent:
      cQuibMode = mode;
      Play(quibAnimation.get(), QuibAnimation::Cursor, true);
      SetRing(quibDecoLing.get(), static_cast<int>(Ring::Close));
      // Light and laser switch when the cursor animation is done, with the flag kept from the time
      // of the call.
      WaitFor(quibAnimation.get(), QuibAnimation::Cursor, [this, activeRayLaser] {
        if (auto* light = quibLightController.get()) light->SetActive(false);
        SetHandLaser(activeRayLaser);
      });
      break;
    case QuibMode::On:
      cQuibMode = mode;
      // Coming from OpenContent the big mascot is already out, so it wakes without the bracelet's
      // part.
      if (from == QuibMode::Off) {
        // The big mascot wakes once the bracelet's one has nearly woken.
        Play(watchQuibAnimation.get(), QuibAnimation::SleepOff, false);
        SetRing(watchQuibDecoLing.get(), static_cast<int>(Ring::CloseSleep));
        WaitFor(watchQuibAnimation.get(), QuibAnimation::SleepOff, [this] { WakeUp(); });
      } else {
        WakeUp();
      }
      break;
    default:
      break;
  }
}

// ---- pointers --------------------------------------------------------------------------

void QuibController::RegisterRaycastEvent() {
  // Guards against a second set of handlers, which would make each press act twice. The flag is
  // set after both pointers are found, so a call that failed can be repeated.
  if (isRegisterRaycastEvent) return;
  if (UIRaycastManager* pointers = GameInstance::UIRaycastManager()) {
    // Fills in what Start would otherwise set, so this works whichever of the two runs first.
    if (!eyeFocusRaycastHitController) eyeFocusRaycastHitController = pointers->HeadRaycaster;
    if (!inputRaycastHitController) inputRaycastHitController = pointers->DominantHandRaycaster;
  }
  UIRaycaster* head = eyeFocusRaycastHitController.get();
  UIRaycaster* hand = inputRaycastHitController.get();
  if (!head || !hand) {
    engine::Debug::LogWarning("QuibController: the room's pointers are missing, the mascot hears no pointer");
    return;
  }
  isRegisterRaycastEvent = true;
  head->EnableUpdateRaycasting(true);
  // The head ray starts at the main camera, which makes it follow the player's gaze.
  if (engine::Camera* camera = engine::Camera::main()) head->rayCreater = engine::Ref<Transform>(camera->transform());
  head->LayerMask = HeadLayerMask;
  head->AddOnRaycastEnterEvent([this](GameObject* go) { OnHeadEnter(go); }, this);
  head->AddOnRaycastExitEvent([this](GameObject* go) { OnHeadExit(go); }, this);

  hand->EnableUpdateRaycasting(true);
  hand->LayerMask = HandLayerMask;
  SetHandLaser(false);
  hand->AddOnRaycastEnterEvent([this](GameObject* go) { OnHandEnter(go); }, this);
  hand->AddOnRaycastStayEvent([this](GameObject* go) { OnHandStay(go); }, this);
  hand->AddOnRaycastExitEvent([this](GameObject* go) { OnHandExit(go); }, this);
  hand->AddOnTriggerDownEvent([this](GameObject* go) { OnTriggerDown(go); }, this);
}

void QuibController::OnHeadEnter(GameObject* go) {
  if (auto* part = On<BaseQuibPart>(go)) {
    part->OnFocused();
    focusedQuibPart = engine::Ref<BaseQuibPart>(part);
  }
}

void QuibController::OnHeadExit(GameObject* go) {
  // While the hand ray holds a room object, the head leaving a part is ignored and that part keeps
  // its size and focus.
  if (focusedRoomObject) return;
  if (auto* part = On<BaseQuibPart>(go)) {
    part->OnUnFocused();
    focusedQuibPart = {};
  }
}

void QuibController::OnHandEnter(GameObject* go) {
  // The hand events stand still during a room dialog, so pointing at the dialog does not stir the
  // room behind it.
  if (RoomDialogPlaying()) return;
  ContentHandEnter(go);
  if (auto* s = siderealMenuQuibPart.get()) s->ChangeModeOff();
  ShowCloseHint(false);
}

void QuibController::OnHandStay(GameObject* go) {
  if (cQuibMode == QuibMode::Off || RoomDialogPlaying() || !go) return;
  if (go->layer() == RoomObjectLayer)
    if (auto* object = go->GetComponent<BaseRoomObject>()) {
      // Entering is detected here and not in OnHandEnter. If the ray already rests on an object
      // when the mascot is switched on, the next stay event still gives it RaycastEnter; the ones
      // after that give RaycastStay.
      if (object != focusedRoomObject.get()) {
        if (auto* light = quibLightController.get()) light->FocusEnterMyRoomObject();
        object->RaycastEnter();
      } else {
        object->RaycastStay();
      }
      focusedRoomObject = engine::Ref<BaseRoomObject>(object);
    }
  if (go->layer() == RoomObjectLayer || go->layer() == WidgetLayer)
    if (auto* pulse = go->GetComponent<ScaleChanger>()) pulse->ChangeScale();
}

void QuibController::OnHandExit(GameObject* go) {
  if (RoomDialogPlaying()) return;
  if (auto* s = siderealMenuQuibPart.get()) s->ChangeModeOn();
  if (BaseRoomObject* focused = focusedRoomObject.get()) {
    if (auto* light = quibLightController.get()) light->FocusExitMyRoomObject();
    // The object is told whether it lost the ray in the plain menu (true) or while content is open
    // (false).
    focused->RaycastExit(cQuibMode != QuibMode::OpenContent);
    focusedRoomObject = {};
  }
  ContentHandExit(go);
  if (go && (go->layer() == RoomObjectLayer || go->layer() == WidgetLayer))
    if (auto* pulse = go->GetComponent<ScaleChanger>()) pulse->ResetScale();
  // With content open, a press on nothing closes it, so the hint comes back as soon as the ray
  // leaves a target.
  if (cQuibMode == QuibMode::OpenContent) ShowCloseHint(true);
}

void QuibController::OnTriggerDown(GameObject* go) {
  // A dialog takes its own presses; the room's menu and the mascot drop them while they move.
  if (RoomDialogPlaying()) return;
  if (AnyMascotAnimationPlaying() || IsMyRoomMenuAnimationPlaying()) {
    // Only a press on a menu target is reported as dropped; one aimed at nothing is discarded
    // without a report.
    if (IsMenuTarget(go))
      engine::presses::Ignored(IsMyRoomMenuAnimationPlaying() ? "the room's board is still opening or closing"
                                                              : "the mascot is still moving");
    return;
  }
  switch (cQuibMode) {
    // Any press wakes the mascot and does nothing else, even when it hits a room object. Opening
    // that object takes another press.
    case QuibMode::Off:
      SetQuibMode(QuibMode::On, true);
      return;
    case QuibMode::On: {
      BaseQuibPart* part = focusedQuibPart.get();
      // A focused star menu wins over whatever the hand ray hits. The scale test rules out a part
      // that is shrunk away: at 1 or 1.3 it passes, at 0 it does not.
      if (part && part->transform()->localScale().x > 0.5f && part->GetQuibPartType() == QuibPartType::SiderealMenu) {
        auto it = roomObjectMap.find(currentSiderealMenu);
        BaseRoomObject* target = it == roomObjectMap.end() ? nullptr : it->second.get();
        if (!target || target->IsOpen.Value()) return;
        // Passing false leaves the mode to the opening that follows.
        if (BaseRoomObject* open = currentOpendRoomObject.get()) CloseMyRoomObject(open, false);
        OpenMyRoomObject(target);
        return;
      }
      // A press on empty space sends the mascot back to the bracelet.
      if (!go) {
        SetQuibMode(QuibMode::Off, true);
        return;
      }
      BaseRoomObject* target = go->layer() == RoomObjectLayer ? go->GetComponent<BaseRoomObject>() : nullptr;
      if (!target || target->IsOpen.Value()) return;
      if (BaseRoomObject* open = currentOpendRoomObject.get()) CloseMyRoomObject(open, false);
      OpenMyRoomObject(target);
      return;
    }
    case QuibMode::OpenContent: {
      if (!go) {
        engine::Debug::Log("RaycastHit go == null");
        OnTriggerDownCloseButton();
        return;
      }
      // The collider that was hit sits two levels below its button view, hence the climb to the
      // grandparent. The view's own collider is then compared with those of the close buttons.
      Transform* parent = go->transform()->parent();
      Transform* grand = parent ? parent->parent() : nullptr;
      if (auto* view = grand ? grand->gameObject()->GetComponent<DialogButtonView>() : nullptr) {
        engine::Collider* pressed = view->buttonCollider.get();
        // Every room object's close button closes it, the avatar corner's and the gallery's too
        // (they show one like the others).
        for (BaseRoomObject* o : {broomCustomizationUIController.get(), shopUIController.get(), singlePlayObject.get(),
                                  static_cast<BaseRoomObject*>(multiPlayObject.get()), avatarObject.get(),
                                  galleryObject.get()})
          if (pressed && o && o->CloseButton() && o->CloseButton()->buttonCollider.get() == pressed) {
            OnTriggerDownCloseButton();
            return;
          }
      }
      // What is not a close button belongs to the opened content.
      ContentTrigger(go);
      return;
    }
    default:
      return;
  }
}

void QuibController::OnTriggerDownCloseButton() {
  // The content gets the first say; when it returns true it has used the press, and the object
  // stays open.
  if (ContentBeforeClose()) return;
  BaseRoomObject* open = currentOpendRoomObject.get();
  if (!open) {
    // Nothing is open (a dialog's OpenContent ended without an object): only wake up.
    SetQuibMode(QuibMode::On, true);
    return;
  }
  CloseMyRoomObject(open, true);
}

// ---- opening and closing ---------------------------------------------------------------

void QuibController::OpenMyRoomObject(BaseRoomObject* target) {
  if (!target) return;
  const MyRoomObjectType type = target->ObjectType();
  engine::Debug::Log(std::string("OpenMyRoomObject : ") + std::string(engine::EnumName(type)));
  SaveDataManager* save = GameInstance::SaveDataManager();
  // The star menu can still reach the online object while it is locked, so the lock is checked
  // here as well.
  if (type == MyRoomObjectType::MultiPlay && save && !save->IsMultiPlayOpen()) return;
  // Types without a case of their own, such as the avatar corner, share the single-play step.
  Tutorial step = Tutorial::VideoSinglePlay;
  switch (type) {
    case MyRoomObjectType::MultiPlay: step = Tutorial::VideoMultiPlay; break;
    case MyRoomObjectType::Shop: step = Tutorial::VideoShop; break;
    case MyRoomObjectType::Broom: step = Tutorial::VideoBroomCustomization; break;
    default: step = Tutorial::VideoSinglePlay; break;
  }
  // On the first opening the tutorial dialog comes first, and its close calls this method again
  // with the same target. The step is marked done as the dialog opens, so the second pass goes
  // past this block. Without a room manager the object opens directly.
  if (save && !save->IsMyRoomTutorialClear(step))
    if (MyRoomSceneManager* room = myRoomSceneManager.get()) {
      SetQuibMode(QuibMode::OpenContent, false);
      engine::Ref<BaseRoomObject> again(target);
      room->OpenTutorialDialog(step, target->transform(), [this, again] {
        // Needed because the mode is already OpenContent by now: the SetQuibMode call of the
        // second pass returns early and would not turn the laser on.
        SetHandLaser(true);
        if (BaseRoomObject* t = again.get()) OpenMyRoomObject(t);
      });
      return;
    }
  target->SelectedAction();
  SetQuibMode(QuibMode::OpenContent, true);
  currentOpendRoomObject = engine::Ref<BaseRoomObject>(target);
  // Other types leave the edit mode as it is; closing sets it back to None.
  if (type == MyRoomObjectType::Shop) cEditMode = EditMode::ShopMenu;
  else if (type == MyRoomObjectType::SinglePlay) cEditMode = EditMode::SinglePlay;
  // The online object opens without the room's scale effect, and CloseMyRoomObject makes the same
  // exception so that the two calls stay paired.
  if (type != MyRoomObjectType::MultiPlay) {
    if (auto* effect = myRoomScaleEffectController.get()) effect->EnableScaleEffect();
    if (auto* appear = uiAppearVFX.get()) {
      appear->gameObject()->SetActive(true);
      if (!appear->playOnEnable.empty()) appear->Play(appear->playOnEnable);
    }
  }
  ShowCloseHint(true);
  SetMenuEffects(false);
}

// Undoes OpenMyRoomObject. Pass false when another object opens right after, true when the player
// returns to the menu.
void QuibController::CloseMyRoomObject(BaseRoomObject* target, bool changeQuibModeOn) {
  if (!target) return;
  const MyRoomObjectType type = target->ObjectType();
  engine::Debug::Log(std::string("CloseMyRoomObject : ") + std::string(engine::EnumName(type)));
  target->UnSelectedAction();
  if (changeQuibModeOn) SetQuibMode(QuibMode::On, true);
  currentOpendRoomObject = {};
  cEditMode = EditMode::None;
  if (type != MyRoomObjectType::MultiPlay)
    if (auto* effect = myRoomScaleEffectController.get()) effect->DisableScaleEffect();
  ShowCloseHint(false);
  SetMenuEffects(true);
  SaveDataManager* save = GameInstance::SaveDataManager();
  // SetMenuEffects has just switched on every board's effect, so those the player has not unlocked
  // are switched off again.
  if (save && save->CheckStageClearCount(StageNumOfShopBroomCustomizeOpen) == 0)
    for (BaseRoomObject* o : {broomCustomizationUIController.get(), shopUIController.get()})
      if (o) o->SetMenuVFXActive(false);
  if (save && !save->IsMultiPlayOpen())
    if (auto* online = multiPlayObject.get()) online->SetMenuVFXActive(false);
}

// ---- star menu -------------------------------------------------------------------------

void QuibController::RotateAndScaleSiderealMenu() {
  // Shrinks the star of the previous choice before currentSiderealStar moves on; on the first turn
  // there may be none. A menu entry without a star leaves the reference empty.
  if (Transform* previous = currentSiderealStar.get())
    roomtweens::LocalScale(previous, Vector3{1, 1, 1} * kStarIdleScale, kStarSeconds);
  auto it = siderealStarMap.find(currentSiderealMenu);
  currentSiderealStar = it == siderealStarMap.end() ? engine::Ref<Transform>() : it->second;
  if (Transform* star = currentSiderealStar.get()) roomtweens::LocalScale(star, Vector3{1, 1, 1} * kStarScale, kStarSeconds);
  SetSiderealTexts();
  PlaySE(static_cast<int>(MS_OutGame_AC_Enum::SE_Room_MenuRoll));
}

void QuibController::PreSiderealMenu() {
  if (cQuibMode != QuibMode::On) return;
  const int n = static_cast<int>(SiderealMenu::Count);
  // Adding n before taking 1 keeps the remainder from going negative: with n = 6, entry 0 gives (0
  // + 6 - 1) % 6 = 5, the last one.
  currentSiderealMenu = static_cast<SiderealMenu>((static_cast<int>(currentSiderealMenu) + n - 1) % n);
  RotateAndScaleSiderealMenu();
}

void QuibController::NextSiderealMenu() {
  if (cQuibMode != QuibMode::On) return;
  const int n = static_cast<int>(SiderealMenu::Count);
  // Wraps at the end: with n = 6, entry 5 gives (5 + 1) % 6 = 0.
  currentSiderealMenu = static_cast<SiderealMenu>((static_cast<int>(currentSiderealMenu) + 1) % n);
  RotateAndScaleSiderealMenu();
}

// Unlike the two steps above, this works in any mode, and it plays the roll sound too.
void QuibController::ResetSiderealMenu() {
  currentSiderealMenu = SiderealMenu::Option;
  RotateAndScaleSiderealMenu();
}

// The light reacts in the same way to every object, so the type is not used here or in the two
// methods below.
void QuibController::FocusEnterMyRoomObject(MyRoomObjectType) {
  if (auto* light = quibLightController.get()) light->FocusEnterMyRoomObject();
}
void QuibController::FocusStayMyRoomObject(MyRoomObjectType) {
  if (auto* light = quibLightController.get()) light->FocusStayMyRoomObject();
}
void QuibController::FocusExitMyRoomObject(MyRoomObjectType) {
  if (auto* light = quibLightController.get()) light->FocusExitMyRoomObject();
}

// ---- per frame -------------------------------------------------------------------------

void QuibController::OnStick(bool right) {
  // Stick steps go to the opened content's carousel, except while a room dialog plays.
  if (RoomDialogPlaying()) return;
  ContentCarouselStep(right);
}

void QuibController::Update() {
  if (!started_) return;
  if (InputManager* input = GameInstance::InputManager()) {
    // The flags stay set while the stick is held; the throttle lets one step through per interval.
    if (input->dominantThumbPadFlickLeft || input->nonDominantThumbPadFlickLeft) stickLeft_(true);
    if (input->dominantThumbPadFlickRight || input->nonDominantThumbPadFlickRight) stickRight_(true);
  }
  CheckAnimationCompletion();
  Follow();
}

void QuibController::Follow() {
  Transform* hand = DominantHand();
  if (!hand) return;
  const Vector3 at = hand->position();
  // An unmoved hand leaves the running tween to finish; starting it anew each frame would keep
  // pushing its end away.
  if (at == targetLastPosition) return;
  // Two tweens writing the same position would fight, so the old one ends first. The new one
  // starts from where the mascot is now, which avoids a jump.
  if (followTween) followTween->Kill();
  followTween = engine::Tweens::To([this] { return transform()->position(); },
                                   [this](Vector3 v) { transform()->SetPosition(v); }, at, FollowSeconds);
  followTween->SetLink(this);
  targetLastPosition = at;
  // The rotation follows at once while the position lags behind. The fixed turn is added on top of
  // the hand's rotation, so it must come after the rotation is set.
  transform()->SetRotation(hand->rotation());
  transform()->Rotate(kFollowTurn);
  if (engine::Camera* camera = engine::Camera::main()) {
    // These two parts face the camera whatever the hand's rotation, and so must be turned after
    // it.
    if (Transform* t = broomStatus.get()) t->LookAt(*camera->transform());
    if (Transform* t = quib.get()) t->LookAt(*camera->transform());
  }
}

// Spreading comes in the late step so that it builds on the rotation and facing that Follow set in
// Update.
void QuibController::LateUpdate() {
  if (started_) Spread();
}

void QuibController::Spread() {
  // Done before the mode check, so this object stays at the wand in every mode.
  if (Transform* keep = notFollowObject.get())
    if (GameObject* wand = playerWand.get()) keep->SetPosition(wand->transform()->position());
  if (cQuibMode != QuibMode::On || (quibAnimation && quibAnimation->IsPlaying())) return;
  Transform* hand = DominantHand();
  if (!hand) return;
  const float x = hand->eulerAngles().x;
  // Written as a negated test so that a NaN angle is turned away as well. The limit also keeps c
  // below 1.
  if (!(x < kSpreadMaxAngle)) return;
  const float c = x / kSpreadMaxAngle;
  auto spread = [this](engine::Ref<Transform>& rest, engine::Ref<Transform>& t, float k) {
    if (rest && t) AddDistance(rest->position(), t.get(), k);
  };
  // The factors fan the parts out by different amounts. At a pitch of 45 degrees c is 0.5, which
  // gives the texts 0.1, the mascot 0.3, the status 0.4 and the broom model 0.5.
  spread(siderealMenuTextsOrgPos, siderealMenuTexts, 0.2f * c);
  spread(quibOrgPos, quib, 0.6f * c);
  spread(broomStatusOrgPos, broomStatus, 0.8f * c);
  spread(broomModelOrgPos, broomModel, c);
}

// Moves the target away from its rest position by a share of its present distance from this
// object. Because that distance includes the last offset, the result settles over several frames:
// with a rest distance of 1 and a coefficient of 0.3 it goes 1.3, 1.39 and on towards about 1.43.
// A coefficient of 1 or more would grow without end.
void QuibController::AddDistance(Vector3 restPosition, Transform* target, float coefficient) {
  if (!target) return;
  const Vector3 offset = (target->position() - transform()->position()) * coefficient;
  // A NaN written once would come back through the target's position in every later frame.
  if (std::isnan(offset.x) || std::isnan(offset.y) || std::isnan(offset.z)) return;
  target->SetPosition(restPosition + offset);
}

// Turns the object to the camera about the vertical axis alone, so it does not tilt when the
// player looks from above or below.
void QuibController::LookAtMeAndRotationXZZero(Transform* t) {
  engine::Camera* camera = engine::Camera::main();
  if (!t || !camera) return;
  t->LookAt(*camera->transform());
  const engine::Quaternion q = t->rotation();
  t->SetRotation(engine::Quaternion(0, q.y, 0, q.w));
}

void QuibController::Pause(bool pause) {
  Transform* self = transform();
  if (pause) {
    // A second pause would save the zero scale, and resuming would then leave the mascot
    // invisible.
    if (self->localScale() == Vector3{0, 0, 0}) return;
    pauseLocalScale = self->localScale();
    self->SetLocalScale({0, 0, 0});
  } else {
    // Restores the scale saved by the last pause, so it belongs after one.
    self->SetLocalScale(pauseLocalScale);
  }
}

// The designers' references, each under the name of its field. The maps, the mode, the focus and
// the tweens are built at run time and are not archived.
void QuibController::Fields(engine::Archive& ar) {
  ar("myRoomSceneManager", myRoomSceneManager);
  ar("myRoomScaleEffectController", myRoomScaleEffectController);
  ar("quibAnimation", quibAnimation);
  ar("quibDecoLing", quibDecoLing);
  ar("watchQuibAnimation", watchQuibAnimation);
  ar("watchQuibDecoLing", watchQuibDecoLing);
  ar("quib", quib);
  ar("siderealMenu", siderealMenu);
  ar("siderealMenuTexts", siderealMenuTexts);
  ar("broomStatus", broomStatus);
  ar("broomModel", broomModel);
  ar("quibOrgPos", quibOrgPos);
  ar("siderealMenuTextsOrgPos", siderealMenuTextsOrgPos);
  ar("broomStatusOrgPos", broomStatusOrgPos);
  ar("broomModelOrgPos", broomModelOrgPos);
  ar("siderealMenuTextTitle", siderealMenuTextTitle);
  ar("siderealMenuTextBody", siderealMenuTextBody);
  ar("shopUIController", shopUIController);
  ar("broomCustomizationUIController", broomCustomizationUIController);
  ar("avatarObject", avatarObject);
  ar("singlePlayObject", singlePlayObject);
  ar("galleryObject", galleryObject);
  ar("multiPlayObject", multiPlayObject);
  ar("playerInfo", playerInfo);
  ar("shopSiderealStar", shopSiderealStar);
  ar("singlePlaySiderealStar", singlePlaySiderealStar);
  ar("avatarSiderealStar", avatarSiderealStar);
  ar("broomSiderealStar", broomSiderealStar);
  ar("multiPlaySiderealStar", multiPlaySiderealStar);
  ar("optionSiderealStar", optionSiderealStar);
  ar("notFollowObject", notFollowObject);
  ar("returnIconSprite", returnIconSprite);
  ar("uiAppearVFX", uiAppearVFX);
}

ENGINE_REGISTER_COMPONENT(QuibController)
