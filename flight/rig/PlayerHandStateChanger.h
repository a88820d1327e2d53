/*
 * Holds what the rig's hand models need: the designers' references and templates, offsets kept as
 * right and left pairs, and the values taken at run time. Scene changes, dominant hand resets and
 * the frame update come in through overrides of the base class. The pause and focus callbacks both
 * go through the one private Pause, so they share the scales kept in handScaleDict. References to
 * models can go empty when a scene is unloaded, so a pointer taken from them should not be kept
 * for long.
 */
#pragma once
// The player's hand models on the rig's "PlayerHandManager": an open hand for each side, a
// hand holding the wand, a hand holding the broom and the mascot's bracelet on the
// non-dominant wrist. The models are right hands, mirrored for the left side; they follow
// the controller anchors of the dominant and non-dominant hand, take the avatar's skin
// colour, bend their fingers with the triggers and grips, change by scene, hide while the
// application is paused, and come back from their templates when a scene unload took them.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/sceneflow/SceneHooks.h"
#include "core/state/InputManager.h"
#include "engine/Archive.h"
#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/render/Renderer.h"

// Each member list is expanded twice, once to declare the enum in the class and once for the table
// at the end of the file, so a new state is added here only. The numbers are written out: moving
// an entry leaves RACE_NO_WAND at 3.
#define PLAYER_HAND_STATE_MEMBERS(X) \
  X(NORMAL_NO_WAND, 0) X(NORMAL_WAND, 1) X(RACE_WAND, 2) X(RACE_NO_WAND, 3) X(NO_HANDS, 4)
// The values 0 to 2 fit the std::uint8_t that SkinColorChange takes; a byte from 3 to 255 matches
// no member.
#define PLAYER_HAND_SKIN_COLOR_MEMBERS(X) X(LIGHT, 0) X(MEDIUM, 1) X(DARK, 2)

class PlayerHandStateChanger : public BasePlayerHandStateChanger {
 public:
  ENGINE_ENUM_IN_CLASS(PLAYER_HAND_STATE, int, PLAYER_HAND_STATE_MEMBERS)
  ENGINE_ENUM_IN_CLASS(SKIN_COLOR, int, PLAYER_HAND_SKIN_COLOR_MEMBERS)

  static constexpr const char* ANIM_LAYER_NAME_THUMB = "ThumbLayer";
  // Layer and parameter names differ: the finger group that bends through "Point" sits on the
  // layer "PointLayer". Both are plain strings, so a rename in the animator has to be repeated
  // here.
  static constexpr const char* ANIM_LAYER_NAME_POINT = "PointLayer";
  static constexpr const char* ANIM_LAYER_NAME_MTL = "MiddleThirdLittleLayer";
  static constexpr const char* ANIM_PARAM_NAME_THUMB = "Thumb";
  static constexpr const char* ANIM_PARAM_NAME_POINT = "Point";
  static constexpr const char* ANIM_PARAM_NAME_MTL = "MiddleThirdLittle";

  // ---- designers' settings ----
  engine::Ref<engine::GameObject> playerHand_Normal_Dominant;
  engine::Ref<engine::GameObject> playerHand_Normal_nonDominant;
  engine::Ref<engine::GameObject> quibBracelet;
  engine::Ref<engine::GameObject> playerHand_GripBroom;
  engine::Ref<engine::GameObject> playerHand_GripWand;
  engine::Ref<engine::Transform> quibBracelet_sitPosition;
  engine::Ref<engine::Transform> playerHand_GripWand_TipTransform;
  engine::Ref<engine::Transform> playerHand_GripWand_TipTransform2;
  // Four templates stand against five model references, because one open hand template serves both
  // the dominant and the non-dominant side.
  engine::PrefabRef PF_QuibBracelet;
  engine::PrefabRef PF_PlayerHand_Normal;
  engine::PrefabRef PF_PlayerHand_GripBroom;
  engine::PrefabRef PF_PlayerHand_GripWand;
  // Components run from 0 to 1 in the order red, green, blue, alpha, so a red of 0.55 is about 140
  // on a scale of 255.
  engine::Color lightColor{1.0f, 0.86f, 0.76f, 1.0f};
  engine::Color mediumColor{0.85f, 0.66f, 0.5f, 1.0f};
  engine::Color darkColor{0.55f, 0.38f, 0.26f, 1.0f};
  engine::Ref<engine::SkinnedMeshRenderer> nomalDominant;
  engine::Ref<engine::SkinnedMeshRenderer> nomalNonDominant;
  engine::Ref<engine::SkinnedMeshRenderer> gripBroom;
  engine::Ref<engine::SkinnedMeshRenderer> gripWand;

  // The left offset keeps x and flips the signs of y and z: -0.043 and -0.085 on the right become
  // 0.043 and 0.085 on the left.
  engine::Vector3 localPos_R{0.02f, -0.043f, -0.085f};
  engine::Vector3 localPos_L{0.02f, 0.043f, 0.085f};
  engine::Vector3 localPosWand_R{0.0f, -0.045f, -0.036f};
  engine::Vector3 localPosWand_L{0.0f, 0.045f, 0.036f};
  engine::Vector3 localPos_GripWand_R{0.005f, -0.05f, -0.06f};
  engine::Vector3 localPos_GripWand_L{0.005f, 0.005f, 0.06f};
  // These go with the MyRoom angles below; a position and its rotation describe one pose, so
  // change them together.
  engine::Vector3 localPosWand_MyRoom_R{0.0f, -0.02f, -0.03f};
  engine::Vector3 localPosWand_MyRoom_L{0.0f, 0.02f, 0.03f};
  engine::Vector3 localPos_GripWand_MyRoom_R{0.0f, 0.0f, -0.05f};
  engine::Vector3 localPos_GripWand_MyRoom_L{0.0f, 0.0f, 0.05f};

