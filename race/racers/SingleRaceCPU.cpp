/*
 * Flies one computer-controlled racer along the course's pass points. Init loads the level tables,
 * finds the scene's managers, builds the states and creates model and broom; after that the states
 * do the work. Their step checks for arrival or warp, changes the velocity moveVector by drag and
 * by a pull towards a target, and adds it to the position. Arriving at a pass point picks the next
 * target, counts laps or starts a warp. The racer's rank shifts its level, which reloads top speed
 * and acceleration, and item decisions are forwarded to the item-life object.
 */
#include "race/racers/SingleRaceCPU.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/masterdata/CPURaceStatus.h"
#include "core/masterdata/MasterData.h"
#include "core/util/Util.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "flight/effects/BroomTrailController.h"
#include "flight/magic/DealMagicEffectManager.h"
#include "flight/status/FlightStatusManager.h"
#include "race/course/PassPoint.h"
#include "race/course/PassPointManager.h"
#include "race/racers/InGameAnimationManager.h"
#include "race/racers/ItemUseAIManager.h"
#include "race/voice/InGameVoiceManager.h"
#include "race/racers/SingleRacePartner.h"

ENGINE_REGISTER_COMPONENT(SingleRaceCPU)

using engine::Quaternion;
using engine::Vector3;

// ---- States ------------------------------------------------------------------------------

class SingleRaceCPU::StateStand : public race::State<SingleRaceCPU> {
 public:
  using State::State;
  void Execute() override {
    if (owner->isGoal) {
      // A finished racer glides to a stop.
      owner->moveVector -= owner->moveVector * 1.0f * engine::Time::deltaTime();
      owner->Move();
    } else {
      // Before the goal a standing racer loses its velocity without changing position, since Move
      // is not called.
      owner->ApplyDrag();
    }
  }
};

class SingleRaceCPU::StateAdvance : public race::State<SingleRaceCPU> {
 public:
  using State::State;
  void Execute() override {
    SingleRaceCPU& r = *owner;
    if (!r.isMove) return;
    r.UpdateStraightRoute();
    // Runs before the warp check because it also counts the warp time; it may switch
    // targetPassPoint, so the aim is read after it.
    r.UpdateMonitorPassPoint();
    // During a warp the racer already sits at the exit and must hold still until the warp time is
    // over.
    if (r.isDuringWarp) return;
    r.FaceVelocity();
    r.ApplyDrag();
    r.AccelerateTowards(r.AimSpot());
    r.Move();
    if (r.IsApproachedTheItemGeneratePoint()) r.ChangeState(SingleRaceCPUState::CHASE_ITEM);
    // A finished racer flies on but uses no items and does not shoot.
    if (!r.isGoal && !r.isRaceEnd) {
      r.TryUseMagic();
      r.AttackToPlayer();
      if (r.IsApproachedTheItemGeneratePoint()) r.ChangeState(SingleRaceCPUState::CHASE_ITEM);
    }
    // On this one stage a finished racer changes to standing; on the others it keeps following the
    // course.
    if (r.isGoal && r.StageIDNum() == STAND_STILL_STAGE_ID) r.ChangeState(SingleRaceCPUState::STAND);
  }
};

class SingleRaceCPU::StateChaseItem : public race::State<SingleRaceCPU> {
 public:
  using State::State;
  // The box is chosen once, on entering the state; Execute does not look for another.
  void Enter() override { owner->AimForItem(); }
  void Execute() override {
    SingleRaceCPU& r = *owner;
    if (!r.isMove) return;
    r.UpdateStraightRoute();
    r.UpdateMonitorPassPoint();
    r.ApplyDrag();
    engine::Component* box = r.targetItem.get();
    // The box may vanish during the chase. The racer then steers for the course again until it has
    // passed the item point.
    if (box && box->gameObject() && !box->IsDestroyRequested()) r.AccelerateTowards(box->transform()->position());
    else r.AccelerateTowards(r.AimSpot());
    // Turned after the acceleration, so the racer faces the velocity she is about to move with;
    // StateAdvance turns before it.
    r.FaceVelocity();
    r.Move();
    // AttackToPlayer is not called here, so the attack timer stands still during a chase.
    if (!r.isGoal && !r.isRaceEnd) r.TryUseMagic();
    if (r.IsPassedTargetItemGeneratePoint()) r.ChangeState(SingleRaceCPUState::ADVANCE);
  }
};

