/*
 * Sets up the hand objects and the controller reader, keeps the dominant hand in step with the
 * save record and passes vibration requests on to the reader. Init does the full setup for the
 * current headset kind and ends by applying the saved hand; MasterSceneInit repeats only that last
 * step. InitPSVRInput instead puts one pad object in the place of both hands. The four group
 * methods list the input fields of one hand each, in a shared order.
 */
#include "core/state/InputManager.h"

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/util/SceneObjectExtensions.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/vr/VRRuntime.h"

ENGINE_REGISTER_COMPONENT(InputManager)

namespace {

HMDDeivceType CurrentHMDDevice() {
  GameManager* gm = GameInstance::GameManager();
  // Without a game manager the kind is None, which HasTouchControllers refuses, so Init adds no
  // reader.
  return gm ? gm->currentHMDDevice : HMDDeivceType::None;
}

bool HasTouchControllers(HMDDeivceType kind) {
  return kind == HMDDeivceType::OculusPC || kind == HMDDeivceType::OculusQuest || kind == HMDDeivceType::OculusQuest2;
}

// The camera rig registers its anchors with the runtime; a rig that has not done so is
// searched for the anchors by name, and they are handed to the runtime so that it moves them.
void EnsureRuntimeAnchors() {
  using engine::VRRuntime;
  // Only the two hands are tested; a missing eye anchor alone does not start the search.
  if (VRRuntime::RightHandAnchor() && VRRuntime::LeftHandAnchor()) return;
  GameManager* gm = GameInstance::GameManager();
  engine::GameObject* rig = gm ? gm->PlayerObject.get() : nullptr;
  if (!rig) return;
  auto find = [rig](const char* name) {
    engine::GameObject* go = SceneObjectExtensions::FindDeep(rig, name, true);
    return go ? go->transform() : nullptr;
  };
  // SetTrackingAnchors takes all three at once, so anchors already registered are passed back
  // unchanged and only the missing ones are searched for. One that is not found goes in as null.
  engine::Transform* eye = VRRuntime::CenterEyeAnchor() ? VRRuntime::CenterEyeAnchor() : find("CenterEyeAnchor");
  engine::Transform* right = VRRuntime::RightHandAnchor() ? VRRuntime::RightHandAnchor() : find("RightHandAnchor");
  engine::Transform* left = VRRuntime::LeftHandAnchor() ? VRRuntime::LeftHandAnchor() : find("LeftHandAnchor");
  VRRuntime::SetTrackingAnchors(eye, right, left);
}

// The main camera: the object tagged "MainCamera", else the rig's centre-eye anchor.
engine::Transform* MainCameraTransform() {
  if (engine::GameObject* camera = engine::GameObject::FindWithTag("MainCamera")) return camera->transform();
  return engine::VRRuntime::CenterEyeAnchor();
}

}  // namespace

// The values are matched to Group by position, so their order must follow its definition. Swapping
// two entries of the same type would still compile and would mix up the inputs.
InputManager::Group InputManager::dominantGroup() {
  return Group{
      dominantTriggerDown,
      dominantTriggerPress,
      dominantTriggerUp,
      dominantTriggerAxis1D,
      dominantGripDowm,
      dominantGripPress,
      dominantGripUp,
      dominantGripAxis1D,
      dominantButtonOneDown,
      dominantButtonOnePress,
      dominantButtonOneUp,
      dominantButtonTwoDown,
      dominantButtonTwoPress,
      dominantButtonTwoUp,
      dominantThumbPadClickDown,
      dominantThumbPadClickPress,
      dominantThumbPadClickUp,
      dominantThumbPadTouchDown,
      dominantThumbPadTouchPress,
      dominantThumbPadTouchUp,
      dominantThumbPadFlickUp,
      dominantThumbPadFlickDown,
      dominantThumbPadFlickLeft,
      dominantThumbPadFlickRight,
      dominantLocalPosition,
      dominantWorldPosition,
      dominantRotation,
      dominantWorldRotation,
      dominantRotationVec3,
      dominantTrandform};
}

