#pragma once
// The step both refresh services share: apply one fetched worksheet to a list of assets.
#include <string>
#include <vector>

#include "core/masterdata/MasterDataTable.h"
#include "engine/Log.h"

namespace MasterDataRefresh {

// Runs UpdateStats on every asset of the list, in list order, but only when every one of
// them reads cleanly: a list of keyed rows never ends up with some rows new and some old.
// False (with the first error in the log) when nothing was changed.
template <class T>
bool ApplyToAll(const std::vector<T*>& list, const engine::Worksheet& sheet) {
  for (T* asset : list) {
    if (!asset) continue;
    if (auto error = asset->Check(sheet)) {
      engine::Debug::LogError("Master data not updated, the table is left as it was: " + error->ToString());
      return false;
    }
  }
  bool ok = true;
  for (T* asset : list) {
    if (asset) ok &= asset->UpdateStats(sheet);
  }
  return ok;
}

// The first asset of a list, which names the worksheet to request.
template <class T>
T* First(const std::vector<T*>& list) {
  for (T* asset : list) {
    if (asset) return asset;
  }
  return nullptr;
}

}  // namespace MasterDataRefresh
