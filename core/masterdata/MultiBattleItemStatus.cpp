/*
 * Keeps one attack kind's tuning values, either read from the worksheet row named by itemName or
 * copied from the shared row of that name in MasterData. A component's archive carries only the
 * row's name; on reading, Fields turns that name into values through Stored.
 */
#include "core/masterdata/MultiBattleItemStatus.h"

#include "core/masterdata/MasterData.h"
#include "core/masterdata/MasterDataSheets.h"
#include "engine/Log.h"
#include "engine/Worksheet.h"

MultiBattleItemStatus::MultiBattleItemStatus() : MasterDataTable(MasterDataSheets::MultiBattle, kWorksheet) {}
MultiBattleItemStatus::MultiBattleItemStatus(std::string name) : MultiBattleItemStatus() { itemName = std::move(name); }

void MultiBattleItemStatus::Fields(engine::Archive& ar, const std::string& key) {
  // A local copy is archived, so itemName changes only together with the values, when Stored
  // replaces the whole object. With the key absent, or when writing, the object stays as it is.
  std::string name = itemName;
  ar(key.c_str(), name);
  // A row the document names is the shared row's values, also when the component's own default
  // already bears that name (its defaults are only the fallback).
  if (ar.reading() && engine::archive::Find(ar.data(), key.c_str())) *this = Stored(name);
}

std::optional<engine::WorksheetError> MultiBattleItemStatus::Read(const engine::Worksheet& sheet, bool commit) {
  MultiBattleItemStatus next(*this);
  engine::WorksheetReader r(sheet);
  next.Damage = r.Real(itemName, "Damage");
  next.BombSizeNum = r.Real(itemName, "BombSizeNum");
  next.LaserTopRadiusNum = r.Real(itemName, "LaserTopRadiusNum");
  next.LaserBottomRadiusNum = r.Real(itemName, "LaserBottomRadiusNum");
  next.LaserLengthNum = r.Real(itemName, "LaserLengthNum");
  next.EffectTimeNum = r.Real(itemName, "EffectTimeNum");
  next.TimeToCompleteReloadNum = r.Real(itemName, "TimeToCompleteReloadNum");
  next.BulletVelocity = r.Real(itemName, "BulletVelocity");
  next.BulletSize = r.Real(itemName, "BulletSize");
  next.UpperLimitForLockOn = r.Real(itemName, "UpperLimitForLockOn");
  return Finish(r, next, commit);
}

MultiBattleItemStatus MultiBattleItemStatus::Stored(const std::string& name) {
  // Returned by value, so a later refresh of the shared row does not reach copies already taken.
  if (const MultiBattleItemStatus* row = MasterData::Instance().FindMultiBattleItemStatus(name)) return *row;
  engine::Debug::LogError("MultiBattleItemStatus has no row \"" + name + "\": its defaults are used");
  // The fallback keeps the requested name beside the default values.
  return MultiBattleItemStatus(name);
}
