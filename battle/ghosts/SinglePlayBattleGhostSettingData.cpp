/*
 * Turns a hunt map's JSON asset into a tuning record. Load reads the file and hands its text to
 * Parse, which touches no file itself. The result is all or nothing: a caller gets either a record
 * with every tuning field read or a logged error and nullptr, so it must check the pointer.
 */
#include "battle/ghosts/SinglePlayBattleGhostSettingData.h"

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"

using Json = nlohmann::ordered_json;

std::shared_ptr<SinglePlayBattleGhostSettingData> SinglePlayBattleGhostSettingData::Load(const std::string& assetPath) {
  // The path is relative to the assets folder and has no extension: "battle/X" reads
  // battle/X.json.
  auto bytes = engine::Files::ReadAll(engine::Application::AssetsPath() / (assetPath + ".json"));
  if (!bytes) {
    engine::Debug::LogError("SinglePlayBattleGhostSettingData: no asset at " + assetPath);
    return nullptr;
  }
  auto data = Parse(*bytes, assetPath);
  // Parse uses its path argument only in error messages and leaves assetPath empty, so a
  // successful load stamps it here.
  if (data) data->assetPath = assetPath;
  return data;
}

std::shared_ptr<SinglePlayBattleGhostSettingData> SinglePlayBattleGhostSettingData::Parse(std::string_view text,
                                                                                          const std::string& where) {
  // With exceptions turned off, malformed text gives a discarded value instead of throwing; this
  // call stands outside the try block below. An empty file is rejected the same way.
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    engine::Debug::LogError("SinglePlayBattleGhostSettingData '" + where + "': not a ghost setting asset");
    return nullptr;
  }
  auto d = std::make_shared<SinglePlayBattleGhostSettingData>();
  try {
    // Every field is required: a half-filled asset would silently tune a stage wrongly.
    d->coreMoveSpeedMax = doc.at("coreMoveSpeedMax").get<float>();
    d->distanceToKeepingPlayer = doc.at("distanceToKeepingPlayer").get<float>();
    d->distanceToPlayerToBeStopped = doc.at("distanceToPlayerToBeStopped").get<float>();
    d->ghostTypeFollowPopIntervalMin = doc.at("ghostTypeFollowPopIntervalMin").get<float>();
    d->ghostTypeFollowPopIntervalMax = doc.at("ghostTypeFollowPopIntervalMax").get<float>();
    // The conversion accepts any JSON number, so a count written as 2.7 is stored as 2 without an
    // error.
    d->ghostTypeFollowPopNumMin = doc.at("ghostTypeFollowPopNumMin").get<std::int32_t>();
    d->ghostTypeFollowPopNumMax = doc.at("ghostTypeFollowPopNumMax").get<std::int32_t>();
    d->ghostTypeFollowMoveSpeedMax = doc.at("ghostTypeFollowMoveSpeedMax").get<float>();
    d->ghostTypeEscapePopIntervalMin = doc.at("ghostTypeEscapePopIntervalMin").get<float>();
    d->ghostTypeEscapePopIntervalMax = doc.at("ghostTypeEscapePopIntervalMax").get<float>();
    d->ghostTypeEscapePopNumMin = doc.at("ghostTypeEscapePopNumMin").get<std::int32_t>();
    d->ghostTypeEscapePopNumMax = doc.at("ghostTypeEscapePopNumMax").get<std::int32_t>();
    d->ghostTypeEscapeMoveSpeedMax = doc.at("ghostTypeEscapeMoveSpeedMax").get<float>();
    d->distanceForIncreasesPopInterval = doc.at("distanceForIncreasesPopInterval").get<float>();
    d->ghostPopIntervalAddedByDistance = doc.at("ghostPopIntervalAddedByDistance").get<float>();
  } catch (const std::exception& e) {
    // A missing key makes at() throw and a string in place of a number makes get() throw; either
    // way the partly filled record is dropped here.
    engine::Debug::LogError("SinglePlayBattleGhostSettingData '" + where + "': broken field: " + e.what());
    return nullptr;
  }
  return d;
}