SingleRaceCPU::SingleRaceCPU() = default;
SingleRaceCPU::~SingleRaceCPU() = default;

// ---- Set-up ------------------------------------------------------------------------------

void SingleRaceCPU::Init(int _cpuLevelBase, int _npcID, int _totalLap, PassPointManager* _passPointManager,
                         const engine::PrefabRef& _modelTemplate, const engine::PrefabRef& _broomTemplate,
                         SingleRaceSceneManager::SingleRacePersonKey _personKey, int _characterID) {
  cpuLevelBase = _cpuLevelBase;
  cpuLevel = _cpuLevelBase;
  totalLap = _totalLap;
  passPointManager = _passPointManager;
  modelTemplate = _modelTemplate;
  broomTemplate = _broomTemplate;
  npcID = _npcID;
  personKey = _personKey;
  characterID = _characterID;
  allPassPointList.clear();
  if (_passPointManager) allPassPointList = _passPointManager->allPassPointList;
  else engine::Debug::LogError("SingleRaceCPU " + std::to_string(npcID) + ": no pass-point manager; it cannot race");
  // Has to come before LoadLevelValues, which reads the tables filled here.
  SetNPCStatus();

  FindPeers();
  LoadLevelValues();

  targetPassPoint = allPassPointList.empty() ? nullptr : allPassPointList.front().get();
  if (_passPointManager && !targetPassPoint)
    engine::Debug::LogError("SingleRaceCPU " + std::to_string(npcID) + ": the course has no pass points");

  // Enters ADVANCE, so target and level values are set up first.
  InitStateMachine();
  CreateModelAndBroom();

  inGameVoiceManager = nullptr;
  if (engine::GameObject* go = engine::GameObject::Find("PF_InGameVoiceManager"))
    inGameVoiceManager = go->GetComponent<InGameVoiceManager>();
  ingameAM = nullptr;
  if (engine::GameObject* go = engine::GameObject::Find(InGameAnimationManager::kObjectName))
    ingameAM = go->GetComponent<InGameAnimationManager>();

  // Draws from the bounds held at this moment. Those of SetNPCStatusInStageSetting count for the
  // first interval only if that was called before Init.
  timeIntervalForAttackToPlayer = engine::Random::Range(timeIntervalForAttackToPlayerMin, timeIntervalForAttackToPlayerMax);

  if (cpuTailController) {
    // The trail is given moveSpeedMax, so the level values must be loaded by now.
    cpuTailController->Init(moveSpeedMax, this, npcID);
    if (partnerTailController) partnerTailController->Init(moveSpeedMax, this, npcID);
    TailLineOn();
  }
}

void SingleRaceCPU::FindPeers() {
  singleRaceSceneManager = engine::FindObjectOfType<SingleRaceSceneManager>();
  if (!singleRaceSceneManager) engine::Debug::LogWarning("SingleRaceCPU: no SingleRaceSceneManager in the scene");
  flightStatusManager = nullptr;
  if (engine::GameObject* go = engine::GameObject::Find(FlightStatusManager::kObjectName))
    flightStatusManager = go->GetComponent<FlightStatusManager>();
  if (!flightStatusManager)
    engine::Debug::LogWarning("SingleRaceCPU: no \"PF_FlightStatusManager\"; buffs and debuffs do not reach the racers");
  itemUseAIManager = engine::FindObjectOfType<ItemUseAIManager>();
  // The scene's ItemUseAIManager is preferred; without one, another implementer of the interface
  // is accepted.
  itemLife = itemUseAIManager ? InterfaceOf<RacerItemLife>(itemUseAIManager.get()) : FindInterface<RacerItemLife>();
  if (!itemLife) engine::Debug::LogWarning("SingleRaceCPU: no item-use manager in the scene; the racers use no items");
  dealMagicEffectManager = engine::FindObjectOfType<DealMagicEffectManager>();
}

