#include "race/course/NPCRouteSelectionData.h"

std::shared_ptr<NPCRouteSelectionData> NPCRouteSelectionData::Load(const std::string& assetPath) { return nullptr; }

std::shared_ptr<NPCRouteSelectionData> NPCRouteSelectionData::Parse(std::string_view json, const std::string& where) {
  return nullptr;
}

std::string NPCRouteSelectionData::ToJson() const { return "{}"; }

bool NPCRouteSelectionData::Save(const std::string& path) const { return false; }
