#pragma once
// Which objects of a pool a frame's transform job has to run over. An idle object's step
// only puts it at its resting place, so one that already sits there (a root, bit for bit,
// with its record saying so) would come out of the step exactly as it went in, record and
// transform alike: it is left out, and the job neither copies nor writes it back. The frame
// after it went idle it still runs, and that step parks it.
#include <vector>

#include "battle/core/SameBits.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/jobs/TransformAccess.h"

// Whether a pooled object already rests at `place`: a root (its world position is its local
// one), there bit for bit. A step that only puts it there would then change nothing.
inline bool RestsAt(const engine::Transform& t, engine::Vector3 place) {
  return !t.parent() && SameBits(t.localPosition(), place);
}

// Fills `busy` with the indexes of the records that are not resting: `resting(record)` says
// the record's step would only place its object at `place(record)` and leave the record as
// it is. A destroyed object is left out too (the job would skip it).
template <class Record, class Resting, class Place>
void ListBusyIndexes(const std::vector<Record>& records, const engine::TransformAccessArray& transforms,
                     Resting resting, Place place, std::vector<int>& busy) {
  busy.clear();
  const auto& handles = transforms.transforms();
  const size_t n = records.size();
  for (size_t i = 0; i < n; ++i) {
    const Record& r = records[i];
    if (resting(r)) {
      const engine::Transform* t = i < handles.size() ? handles[i].get() : nullptr;
      if (!t) continue;
      if (RestsAt(*t, place(r))) continue;
    }
    busy.push_back(static_cast<int>(i));
  }
}
