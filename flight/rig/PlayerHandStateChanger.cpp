/*
 * Keeps the player's hand, wand, broom-hand and bracelet models on the right anchors, in the right
 * pose and visible for the current scene. Start collects the meshes and animators and leaves the
 * hands hidden until ChangePlayerHand picks a state. Update then follows changes of the dominant
 * hand, replaces models that have vanished and feeds controller values to the finger animations.
 * Models are stored as dominant and non-dominant, not right and left, so each use first maps them
 * through the dominant hand.
 */
#include "flight/rig/PlayerHandStateChanger.h"

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/types/EnumExtensions.h"
#include "core/util/SceneObjectExtensions.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/vr/VRRuntime.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr Vector3 kOne{1, 1, 1};
// A scale of -1 on all three axes turns a right hand into a left one, which lets a single
// open-hand template serve both sides.
constexpr Vector3 kMirrored{-1, -1, -1};

GameObject* ChildObject(GameObject* go, int index) {
  // Index 1 needs at least two children; a missing object or child gives null, which the callers
  // pass on or test.
  if (!go || go->transform()->childCount() <= index) return nullptr;
  return go->transform()->GetChild(index)->gameObject();
}

// Under a new parent with a clean local pose. Without the anchor the model stays where it is.
void Attach(GameObject* go, Transform* parent, Vector3 scale) {
  if (!go) return;
  Transform* t = go->transform();
  if (parent) t->SetParent(parent, false);
  // Also runs without an anchor: the parent then stays, but the local pose and scale are still
  // reset.
  t->SetLocalPosition({});
  t->SetLocalEulerAngles({});
  t->SetLocalScale(scale);
}

void Pose(GameObject* go, Vector3 position, Vector3 euler) {
  if (!go) return;
  go->transform()->SetLocalPosition(position);
  go->transform()->SetLocalEulerAngles(euler);
}

void Show(const engine::Ref<GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

}  // namespace

// ---- start and per frame ---------------------------------------------------------------

void PlayerHandStateChanger::Start() {
  inputManager = GameInstance::InputManager();
  // The order matters: ResetDominantHand poses the meshes taken here, and the animators are read
  // from those meshes further down.
  TakeMeshes();
  Show(playerHand_GripBroom, false);
  ResetDominantHand();
  ResetAllHandActive();
  TakeOpenHandAnimators();
  if (animator_Dominant) {
    // Looked up on the dominant hand and applied to both, so the two animators must share the same
    // layer order.
    animLayerIndexThumb = animator_Dominant->GetLayerIndex(ANIM_LAYER_NAME_THUMB);
    animLayerIndexPoint = animator_Dominant->GetLayerIndex(ANIM_LAYER_NAME_POINT);
    animLayerIndexMTL = animator_Dominant->GetLayerIndex(ANIM_LAYER_NAME_MTL);
  }
  SetLayerWeights(animator_Dominant.get());
  SetLayerWeights(animator_nonDominant.get());
  // The 0 is ignored, as the colour id comes from the save data.
  SkinColorChange(true, 0);
}

// Relies on child order in the models: child 0 is the hand mesh, and under the wand hand child 1
// is the wand.
void PlayerHandStateChanger::TakeMeshes() {
  handMesh_gripBroom = ChildObject(playerHand_GripBroom.get(), 0);
  handMesh_Dominant = ChildObject(playerHand_Normal_Dominant.get(), 0);
  handMesh_nonDominant = ChildObject(playerHand_Normal_nonDominant.get(), 0);
  handMesh_GripWand = ChildObject(playerHand_GripWand.get(), 0);
  wandMesh = ChildObject(playerHand_GripWand.get(), 1);
}

void PlayerHandStateChanger::TakeOpenHandAnimators() {
  animator_Dominant = handMesh_Dominant ? handMesh_Dominant->GetComponent<engine::Animator>() : nullptr;
  animator_nonDominant = handMesh_nonDominant ? handMesh_nonDominant->GetComponent<engine::Animator>() : nullptr;
}