void SingleRaceCPU::InitStateMachine() {
  // The states are built once; a repeated Init reuses them and merely goes back to ADVANCE.
  if (!stateMachine) {
    stateList.push_back(std::make_unique<StateStand>(this));
    stateList.push_back(std::make_unique<StateAdvance>(this));
    stateList.push_back(std::make_unique<StateChaseItem>(this));
    stateMachine = std::make_unique<race::StateMachine<SingleRaceCPU>>();
  }
  ChangeState(SingleRaceCPUState::ADVANCE);
}

void SingleRaceCPU::CreateModelAndBroom() {
  // A second Init keeps the model and broom of the first.
  if (!model) {
    if (const engine::Prefab* p = modelTemplate.get()) {
      engine::GameObject* m = engine::Instantiate(*p, transform()->position(), Quaternion::identity(), transform());
      m->transform()->SetLocalPosition({});
      m->transform()->SetLocalRotation(Quaternion::identity());
      model = m;
    } else {
      engine::Debug::LogError("SingleRaceCPU " + std::to_string(npcID) + ": character model template \"" +
                              modelTemplate.path + "\" is missing");
    }
  }
  if (broom) return;
  engine::GameObject* seat = Util::GetObjectInAllChildren(gameObject(), "BroomPosition");
  if (!seat) engine::Debug::LogWarning("SingleRaceCPU " + std::to_string(npcID) + ": no \"BroomPosition\"; the broom sits on the racer");
  const engine::Prefab* p = broomTemplate.get();
  if (!p) {
    engine::Debug::LogError("SingleRaceCPU " + std::to_string(npcID) + ": broom template \"" + broomTemplate.path +
                            "\" is missing");
    return;
  }
  // Hung on the seat when the racer has one, otherwise on the racer itself, and zeroed so it sits
  // exactly there.
  engine::GameObject* b = engine::Instantiate(*p, seat ? seat->transform() : transform());
  b->transform()->SetLocalPosition({});
  b->transform()->SetLocalEulerAngles({});
  broom = b;
}

void SingleRaceCPU::SetNPCStatus() {
  // Rows set on the racer take precedence over the shared master data.
  const CPURaceStatus* rows = cpuRaceStatus ? cpuRaceStatus : &MasterData::Instance().cpuRaceStatus;
  // Speeds and accelerations are paired by row, so both lists are refused when their lengths
  // differ: 5 speeds with 4 accelerations leave the present tables untouched.
  if (rows->moveSpeedMaxListEveryGameLevelArray.empty() ||
      rows->moveSpeedMaxListEveryGameLevelArray.size() != rows->moveSpeedAccelerationListEveryGameLevelArray.size()) {
    engine::Debug::LogWarning("SingleRaceCPU: no usable \"CPU_Status\" rows; the built-in levels are used");
    return;
  }
  moveSpeedMaxListEveryGameLevelArray = rows->moveSpeedMaxListEveryGameLevelArray;
  moveSpeedAccelerationListEveryGameLevelArray = rows->moveSpeedAccelerationListEveryGameLevelArray;
}

