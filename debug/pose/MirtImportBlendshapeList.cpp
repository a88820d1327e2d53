/*
 * Fills one list entry for each row of the sheet "MirtFaceMorphe". Load hands back a list in every
 * case, so an unreadable worksheet shows up as an empty list rather than a null pointer.
 */
#include "debug/pose/MirtImportBlendshapeList.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Worksheet.h"

std::shared_ptr<const MirtImportBlendshapeList> MirtImportBlendshapeList::Load(const std::string& path) {
  auto list = std::make_shared<MirtImportBlendshapeList>();
  auto parsed = engine::Worksheet::Load(engine::Application::AssetsPath() / path, "MirtFaceMorphe");
  if (!parsed) {
    engine::Debug::LogError("MirtImportBlendshapeList: " + path + ": " +
                            (parsed.error ? parsed.error->ToString() : std::string("unreadable")));
    return list;
  }
  const engine::Worksheet& sheet = *parsed.sheet;
  for (size_t r = 0; r < sheet.RowCount(); ++r) {
    BlendShapeImporter row;
    bool ok = true;
    const std::string* id = sheet.CellAt(r, "id");
    // An absent or unparsable id becomes 0 and does not refuse the row; only the weights can do
    // that.
    row.id = id ? engine::Worksheet::ParseInt(*id).value_or(0) : 0;
    if (const std::string* name = sheet.CellAt(r, "face_name")) row.face_name = *name;
    // The loop ends at the first bad cell, so a row logs one error at most. If "bs3" is bad, bs0
    // to bs2 are already written, and the fill after the loop clears them.
    for (int i = 0; i < BlendShapeImporter::kWeights && ok; ++i) {
      const std::string column = "bs" + std::to_string(i);
      const std::string* cell = sheet.CellAt(r, column);
      auto v = cell ? engine::Worksheet::ParseInt(*cell) : std::nullopt;
      if (!v) {
        engine::Debug::LogError("MirtImportBlendshapeList: row " + std::to_string(r + 1) + ", " + column + ": not a weight");
        ok = false;
      } else {
        row.bs[static_cast<size_t>(i)] = *v;
      }
    }
    // Rows are picked by position: a refused row keeps its place, all weights 0.
    if (!ok) row.bs.fill(0);
    list->MirtFaceMorphe.push_back(row);
  }
  return list;
}