// Follows the order of dominantGroup entry by entry. A new input has to be added at the same place
// in all four group methods.
InputManager::Group InputManager::nonDominantGroup() {
  return Group{
      nonDominantTriggerDown,
      nonDominantTriggerPress,
      nonDominantTriggerUp,
      nonDominantTriggerAxis1D,
      nonDominantGripDown,
      nonDominantGripPress,
      nonDominantGripUp,
      nonDominantGripAxis1D,
      nonDominantButtonOneDown,
      nonDominantButtonOnePress,
      nonDominantButtonOneUp,
      nonDominantButtonTwoDown,
      nonDominantButtonTwoPress,
      nonDominantButtonTwoUp,
      nonDominantThumbPadClickDown,
      nonDominantThumbPadClickPress,
      nonDominantThumbPadClickUp,
      nonDominantThumbPadTouchDown,
      nonDominantThumbPadTouchPress,
      nonDominantThumbPadTouchUp,
      nonDominantThumbPadFlickUp,
      nonDominantThumbPadFlickDown,
      nonDominantThumbPadFlickLeft,
      nonDominantThumbPadFlickRight,
      nonDominantLocalPosition,
      nonDominantWorldPosition,
      nonDominantRotation,
      nonDominantWorldRotation,
      nonDominantRotationVec3,
      nonDominantTrandform};
}

// Nothing here reads dominantHand: the same fields are listed whichever hand is dominant. The last
// entry is the transform that Init takes from handModel_Right, null when there is no such object.
InputManager::Group InputManager::rightHandGroup() {
  return Group{
      rightHandTriggerDown,
      rightHandTriggerPress,
      rightHandTriggerUp,
      rightHandTriggerAxis1D,
      rightHandGripDowm,
      rightHandGripPress,
      rightHandGripUp,
      rightHandGripAxis1D,
      rightHandButtonOneDown,
      rightHandButtonOnePress,
      rightHandButtonOneUp,
      rightHandButtonTwoDown,
      rightHandButtonTwoPress,
      rightHandButtonTwoUp,
      rightHandThumbPadClickDown,
      rightHandThumbPadClickPress,
      rightHandThumbPadClickUp,
      rightHandThumbPadTouchDown,
      rightHandThumbPadTouchPress,
      rightHandThumbPadTouchUp,
      rightHandThumbPadFlickUp,
      rightHandThumbPadFlickDown,
      rightHandThumbPadFlickLeft,
      rightHandThumbPadFlickRight,
      rightHandLocalPosition,
      rightHandWorldPosition,
      rightHandRotation,
      rightHandWorldRotation,
      rightHandRotationVec3,
      rightHandTrandform};
}

// The last entry comes from handModel_Left in the same way. After InitPSVRInput has found the pad,
// it is the same transform as the right hand's.
InputManager::Group InputManager::leftHandGroup() {
  return Group{
      leftHandTriggerDown,
      leftHandTriggerPress,
      leftHandTriggerUp,
      leftHandTriggerAxis1D,
      leftHandGripDowm,
      leftHandGripPress,
      leftHandGripUp,
      leftHandGripAxis1D,
      leftHandButtonOneDown,
      leftHandButtonOnePress,
      leftHandButtonOneUp,
      leftHandButtonTwoDown,
      leftHandButtonTwoPress,
      leftHandButtonTwoUp,
      leftHandThumbPadClickDown,
      leftHandThumbPadClickPress,
      leftHandThumbPadClickUp,
      leftHandThumbPadTouchDown,
      leftHandThumbPadTouchPress,
      leftHandThumbPadTouchUp,
      leftHandThumbPadFlickUp,
      leftHandThumbPadFlickDown,
      leftHandThumbPadFlickLeft,
      leftHandThumbPadFlickRight,
      leftHandLocalPosition,
      leftHandWorldPosition,
      leftHandRotation,
      leftHandWorldRotation,
      leftHandRotationVec3,
      leftHandTrandform};
}