void SingleRaceCPU::LoadLevelValues() {
  // Only rows present in both tables count. The tables can also come from the serialized fields,
  // where nothing here forces equal lengths.
  const int rows = static_cast<int>(std::min(moveSpeedMaxListEveryGameLevelArray.size(),
                                             moveSpeedAccelerationListEveryGameLevelArray.size()));
  // Without rows the top speed is 0, and the cap in AccelerateTowards then holds the racer in
  // place.
  if (rows == 0) {
    moveSpeedMax = 0;
    moveSpeedAcceleration = 0;
    moveSpeedDeceleration = 0.5f;
    return;
  }
  // Levels count from 1: with 5 rows, level 7 uses level 5, which is index 4, and level 0 uses
  // index 0.
  const int level = std::clamp(cpuLevel, 1, rows);
  // This runs on every rank update, so the last level warned about is remembered to avoid the same
  // message each time. A level within the rows clears the memory, and a later excess is reported
  // again.
  if (level != cpuLevel && cpuLevel != lastClampedLevel_)
    engine::Debug::LogWarning("SingleRaceCPU " + std::to_string(npcID) + ": level " + std::to_string(cpuLevel) +
                              " is outside the \"CPU_Status\" rows 1 to " + std::to_string(rows) + "; level " +
                              std::to_string(level) + " is used");
  lastClampedLevel_ = level != cpuLevel ? cpuLevel : kNoClampedLevel;
  moveSpeedMax = moveSpeedMaxListEveryGameLevelArray[static_cast<size_t>(level - 1)];
  moveSpeedAcceleration = moveSpeedAccelerationListEveryGameLevelArray[static_cast<size_t>(level - 1)];
  moveSpeedDeceleration = 0.5f;
}

// ---- Called by the race scene ------------------------------------------------------------

void SingleRaceCPU::RaceSceneUpdate() { RaceSceneUpdateInBase(); }

void SingleRaceCPU::SetRank(int _rank) {
  rank = _rank;
  ChangeCPULevelByRank();
}

int SingleRaceCPU::LevelAddedByRank(int place) const {
  const SingleRaceSceneManager* m = singleRaceSceneManager.get();
  if (!m) return 0;
  switch (place) {
    case 1: return m->npcLevelAddedByRank1;
    case 2: return m->npcLevelAddedByRank2;
    case 3: return m->npcLevelAddedByRank3;
    case 4: return m->npcLevelAddedByRank4;
    default: return 0;
  }
}

void SingleRaceCPU::ChangeCPULevelByRank() {
  // Always counted from the base level, so the additions do not pile up: base 3 with 2 added gives
  // 5, and a later rank that adds 0 gives 3 again. A rank outside 1 to 4 keeps the level of the
  // last valid one.
  if (rank >= 1 && rank <= 4) cpuLevel = cpuLevelBase + LevelAddedByRank(rank);
  // Only the upper end is limited here; LoadLevelValues clamps a level below 1.
  cpuLevel = std::min(cpuLevel, MAX_CPU_LEVEL);
  LoadLevelValues();
}

// Stores the bounds without drawing a new interval, so one already running keeps its length.
void SingleRaceCPU::SetNPCStatusInStageSetting(float intervalMin, float intervalMax, float distanceMin,
                                               float distanceMax, float bulletSpeed) {
  timeIntervalForAttackToPlayerMin = intervalMin;
  timeIntervalForAttackToPlayerMax = intervalMax;
  distancePossibleAttackToPlayerMin = distanceMin;
  distancePossibleAttackToPlayerMax = distanceMax;
  npcBulletSpeed = bulletSpeed;
}

void SingleRaceCPU::SetNPCBulletManager(engine::Component* bulletManager) {
  // The pool is taken by interface. A component that does not offer it is reported here, and the
  // racer then has nothing to fire into.
  npcBulletManager = InterfaceOf<RacerBulletPool>(bulletManager);
  if (bulletManager && !npcBulletManager)
    engine::Debug::LogWarning("SingleRaceCPU " + std::to_string(npcID) + ": \"" + bulletManager->name() +
                              "\" is no racer-bullet pool; the racer does not shoot");
}

