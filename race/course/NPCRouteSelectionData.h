#pragma once
// Route weights of one race map: for each branch point (a section end followed by two or
// more sections) the weight of every section that may follow. One stored asset per map
// ("routes/NPCRouteSelectionData_Map_01"); computer racers draw their route from it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class NPCRouteSelectionData {
 public:
  struct SectionRate {
    std::string sectionInfoID;
    int rate = 0;
  };

  struct BranchPoint {
    std::string sectionInfoID;
    std::vector<SectionRate> sectionRateList;
    // Starts an empty rate list.
    void Init() { sectionRateList.clear(); }
  };

  // Asset path the data was loaded from ("" for data built in memory).
  std::string assetPath;
  std::vector<BranchPoint> branchPointList;

  // A stored asset by path under assets/ (without ".json"); nullptr with an error when it is
  // missing or broken.
  static std::shared_ptr<NPCRouteSelectionData> Load(const std::string& assetPath);
  // Reads an asset document; nullptr with an error naming `where` when it is broken.
  static std::shared_ptr<NPCRouteSelectionData> Parse(std::string_view json, const std::string& where);
  // The asset document (stable text: the same data always gives the same bytes).
  std::string ToJson() const;
  // Writes the document to assets/<path>.json. False on failure.
  bool Save(const std::string& path) const;
};
