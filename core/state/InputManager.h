#pragma once
// The one shared snapshot of both hand controllers and the head camera. Gameplay, menus and
// story read the public fields directly; the controller reader fills them once per frame
// before any other component runs. The field names are the system's own, misspellings
// included (`dominantGripDowm` beside `nonDominantGripDown`, `...Trandform`).
#include <string>

#include "core/state/BaseInputGetter.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Transform.h"

#define INPUT_DOMINANT_HAND_MEMBERS(X) X(None, 0) X(Right, 1) X(Left, 2)

class InputManager : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(DominantHand, int, INPUT_DOMINANT_HAND_MEMBERS)

  // Which hand holds the wand. Right until the save has been read.
  DominantHand dominantHand = DominantHand::Right;

  // ---- dominant: the dominant hand's controller ----
  bool dominantTriggerDown = false;
  bool dominantTriggerPress = false;
  bool dominantTriggerUp = false;
  float dominantTriggerAxis1D = 0.0f;
  bool dominantGripDowm = false;
  bool dominantGripPress = false;
  bool dominantGripUp = false;
  float dominantGripAxis1D = 0.0f;
  bool dominantButtonOneDown = false;
  bool dominantButtonOnePress = false;
  bool dominantButtonOneUp = false;
  bool dominantButtonTwoDown = false;
  bool dominantButtonTwoPress = false;
  bool dominantButtonTwoUp = false;
  bool dominantThumbPadClickDown = false;
  bool dominantThumbPadClickPress = false;
  bool dominantThumbPadClickUp = false;
  bool dominantThumbPadTouchDown = false;
  bool dominantThumbPadTouchPress = false;
  bool dominantThumbPadTouchUp = false;
  bool dominantThumbPadFlickUp = false;
  bool dominantThumbPadFlickDown = false;
  bool dominantThumbPadFlickLeft = false;
  bool dominantThumbPadFlickRight = false;
  engine::Vector3 dominantLocalPosition{};
  engine::Vector3 dominantWorldPosition{};
  engine::Quaternion dominantRotation{};
  engine::Quaternion dominantWorldRotation{};
  engine::Vector3 dominantRotationVec3{};
  engine::Ref<engine::Transform> dominantTrandform;
  // ---- nonDominant: the other controller ----
  bool nonDominantTriggerDown = false;
  bool nonDominantTriggerPress = false;
  bool nonDominantTriggerUp = false;
  float nonDominantTriggerAxis1D = 0.0f;
  bool nonDominantGripDown = false;
  bool nonDominantGripPress = false;
  bool nonDominantGripUp = false;
  float nonDominantGripAxis1D = 0.0f;
  bool nonDominantButtonOneDown = false;
  bool nonDominantButtonOnePress = false;
  bool nonDominantButtonOneUp = false;
  bool nonDominantButtonTwoDown = false;
  bool nonDominantButtonTwoPress = false;
  bool nonDominantButtonTwoUp = false;
  bool nonDominantThumbPadClickDown = false;
  bool nonDominantThumbPadClickPress = false;
  bool nonDominantThumbPadClickUp = false;
  bool nonDominantThumbPadTouchDown = false;
  bool nonDominantThumbPadTouchPress = false;
  bool nonDominantThumbPadTouchUp = false;
  bool nonDominantThumbPadFlickUp = false;
  bool nonDominantThumbPadFlickDown = false;
  bool nonDominantThumbPadFlickLeft = false;
  bool nonDominantThumbPadFlickRight = false;
  engine::Vector3 nonDominantLocalPosition{};
  engine::Vector3 nonDominantWorldPosition{};
  engine::Quaternion nonDominantRotation{};
  engine::Quaternion nonDominantWorldRotation{};
  engine::Vector3 nonDominantRotationVec3{};
  engine::Ref<engine::Transform> nonDominantTrandform;
  // ---- rightHand: always the right controller ----
  bool rightHandTriggerDown = false;
  bool rightHandTriggerPress = false;
  bool rightHandTriggerUp = false;
  float rightHandTriggerAxis1D = 0.0f;
  bool rightHandGripDowm = false;
  bool rightHandGripPress = false;
  bool rightHandGripUp = false;
  float rightHandGripAxis1D = 0.0f;
  bool rightHandButtonOneDown = false;
  bool rightHandButtonOnePress = false;
  bool rightHandButtonOneUp = false;
  bool rightHandButtonTwoDown = false;
  bool rightHandButtonTwoPress = false;
  bool rightHandButtonTwoUp = false;
  bool rightHandThumbPadClickDown = false;
  bool rightHandThumbPadClickPress = false;
  bool rightHandThumbPadClickUp = false;
  bool rightHandThumbPadTouchDown = false;
  bool rightHandThumbPadTouchPress = false;
  bool rightHandThumbPadTouchUp = false;
  bool rightHandThumbPadFlickUp = false;
  bool rightHandThumbPadFlickDown = false;
  bool rightHandThumbPadFlickLeft = false;
  bool rightHandThumbPadFlickRight = false;
  engine::Vector3 rightHandLocalPosition{};
  engine::Vector3 rightHandWorldPosition{};
  engine::Quaternion rightHandRotation{};
  engine::Quaternion rightHandWorldRotation{};
  engine::Vector3 rightHandRotationVec3{};
  engine::Ref<engine::Transform> rightHandTrandform;
  // ---- leftHand: always the left controller ----
  bool leftHandTriggerDown = false;
  bool leftHandTriggerPress = false;
  bool leftHandTriggerUp = false;
  float leftHandTriggerAxis1D = 0.0f;
  bool leftHandGripDowm = false;
  bool leftHandGripPress = false;
  bool leftHandGripUp = false;
  float leftHandGripAxis1D = 0.0f;
  bool leftHandButtonOneDown = false;
  bool leftHandButtonOnePress = false;
  bool leftHandButtonOneUp = false;
  bool leftHandButtonTwoDown = false;
  bool leftHandButtonTwoPress = false;
  bool leftHandButtonTwoUp = false;
  bool leftHandThumbPadClickDown = false;
  bool leftHandThumbPadClickPress = false;
  bool leftHandThumbPadClickUp = false;
  bool leftHandThumbPadTouchDown = false;
  bool leftHandThumbPadTouchPress = false;
  bool leftHandThumbPadTouchUp = false;
  bool leftHandThumbPadFlickUp = false;
  bool leftHandThumbPadFlickDown = false;
  bool leftHandThumbPadFlickLeft = false;
  bool leftHandThumbPadFlickRight = false;
  engine::Vector3 leftHandLocalPosition{};
  engine::Vector3 leftHandWorldPosition{};
  engine::Quaternion leftHandRotation{};
  engine::Quaternion leftHandWorldRotation{};
  engine::Vector3 leftHandRotationVec3{};
  engine::Ref<engine::Transform> leftHandTrandform;

  // The left controller's menu button.
  bool menuButtonDown = false;
  bool menuButtonPress = false;
  bool menuButtonUp = false;

  // The player rig's hand anchors, which the headset runtime moves with the controllers.
  engine::Ref<engine::GameObject> handModel_Right;
  engine::Ref<engine::GameObject> handModel_Left;
  // The head camera.
  engine::Ref<engine::Transform> cameraTransform;

  // One group of 30 fields seen through references (the reader fills the four groups with
  // one code path). The grip's went-down field is `GripDowm` here whatever its spelling in
  // the group.
  struct Group {
    bool& TriggerDown;
    bool& TriggerPress;
    bool& TriggerUp;
    float& TriggerAxis1D;
    bool& GripDowm;
    bool& GripPress;
    bool& GripUp;
    float& GripAxis1D;
    bool& ButtonOneDown;
    bool& ButtonOnePress;
    bool& ButtonOneUp;
    bool& ButtonTwoDown;
    bool& ButtonTwoPress;
    bool& ButtonTwoUp;
    bool& ThumbPadClickDown;
    bool& ThumbPadClickPress;
    bool& ThumbPadClickUp;
    bool& ThumbPadTouchDown;
    bool& ThumbPadTouchPress;
    bool& ThumbPadTouchUp;
    bool& ThumbPadFlickUp;
    bool& ThumbPadFlickDown;
    bool& ThumbPadFlickLeft;
    bool& ThumbPadFlickRight;
    engine::Vector3& LocalPosition;
    engine::Vector3& WorldPosition;
    engine::Quaternion& Rotation;
    engine::Quaternion& WorldRotation;
    engine::Vector3& RotationVec3;
    engine::Ref<engine::Transform>& Trandform;
  };
  Group dominantGroup();
  Group nonDominantGroup();
  Group rightHandGroup();
  Group leftHandGroup();

  // Called once by GameInstance::Init.
  void Init();
  // Called by the scene change once the new master scene is loaded: the saved hand again.
  void MasterSceneInit();
  // The console headset's input set-up (nothing calls it): the console input component on
  // this object, the "DualShock4" object as both hands, the rig's hand objects hidden.
  void InitPSVRInput();

  // Vibration requests, forwarded unchanged to the controller reader (nothing happens on
  // headset kinds without one).
  void ControllerHapticTimeSet(BaseInputGetter::HapticHand hapticHand, int power, float time);
  void ControllerHapticOneShot(BaseInputGetter::HapticHand hapticHand,
                               BaseInputGetter::ShotHapticPreset shotHapticPreset, float time);

  // The reader added by Init (nullptr on kinds without one) and the headset model name.
  BaseInputGetter* controllerReader() const { return oculusTouchInputGetter.get(); }
  const std::string& DetectedHMD() const { return detectedHMD; }

  void Fields(engine::Archive& ar) override;

 private:
  void ApplySavedDominantHand();

  engine::Ref<BaseInputGetter> oculusTouchInputGetter;
  std::string detectedHMD;
};

ENGINE_ENUM_TABLE(InputManager::DominantHand, INPUT_DOMINANT_HAND_MEMBERS)