void SingleRaceCPU::InitTailLine() {
  if (!cpuTailController) return;
  // Uses the partner's character key when there is a partner, whereas Init passes npcID. Calling
  // this later therefore replaces the id, and also hands over the current top speed.
  const int partnerID = partner ? static_cast<int>(partner->characterKey) : npcID;
  cpuTailController->Init(moveSpeedMax, this, partnerID);
}

int SingleRaceCPU::TotalLapNum() const {
  // The scene's lap count wins over the one given to Init, which serves only when there is no
  // scene manager.
  return singleRaceSceneManager ? singleRaceSceneManager->totalLapNum : totalLap;
}

int SingleRaceCPU::StageIDNum() const { return singleRaceSceneManager ? singleRaceSceneManager->stageIDNum : 0; }

// ---- Read by others ----------------------------------------------------------------------

engine::Transform* SingleRaceCPU::GetBroomTandrilTerminalPosition() const {
  return broom ? broom->transform()->Find("TandrilLineTerminal") : nullptr;
}

// ---- The race step -----------------------------------------------------------------------

Vector3 SingleRaceCPU::AimSpot() const {
  // The spot depends on npcID, so racers can aim at different places on the same pass point.
  // Without a target it is the racer's own position.
  return targetPassPoint ? targetPassPoint->PassPosition(npcID) : transform()->position();
}

void SingleRaceCPU::UpdateStraightRoute() {
  // Stored rather than returned, because the item rules read it later in the same step to decide
  // whether a dash is allowed.
  IsStraighCurrentRoute = passPointManager && targetPassPoint
                              ? passPointManager->CheckStraightCourse(targetPassPoint.get(), STRAIGHT_COURSE_CHECK_DISTANCE)
                              : false;
}

bool SingleRaceCPU::IsArrivedTargetPassPoint() const {
  if (!targetPassPoint) return false;
  const Vector3 pos = transform()->position();
  // Being close to the racer's own spot is enough, even before she crosses the point.
  if (Vector3::Distance(pos, AimSpot()) <= RANGE_TO_JUDGE_AS_ARRIVE_PASS_POINT) return true;
  engine::Transform* p = targetPassPoint->transform();
  // Catches a racer who misses the spot by a wide margin. Measured in the point's axes, z 0.5
  // means she is already beyond it, while -0.5 means it still lies ahead.
  return p->InverseTransformDirection(pos - p->position()).z > 0;
}

void SingleRaceCPU::UpdateMonitorPassPoint() {
  if (isDuringWarp) {
    warpElapsedTime += engine::Time::deltaTime();
    if (warpElapsedTime >= WARP_TIME) {
      warpElapsedTime = 0;
      EndWarp();
    }
    // No arrival check and no animation update during a warp, so the target stays on the exit
    // until it ends.
    return;
  }
  if (IsArrivedTargetPassPoint()) ArrivePassPoint();
  SetMovingState();
}

PassPoint* SingleRaceCPU::NextPassPointAfter(PassPoint* p) {
  PassPoint* next = passPointManager ? passPointManager->GetNextPassPointOfNPC(p) : nullptr;
  if (next) return next;
  // Course data without a way on (a fork without route weights): the next point of the list.
  const size_t n = allPassPointList.size();
  engine::Debug::LogError("SingleRaceCPU " + std::to_string(npcID) + ": no next pass point after \"" +
                          (p ? p->name() : std::string("?")) + "\"; it takes the next one of the list");
  if (n == 0 || !p) return nullptr;
  // A negative list index counts as 0. The step wraps round: with 10 points, index 9 leads to 0
  // and index -1 leads to 1.
  const size_t i = static_cast<size_t>(std::max(0, p->allPassPointListIndex));
  PassPoint* fallback = allPassPointList[(i + 1) % n].get();
  return fallback;
}