void PlayerHandStateChanger::SetLayerWeights(engine::Animator* animator) {
  if (!animator) return;
  // A negative index marks a layer that was not found and is skipped.
  for (int index : {animLayerIndexThumb, animLayerIndexPoint, animLayerIndexMTL})
    if (index >= 0) animator->SetLayerWeight(index, 1.0f);
}

void PlayerHandStateChanger::Update() {
  // The setting is polled. ResetDominantHand stores the new value in dominant, so this fires once
  // per change.
  if (inputManager && dominant != inputManager->dominantHand) ResetDominantHand();
  RecreateLostModels();
  BendFingers();
  Transform* own = transform();
  // A hand parented straight to this object is not on an anchor yet, so attaching is tried again
  // each frame until an anchor exists.
  auto directlyUnderManager = [own](const engine::Ref<GameObject>& hand) {
    return hand && hand->transform()->parent() == own;
  };
  if (directlyUnderManager(playerHand_Normal_Dominant) || directlyUnderManager(playerHand_Normal_nonDominant))
    ResetDominantHand();
}

// ---- attaching to the anchors ----------------------------------------------------------

bool PlayerHandStateChanger::InMyRoom() const {
  GameManager* gm = GameInstance::GameManager();
  return gm && EnumExtensions::Equals(gm->currentMasterSceneType, ISMS_SceneType::MS_MyRoom_ja_JP, true);
}

void PlayerHandStateChanger::ResetDominantHand() {
  // Without an input manager the left hand counts as dominant and both anchors are null, so the
  // models keep their parents.
  const bool right = inputManager && inputManager->dominantHand == InputManager::DominantHand::Right;
  const bool room = InMyRoom();
  dominant = right ? InputManager::DominantHand::Right : InputManager::DominantHand::Left;

  Transform* rightAnchor = inputManager ? inputManager->rightHandTrandform.get() : nullptr;
  Transform* leftAnchor = inputManager ? inputManager->leftHandTrandform.get() : nullptr;
  Transform* dominantAnchor = right ? rightAnchor : leftAnchor;
  Transform* otherAnchor = right ? leftAnchor : rightAnchor;
  // For a right-handed player the dominant models hang on the right anchor at scale 1 and the
  // other hand on the left anchor at -1; for a left-handed one both are swapped.
  const Vector3 dominantScale = right ? kOne : kMirrored;
  const Vector3 otherScale = right ? kMirrored : kOne;

  // The open hand and the wand hand share one anchor; ChangePlayerHand decides which of them is
  // seen.
  Attach(playerHand_Normal_Dominant.get(), dominantAnchor, dominantScale);
  Attach(playerHand_GripWand.get(), dominantAnchor, dominantScale);

  // The room has its own poses for the wand and the hand holding it, while the broom hand and the
  // open hand use one set everywhere.
  if (right) {
    Pose(handMesh_GripWand.get(), room ? localPos_GripWand_MyRoom_R : localPos_GripWand_R,
         room ? localEularGripWand_MyRoom_R : localEularGripWand_R);
    Pose(wandMesh.get(), room ? localPosWand_MyRoom_R : localPosWand_R, room ? localEularWand_MyRoom_R : localEularWand_R);
    Pose(handMesh_gripBroom.get(), localPosGripBroom_R, localEularGripBroom_R);
    Pose(handMesh_Dominant.get(), localPos_R, localEular_R);
  } else {
    Pose(handMesh_GripWand.get(), room ? localPos_GripWand_MyRoom_L : localPos_GripWand_L,
         room ? localEularGripWand_MyRoom_L : localEularGripWand_L);
    Pose(wandMesh.get(), room ? localPosWand_MyRoom_L : localPosWand_L, room ? localEularWand_MyRoom_L : localEularWand_L);
    Pose(handMesh_gripBroom.get(), localPosGripBroom_L, localEularGripBroom_L);
    Pose(handMesh_Dominant.get(), localPos_L, localEular_L);
  }

  Attach(playerHand_Normal_nonDominant.get(), otherAnchor, otherScale);
  // The other hand takes the pose of the opposite side, the counterpart of the dominant pose set
  // above.
  if (right) Pose(handMesh_nonDominant.get(), localPos_L, localEular_L);
  else Pose(handMesh_nonDominant.get(), localPos_R, localEular_R);

  if (quibBracelet && playerHand_Normal_nonDominant) {
    GameObject* wrist = nullptr;
    Transform* hand = playerHand_Normal_nonDominant->transform();
    for (Transform* child : hand->children()) {
      // Searches below each child of the hand in turn and stops at the first match. If there is
      // none, the bracelet stays under its present parent.
      wrist = SceneObjectExtensions::FindDeep(child->gameObject(), "BraceletPosition", true);
      if (wrist) break;
    }
    if (wrist) Attach(quibBracelet.get(), wrist->transform(), kOne);
  }

  if (Transform* tip = playerHand_GripWand_TipTransform.get()) {
    tip->SetLocalScale(right ? kOne : kMirrored);
    // Zeroed first because Rotate adds to the current angles; without this a second call would
    // turn -30 into -60.
    tip->SetLocalEulerAngles({});
    // The left-hand angles are the right-hand ones plus 180 degrees: -90 becomes 90 in the room,
    // and -30 becomes 150 elsewhere.
    float turn = right ? (room ? -90.0f : -30.0f) : (room ? 90.0f : 150.0f);
    tip->Rotate(Vector3::right(), turn, engine::Space::Self);
  }
}

