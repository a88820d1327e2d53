/*
 * Loads the six talk tables and keeps two copies of them: an untouched one in Shipped and a
 * shared, changeable one in Instance. LoadFrom passes each table through Load, which replaces it
 * only after a complete read. The reset hook copies the first set over the second, so a reset
 * needs no file access once the shipped rows are in memory.
 */
#include "story/talk/TalkScriptData.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Worksheet.h"

namespace Talk {
namespace {

// A table sized to its worksheet's rows, then read whole; on any failure it stays as it was.
template <class T, class Row>
bool Load(const std::filesystem::path& folder, T& table, std::vector<Row> T::*list) {
  const auto path = folder / (table.associatedWorksheet + ".csv");
  auto result = engine::Worksheet::Load(path, table.associatedWorksheet);
  for (const auto& w : result.warnings)
    engine::Debug::LogWarning("Worksheet '" + table.associatedWorksheet + "': " + w);
  if (!result.sheet) {
    engine::Debug::LogError("Talk script not loaded: " + result.error->ToString());
    return false;
  }
  // All reading goes into a copy, so a row that fails halfway leaves the caller's table with its
  // old rows.
  T next(table);
  (next.*list).assign(result.sheet->RowCount(), Row{});
  if (!next.UpdateStats(*result.sheet)) return false;
  table = std::move(next);
  return true;
}

const TalkScriptData& Shipped() {
  // Read once and kept even if some tables failed to load; later calls do not try the files again.
  static const TalkScriptData shipped = [] {
    TalkScriptData data;
    data.LoadFrom(TalkScriptData::DefaultFolder());
    return data;
  }();
  return shipped;
}

// Tells the reset hook whether the shared tables exist, so that a reset does not load them just to
// overwrite them with the same rows.
bool g_instanceMade = false;
const engine::ResetHook kResetTalkTables{"TalkScriptData", [] {
                                           if (g_instanceMade) TalkScriptData::Instance() = Shipped();
                                         }};

}  // namespace

TalkScriptData& TalkScriptData::Instance() {
  static TalkScriptData instance = [] {
    g_instanceMade = true;
    return Shipped();
  }();
  return instance;
}

std::filesystem::path TalkScriptData::DefaultFolder() {
  return engine::Application::AssetsPath() / "data" / "story";
}

bool TalkScriptData::LoadFrom(const std::filesystem::path& folder) {
  // The non-short-circuit &= matters: with && a failure in one table would keep those after it
  // from being loaded.
  bool ok = true;
  ok &= Load(folder, control, &TalkImportDataControl::talkDataControlList);
  ok &= Load(folder, name, &TalkImportDataName::talkDataNameList);
  ok &= Load(folder, text, &TalkImportDataText::talkDataTextList);
  ok &= Load(folder, voice, &TalkImportDataVoice::talkDataVoiceList);
  ok &= Load(folder, motion, &TalkImportDataMotion::talkDataMotionList);
  ok &= Load(folder, face, &TalkImportDataFace::talkDataFaceList);
  return ok;
}

}  // namespace Talk
