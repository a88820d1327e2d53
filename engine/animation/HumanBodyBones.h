/*
 * Defines the bone ids from one macro list, so that each name and its number are written in a
 * single place.
 */
#pragma once
// Humanoid bone ids, as a humanoid rig numbers them.

namespace engine {

// Calls X(name, number) for each bone, leaving the caller to choose what X produces. The numbers
// are data: Animator stores them as plain integers in humanBoneIds and compares them with the
// enum's values, so renumbering a bone would make existing rigs resolve to the wrong transform.
// UpperChest comes last with 54, apart from Chest at 8.
#define ENGINE_HUMAN_BODY_BONES_MEMBERS(X)                                                                      \
  X(Hips, 0) X(LeftUpperLeg, 1) X(RightUpperLeg, 2) X(LeftLowerLeg, 3) X(RightLowerLeg, 4) X(LeftFoot, 5)        \
  X(RightFoot, 6) X(Spine, 7) X(Chest, 8) X(Neck, 9) X(Head, 10) X(LeftShoulder, 11) X(RightShoulder, 12)        \
  X(LeftUpperArm, 13) X(RightUpperArm, 14) X(LeftLowerArm, 15) X(RightLowerArm, 16) X(LeftHand, 17)             \
  X(RightHand, 18) X(LeftToes, 19) X(RightToes, 20) X(LeftEye, 21) X(RightEye, 22) X(Jaw, 23)                     \
  X(LeftThumbProximal, 24) X(LeftThumbIntermediate, 25) X(LeftThumbDistal, 26) X(LeftIndexProximal, 27)          \
  X(LeftIndexIntermediate, 28) X(LeftIndexDistal, 29) X(LeftMiddleProximal, 30) X(LeftMiddleIntermediate, 31)    \
  X(LeftMiddleDistal, 32) X(LeftRingProximal, 33) X(LeftRingIntermediate, 34) X(LeftRingDistal, 35)              \
  X(LeftLittleProximal, 36) X(LeftLittleIntermediate, 37) X(LeftLittleDistal, 38) X(RightThumbProximal, 39)      \
  X(RightThumbIntermediate, 40) X(RightThumbDistal, 41) X(RightIndexProximal, 42) X(RightIndexIntermediate, 43)  \
  X(RightIndexDistal, 44) X(RightMiddleProximal, 45) X(RightMiddleIntermediate, 46) X(RightMiddleDistal, 47)     \
  X(RightRingProximal, 48) X(RightRingIntermediate, 49) X(RightRingDistal, 50) X(RightLittleProximal, 51)        \
  X(RightLittleIntermediate, 52) X(RightLittleDistal, 53) X(UpperChest, 54)
// Turns a list entry into an enumerator, for example X(Head, 10) into "Head = 10,". It is needed
// only for the enum below.
#define ENGINE_HUMAN_BODY_BONE_MEMBER(name, value) name = value,
enum class HumanBodyBones : int { ENGINE_HUMAN_BODY_BONES_MEMBERS(ENGINE_HUMAN_BODY_BONE_MEMBER) };
#undef ENGINE_HUMAN_BODY_BONE_MEMBER

}  // namespace engine
