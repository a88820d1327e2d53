/*
 * Moves a player's partner and runs its ghost warnings. Init must come first: it stores the
 * player, the ghosts and the timers and builds the states. StartMove then enters the moving state,
 * whose Execute calls SuckStep, which places the partner and ends in GhostSearch. The ghost list
 * holds plain pointers, so ghostLife_ runs beside it index by index to tell which ghosts still
 * exist.
 */
#include "online/battle/MultiBattlePartner.h"

#include <cmath>

#include "core/audio/AudioManager.h"
#include "core/masterdata/MasterData.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "flight/worldfx/TailLine.h"
#include "online/battle/PlayerSyncController.h"

ENGINE_REGISTER_COMPONENT(MultiBattlePartner)

using engine::Vector3;

class MultiBattlePartner::StateStand : public State<MultiBattlePartner> {
 public:
  using State::State;
};

class MultiBattlePartner::StateSuckToTargetPosition : public State<MultiBattlePartner> {
 public:
  using State::State;
  void Execute() override { owner->SuckStep(); }
};

namespace {
// Indexed by the integer value of selectModelTyep: Init shows the model at that index and hides
// the other two, so the order here has to follow PartnerCharacterKey.
const char* kModels[] = {"SK_Mirt_Uniform_Flying_LOD0_Mirt", "SK_Pelva_Uniform_Flying_LOD0_Pelva", "SK_Orvy_Uniform_Flying_LOD0_Orvy"};

engine::GameObject* Descendant(engine::GameObject* root, const std::string& name) {
  engine::GameObject* found = nullptr;
  root->VisitHierarchy(true, [&](engine::GameObject* go) {
    if (go != root && go->name() == name) found = go;
    // Asks to go on only while nothing is found, so the first match counts; the root itself is
    // skipped, and no match gives null.
    return found == nullptr;
  });
  return found;
}
}  // namespace

void MultiBattlePartner::Fields(engine::Archive& ar) {
  ar("buffStatusGhostStun", buffStatusGhostStun);
  int model = static_cast<int>(selectModelTyep);
  ar("selectModelTyep", model);
  // The enum passes through an int and is cast back afterwards, so a value the archive wrote into
  // the int reaches the field.
  selectModelTyep = static_cast<MultiBattleSceneManager::PartnerCharacterKey>(model);
  ar("tailLine", tailLine);
  ar("ghostSearchRange", ghostSearchRange);
}

void MultiBattlePartner::OnDestroy() {
  // The point is a child of the tracked object, not of the partner, so it would stay behind if it
  // were not destroyed here.
  if (targetPositionObjectInPlayerLocal) engine::Object::Destroy(targetPositionObjectInPlayerLocal.get());
}

const char* MultiBattlePartner::ClipOf(GhostDirectionKey key) {
  switch (key) {
    case GhostDirectionKey::FRONT: return "VOD_Partner_MP_Front";
    case GhostDirectionKey::BACK: return "VOD_Partner_MP_Back";
    case GhostDirectionKey::RIGHT: return "VOD_Partner_MP_Right";
    case GhostDirectionKey::LEFT: return "VOD_Partner_MP_Left";
    case GhostDirectionKey::UP: return "VOD_Partner_MP_Up";
    case GhostDirectionKey::UNDER: return "VOD_Partner_MP_Down";
  }
  return "";
}

// Maps player ids 1, 2, 3, 4 to trail colours 1, 2, 0, 3. Any other id gives -1, and StartMove
// then leaves the trail's colour alone.
int MultiBattlePartner::TrailColorOf(int id) {
  switch (id) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 0;
    case 4: return 3;
    default: return -1;
  }
}

