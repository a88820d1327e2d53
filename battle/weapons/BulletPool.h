#pragma once
// Building a pool of bullet (or marker) objects from a template: the records in pool order,
// the objects' transforms in the same order for the pool's transform job, and their
// components. A missing template leaves the pool empty with an error.
#include <string>
#include <vector>

#include "battle/core/BusyIndexes.h"
#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "engine/jobs/JobSystem.h"
#include "engine/jobs/TransformAccess.h"

template <class Record, class Piece>
struct BulletPool {
  // makeRecord(i) gives record i; each object is placed at parked with uniform scale `scale`
  // (none when scale is 0), and its component (added when the template lacks it) is handed
  // to init(component, i).
  template <class MakeRecord, class InitPiece>
  static void Build(const std::string& owner, const engine::PrefabRef& prefab, int count, engine::Vector3 parked,
                    float scale, std::vector<Record>& records, engine::TransformAccessArray& transforms,
                    std::vector<engine::Ref<Piece>>& pieces, MakeRecord makeRecord, InitPiece init) {
    records.clear();
    pieces.clear();
    transforms.Dispose();
    transforms = engine::TransformAccessArray(std::vector<engine::Transform*>{});
    const engine::Prefab* p = prefab.get();
    if (!p) {
      if (count > 0) engine::Debug::LogError(owner + ": no template \"" + prefab.path + "\"; the pool stays empty");
      return;
    }
    for (int i = 0; i < count; ++i) {
      engine::GameObject* go = engine::Instantiate(*p, parked, engine::Quaternion::identity());
      if (scale != 0) go->transform()->SetLocalScale({scale, scale, scale});
      Piece* piece = go->GetComponent<Piece>();
      if (!piece) piece = go->AddComponent<Piece>();
      records.push_back(makeRecord(i));
      transforms.Add(go->transform());
      pieces.emplace_back(piece);
      init(*piece, i);
    }
  }
};

// Runs a pool's transform job and waits for it, as every pool does once per frame.
template <class Job>
void RunPoolJob(const Job& job, const engine::TransformAccessArray& transforms, engine::JobHandle& handle) {
  if (transforms.length() == 0) return;
  handle = engine::ScheduleTransformJob(job, transforms);
  handle.Complete();
}

// True when every record of the pool waits (`waiting(record)`) and its object, a root, already
// sits bit for bit at the record's waitPosition. A pool whose job step for a waiting bullet
// only puts it at its park would then come out of the job exactly as it went in, so a frame
// with nothing in flight may leave the job out.
template <class Record, class Waiting>
bool PoolAtRest(const std::vector<Record>& records, const engine::TransformAccessArray& transforms, Waiting waiting) {
  const auto& handles = transforms.transforms();
  if (records.size() != handles.size()) return false;
  // Every record first (they lie together); the objects only once all of them wait.
  for (const Record& r : records)
    if (!waiting(r)) return false;
  for (size_t i = 0; i < records.size(); ++i) {
    const engine::Transform* t = handles[i].get();
    if (!t) continue;  // gone: the job skips it too
    if (!RestsAt(*t, records[i].waitPosition)) return false;
  }
  return true;
}
