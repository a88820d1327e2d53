/*
 * Turns route weights from JSON text into a branch list in memory and back again. Load reads an
 * asset's bytes and hands them to Parse, which yields either a complete object or null, so callers
 * never receive half a list. Save writes the text from ToJson to the same place under the assets
 * folder that Load reads for that path.
 */
#include "race/course/NPCRouteSelectionData.h"

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"

using Json = nlohmann::ordered_json;

std::shared_ptr<NPCRouteSelectionData> NPCRouteSelectionData::Load(const std::string& assetPath) {
  const auto file = engine::Application::AssetsPath() / (assetPath + ".json");
  auto bytes = engine::Files::ReadAll(file);
  if (!bytes) {
    engine::Debug::LogError("NPCRouteSelectionData: no asset at " + assetPath);
    return nullptr;
  }
  auto data = Parse(*bytes, assetPath);
  if (data) data->assetPath = assetPath;
  return data;
}

std::shared_ptr<NPCRouteSelectionData> NPCRouteSelectionData::Parse(std::string_view text, const std::string& where) {
  // With the last argument false, malformed text gives a discarded value instead of an exception.
  // The try block below is still needed for wrong entries in well-formed JSON.
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    engine::Debug::LogError("NPCRouteSelectionData '" + where + "': not a route-weight asset");
    return nullptr;
  }
  auto data = std::make_shared<NPCRouteSelectionData>();
  try {
    for (const auto& b : doc.value("branchPointList", Json::array())) {
      BranchPoint branch;
      branch.Init();
      // A missing key or wrong type throws here, and a single bad entry rejects the whole asset.
      branch.sectionInfoID = b.at("sectionInfoID").get<std::string>();
      for (const auto& r : b.value("sectionRateList", Json::array()))
        branch.sectionRateList.push_back({r.at("sectionInfoID").get<std::string>(), r.at("rate").get<int>()});
      data->branchPointList.push_back(std::move(branch));
    }
  } catch (const std::exception& e) {
    engine::Debug::LogError("NPCRouteSelectionData '" + where + "': broken entry: " + e.what());
    return nullptr;
  }
  return data;
}

std::string NPCRouteSelectionData::ToJson() const {
  // The ordered JSON type keeps keys in insertion order, which holds the output stable.
  Json doc = Json::object();
  Json branches = Json::array();
  for (const auto& branch : branchPointList) {
    Json rates = Json::array();
    for (const auto& rate : branch.sectionRateList) rates.push_back({{"sectionInfoID", rate.sectionInfoID}, {"rate", rate.rate}});
    branches.push_back({{"sectionInfoID", branch.sectionInfoID}, {"sectionRateList", std::move(rates)}});
  }
  doc["branchPointList"] = std::move(branches);
  return doc.dump(2) + "\n";
}

bool NPCRouteSelectionData::Save(const std::string& path) const {
  return engine::Files::WriteAll(engine::Application::AssetsPath() / (path + ".json"), ToJson());
}