void SingleRaceCPU::ArrivePassPoint() {
  PassPoint* p = targetPassPoint.get();
  if (!p) return;
  speedType = static_cast<SpeedType>(static_cast<int>(p->horizontalSpeedAttributes));
  if (p->IsGoalPassPoint) {
    ++laps;
    // True on exactly one lap. isGoal stays set afterwards, while a racer who flies on keeps
    // adding to laps.
    if (laps == TotalLapNum()) {
      isGoal = true;
      engine::Debug::Log("SingleRaceCPU " + std::to_string(npcID) + ": goal after " + std::to_string(laps) + " laps");
    }
    // After a lap the racer aims past the first point at once.
    PassPoint* first = allPassPointList.empty() ? nullptr : allPassPointList.front().get();
    targetPassPoint = first ? NextPassPointAfter(first) : nullptr;
  } else if (p->isWarpEntrance) {
    StartWarp(p);
  } else {
    targetPassPoint = NextPassPointAfter(p);
  }
}

void SingleRaceCPU::StartWarp(PassPoint* entrance) {
  if (!entrance) return;
  PassPoint* exit = NextPassPointAfter(entrance);
  // Without an exit nothing has been changed yet: the racer flies on and the entrance remains its
  // target.
  if (!exit) return;
  isDuringWarp = true;
  warpElapsedTime = 0;
  targetPassPoint = exit;
  // The velocity is turned by the difference between the two points. With the entrance at yaw 90
  // and the exit at yaw 180 it turns by 90 degrees, so she leaves at the angle at which she came
  // in.
  const Vector3 turn = exit->transform()->eulerAngles() - entrance->transform()->eulerAngles();
  moveVector = Quaternion::Euler(turn) * moveVector;
  // Switched off before the jump, so that no trail is drawn across the gap.
  TailLineOff();
  transform()->SetPositionAndRotation(exit->transform()->position(), exit->transform()->rotation());
}

void SingleRaceCPU::EndWarp() {
  // Also clears the trail, which would otherwise still hold points from before the jump.
  TailLineOn();
  isDuringWarp = false;
}

bool SingleRaceCPU::IsCourseRound() const { return targetPassPoint && targetPassPoint->IsGoalPassPoint; }

void SingleRaceCPU::AccelerateTowards(Vector3 point) {
  buffMaxSpeedFactor = 1;
  // The id is used as an index into the condition table, so one outside it keeps the neutral
  // factor of 1.
  if (flightStatusManager && npcID >= 0 && npcID < FlightStatusManager::RacerCount)
    buffMaxSpeedFactor = flightStatusManager->conditionCoefMaxSpeed[static_cast<size_t>(npcID)];
  const float dt = engine::Time::deltaTime();
  // The factor scales both the acceleration and the cap, so a buffed racer gains speed faster and
  // also reaches a higher top speed.
  moveVector += (point - transform()->position()).normalized() * moveSpeedAcceleration * buffMaxSpeedFactor * dt;
  moveSpeed = moveVector.magnitude();
  const float cap = moveSpeedMax * buffMaxSpeedFactor;
  // Scales the whole vector, so the direction is kept: at speed 12 with a cap of 10 every
  // component is multiplied by 10/12. When a buff ends, the lower cap takes effect at the next
  // call.
  if (moveSpeed > cap) moveVector = moveSpeed > 0 ? moveVector * (cap / moveSpeed) : Vector3{};
}

void SingleRaceCPU::ApplyDrag() {
  // Takes off a share of the velocity, so fast racers lose more. With a deceleration of 0.5, a
  // coefficient of 1 and a frame of 0.02 s the share is 1 percent.
  moveVector -= moveVector * moveSpeedDeceleration * coefficientMoveSpeedDeceleration * engine::Time::deltaTime();
}

void SingleRaceCPU::FaceVelocity() {
  const Quaternion look = Quaternion::LookRotation(moveVector.normalized(), Vector3::up());
  // No roll: a racer flies level about her own forward axis.
  const Vector3 e = look.eulerAngles();
  transform()->SetRotation(Quaternion::Euler(e.x, e.y, 0));
}