void PlayerHandStateChanger::ResetAllHandActive() {
  Show(playerHand_Normal_Dominant, false);
  Show(playerHand_Normal_nonDominant, false);
  Show(playerHand_GripWand, false);
  Show(playerHand_GripBroom, false);
}

void PlayerHandStateChanger::ResetGripHandModel() {
  // Takes the hand off the broom's grip point, where PutGripHandOnBroom had hung it, and back
  // under this object.
  if (playerHand_GripBroom) playerHand_GripBroom->transform()->SetParent(transform());
}

// ---- skin colour -----------------------------------------------------------------------

void PlayerHandStateChanger::SkinColorChange(bool isUseSave, std::uint8_t skinColor) {
  std::uint8_t id = skinColor;
  // With isUseSave the skinColor argument is not used; the id is the third entry of the avatar
  // data. Missing or short data leaves the colours as they are.
  if (isUseSave) {
    SaveDataManager* save = GameInstance::SaveDataManager();
    if (!save) return;
    auto avatar = save->GetAvatarSelectData();
    if (avatar.size() < 3) return;
    id = avatar[2];
  }
  engine::Color color;
  switch (id) {
    case 0: color = lightColor; break;
    case 1: color = mediumColor; break;
    case 2: color = darkColor; break;
    // An unknown id changes nothing, which also keeps the cast below within 0 to 2.
    default: return;
  }
  playerSkinColor = static_cast<SKIN_COLOR>(id);
  for (auto* renderer : {nomalDominant.get(), nomalNonDominant.get(), gripBroom.get(), gripWand.get()})
    if (renderer) renderer->material()->SetColor("_MainColor", color);
}

// ---- lost models -----------------------------------------------------------------------

GameObject* PlayerHandStateChanger::Recreate(const engine::PrefabRef& prefab, int slot) {
  const engine::Prefab* p = prefab.get();
  if (!p) {
    // Update calls this each frame while a model is missing, so the error is logged once per slot.
    // Each caller needs its own slot number, or one missing template would silence another.
    if (!missingTemplateReported_[static_cast<size_t>(slot)]) {
      engine::Debug::LogError("PlayerHandStateChanger: the hand template \"" + prefab.path + "\" is missing");
      missingTemplateReported_[static_cast<size_t>(slot)] = true;
    }
    return nullptr;
  }
  return engine::Instantiate(*p);
}

