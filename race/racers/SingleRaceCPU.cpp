#include "race/racers/SingleRaceCPU.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(SingleRaceCPU)

SingleRaceCPU::SingleRaceCPU() = default;
SingleRaceCPU::~SingleRaceCPU() = default;

void SingleRaceCPU::Init(int _cpuLevelBase, int _npcID, int _totalLap, PassPointManager* _passPointManager,
                         const engine::PrefabRef& _modelTemplate, const engine::PrefabRef& _broomTemplate,
                         int _personKey, int _characterID) {
  cpuLevelBase = _cpuLevelBase;
  cpuLevel = _cpuLevelBase;
  npcID = _npcID;
  totalLap = _totalLap;
  modelTemplate = _modelTemplate;
  broomTemplate = _broomTemplate;
  personKey = _personKey;
  characterID = _characterID;
}

void SingleRaceCPU::RaceSceneUpdate() { RaceSceneUpdateInBase(); }
void SingleRaceCPU::SetRank(int _rank) {
  rank = _rank;
  ChangeCPULevelByRank();
}
void SingleRaceCPU::ChangeCPULevelByRank() {}
void SingleRaceCPU::SetNPCStatusInStageSetting(float intervalMin, float intervalMax, float distanceMin,
                                               float distanceMax, float bulletSpeed) {
  timeIntervalForAttackToPlayerMin = intervalMin;
  timeIntervalForAttackToPlayerMax = intervalMax;
  distancePossibleAttackToPlayerMin = distanceMin;
  distancePossibleAttackToPlayerMax = distanceMax;
  npcBulletSpeed = bulletSpeed;
}
void SingleRaceCPU::SetNPCBulletManager(engine::Component* bulletManager) {
  npcBulletManager = InterfaceOf<RacerBulletPool>(bulletManager);
}
void SingleRaceCPU::InitTailLine() {}
engine::Transform* SingleRaceCPU::GetBroomTandrilTerminalPosition() const { return nullptr; }
void SingleRaceCPU::UpdateMonitorPassPoint() {}
bool SingleRaceCPU::IsArrivedTargetPassPoint() const { return false; }
void SingleRaceCPU::ArrivePassPoint() {}
void SingleRaceCPU::StartWarp(PassPoint*) {}
void SingleRaceCPU::EndWarp() {}
bool SingleRaceCPU::IsCourseRound() const { return false; }
void SingleRaceCPU::AccelerateTowards(engine::Vector3) {}
void SingleRaceCPU::ApplyDrag() {}
void SingleRaceCPU::FaceVelocity() {}
void SingleRaceCPU::Move() {}
void SingleRaceCPU::UpdateStraightRoute() {}
void SingleRaceCPU::SetMovingState() {}
void SingleRaceCPU::LoadLevelValues() {}
engine::Vector3 SingleRaceCPU::AimSpot() const { return {}; }
void SingleRaceCPU::TailLineOn() {}
void SingleRaceCPU::TailLineOff() {}
bool SingleRaceCPU::IsApproachedTheItemGeneratePoint() { return itemLife ? itemLife->IsApproachedTheItemGeneratePoint(*this) : false; }
void SingleRaceCPU::AimForItem() {
  if (itemLife) itemLife->AimForItem(*this);
}
bool SingleRaceCPU::IsPassedTargetItemGeneratePoint() { return itemLife ? itemLife->IsPassedTargetItemGeneratePoint(*this) : true; }
void SingleRaceCPU::TryUseMagic() {
  if (itemLife) itemLife->TryUseMagic(*this);
}
void SingleRaceCPU::AttackToPlayer() {
  if (itemLife) itemLife->AttackToPlayer(*this);
}
void SingleRaceCPU::releaseUsedMagic() {
  hasItem = false;
  hasItemID = 0;
}
void SingleRaceCPU::ToStandState() { ChangeState(SingleRaceCPUState::STAND); }
void SingleRaceCPU::SetNPCStatus() {}
void SingleRaceCPU::SpeedClarification() {}
float SingleRaceCPU::HorizontalAngleOfTargetObject(engine::Vector3) const { return 0; }
float SingleRaceCPU::VerticalAngleToTargetPositionSeenFromMyAngle(engine::Vector3) const { return 0; }
float SingleRaceCPU::VerticalAngleToTargetPositionSeenFromMyPosition(engine::Vector3) const { return 0; }
float SingleRaceCPU::DotProduct(engine::Vector3 a, engine::Vector3 b) { return engine::Vector3::Dot(a, b); }
void SingleRaceCPU::InitStateMachine() {}
void SingleRaceCPU::FindPeers() {}
void SingleRaceCPU::CreateModelAndBroom() {}

void SingleRaceCPU::Fields(engine::Archive& ar) {
  ar("npcID", npcID);
  ar("moveSpeedMaxListEveryGameLevelArray", moveSpeedMaxListEveryGameLevelArray);
  ar("moveSpeedAccelerationListEveryGameLevelArray", moveSpeedAccelerationListEveryGameLevelArray);
  ar("timeIntervalForAttackToPlayerMin", timeIntervalForAttackToPlayerMin);
  ar("timeIntervalForAttackToPlayerMax", timeIntervalForAttackToPlayerMax);
  ar("diffFiringPosAndSelfPosInRightOfPlayer", diffFiringPosAndSelfPosInRightOfPlayer);
  ar("diffFiringPosAndSelfPosInLeftOfPlayer", diffFiringPosAndSelfPosInLeftOfPlayer);
  ar("coefficientMoveSpeedDeceleration", coefficientMoveSpeedDeceleration);
}
