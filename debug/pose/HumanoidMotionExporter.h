#pragma once
// Writes the pose of a humanoid model as one line of a pose worksheet: the pose number, its
// name, then the 52 bone cells in bone-list order, joined by ",". The line is appended to
// `exportPath` in Shift_JIS with no header, and only when complete: a model without an
// animator, a missing bone, or a name holding "," or a line break or a character Shift_JIS
// cannot write leaves the file as it was. The tools/pose_export program runs it.
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "debug/pose/PoseCells.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"

class HumanoidMotionExporter : public engine::Component {
 public:
  engine::Ref<engine::GameObject> CharacterModel;
  int ID_NUMBER = 0;
  std::string motionName;
  std::filesystem::path exportPath;

  engine::Ref<engine::Animator> anim;
  // The bones found by CopyCharacterPose, in bone-list order (pose::Bones()).
  std::array<engine::Ref<engine::Transform>, pose::kBoneCount> bones{};

  void Fields(engine::Archive& ar) override;

  // Finds the bones and writes the line; false (logged) when nothing was written.
  bool CopyCharacterPose();
  bool ExportCSVData();

  // The line's text in UTF-8 (without the line break); nullopt, logged, when the name is refused.
  std::optional<std::string> Line() const;
};

namespace pose {
// UTF-8 text in Shift_JIS; nullopt when a character has no Shift_JIS form.
std::optional<std::string> ToShiftJis(const std::string& utf8);
std::optional<std::string> FromShiftJis(const std::string& sjis);
}  // namespace pose
