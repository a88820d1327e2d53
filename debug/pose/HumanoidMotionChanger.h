#pragma once
// The pose preview: N (development builds) puts character CHARA_NAME into its stored pose
// number ID (the row's place in the character's list, from 0). The character's model comes
// from the sibling BlendshapeChanger's list; every press looks everything up again.
//
// A pose is applied whole or not at all: all 52 cells are read before any bone turns, so a
// bad cell leaves the model as it was.
#include <memory>
#include <string>
#include <vector>

#include "debug/pose/CharacterHumanoidPoseList.h"
#include "debug/pose/CharacterName.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"

class BlendshapeChanger;
class MotionChanger;

class HumanoidMotionChanger : public engine::Component {
 public:
  using CharacterName = ::CharacterName;

  // The pose worksheets' folder under the assets folder.
  std::string humanoidPoseMasterData = "debug/poses";
  CharacterName CHARA_NAME = CharacterName::Mirt;
  int ID = 0;

  engine::Ref<engine::Animator> humanoidAnimator;
  const std::vector<HumanoidPoseImporter>* humanoidPoseImporter = nullptr;
  std::vector<engine::Ref<engine::Transform>> humanoidBoneArray;
  std::vector<std::string> cellStringArray;
  engine::Ref<BlendshapeChanger> blendshapeChanger;
  engine::Ref<MotionChanger> motionChanger;

  void Start() override;
  void Update() override;
  void Fields(engine::Archive& ar) override;

  void ChangePose(CharacterName character, int motionId);
  // Copies the cells of the chosen list's row `motionId`, then applies them.
  bool SetPoseArray(int motionId);
  // Applies cellStringArray to humanoidBoneArray.
  bool ChangePose();

 private:
  const CharacterHumanoidPoseList& Poses();
  std::shared_ptr<const CharacterHumanoidPoseList> poses_;
};