void PlayerHandStateChanger::RecreateLostModels() {
  // An empty reference means the model is gone. The handles into it, such as mesh and animator,
  // went with it and have to be taken again from the new copy.
  if (!playerHand_Normal_nonDominant) {
    if (GameObject* hand = Recreate(PF_PlayerHand_Normal, 0)) {
      playerHand_Normal_nonDominant = hand;
      handMesh_nonDominant = ChildObject(hand, 0);
      animator_nonDominant = handMesh_nonDominant ? handMesh_nonDominant->GetComponent<engine::Animator>() : nullptr;
      // A new animator starts without the weights set in Start, so they are applied again with the
      // layer indices found there.
      SetLayerWeights(animator_nonDominant.get());
      engine::Debug::Log("右手ノーマルハンドを修正");
    }
  }
  if (!playerHand_Normal_Dominant) {
    if (GameObject* hand = Recreate(PF_PlayerHand_Normal, 1)) {
      playerHand_Normal_Dominant = hand;
      handMesh_Dominant = ChildObject(hand, 0);
      animator_Dominant = handMesh_Dominant ? handMesh_Dominant->GetComponent<engine::Animator>() : nullptr;
      SetLayerWeights(animator_Dominant.get());
      engine::Debug::Log("左手ノーマルハンドを修正");
    }
  }
  if (!playerHand_GripWand) {
    if (GameObject* hand = Recreate(PF_PlayerHand_GripWand, 2)) {
      playerHand_GripWand = hand;
      // The tip is found by name at whatever depth, while the hand and wand meshes are taken by
      // child position.
      GameObject* tip = SceneObjectExtensions::FindDeep(hand, "TipTransform", true);
      playerHand_GripWand_TipTransform = tip ? tip->transform() : nullptr;
      handMesh_GripWand = ChildObject(hand, 0);
      wandMesh = ChildObject(hand, 1);
      engine::Debug::Log("杖を持つ手を修正");
    }
  }
  if (!playerHand_GripBroom) {
    if (GameObject* hand = Recreate(PF_PlayerHand_GripBroom, 3)) {
      playerHand_GripBroom = hand;
      handMesh_gripBroom = ChildObject(hand, 0);
      engine::Debug::Log("箒を持つ手（クィブ時計）を修正");
    }
  }
  if (!quibBracelet) {
    if (GameObject* bracelet = Recreate(PF_QuibBracelet, 4)) {
      quibBracelet = bracelet;
      engine::Debug::Log("クィブブレスレットを修正");
    }
  }
}

// ---- fingers ---------------------------------------------------------------------------

void PlayerHandStateChanger::BendFingers() {
  using engine::VRAxis1D;
  using engine::VRButton;
  using engine::VRHand;
  using engine::VRRuntime;
  // Read by physical hand; the mapping to the dominant and non-dominant models follows below.
  right_TriggerDigree = VRRuntime::GetAxis1D(VRAxis1D::IndexTrigger, VRHand::Right);
  right_GripDigree = VRRuntime::GetAxis1D(VRAxis1D::HandTrigger, VRHand::Right);
  left_TriggerDigree = VRRuntime::GetAxis1D(VRAxis1D::IndexTrigger, VRHand::Left);
  left_GripDigree = VRRuntime::GetAxis1D(VRAxis1D::HandTrigger, VRHand::Left);
  // The thumb resting on A (right) or X (left) curls the thumb.
  const float rightThumb = VRRuntime::Get(VRButton::ThumbNear, VRHand::Right) ? 1.0f : 0.0f;
  const float leftThumb = VRRuntime::Get(VRButton::ThumbNear, VRHand::Left) ? 1.0f : 0.0f;

  const bool rightIsDominant = dominant == InputManager::DominantHand::Right;
  // If the left hand is dominant, the right controller drives the non-dominant animator.
  engine::Animator* rightAnimator = rightIsDominant ? animator_Dominant.get() : animator_nonDominant.get();
  engine::Animator* leftAnimator = rightIsDominant ? animator_nonDominant.get() : animator_Dominant.get();
  // Built once: the longest name is past the short-string size and would be allocated twice
  // a frame.
  static const std::string kThumb(ANIM_PARAM_NAME_THUMB), kPoint(ANIM_PARAM_NAME_POINT), kMtl(ANIM_PARAM_NAME_MTL);
  // The thumb is either 0 or 1, whereas trigger and grip pass on the analogue values. A hand
  // without an animator is skipped.
  auto drive = [](engine::Animator* a, float thumb, float trigger, float grip) {
    if (!a) return;
    a->SetFloat(kThumb, thumb);
    a->SetFloat(kPoint, trigger);
    a->SetFloat(kMtl, grip);
  };
  drive(rightAnimator, rightThumb, right_TriggerDigree, right_GripDigree);
  drive(leftAnimator, leftThumb, left_TriggerDigree, left_GripDigree);
}