void SingleRaceCPU::Move() { transform()->SetPosition(transform()->position() + moveVector * engine::Time::deltaTime()); }

namespace {
// Degrees between two vectors; 0 for a zero-length one.
float AngleBetween(Vector3 a, Vector3 b) {
  const float denom = a.magnitude() * b.magnitude();
  // Written as a negation so that a NaN length is caught along with zero.
  if (!(denom > 0)) return 0;
  // Rounding can push the quotient slightly beyond 1, where acos has no result; hence the clamp.
  const float c = std::acos(std::clamp(Vector3::Dot(a, b) / denom, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
  return std::isnan(c) ? 0 : c;
}
}  // namespace

void SingleRaceCPU::SetMovingState() {
  const Vector3 a = moveVector;
  const Vector3 f = transform()->forward();
  const Vector3 ah{a.x, 0, a.z}, fh{f.x, 0, f.z};
  float h = AngleBetween(ah, fh);
  // The sign tells on which side of the flight direction the nose points. Facing +z while flying
  // towards (1, 0, 1) gives a negative y and h = -45: the nose is left of the path, a left turn.
  if (Vector3::Cross(ah, fh).y < 0) h = -h;
  // An angle of half the conversion range gives 0.5; beyond the full range the level stays at -1
  // or 1.
  leftAndRightRotationAnimationLevel = std::clamp(h / LEFT_ANT_RIGHT_ROTATION_ANIMATION_LEVEL_CONVERSION_RANGE, -1.0f, 1.0f);
  float v = AngleBetween(a, Vector3{a.x, f.y, a.z});
  if (a.y < f.y) v = -v;
  risingAndDescendingAnimationLevel = std::clamp(v / RISING_AND_DESCENDING_ANIMATION_LEVEL_CONVERSION_RANGE, -1.0f, 1.0f);

  const float hAbs = std::fabs(h), vAbs = std::fabs(v);
  // Judged by the angle itself, not by the clamped level. Within the tolerance, its limit
  // included, the racer counts as flying straight; outside it the sign decides.
  movingStateHorizontal = hAbs <= JUDGMENT_ANGLE_RANGE_FOR_STRAIGHT_AHEAD_HORIZONTAL ? MovingStateHorizontal::STRAIGHT
                          : h > 0                                                  ? MovingStateHorizontal::TURNING_RIGHT
                                                                                   : MovingStateHorizontal::TURNING_LEFT;
  movingStateVartical = vAbs <= JUDGMENT_ANGLE_RANGE_FOR_STRAIGHT_AHEAD_VARTICAL ? MovingStateVartical::STRAIGHT
                        : v > 0                                                ? MovingStateVartical::RISING
                                                                               : MovingStateVartical::DESCENDING;
}

void SingleRaceCPU::TailLineOn() {
  // The partner's trail depends on the racer's own: without the latter, neither is touched.
  if (!cpuTailController) return;
  cpuTailController->gameObject()->SetActive(true);
  // Cleared on every switch-on, so the line starts afresh at the present position.
  cpuTailController->ClearTailLine();
  if (partnerTailController) {
    partnerTailController->gameObject()->SetActive(true);
    partnerTailController->ClearTailLine();
  }
}

void SingleRaceCPU::TailLineOff() {
  if (!cpuTailController) return;
  cpuTailController->gameObject()->SetActive(false);
  if (partnerTailController) partnerTailController->gameObject()->SetActive(false);
}

// ---- Items and attacks -------------------------------------------------------------------

bool SingleRaceCPU::IsApproachedTheItemGeneratePoint() {
  // Without an item-life object no point is ever near, so the racer does not leave StateAdvance
  // for a chase.
  return itemLife ? itemLife->IsApproachedTheItemGeneratePoint(*this) : false;
}
void SingleRaceCPU::AimForItem() {
  if (itemLife) itemLife->AimForItem(*this);
}
bool SingleRaceCPU::IsPassedTargetItemGeneratePoint() {
  // True without an item-life object, so that a chase could not last for ever.
  return itemLife ? itemLife->IsPassedTargetItemGeneratePoint(*this) : true;
}
void SingleRaceCPU::TryUseMagic() {
  if (itemLife) itemLife->TryUseMagic(*this);
}
void SingleRaceCPU::AttackToPlayer() {
  if (itemLife) itemLife->AttackToPlayer(*this);
}
void SingleRaceCPU::releaseUsedMagic() {
  // Clears the same two fields as a spent item does; the hold timer is reset by the next
  // TryUseMagic.
  hasItem = false;
  hasItemID = 0;
}

// ---- Offered, not called by the game -----------------------------------------------------

void SingleRaceCPU::ToStandState() { ChangeState(SingleRaceCPUState::STAND); }

void SingleRaceCPU::SpeedClarification() {
  // Speed over the distance flown since the last call.
  const Vector3 pos = transform()->position();
  const float dt = engine::Time::deltaTime();
  // The first call has no earlier position and only stores one. A frame time of 0 keeps the
  // previous result instead of dividing by it. Flying 2 units in 0.1 s gives 20.
  if (isStartMeasurement && dt > 0) speedMeasurementTimeNum = Vector3::Distance(pos, prePosition) / dt;
  prePosition = pos;
  isStartMeasurement = true;
}

float SingleRaceCPU::HorizontalAngleOfTargetObject(Vector3 target) const {
  // In the racer's own axes, so 0 is straight ahead and positive is to the right: a local offset
  // of (1, 0, 1) gives 45, and one directly behind gives 180 in size.
  const Vector3 d = transform()->InverseTransformDirection(target - transform()->position());
  return std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
}

float SingleRaceCPU::VerticalAngleToTargetPositionSeenFromMyAngle(Vector3 target) const {
  // Measured from the racer's own axes, so her tilt counts: with the nose 30 degrees up, a target
  // ahead at her own height gives about -30.
  const Vector3 d = transform()->InverseTransformDirection(target - transform()->position());
  return std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * engine::Mathf::Rad2Deg;
}

float SingleRaceCPU::VerticalAngleToTargetPositionSeenFromMyPosition(Vector3 target) const {
  // The offset stays in world axes, so her tilt does not matter and a target at her own height
  // gives 0.
  const Vector3 d = target - transform()->position();
  return std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * engine::Mathf::Rad2Deg;
}

float SingleRaceCPU::DotProduct(Vector3 a, Vector3 b) { return Vector3::Dot(a, b); }

void SingleRaceCPU::Fields(engine::Archive& ar) {
  ar("npcID", npcID);
  // The two tables stored here are the levels SetNPCStatus falls back on when the master rows
  // cannot be used.
  ar("moveSpeedMaxListEveryGameLevelArray", moveSpeedMaxListEveryGameLevelArray);
  ar("moveSpeedAccelerationListEveryGameLevelArray", moveSpeedAccelerationListEveryGameLevelArray);
  ar("timeIntervalForAttackToPlayerMin", timeIntervalForAttackToPlayerMin);
  ar("timeIntervalForAttackToPlayerMax", timeIntervalForAttackToPlayerMax);
  ar("diffFiringPosAndSelfPosInRightOfPlayer", diffFiringPosAndSelfPosInRightOfPlayer);
  ar("diffFiringPosAndSelfPosInLeftOfPlayer", diffFiringPosAndSelfPosInLeftOfPlayer);
  ar("coefficientMoveSpeedDeceleration", coefficientMoveSpeedDeceleration);
  ar("cpuTailController", cpuTailController);
  ar("partnerTailController", partnerTailController);
}
