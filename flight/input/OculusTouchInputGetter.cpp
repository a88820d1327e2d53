/*
 * Each frame copies both controllers into the InputManager, first per physical hand, then per
 * dominant and non-dominant role, and last wipes the buttons if a scene change is running. The
 * same frame step runs the clocks that stop vibrations. Haptic calls can come between frame steps:
 * they resolve a target to physical hands and leave flags and counters for the next step to
 * expire. Level and pulse keep separate flags per hand, while strength and pulse length are single
 * fields shared by both hands.
 */
#include "flight/input/OculusTouchInputGetter.h"

#include <algorithm>

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/ui/PressReport.h"

ENGINE_REGISTER_COMPONENT(OculusTouchInputGetter)

using engine::VRButton;
using engine::VRHand;
using engine::VRRuntime;

namespace {

// A master-scene change is running.
bool SceneChangeRunning() {
  GameManager* gm = GameInstance::GameManager();
  return gm && gm->IsLoading;
}

// The vibration clock: controllers buzz in real time, so a pause (time scale 0) does not
// hold a vibration on.
float FrameTime() { return engine::Time::unscaledDeltaTime(); }

}  // namespace

// The fallback answers for a value outside the four presets; ControllerHapticOneShot passes the
// current frequency, so such a pulse repeats the last strength set.
float OculusTouchInputGetter::PresetStrength(ShotHapticPreset preset, float fallback) {
  switch (preset) {
    case ShotHapticPreset::Max: return 1.0f;
    case ShotHapticPreset::High: return 0.75f;
    case ShotHapticPreset::Mid: return 0.5f;
    case ShotHapticPreset::Low: return 0.2f;
  }
  return fallback;
}

void OculusTouchInputGetter::Start() { inputManager = engine::Ref<InputManager>(GameInstance::InputManager()); }

void OculusTouchInputGetter::Update() {
  // Without an InputManager or a right hand model the input state keeps its previous values, but
  // the vibration clocks below still have to run or a motor would stay on.
  if (InputManager* input = inputManager.get(); input && input->handModel_Right) ReadControllers(*input);

  const float dt = FrameTime();
  if (isRHandVibrating) {
    RHandBlankTimeCnt += dt;
    if (RHandBlankTimeCnt > kLevelBlankTime) {
      ControllerHapticTimeSet(HapticHand::Right, 0, 0);
      // Has to follow the call, since ControllerHapticTimeSet sets this flag and zeroes the
      // counter; in the other order the stop would be sent again about every 0.2 s.
      isRHandVibrating = false;
    }
  }
  if (isLHandVibrating) {
    LHandBlankTimeCnt += dt;
    if (LHandBlankTimeCnt > kLevelBlankTime) {
      ControllerHapticTimeSet(HapticHand::Left, 0, 0);
      isLHandVibrating = false;
    }
  }
  if (isRHandOneShot) {
    RHandOneShotTimeCnt += dt;
    // With a pulse of 0.05 s and frames of 0.02 s the counter reads 0.02, 0.04, 0.06, so the third
    // frame ends it. The motor then goes to zero even if a level is active; the level returns with
    // its next request.
    if (RHandOneShotTimeCnt > oneShotTime) {
      isRHandOneShot = false;
      VRRuntime::SetControllerVibration(0, 0, VRHand::Right);
    }
  }
  if (isLHandOneShot) {
    LHandOneShotTimeCnt += dt;
    if (LHandOneShotTimeCnt > oneShotTime) {
      isLHandOneShot = false;
      VRRuntime::SetControllerVibration(0, 0, VRHand::Left);
    }
  }
}

void OculusTouchInputGetter::ReadControllers(InputManager& input) {
  ReadController(input.rightHandGroup(), VRHand::Right, input.handModel_Right.get());
  ReadController(input.leftHandGroup(), VRHand::Left, input.handModel_Left.get());
  // The menu button comes from the left controller whichever hand is dominant.
  const engine::VRControllerFrame& left = VRRuntime::ControllerFrame(VRHand::Left);
  const auto menu = static_cast<size_t>(VRButton::Menu);
  input.menuButtonDown = left.down[menu];
  input.menuButtonPress = left.pressed[menu];
  input.menuButtonUp = left.up[menu];

  switch (input.dominantHand) {
    case InputManager::DominantHand::Left:
      CopyGroup(input.leftHandGroup(), input.dominantGroup());
      CopyGroup(input.rightHandGroup(), input.nonDominantGroup());
      break;
    case InputManager::DominantHand::Right:
      CopyGroup(input.rightHandGroup(), input.dominantGroup());
      CopyGroup(input.leftHandGroup(), input.nonDominantGroup());
      break;
    default:
      break;  // None: neither group is touched
  }

  if (SceneChangeRunning()) {
    // Nobody sees input while the scenes change; poses keep following the controllers.
    if (input.dominantTriggerDown || input.nonDominantTriggerDown) engine::presses::Unseen("a scene is still loading");
    // The role groups hold their own copies, so they are wiped as well as the physical groups;
    // wiping before the reads would be overwritten by them.
    ClearButtons(input.dominantGroup());
    ClearButtons(input.nonDominantGroup());
    ClearButtons(input.rightHandGroup());
    ClearButtons(input.leftHandGroup());
    input.menuButtonDown = input.menuButtonPress = input.menuButtonUp = false;
  }
}

