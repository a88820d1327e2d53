/*
 * Puts a stored pose onto a character's model. The N key hands ID and CHARA_NAME to the sibling
 * MotionChanger. The two-argument ChangePose finds the animator, the pose list and the bones, then
 * SetPoseArray copies one row's cells, and the ChangePose without arguments parses them and turns
 * the bones. These stages pass their data on through the public members, so their order matters.
 */
#include "debug/pose/HumanoidMotionChanger.h"

#include <optional>

#include "debug/pose/BlendshapeChanger.h"
#include "debug/pose/MotionChanger.h"
#include "debug/pose/PoseCells.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/input/Keyboard.h"

ENGINE_REGISTER_COMPONENT(HumanoidMotionChanger)

namespace {
void Error(const std::string& what) { engine::Debug::LogError("HumanoidMotionChanger: " + what); }
}  // namespace

void HumanoidMotionChanger::Fields(engine::Archive& ar) {
  ar("humanoidPoseMasterData", humanoidPoseMasterData);
  ar("CHARA_NAME", CHARA_NAME);
  ar("ID", ID);
}

void HumanoidMotionChanger::Start() {
  blendshapeChanger = engine::Ref<BlendshapeChanger>(GetComponent<BlendshapeChanger>());
  motionChanger = engine::Ref<MotionChanger>(GetComponent<MotionChanger>());
}

// Loads the worksheets on first use and keeps them, so later changes to the files are not picked
// up by this component. humanoidPoseImporter points into this list, which poses_ keeps alive.
const CharacterHumanoidPoseList& HumanoidMotionChanger::Poses() {
  if (!poses_) poses_ = CharacterHumanoidPoseList::Load(humanoidPoseMasterData);
  return *poses_;
}

void HumanoidMotionChanger::Update() {
  if (!engine::Application::IsDebugBuild() || !engine::Keyboard::GetKeyDown(engine::KeyCode::N)) return;
  if (!motionChanger) {
    Error("no MotionChanger beside it");
    return;
  }
  motionChanger->ChangeMotion(ID, CHARA_NAME);
}

void HumanoidMotionChanger::ChangePose(CharacterName character, int motionId) {
  if (!blendshapeChanger) {
    Error("no BlendshapeChanger beside it (it holds the characters)");
    return;
  }
  const int c = engine::ToInt(character);
  const auto& meshes = blendshapeChanger->characterMeshData;
  if (c < 0 || c >= static_cast<int>(meshes.size())) {
    Error("no character entry " + std::to_string(c));
    return;
  }
  engine::GameObject* model = meshes[static_cast<size_t>(c)].characterModel.get();
  humanoidAnimator = engine::Ref<engine::Animator>(model ? model->GetComponent<engine::Animator>() : nullptr);
  if (!humanoidAnimator) {
    Error("the model of entry " + std::to_string(c) + " has no animator");
    return;
  }
  // Both arrays are emptied first, so a search that stops halfway leaves no bones or cells of an
  // earlier character behind.
  humanoidBoneArray.assign(pose::kBoneCount, {});
  cellStringArray.assign(pose::kBoneCount, {});
  // The mesh list may be longer than the 16 pose lists; entry 16 would pass the check above but
  // has no list to read.
  if (c >= kCharacterCount) {
    engine::Debug::Log("Cahracter Not Find");
  } else {
    humanoidPoseImporter = &Poses().Of(character);
  }
  if (!humanoidPoseImporter) {
    Error("no pose list chosen yet");
    return;
  }
  for (int i = 0; i < pose::kBoneCount; ++i) {
    const pose::PoseBone& bone = pose::Bones()[static_cast<size_t>(i)];
    engine::Transform* t = humanoidAnimator->GetBoneTransform(bone.bone);
    if (!t) {
      Error("the model of entry " + std::to_string(c) + " has no bone " + bone.cell);
      return;
    }
    humanoidBoneArray[static_cast<size_t>(i)] = engine::Ref<engine::Transform>(t);
  }
  SetPoseArray(motionId);
}

bool HumanoidMotionChanger::SetPoseArray(int motionId) {
  // The pose number is a place in the list: with three rows, 0 to 2 are accepted.
  if (!humanoidPoseImporter || motionId < 0 || motionId >= static_cast<int>(humanoidPoseImporter->size())) {
    Error("no pose " + std::to_string(motionId) + " in the list");
    return false;
  }
  const HumanoidPoseImporter& row = (*humanoidPoseImporter)[static_cast<size_t>(motionId)];
  cellStringArray.assign(row.cells.begin(), row.cells.end());
  return ChangePose();
}

bool HumanoidMotionChanger::ChangePose() {
  // Both arrays start out empty and this method can be called directly, so the sizes are checked
  // before the loops index up to place 51.
  if (humanoidBoneArray.size() != pose::kBoneCount || cellStringArray.size() != pose::kBoneCount) {
    Error("no bones or cells to apply");
    return false;
  }
  // Parsed rotations wait here until the last cell has been read. If the cell at place 30 is bad,
  // places 0 to 29 exist only in this vector and no bone has moved.
  std::vector<engine::Quaternion> rotations(pose::kBoneCount);
  for (int i = 0; i < pose::kBoneCount; ++i) {
    std::string why;
    std::optional<engine::Quaternion> q = pose::ParseCell(cellStringArray[static_cast<size_t>(i)], &why);
    if (!q) {
      Error(std::string("the cell ") + pose::Bones()[static_cast<size_t>(i)].cell + " \"" +
            cellStringArray[static_cast<size_t>(i)] + "\": " + why + "; the pose is left as it was");
      return false;
    }
    rotations[static_cast<size_t>(i)] = *q;
  }
  // Only rotations are applied; a bone whose reference gives null is skipped and the others still
  // turn.
  for (int i = 0; i < pose::kBoneCount; ++i)
    if (engine::Transform* t = humanoidBoneArray[static_cast<size_t>(i)].get())
      t->SetLocalRotation(rotations[static_cast<size_t>(i)]);
  return true;
}