// ---- states by scene -------------------------------------------------------------------

std::pair<PlayerHandStateChanger::PLAYER_HAND_STATE, bool> PlayerHandStateChanger::HandStateForScene(
    ISMS_SceneType master, SC_SceneType child) {
  // The second value of the pair tells whether the bracelet is shown. The master scene is tested
  // first, and the child scene only refines the result within it.
  auto is = [master](ISMS_SceneType ja) { return EnumExtensions::Equals(master, ja, true); };
  using S = PLAYER_HAND_STATE;
  if (is(ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP))
    return {child == SC_SceneType::SC_Tutorial_00_GamePlay ? S::RACE_NO_WAND : S::RACE_WAND, true};
  if (is(ISMS_SceneType::MS_Adventure_ja_JP)) {
    // The one case here that hides the bracelet; the return scene has the same hands but shows it.
    if (child == SC_SceneType::SC_Tutorial_00_GoScene) return {S::NORMAL_NO_WAND, false};
    if (child == SC_SceneType::SC_Tutorial_00_ReturnScene) return {S::NORMAL_NO_WAND, true};
    return {S::NORMAL_WAND, true};
  }
  if (is(ISMS_SceneType::MS_Tutorial_ja_JP))
    return {child == SC_SceneType::SC_Tutorial_00 ? S::RACE_NO_WAND : S::RACE_WAND, true};
  if (is(ISMS_SceneType::MS_NetTestInGame_ja_JP)) return {S::RACE_WAND, true};
  if (is(ISMS_SceneType::MS_Opning_ja_JP)) return {S::NO_HANDS, true};
  // Master scenes not named above, My Room among them, get the wand and the bracelet.
  return {S::NORMAL_WAND, true};
}

void PlayerHandStateChanger::ChangePlayerHandByScene(ISMS_SceneType _masterSceneType, SC_SceneType _chileSceneType) {
  auto [state, bracelet] = HandStateForScene(_masterSceneType, _chileSceneType);
  ChangePlayerHand(state, bracelet);
}

void PlayerHandStateChanger::ChangePlayerHand(PLAYER_HAND_STATE _handState, bool _isUseQuibBracelet) {
  Show(quibBracelet, _isUseQuibBracelet);
  // Each state sets all four models, so nothing shown by the previous state is left over. The
  // order is open dominant hand, wand hand, open other hand, broom hand.
  auto set = [this](bool openDominant, bool wand, bool openOther, bool broom) {
    Show(playerHand_Normal_Dominant, openDominant);
    Show(playerHand_GripWand, wand);
    Show(playerHand_Normal_nonDominant, openOther);
    Show(playerHand_GripBroom, broom);
  };
  switch (_handState) {
    case PLAYER_HAND_STATE::NORMAL_NO_WAND: set(true, false, true, false); break;
    case PLAYER_HAND_STATE::NORMAL_WAND: set(false, true, true, false); break;
    case PLAYER_HAND_STATE::RACE_WAND:
      set(false, false, false, true);
      // In the race states the broom hand stands in for the open other hand, and it has to be
      // moved to the grip point of the current broom.
      PutGripHandOnBroom();
      break;
    case PLAYER_HAND_STATE::RACE_NO_WAND:
      set(true, false, false, true);
      PutGripHandOnBroom();
      break;
    case PLAYER_HAND_STATE::NO_HANDS: set(false, false, false, false); break;
  }
}