void MultiBattlePartner::Init(PlayerSyncController* psc, engine::GameObject* tracking, engine::GameObject* from, bool own,
                              std::vector<MultiBattleEnemy*> ghosts) {
  playerSyncController = psc;
  trackingTarget = tracking;
  player = from;
  isOwnPartner = own;
  multiBattleEnemyList = std::move(ghosts);
  ghostLife_.clear();
  // One entry per ghost in the same order, since Alive(i) looks up ghost i here. A ghost that is
  // no Component gets a null entry and is ignored by the search.
  for (auto* g : multiBattleEnemyList) ghostLife_.push_back(dynamic_cast<engine::Component*>(g));
  // Both timers start full, so the first search happens on the first step and may stun at once.
  ghostSearchElapsedTimeSinceLastTimeNum = ghostSearchIntervalTimeNum;
  ghostStanElapsedTimeSinceLastTimeNum = ghostStanIntervalTimeNum;
  playerIDNum = psc ? psc->PlayerIdNum : -1;
  // Without a matching Buff row the duration keeps its earlier value, 3 s by default.
  if (const BuffStatus* stun = MasterData::Instance().FindBuff(buffStatusGhostStun)) ghostStanDuration = stun->duration;
  stateList.clear();
  // Pushed in the order of the enum's values, STAND 0 and then SUCK_TO_TARGET_POSITION 1.
  stateList.push_back(std::make_unique<StateStand>(this));
  stateList.push_back(std::make_unique<StateSuckToTargetPosition>(this));
  stateMachine = std::make_unique<StateMachine<MultiBattlePartner>>();
  const Vector3 offset{3, 0, 3};
  if (trackingTarget) {
    auto* point = engine::GameObject::Create("PartnerTargetPoint", trackingTarget->transform());
    point->transform()->SetLocalPosition(offset);
    targetPositionObjectInPlayerLocal = point;
    targetPosition = point->transform()->position();
  }
  const int m = static_cast<int>(selectModelTyep);
  for (int i = 0; i < 3; ++i)
    if (engine::GameObject* model = Descendant(gameObject(), kModels[i])) model->SetActive(i == m);
  selfPositionInPlayerLocal = offset;
  if (trackingTarget) {
    transform()->SetPosition(trackingTarget->transform()->position() + offset);
    transform()->SetEulerAngles({0, trackingTarget->transform()->eulerAngles().y, 0});
  }
}

void MultiBattlePartner::StartMove() {
  ChangeState(MultiBattlePartnerState::SUCK_TO_TARGET_POSITION);
  if (tailLine) {
    tailLine->SetActive(true);
    const int color = TrailColorOf(playerIDNum);
    if (auto* t = tailLine->GetComponent<TailLine>(); t && color >= 0) t->Init(color);
  }
}

void MultiBattlePartner::SuckStep() {
  if (!trackingTarget) return;  // its player left: it stays where it is
  const float dt = engine::Time::deltaTime();
  if (targetPositionObjectInPlayerLocal) targetPosition = targetPositionObjectInPlayerLocal->transform()->position();
  // Closes a share dt of the gap to the target point: a gap of 4 units at dt 0.02 moves it 0.08.
  // The sum is kept as an offset from the tracked object, so the object's own movement carries
  // over directly, while its turning, which swings the target point round, is followed with a lag.
  selfPositionInPlayerLocal += (targetPosition - transform()->position()) * dt;
  transform()->SetPosition(trackingTarget->transform()->position() + selfPositionInPlayerLocal);
  const Vector3 e = trackingTarget->transform()->eulerAngles();
  transform()->SetEulerAngles({e.x + rotationXInPlayerLocal, e.y + rotationYInPlayerLocal, 0});
  GhostSearch();
}

MultiBattleEnemy* MultiBattlePartner::GetNearestGhostInSearchRange() const {
  if (!player) return nullptr;
  float best = 99999.0f;
  MultiBattleEnemy* nearest = nullptr;
  for (size_t i = 0; i < multiBattleEnemyList.size(); ++i) {
    MultiBattleEnemy* g = multiBattleEnemyList[i];
    // Alive comes first because g may point to a destroyed ghost; nothing may be called on it
    // before that test.
    if (!Alive(i) || !g || g->isDead() || !g->enemy()) continue;
    const float d = Vector3::Distance(g->enemy()->transform()->position(), player->transform()->position());
    if (d < best) {
      best = d;
      nearest = g;
    }
  }
  // With no candidate, best is still 99999 and exceeds any smaller range. A ghost exactly at the
  // range counts as found.
  return best > ghostSearchRange ? nullptr : nearest;
}

