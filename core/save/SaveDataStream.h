#pragma once
// The save file's content: one record as an MS-NRBF stream. Writing lays the record out as
// the .NET serializer does (class records with member names and types in declaration
// order, primitive arrays as single primitive array records, the challenge flags as a
// rank-2 System.Boolean[,], nested records referenced from the root and written after it,
// the difficulty inline as an enum). Reading accepts any conforming stream of the three
// record versions and builds nothing but them: the root's class name picks the version.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/save/SaveDataTypes.h"
#include "core/save/nrbf/Nrbf.h"
#include "core/save/nrbf/NrbfReader.h"

class SaveDataStream {
 public:
  // The library every record class names.
  static constexpr std::string_view LibraryName = "BroomGame, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

  static constexpr std::string_view ClassGameData = "SaveDataManager+GameData";
  static constexpr std::string_view ClassGameData_v1_1_0 = "SaveDataManager+GameData_v1_1_0";
  static constexpr std::string_view ClassGameData_v1_2_0 = "SaveDataManager+GameData_v1_2_0";
  static constexpr std::string_view ClassDifficulty = "SaveDataManager+Difficulty";
  static constexpr std::string_view ChallengeArrayClass = "System.Boolean[,]";

  // Bounds for reading a save: far above any real record, far below harm.
  static nrbf::ReadLimits Limits();

  // Any of the three versions, as a stream. Appends to `out`.
  static void Serialize(const SaveDataTypes::IGameData& record, std::vector<std::uint8_t>& out);
  static std::vector<std::uint8_t> Serialize(const SaveDataTypes::IGameData& record);
  static nrbf::Document ToDocument(const SaveDataTypes::IGameData& record);

  // The record of whichever version the stream holds. Throws nrbf::FormatError.
  static std::shared_ptr<SaveDataTypes::IGameData> Deserialize(std::span<const std::uint8_t> bytes);
  static std::shared_ptr<SaveDataTypes::IGameData> FromDocument(const nrbf::Document& doc);
};
