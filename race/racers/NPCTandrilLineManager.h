#pragma once
// The lines of magic between each computer-controlled racer's broom and its partner's broom.
// From Init on, at the end of every frame the two terminal points of each racer are read into
// persistent arrays, the end spheres are put on them, and one parallel transform job over the
// line models places each line at its start with the length of its span; each line is then
// turned towards its end point. Only the first numOfNPCCnt lines move.
#include <array>
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/jobs/TransformAccess.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class SingleRaceCPU;
class SingleRacePartner;

class NPCTandrilLineManager : public engine::Component {
 public:
  static constexpr int kMaxLines = 3;
  static constexpr float kLineWidth = 0.1f;

  // The job: line k at start k with z-scale 0.1 x |end k - start k|. Reads the two arrays only.
  struct LeylineClac {
    const std::array<engine::Vector3, kMaxLines>* startPosition = nullptr;
    const std::array<engine::Vector3, kMaxLines>* terminalPosition = nullptr;
    void Execute(int index, engine::TransformAccess& transform) const;
  };

  std::vector<engine::Ref<SingleRaceCPU>> CPUArray;
  std::vector<engine::Ref<SingleRacePartner>> PartnerArray;
  std::vector<engine::Ref<engine::GameObject>> LineArray;
  std::vector<engine::Ref<engine::GameObject>> StartSphereArray;
  std::vector<engine::Ref<engine::GameObject>> TerminalSphereArray;
  std::array<engine::Ref<engine::Transform>, kMaxLines> tandrilStartTrArray{};
  std::array<engine::Ref<engine::Transform>, kMaxLines> tandrilTerminalTrArray{};
  int numOfNPCCnt = 0;
  bool isInit = false;
  engine::TransformAccessArray transformAA;
  std::array<engine::Vector3, kMaxLines> startArray{};
  std::array<engine::Vector3, kMaxLines> terminalArray{};

  ~NPCTandrilLineManager() override;

  // Racer counts above 3 are clamped to 3 with a warning.
  void Init(int numOfNPC);
  // The end-of-frame step.
  void UpdateLines();

  // Starts the end-of-frame step.
  void OnEnable() override;
  void OnDestroy() override;
  void Fields(engine::Archive& ar) override;

 private:
  void Release();
};