void MultiBattlePartner::GhostSearch() {
  const float dt = engine::Time::deltaTime();
  if (ghostSearchElapsedTimeSinceLastTimeNum < ghostSearchIntervalTimeNum) {
    // Both timers gain the same time while waiting. After a stun, the next search comes at 5 s,
    // when the stun timer is short of 10, so it only calls out; the one after finds about 10 s and
    // may stun.
    ghostSearchElapsedTimeSinceLastTimeNum += dt;
    ghostStanElapsedTimeSinceLastTimeNum += dt;
    return;
  }
  ghostSearchElapsedTimeSinceLastTimeNum = 0;
  // Only the local player's partner speaks, and only the ghost's owner (the master) stuns:
  // the stun reaches every client through the ghost's stream.
  MultiBattleEnemy* ghost = GetNearestGhostInSearchRange();
  // Leaves the stun timer running, so a search that finds nothing does not use up the stun.
  if (!ghost || !player) return;
  auto* audio = GameInstance::AudioManager().get();
  if (isOwnPartner && audio)
    audio->PlaySE_2D(AudioContainerType::MasterScene, ClipOf(GetDirectionOfGhost(*player->transform(), ghost->enemy()->transform()->position())), 0.5f);
  if (ghostStanElapsedTimeSinceLastTimeNum < ghostStanIntervalTimeNum) return;
  // Reset before the ownership test, so clients that do not own the ghost keep the same rhythm and
  // could take over the stun later.
  ghostStanElapsedTimeSinceLastTimeNum = 0;
  if (!ghost->IsMineInNetworkView()) return;
  if (audio) audio->PlaySE_2D(AudioContainerType::MasterScene, "SE_MPBattle_Stun", 0.5f);
  ghost->ReceiveStun(ghostStanDuration);
}

MultiBattlePartner::GhostDirectionKey MultiBattlePartner::GetDirectionOfGhost(const engine::Transform& from, Vector3 ghost) {
  const Vector3 d = ghost - from.position();
  float a = d.magnitude() > 1e-6f ? engine::Quaternion::LookRotation(d).eulerAngles().x : 0.0f;
  // Brings the pitch to -90..90 with up negative: a ghost 10 ahead and 10 above reads 315 and
  // becomes -45. It is measured against the horizon, not the player's own pitch.
  if (a > 90.0f) a -= 360.0f;
  Vector3 flat{d.x, 0, d.z};
  const Vector3 f = from.forward();
  Vector3 fwd{f.x, 0, f.z};
  float b = 0;
  if (flat.magnitude() > 1e-6f && fwd.magnitude() > 1e-6f) {
    b = Vector3::Angle(fwd, flat);
    // Makes the angle signed, right positive and left negative: facing +z, a ghost at +x gives 90
    // and one at -x gives -90.
    if (Vector3::Cross(fwd, flat).y < 0) b = -b;
  }
  // Rounding of the angle maths: a value within a thousandth of a degree of a bound is on it.
  auto le = [](float x, float y) { return x <= y + 1e-3f; };
  // The first match wins, so a ghost level with the player at exactly 45 degrees is FRONT, not
  // RIGHT. One straight overhead has no heading, so b stays 0 and the pitch of -90 makes it UP.
  if (le(-45, a) && le(a, 45) && le(-45, b) && le(b, 45)) return GhostDirectionKey::FRONT;
  if (le(-45, a) && le(a, 45) && (le(b, -135) || le(135, b))) return GhostDirectionKey::BACK;
  if (le(a, -45)) return GhostDirectionKey::UP;
  if (le(45, a)) return GhostDirectionKey::UNDER;
  if (le(45, b) && le(b, 135)) return GhostDirectionKey::RIGHT;
  if (le(-135, b) && le(b, -45)) return GhostDirectionKey::LEFT;
  return GhostDirectionKey::UP;
}
