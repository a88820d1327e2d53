#pragma once
// The game's master-data tables: loaded once from the shipped worksheets in
// assets/data/ (one CSV file per worksheet, named after it) through the tables' own
// readers, and then read by every subsystem. Nothing changes them in normal play; the
// debug refresh services update them in place, so pointers into them stay valid.
//
//   const auto& md = MasterData::Instance();
//   int row = md.stageSetting.FindRow(stage);
//   const BuffStatus* dash = md.FindBuff(1);
#include <filesystem>
#include <string_view>
#include <vector>

#include "core/masterdata/AccessoryStatus.h"
#include "core/masterdata/BattleSkill.h"
#include "core/masterdata/BroomStatus.h"
#include "core/masterdata/BuffStatus.h"
#include "core/masterdata/CPURaceStatus.h"
#include "core/masterdata/ItemLot.h"
#include "core/masterdata/MultiBattleItemStatus.h"
#include "core/masterdata/MultiBattleSettings.h"
#include "core/masterdata/RacePartnerEmotion.h"
#include "core/masterdata/RewardData.h"
#include "core/masterdata/SingleRaceSpeech.h"
#include "core/masterdata/StageChallenge.h"
#include "core/masterdata/StageClearJudge.h"
#include "core/masterdata/StageSetting.h"

class MasterData {
 public:
  // The shared tables, loaded from Application::AssetsPath()/"data" on first use.
  static MasterData& Instance();
  // Loads the shared tables again from a folder (tests, tools). False when a table
  // could not be read; the errors are in the developer log.
  static bool Reload(const std::filesystem::path& folder);
  static std::filesystem::path DefaultFolder();

  // Reads every table from a folder into this object. False when any file was missing
  // or any table failed to read (that table keeps what it had).
  bool LoadFrom(const std::filesystem::path& folder);

  // Column-array tables.
  StageSetting stageSetting;
  StageChallenge stageChallenge;
  StageClearJudge stageClearJudge;
  RewardData rewardData;
  CPURaceStatus cpuRaceStatus;
  RacePartnerEmotion racePartnerEmotion;
  BattleSkill battleSkill;
  // Keyed rows, one asset per worksheet row, in worksheet order.
  std::vector<SingleRaceSpeech> singleRaceSpeech;
  std::vector<ItemLot> itemLots;
  std::vector<BroomStatus> brooms;
  std::vector<AccessoryStatus> accessories;
  std::vector<BuffStatus> buffs;
  // The online battle's rows; the race's wand bullet reads one of the attack rows too.
  MultiBattleSettings multiBattleSettings;
  std::vector<MultiBattleItemStatus> multiBattleItemStatuses;

  const ItemLot* FindItemLot(std::string_view situationName) const;
  // The Buff row whose ID, read as an integer, is `magicKind`.
  const BuffStatus* FindBuff(int magicKind) const;
  const BroomStatus* FindBroom(int id) const;
  const AccessoryStatus* FindAccessory(int id) const;
  const MultiBattleItemStatus* FindMultiBattleItemStatus(std::string_view name) const;

  // Pointers to the keyed assets, in order (the form the managers hold them in).
  std::vector<BroomStatus*> BroomPointers();
  std::vector<AccessoryStatus*> AccessoryPointers();
  std::vector<BuffStatus*> BuffPointers();
  std::vector<SingleRaceSpeech*> SpeechPointers();
  std::vector<ItemLot*> ItemLotPointers();
  std::vector<MultiBattleItemStatus*> MultiBattleItemStatusPointers();
};