void OculusTouchInputGetter::ReadController(InputManager::Group g, VRHand hand, engine::GameObject* anchor) {
  // Read once: every control of the hand is copied each frame.
  const engine::VRControllerFrame& f = VRRuntime::ControllerFrame(hand);
  auto edges = [&f](VRButton b, bool& down, bool& press, bool& up) {
    const auto i = static_cast<size_t>(b);
    down = f.down[i];
    press = f.pressed[i];
    up = f.up[i];
  };
  auto held = [&f](VRButton b) { return f.pressed[static_cast<size_t>(b)]; };
  edges(VRButton::IndexTrigger, g.TriggerDown, g.TriggerPress, g.TriggerUp);
  g.TriggerAxis1D = f.indexTrigger;
  edges(VRButton::HandTrigger, g.GripDowm, g.GripPress, g.GripUp);
  g.GripAxis1D = f.handTrigger;
  edges(VRButton::One, g.ButtonOneDown, g.ButtonOnePress, g.ButtonOneUp);
  edges(VRButton::Two, g.ButtonTwoDown, g.ButtonTwoPress, g.ButtonTwoUp);
  edges(VRButton::ThumbstickClick, g.ThumbPadClickDown, g.ThumbPadClickPress, g.ThumbPadClickUp);
  edges(VRButton::ThumbNear, g.ThumbPadTouchDown, g.ThumbPadTouchPress, g.ThumbPadTouchUp);
  // Flicks are taken from the held state, so they stay true for as long as the runtime reports the
  // direction held; they have no edge flags.
  g.ThumbPadFlickUp = held(VRButton::ThumbstickUp);
  g.ThumbPadFlickDown = held(VRButton::ThumbstickDown);
  g.ThumbPadFlickLeft = held(VRButton::ThumbstickLeft);
  g.ThumbPadFlickRight = held(VRButton::ThumbstickRight);
  g.LocalPosition = f.pose.position;
  g.Rotation = f.pose.rotation;
  // The world pose comes from the hand model's transform, not from the controller pose. A null
  // model leaves the previous world values and Trandform in place.
  if (anchor) {
    engine::Transform* t = anchor->transform();
    g.WorldPosition = t->position();
    g.WorldRotation = t->rotation();
    g.Trandform = t;
  }
}

// A control added to InputManager::Group needs a line here, or the dominant and non-dominant
// groups never receive it.
void OculusTouchInputGetter::CopyGroup(InputManager::Group f, InputManager::Group t) {
  t.TriggerDown = f.TriggerDown;
  t.TriggerPress = f.TriggerPress;
  t.TriggerUp = f.TriggerUp;
  t.TriggerAxis1D = f.TriggerAxis1D;
  t.GripDowm = f.GripDowm;
  t.GripPress = f.GripPress;
  t.GripUp = f.GripUp;
  t.GripAxis1D = f.GripAxis1D;
  t.ButtonOneDown = f.ButtonOneDown;
  t.ButtonOnePress = f.ButtonOnePress;
  t.ButtonOneUp = f.ButtonOneUp;
  t.ButtonTwoDown = f.ButtonTwoDown;
  t.ButtonTwoPress = f.ButtonTwoPress;
  t.ButtonTwoUp = f.ButtonTwoUp;
  t.ThumbPadClickDown = f.ThumbPadClickDown;
  t.ThumbPadClickPress = f.ThumbPadClickPress;
  t.ThumbPadClickUp = f.ThumbPadClickUp;
  t.ThumbPadTouchDown = f.ThumbPadTouchDown;
  t.ThumbPadTouchPress = f.ThumbPadTouchPress;
  t.ThumbPadTouchUp = f.ThumbPadTouchUp;
  t.ThumbPadFlickUp = f.ThumbPadFlickUp;
  t.ThumbPadFlickDown = f.ThumbPadFlickDown;
  t.ThumbPadFlickLeft = f.ThumbPadFlickLeft;
  t.ThumbPadFlickRight = f.ThumbPadFlickRight;
  t.LocalPosition = f.LocalPosition;
  t.WorldPosition = f.WorldPosition;
  t.Rotation = f.Rotation;
  t.WorldRotation = f.WorldRotation;
  // RotationVec3 is never written.
  t.Trandform = f.Trandform;
}