void PlayerHandStateChanger::PutGripHandOnBroom() {
  if (!playerHand_GripBroom) return;
  const bool right = inputManager && inputManager->dominantHand == InputManager::DominantHand::Right;
  GameObject* grip = GameObject::FindWithTag(right ? "Broom/GripPosition_R" : "Broom/GripPosition_L");
  // Without a tagged grip point the hand keeps its parent and pose.
  if (!grip) return;
  Transform* t = playerHand_GripBroom->transform();
  t->SetParent(grip->transform(), false);
  t->SetLocalPosition({});
  // A right-handed player grips with the left hand, hence the mirrored scale, as in
  // ResetDominantHand. Angles and scale belong together: swapping one alone would turn the hand
  // the wrong way on the broom.
  if (right) {
    t->SetLocalEulerAngles({180, 90, 0});
    t->SetLocalScale(kMirrored);
  } else {
    t->SetLocalEulerAngles({0, -90, 0});
    t->SetLocalScale(kOne);
  }
}

// ---- pause -----------------------------------------------------------------------------

void PlayerHandStateChanger::Pause(bool paused) {
  if (paused) {
    // A second pause must not record again: the scales are already zero, and resuming would then
    // restore zero.
    if (!handScaleDict.empty()) return;
    for (auto* hand : {playerHand_Normal_Dominant.get(), playerHand_Normal_nonDominant.get(), playerHand_GripBroom.get(),
                       playerHand_GripWand.get()}) {
      if (!hand) continue;
      handScaleDict.emplace_back(hand->transform(), hand->transform()->localScale());
      // Hides the hand by scale and not by SetActive, so the visibility chosen by ChangePlayerHand
      // is untouched and needs no restoring.
      hand->transform()->SetLocalScale({});
    }
  } else {
    for (auto& [t, scale] : handScaleDict)
      if (t) t->SetLocalScale(scale);
    // Emptied so that the next pause can record anew; resuming without a pause finds no entries
    // and does nothing.
    handScaleDict.clear();
  }
}

// The strings are the keys of the archived values, so their odd spellings must stay as they are.
// The angle sets and the broom-hand positions used by ResetDominantHand are not archived here.
void PlayerHandStateChanger::Fields(engine::Archive& ar) {
  ar("playerHand_Normal_Dominant", playerHand_Normal_Dominant);
  ar("playerHand_Normal_nonDominant", playerHand_Normal_nonDominant);
  ar("quibBracelet", quibBracelet);
  ar("playerHand_GripBroom", playerHand_GripBroom);
  ar("playerHand_GripWand", playerHand_GripWand);
  ar("quibBracelet_sitPosition", quibBracelet_sitPosition);
  ar("playerHand_GripWand_TipTransform", playerHand_GripWand_TipTransform);
  ar("playerHand_GripWand_TipTransform2", playerHand_GripWand_TipTransform2);
  ar("PF_QuibBracelet", PF_QuibBracelet);
  ar("PF_PlayerHand_Normal", PF_PlayerHand_Normal);
  ar("PF_PlayerHand_GripBroom", PF_PlayerHand_GripBroom);
  ar("PF_PlayerHand_GripWand", PF_PlayerHand_GripWand);
  ar("lightColor", lightColor);
  ar("mediumColor", mediumColor);
  ar("darkColor", darkColor);
  ar("nomalDominant", nomalDominant);
  ar("nomalNonDominant", nomalNonDominant);
  ar("gripBroom", gripBroom);
  ar("gripWand", gripWand);
  ar("localPos_R", localPos_R);
  ar("localPos_L", localPos_L);
  ar("localPosWand_R", localPosWand_R);
  ar("localPosWand_L", localPosWand_L);
  ar("localPos_GripWand_R", localPos_GripWand_R);
  ar("localPos_GripWand_L", localPos_GripWand_L);
  ar("localPosWand_MyRoom_R", localPosWand_MyRoom_R);
  ar("localPosWand_MyRoom_L", localPosWand_MyRoom_L);
  ar("localPos_GripWand_MyRoom_R", localPos_GripWand_MyRoom_R);
  ar("localPos_GripWand_MyRoom_L", localPos_GripWand_MyRoom_L);
}

ENGINE_REGISTER_COMPONENT(PlayerHandStateChanger)
