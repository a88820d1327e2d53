/*
 * Keeps a stretched line model between each racer's broom and its partner's. Init resolves the
 * scene objects and builds the transform array, and a routine started in OnEnable then updates the
 * lines at each end of frame; until Init has finished, that step returns at once. The arrays share
 * one index, so slot k must mean the same racer in the objects, the points and the job. Release
 * undoes the set-up and serves both a repeated Init and destruction.
 */
#include "race/racers/NPCTandrilLineManager.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Task.h"
#include "engine/Transform.h"
#include "race/racers/SingleRaceCPU.h"
#include "race/racers/SingleRacePartner.h"

ENGINE_REGISTER_COMPONENT(NPCTandrilLineManager)

using engine::Vector3;

NPCTandrilLineManager::~NPCTandrilLineManager() = default;

void NPCTandrilLineManager::LeylineClac::Execute(int index, engine::TransformAccess& transform) const {
  const auto i = static_cast<size_t>(index);
  const Vector3 start = (*startPosition)[i];
  transform.SetPosition(start);
  // Only z follows the span: a distance of 5 gives a z-scale of 0.5, while x and y stay at 0.1.
  transform.SetLocalScale({kLineWidth, kLineWidth, kLineWidth * Vector3::Distance(start, (*terminalPosition)[i])});
}

void NPCTandrilLineManager::Init(int numOfNPC) {
  if (numOfNPC < 0 || numOfNPC > kMaxLines)
    engine::Debug::LogWarning("NPCTandrilLineManager: " + std::to_string(numOfNPC) + " racers; lines are made for " +
                              std::to_string(std::clamp(numOfNPC, 0, kMaxLines)));
  // Disposes the transform array of an earlier Init before a new one is built, and keeps
  // UpdateLines idle until the set-up is complete.
  Release();
  // The racers and partners are siblings in the master scene; without designers' references
  // they are taken by their object names.
  if (CPUArray.empty())
    for (const char* n : {"PF_SingleRaceCPU_1", "PF_SingleRaceCPU_2", "PF_SingleRaceCPU_3"}) {
      engine::GameObject* go = engine::GameObject::Find(n);
      // A missing object still adds a null entry, so that the later ones keep their racer's index.
      // The loop below then stops at that entry.
      CPUArray.push_back(go ? go->GetComponent<SingleRaceCPU>() : nullptr);
    }
  if (PartnerArray.empty())
    for (const char* n : {"PF_SingleRacePartner(cpu1)", "PF_SingleRacePartner(cpu2)", "PF_SingleRacePartner(cpu3)"}) {
      engine::GameObject* go = engine::GameObject::Find(n);
      PartnerArray.push_back(go ? go->GetComponent<SingleRacePartner>() : nullptr);
    }
  // The point arrays have a fixed size of kMaxLines, so a higher count would index past their end.
  numOfNPCCnt = std::clamp(numOfNPC, 0, kMaxLines);
  std::vector<engine::Transform*> lines;
  for (int i = 0; i < numOfNPCCnt; ++i) {
    const auto k = static_cast<size_t>(i);
    engine::GameObject* line = k < LineArray.size() ? LineArray[k].get() : nullptr;
    SingleRaceCPU* cpu = k < CPUArray.size() ? CPUArray[k].get() : nullptr;
    SingleRacePartner* partner = k < PartnerArray.size() ? PartnerArray[k].get() : nullptr;
    if (!line || !cpu || !partner) {
      // The job pairs line k with racer k, so the count ends at the first gap.
      engine::Debug::LogWarning("NPCTandrilLineManager: racer " + std::to_string(i + 1) +
                                " lacks its line, racer or partner in the scene; lines from it on are not drawn");
      // The index of the gap equals the number of complete sets before it: a gap at i = 1 leaves
      // one line.
      numOfNPCCnt = i;
      break;
    }
    // Added in racer order without skipping, which makes the job's index equal to the racer's.
    lines.push_back(line->transform());
    tandrilStartTrArray[k] = cpu->GetBroomTandrilTerminalPosition();
    tandrilTerminalTrArray[k] = partner->GetBroomTandrilTerminalPosition();
    if (!tandrilStartTrArray[k] || !tandrilTerminalTrArray[k])
      engine::Debug::LogWarning("NPCTandrilLineManager: a broom of racer " + std::to_string(i + 1) +
                                " has no \"TandrilLineTerminal\"; its line stays where it is");
  }
  transformAA = engine::TransformAccessArray(lines);
  startArray.fill({});
  terminalArray.fill({});
  isInit = true;
}

void NPCTandrilLineManager::UpdateLines() {
  if (!isInit) return;
  for (int i = 0; i < numOfNPCCnt; ++i) {
    const auto k = static_cast<size_t>(i);
    engine::Transform* s = tandrilStartTrArray[k].get();
    engine::Transform* t = tandrilTerminalTrArray[k].get();
    if (!s || !t) continue;
    // Both points are copied here because the job works on plain positions and does not touch the
    // broom transforms.
    startArray[k] = s->position();
    terminalArray[k] = t->position();
    if (k < StartSphereArray.size() && StartSphereArray[k]) StartSphereArray[k]->transform()->SetPosition(startArray[k]);
    if (k < TerminalSphereArray.size() && TerminalSphereArray[k])
      TerminalSphereArray[k]->transform()->SetPosition(terminalArray[k]);
  }
  if (numOfNPCCnt > 0) {
    LeylineClac job{&startArray, &terminalArray};
    // Waiting for the job keeps the local job data and the arrays valid while it runs, and has the
    // lines in place before they are turned.
    engine::ScheduleTransformJob(job, transformAA).Complete();
  }
  for (int i = 0; i < numOfNPCCnt; ++i) {
    const auto k = static_cast<size_t>(i);
    engine::Transform* t = tandrilTerminalTrArray[k].get();
    // Must follow the job: LookAt turns the line from where it stands, so it has to be at its
    // start point already.
    if (t && k < LineArray.size() && LineArray[k] && tandrilStartTrArray[k]) LineArray[k]->transform()->LookAt(t->position());
  }
}

namespace {
// Waiting for the end of the frame lets the lines follow the positions the brooms reached in that
// frame.
engine::Task<> EachEndOfFrame(NPCTandrilLineManager* self) {
  for (;;) {
    co_await engine::EndOfFrame{};
    self->UpdateLines();
  }
}
}  // namespace

void NPCTandrilLineManager::OnEnable() { StartRoutine(EachEndOfFrame(this)); }

void NPCTandrilLineManager::Release() {
  // The check makes a repeated call harmless, such as a destruction after Release has already run.
  if (transformAA.isCreated()) transformAA.Dispose();
  isInit = false;
}

void NPCTandrilLineManager::OnDestroy() { Release(); }

void NPCTandrilLineManager::Fields(engine::Archive& ar) {
  ar("CPUArray", CPUArray);
  ar("PartnerArray", PartnerArray);
  ar("LineArray", LineArray);
  ar("StartSphereArray", StartSphereArray);
  ar("TerminalSphereArray", TerminalSphereArray);
}
