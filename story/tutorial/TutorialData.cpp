/*
 * Holds the tutorial steps as parallel lists, one per worksheet column, where one index describes
 * one step across all of them. LoadFrom parses the CSV, sets the row count and updates a copy,
 * which replaces the table only on success. Read does the column work on a copy of its own.
 * Shipped keeps the rows as loaded, while Instance is the shared copy that a reset overwrites with
 * them.
 */
#include "story/tutorial/TutorialData.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

const TutorialData& Shipped() {
  // Loaded a single time; if that fails, the table as constructed is what every later reset
  // restores.
  static const TutorialData shipped = [] {
    TutorialData data;
    data.LoadFrom(TutorialData::DefaultPath());
    return data;
  }();
  return shipped;
}

bool g_instanceMade = false;
const engine::ResetHook kResetTutorialData{"TutorialData", [] {
                                             // Assigns into the existing object, so references to
                                             // the instance stay valid, though its lists are
                                             // replaced. The flag spares a reset from creating an
                                             // instance nobody has asked for.
                                             if (g_instanceMade) TutorialData::Instance() = Shipped();
                                           }};

}  // namespace

TutorialData::TutorialData() : MasterDataTable(kSheet, kWorksheet) {}

TutorialData& TutorialData::Instance() {
  static TutorialData instance = [] {
    g_instanceMade = true;
    return Shipped();
  }();
  return instance;
}

std::filesystem::path TutorialData::DefaultPath() {
  return engine::Application::AssetsPath() / "data" / "story" / (std::string(kWorksheet) + ".csv");
}

bool TutorialData::LoadFrom(const std::filesystem::path& csv) {
  auto result = engine::Worksheet::Load(csv, associatedWorksheet);
  for (const auto& w : result.warnings) engine::Debug::LogWarning("Worksheet '" + associatedWorksheet + "': " + w);
  if (!result.sheet) {
    engine::Debug::LogError("Tutorial steps not loaded: " + result.error->ToString());
    return false;
  }
  TutorialData next(*this);
  // Has to come before the update, because Read sizes its lists by numberOfRow and not by the
  // sheet.
  next.numberOfRow = static_cast<std::int32_t>(result.sheet->RowCount());
  if (!next.UpdateStats(*result.sheet)) return false;
  *this = std::move(next);
  return true;
}

std::optional<engine::WorksheetError> TutorialData::Read(const engine::Worksheet& sheet, bool commit) {
  // A table without rows reports no error and leaves its lists as they are.
  if (numberOfRow <= 0) return std::nullopt;
  const auto rows = static_cast<std::size_t>(numberOfRow);
  TutorialData next(*this);
  // Every list gets the same length here, which lets the loop below write by index without growing
  // them.
  for (auto* ints : {&next.stage_idArray, &next.dialog_positionArray, &next.proceed_idArray}) ints->assign(rows, 0);
  for (auto* texts : {&next.dialog_textArray, &next.retry_dialog_textArray, &next.dialog_voiceArray,
                      &next.retry_dialog_voiceArray, &next.dialog_textureArray, &next.dialog_movieArray,
                      &next.active_objectArray})
    texts->assign(rows, std::string());
  engine::WorksheetReader r(sheet);
  // Stops at the first row after a failed cell; rows beyond numberOfRow are not read.
  for (std::size_t i = 0; i < rows && r.Ok(); ++i) {
    // Keys count from 1: with three rows, indexes 0 to 2 read the keys "1" to "3".
    const std::string key = std::to_string(i + 1);
    next.stage_idArray[i] = r.Int(key, "stage_id");
    next.dialog_textArray[i] = r.Text(key, "dialog_text");
    next.retry_dialog_textArray[i] = r.Text(key, "retry_dialog_text");
    next.dialog_voiceArray[i] = r.Text(key, "dialog_voice");
    next.retry_dialog_voiceArray[i] = r.Text(key, "retry_dialog_voice");
    next.dialog_positionArray[i] = r.Int(key, "dialog_position");
    next.dialog_textureArray[i] = r.Text(key, "dialog_texture");
    next.dialog_movieArray[i] = r.Text(key, "dialog_movie");
    next.active_objectArray[i] = r.Text(key, "active_object");
    next.proceed_idArray[i] = r.Int(key, "proceed_id");
  }
  // The loop has filled only the copy; Finish receives it with the reader's state and the commit
  // flag.
  return Finish(r, next, commit);
}