// Zeroes the flags and both analogue axes but leaves the poses and Trandform. Only the copies are
// wiped, so the next read fills them again from the runtime.
void OculusTouchInputGetter::ClearButtons(InputManager::Group g) {
  for (bool* b : {&g.TriggerDown, &g.TriggerPress, &g.TriggerUp, &g.GripDowm, &g.GripPress, &g.GripUp,
                  &g.ButtonOneDown, &g.ButtonOnePress, &g.ButtonOneUp, &g.ButtonTwoDown, &g.ButtonTwoPress,
                  &g.ButtonTwoUp, &g.ThumbPadClickDown, &g.ThumbPadClickPress, &g.ThumbPadClickUp,
                  &g.ThumbPadTouchDown, &g.ThumbPadTouchPress, &g.ThumbPadTouchUp, &g.ThumbPadFlickUp,
                  &g.ThumbPadFlickDown, &g.ThumbPadFlickLeft, &g.ThumbPadFlickRight})
    *b = false;
  g.TriggerAxis1D = 0;
  g.GripAxis1D = 0;
}

// Turns a target into physical hands. Left dominance with NonDominant gives the right hand only;
// with dominance None both role targets select no hand, so no motor is driven.
OculusTouchInputGetter::Targets OculusTouchInputGetter::Resolve(HapticHand hand) const {
  InputManager::DominantHand dominant = InputManager::DominantHand::None;
  // The stored reference is empty until Start, so earlier haptic calls take the dominance from
  // GameInstance.
  if (InputManager* input = inputManager.get()) dominant = input->dominantHand;
  else if (InputManager* shared = GameInstance::InputManager()) dominant = shared->dominantHand;
  const bool rightDominant = dominant == InputManager::DominantHand::Right;
  const bool leftDominant = dominant == InputManager::DominantHand::Left;
  switch (hand) {
    case HapticHand::Right: return {true, false};
    case HapticHand::Left: return {false, true};
    case HapticHand::Both: return {true, true};
    case HapticHand::Dominant: return {rightDominant, leftDominant};
    case HapticHand::NonDominant: return {leftDominant, rightDominant};
  }
  return {};
}

void OculusTouchInputGetter::ControllerHapticTimeSet(HapticHand handName, int power, float time) {
  // A power computed by a caller may fall outside a byte; clamp rather than wrap (300 must
  // not become a weak 44).
  power = std::clamp(power, 0, 255);
  // Maps 0..255 to 0..1: 51 gives 0.2, and 300, clamped to 255 above, gives 1.
  frequency = static_cast<float>(power) / 255.0f;
  const float s = frequency;
  Targets t = Resolve(handName);
  if (t.right) {
    // Flag and counter are refreshed even while a pulse holds the motor, so the level's 0.2 s run
    // from this request and not from the pulse's end.
    isRHandVibrating = true;
    RHandBlankTimeCnt = 0;
    if (!isRHandOneShot) VRRuntime::SetControllerVibration(s, s, VRHand::Right);
  }
  if (t.left) {
    isLHandVibrating = true;
    LHandBlankTimeCnt = 0;
    if (!isLHandOneShot) VRRuntime::SetControllerVibration(s, s, VRHand::Left);
  }
}

void OculusTouchInputGetter::ControllerHapticOneShot(HapticHand handName, ShotHapticPreset shotHaptic, float time) {
  oneShotTime = time;
  frequency = PresetStrength(shotHaptic, frequency);
  const float s = frequency;
  // A single named hand gets the pulse as amplitude only; the other targets as both values.
  const bool single = handName == HapticHand::Right || handName == HapticHand::Left;
  const float f = single ? 0.0f : s;
  Targets t = Resolve(handName);
  // Unlike a level, a pulse is sent whatever is running: it replaces a level or an earlier pulse
  // and restarts the hand's counter.
  if (t.right) {
    RHandOneShotTimeCnt = 0;
    isRHandOneShot = true;
    VRRuntime::SetControllerVibration(f, s, VRHand::Right);
  }
  if (t.left) {
    LHandOneShotTimeCnt = 0;
    isLHandOneShot = true;
    VRRuntime::SetControllerVibration(f, s, VRHand::Left);
  }
}