  // ---- fixed offsets (degrees and metres) ----
  static constexpr engine::Vector3 localEular_R{-74, -86, 6};
  static constexpr engine::Vector3 localEular_L{74, 86, -6};
  // The sides are half a turn apart about x, 30 + 180 = 210, which fits the flipped y and z of the
  // wand positions.
  static constexpr engine::Vector3 localEularWand_R{30, 0, 0};
  static constexpr engine::Vector3 localEularWand_L{210, 0, 0};
  static constexpr engine::Vector3 localEularGripWand_R{0, -80, 0};
  static constexpr engine::Vector3 localEularGripWand_L{180, 80, 0};
  // On the broom only z changes sign between the sides; the height of 0.05 is shared.
  static constexpr engine::Vector3 localPosGripBroom_R{0, 0.05f, -0.02f};
  static constexpr engine::Vector3 localPosGripBroom_L{0, 0.05f, 0.02f};
  // 338 degrees is the same angle as -22, so the left side's 22 is its negation; y stays at 90 and
  // z flips.
  static constexpr engine::Vector3 localEularGripBroom_R{338, 90, -90};
  static constexpr engine::Vector3 localEularGripBroom_L{22, 90, 90};
  static constexpr engine::Vector3 localEularWand_MyRoom_R{90, 0, 0};
  static constexpr engine::Vector3 localEularWand_MyRoom_L{-90, 0, 0};
  // Here the half turn between the sides is about z: -60 + 180 = 120.
  static constexpr engine::Vector3 localEularGripWand_MyRoom_R{0, -90, -60};
  static constexpr engine::Vector3 localEularGripWand_MyRoom_L{0, -90, 120};

  // ---- derived ----
  InputManager::DominantHand dominant = InputManager::DominantHand::None;
  SKIN_COLOR playerSkinColor = SKIN_COLOR::LIGHT;
  engine::Ref<engine::GameObject> handMesh_gripBroom;
  engine::Ref<engine::GameObject> handMesh_GripWand;
  engine::Ref<engine::GameObject> handMesh_Dominant;
  engine::Ref<engine::GameObject> handMesh_nonDominant;
  engine::Ref<engine::GameObject> wandMesh;
  // Kept by physical side, while the animators below are kept by role, so `dominant` decides which
  // reading belongs to which animator.
  float right_TriggerDigree = 0;
  float right_GripDigree = 0;
  float left_TriggerDigree = 0;
  float left_GripDigree = 0;
  // Zero is a valid layer index, so -1 marks a layer that has not been found.
  int animLayerIndexThumb = -1;
  int animLayerIndexPoint = -1;
  int animLayerIndexMTL = -1;
  engine::Ref<engine::Animator> animator_Dominant;
  engine::Ref<engine::Animator> animator_nonDominant;
  engine::Ref<InputManager> inputManager;
  // Local scales kept while the application is paused or out of focus.
  std::vector<std::pair<engine::Ref<engine::Transform>, engine::Vector3>> handScaleDict;

  // These return null while the reference is empty, so callers check the result each time they
  // ask.
  engine::Transform* QuibBracelet_sitPosition() const { return quibBracelet_sitPosition.get(); }
  engine::Transform* PlayerHand_GripWand_TipTransform() const { return playerHand_GripWand_TipTransform.get(); }
  engine::Transform* PlayerHand_GripWand_TipTransform2() const { return playerHand_GripWand_TipTransform2.get(); }

  // The state for a pair of scenes (master scenes compared with their language twins).
  static std::pair<PLAYER_HAND_STATE, bool> HandStateForScene(ISMS_SceneType master, SC_SceneType child);

  void ChangePlayerHandByScene(ISMS_SceneType _masterSceneType, SC_SceneType _chileSceneType) override;
  // The parameters match the pair returned by HandStateForScene in type and order: the hand state,
  // then whether the bracelet is used.
  void ChangePlayerHand(PLAYER_HAND_STATE _handState, bool _isUseQuibBracelet);
  void ResetDominantHand() override;
  void ResetAllHandActive() override;
  void ResetGripHandModel() override;
  void SkinColorChange(bool isUseSave, std::uint8_t skinColor);

  void Start() override;
  void Update() override;
  // One interruption may raise both callbacks, so Pause can receive the same value twice in a row.
  // Focus is inverted because losing it counts as pausing.
  void OnApplicationPause(bool paused) override { Pause(paused); }
  void OnApplicationFocus(bool focused) override { Pause(!focused); }
  void Fields(engine::Archive& ar) override;

 private:
  void Pause(bool paused);
  void TakeMeshes();
  void TakeOpenHandAnimators();
  void SetLayerWeights(engine::Animator* animator);
  void RecreateLostModels();
  void BendFingers();
  void PutGripHandOnBroom();
  bool InMyRoom() const;
  engine::GameObject* Recreate(const engine::PrefabRef& prefab, int slot);

  // One flag for each of the five models, all false at first; valid indexes are 0 to 4.
  std::array<bool, 5> missingTemplateReported_{};
};

ENGINE_ENUM_TABLE(PlayerHandStateChanger::PLAYER_HAND_STATE, PLAYER_HAND_STATE_MEMBERS)
ENGINE_ENUM_TABLE(PlayerHandStateChanger::SKIN_COLOR, PLAYER_HAND_SKIN_COLOR_MEMBERS)