// The order of the steps matters: anchors give the hand objects, and the hand objects give the
// transforms. The saved hand comes last, over the default.
void InputManager::Init() {
  detectedHMD = engine::VRRuntime::ProductName();

  if (HasTouchControllers(CurrentHMDDevice())) {
    // The reader belongs to the player rig's code; it is added by its registered name.
    engine::Component* added = gameObject()->AddComponentByName("OculusTouchInputGetter");
    // The component comes back under its general type. If it is missing or not a BaseInputGetter,
    // the reader is left as it was.
    if (auto* reader = dynamic_cast<BaseInputGetter*>(added)) oculusTouchInputGetter = engine::Ref<BaseInputGetter>(reader);
    // Must come before the next two steps, which take the hand objects from the runtime's anchors.
    // Where an anchor is still missing, the hand model already set is kept.
    EnsureRuntimeAnchors();
    if (engine::Transform* right = engine::VRRuntime::RightHandAnchor()) handModel_Right = right->gameObject();
    if (engine::Transform* left = engine::VRRuntime::LeftHandAnchor()) handModel_Left = left->gameObject();
  }

  // Replaces any value read through Fields. Right remains only when there is no save manager to
  // give another.
  dominantHand = DominantHand::Right;

  // When no camera is found the earlier one is kept, whereas the hand transforms below become null
  // without a hand model.
  if (engine::Transform* camera = MainCameraTransform()) cameraTransform = camera;
  rightHandTrandform = handModel_Right ? handModel_Right->transform() : nullptr;
  leftHandTrandform = handModel_Left ? handModel_Left->transform() : nullptr;

  ApplySavedDominantHand();
}

// Picks up a hand saved since Init; the reader, anchors and transforms are not touched.
void InputManager::MasterSceneInit() { ApplySavedDominantHand(); }

void InputManager::InitPSVRInput() {
  // The component belongs to the console layer of the rig's code; it is added by name, once.
  bool present = false;
  // Compared by type name, because the component's class is not included here. A second call finds
  // it and adds nothing.
  for (auto& c : gameObject()->components()) present = present || c->TypeName() == "PlayStationControllerInput";
  if (!present && !gameObject()->AddComponentByName("PlayStationControllerInput"))
    engine::Debug::LogWarning("InputManager.InitPSVRInput: the console input component is not available");
  if (engine::GameObject* pad = engine::GameObject::Find("DualShock4")) {
    // One pad stands for both hands, so the left, right, dominant and non-dominant transforms are
    // all set to it. Which hand is dominant then makes no difference to the transform used.
    handModel_Right = pad;
    handModel_Left = pad;
    rightHandTrandform = pad->transform();
    leftHandTrandform = pad->transform();
    dominantTrandform = pad->transform();
    nonDominantTrandform = pad->transform();
  } else {
    engine::Debug::LogWarning("InputManager.InitPSVRInput: no object \"DualShock4\"; the hands stay as they are");
  }
  // Runs whether or not the pad was found; an object that is not in the scene is skipped.
  for (const char* name : {"IngameDebugManager", "PlayerHandManager"})
    if (engine::GameObject* go = engine::GameObject::Find(name)) go->SetActive(false);
}

void InputManager::ApplySavedDominantHand() {
  // Without a save manager the current hand stays.
  if (SaveDataManager* save = GameInstance::SaveDataManager()) {
    DominantHand saved = save->GetDominantHand();
    if (dominantHand != saved) dominantHand = saved;
  }
}

void InputManager::ControllerHapticTimeSet(BaseInputGetter::HapticHand hapticHand, int power, float time) {
  // Without a reader the request is dropped silently, so callers need not ask which headset is in
  // use.
  if (BaseInputGetter* reader = oculusTouchInputGetter.get()) reader->ControllerHapticTimeSet(hapticHand, power, time);
}

void InputManager::ControllerHapticOneShot(BaseInputGetter::HapticHand hapticHand,
                                           BaseInputGetter::ShotHapticPreset shotHapticPreset, float time) {
  if (BaseInputGetter* reader = oculusTouchInputGetter.get())
    reader->ControllerHapticOneShot(hapticHand, shotHapticPreset, time);
}

void InputManager::Fields(engine::Archive& ar) {
  // The hand transforms are left out because Init derives them from the hand models. Models stored
  // here stay in use when Init finds no anchors.
  ar("dominantHand", dominantHand);
  ar("handModel_Right", handModel_Right);
  ar("handModel_Left", handModel_Left);
  ar("cameraTransform", cameraTransform);
}
