#pragma once
// One race subtitle line with its text for each of the seven characters. Worksheet
// "SingleRaceSpeech", one asset per row keyed by `ID`; the subtitle display holds the
// assets in an array indexed by line number.
#include <string>

#include "core/masterdata/MasterDataTable.h"

class SingleRaceSpeech : public MasterDataTable {
 public:
  bool operator==(const SingleRaceSpeech&) const = default;
  SingleRaceSpeech();
  explicit SingleRaceSpeech(std::string id);

  std::string ID;
  std::string Mirt;
  std::string Pelva;
  std::string Orvy;
  std::string Selka;
  std::string Brisca;
  std::string Gretholde;
  std::string Tamarika;

 protected:
  std::optional<engine::WorksheetError> Read(const engine::Worksheet& sheet, bool commit) override;
};
