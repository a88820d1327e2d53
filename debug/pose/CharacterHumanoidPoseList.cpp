/*
 * Reads the stored poses from CSV worksheets into one row list per character and builds the
 * matching header line. Load takes the file names from the CharacterName members, and cells stay
 * as text here.
 */
#include "debug/pose/CharacterHumanoidPoseList.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Worksheet.h"

std::string CharacterHumanoidPoseList::HeaderLine() {
  std::string out = "id,MotionName";
  for (const pose::PoseBone& b : pose::Bones()) out += std::string(",") + b.cell;
  return out;
}

std::shared_ptr<const CharacterHumanoidPoseList> CharacterHumanoidPoseList::Load(const std::string& folder) {
  auto list = std::make_shared<CharacterHumanoidPoseList>();
  const std::filesystem::path base = engine::Application::AssetsPath() / folder;
  for (const auto& member : engine::EnumMembers<CharacterName>()) {
    const std::string name(member.name);
    auto parsed = engine::Worksheet::Load(base / (name + ".csv"), name);
    if (!parsed) {
      engine::Debug::LogError("CharacterHumanoidPoseList: " + name + ": " +
                              (parsed.error ? parsed.error->ToString() : std::string("unreadable")));
      continue;
    }
    const engine::Worksheet& sheet = *parsed.sheet;
    // One entry per sheet row, in sheet order, because poses are picked by place in this list and
    // not by their id.
    std::vector<HumanoidPoseImporter> rows(sheet.RowCount());
    for (size_t r = 0; r < sheet.RowCount(); ++r) {
      HumanoidPoseImporter& row = rows[r];
      const std::string* id = sheet.CellAt(r, "id");
      // A missing or unreadable id becomes 0 and the row is kept, so the rows after it keep their
      // places.
      row.id = id ? engine::Worksheet::ParseInt(*id).value_or(0) : 0;
      if (const std::string* motion = sheet.CellAt(r, "MotionName")) row.MotionName = *motion;
      for (int b = 0; b < pose::kBoneCount; ++b)
        if (const std::string* cell = sheet.CellAt(r, pose::Bones()[static_cast<size_t>(b)].cell))
          row.cells[static_cast<size_t>(b)] = *cell;
    }
    // The enum values run from 0 to 15, so each one fits the 16 slots.
    list->lists[static_cast<size_t>(member.value)] = std::move(rows);
  }
  return list;
}
