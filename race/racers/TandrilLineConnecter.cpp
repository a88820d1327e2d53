#include "race/racers/TandrilLineConnecter.h"

#include "engine/Registry.h"
#include "engine/Transform.h"

ENGINE_REGISTER_COMPONENT(TandrilLineConnecter)

void TandrilLineConnecter::SetPartnerBroomObject(SingleRacePartner*) {}
void TandrilLineConnecter::Init(bool) {}
void TandrilLineConnecter::WaveStartSphere() {}
void TandrilLineConnecter::ConnectLeyline() {}
void TandrilLineConnecter::WaveEndSphere() {}
void TandrilLineConnecter::SetTandrilLineLayer(int) {}
void TandrilLineConnecter::FollowBrooms() {}
void TandrilLineConnecter::TurnLineToPlayerPoint() {}
void TandrilLineConnecter::LateUpdate() {}

void TandrilLineConnecter::Fields(engine::Archive& ar) {
  ar("leylineFX", leylineFX);
  ar("lineEdgeFX_Start", lineEdgeFX_Start);
  ar("lineEdgeFX_Terminal", lineEdgeFX_Terminal);
  ar("layerChangeObjects", layerChangeObjects);
  ar("connectTime", connectTime);
}
