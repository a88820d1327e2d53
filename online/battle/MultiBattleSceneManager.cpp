/*
 * Runs an online round from joining a room to the results. Init connects, and the room callbacks
 * create the local player; state changes travel through the StateChanged event. The master client
 * decides: it starts the round, watches time and survivors in Update, scores kills, spawns boxes
 * and attack objects and sends the results, while other clients send it requests that
 * OnNetworkCall unpacks. The player list, sorted by actor number, gives ids and start points, and
 * scoreDictionary keeps a row per actor. After a master change, OnMasterClientSwitched prepares
 * the new master for the same work.
 */
#include "online/battle/MultiBattleSceneManager.h"

#include <algorithm>
#include <cmath>

#include "core/masterdata/RuntimeStatusUpdateFromSpreadSheetsService.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/dialog/SystemDialogManager.h"
#include "engine/Archive.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "online/NetworkRoomManager.h"
#include "online/battle/BattleWire.h"
#include "online/battle/MultiBattleEnemyLarge.h"
#include "online/battle/MultiBattleEnemyMedium.h"
#include "online/battle/EnemySyncController.h"
#include "online/battle/MultiBattleMiniMapUI.h"
#include "online/battle/MultiPlayerMapManager.h"
#include "online/battle/NetworkAttackObject.h"
#include "online/battle/NetworkPickupObject.h"
#include "online/battle/PlayerSyncController.h"

ENGINE_REGISTER_COMPONENT(MultiBattleSceneManager)

using engine::Debug;
using engine::NetworkService;

namespace {

constexpr const char* kItemBoxResource = "PF_MultiplayerItem_ItemBox";

struct Statics {
  // Shared by all code that asks for StateChanged and not owned by a manager, which is why Dispose
  // and OnDestroy clear it: handlers left in it would hold a pointer to a destroyed manager.
  NetworkEvent<MultiBattleState> stateChanged;
};
Statics& St() { return engine::detail::Local<Statics>(); }

// The least time between two accepted requests of one attack kind from one player: the
// attack's own reload, less a frame's worth for clocks that differ a little.
double RequestInterval(int attackType, float reload) {
  switch (attackType) {
    case static_cast<int>(NetworkAttackObject::AttackType::LockOn): return 5.0 - 0.25;
    // A reload of 0.5 s lets a request through every 0.45 s. The floor of 0 keeps a reload under
    // 0.05 s from giving a negative interval.
    case static_cast<int>(NetworkAttackObject::AttackType::MagicBullet): return std::max(0.0, static_cast<double>(reload) - 0.05);
    default: return 1.0;
  }
}

}  // namespace

// Adds to the score and to the counter of that size together, so the two stay in step: 2 large and
// 1 small make 2 * 100 + 800 = 1000. Unknown types change nothing.
void MultiBattleSceneManager::Score::AddKillCount(int enemyType) {
  switch (enemyType) {
    case static_cast<int>(MultiBattleEnemyType::Large): largeEnemyKillCount += 1; score += 100; break;
    case static_cast<int>(MultiBattleEnemyType::Medium): mediumEnemyKillCount += 1; score += 300; break;
    case static_cast<int>(MultiBattleEnemyType::Small): smallEnemyKillCount += 1; score += 800; break;
    default: break;
  }
}

NetworkEvent<MultiBattleState>& MultiBattleSceneManager::StateChanged() { return St().stateChanged; }

void MultiBattleSceneManager::Fields(engine::Archive& ar) {
  BaseMasterSceneManager::Fields(ar);
  ar("playerTemplate", playerTemplateName);
  ar("multiBattleMiniMap", multiBattleMiniMap);
  multiBattleSettings.Fields(ar);
}

// Starting values only; TakeRefreshedSettings or SceneReset(settings) may replace them later.
void MultiBattleSceneManager::Awake() { multiBattleSettings = MultiBattleSettings::Stored(); }

engine::Task<> MultiBattleSceneManager::SceneInit() {
  if (auto* cam = engine::Camera::main()) cam->farClipPlane = 5000.0f;
  // Update holds back until the settings refresh is done or given up. With no refresh object, or
  // one without the service, there is nothing to wait for, so the flag is set at once.
  engine::GameObject* refresh = engine::GameObject::Find(kRefreshObjectName);
  if (!refresh) {
    isRuntimeStatusUpdateCompleteOrGiveUp = true;
  } else {
    runtimeStatusUpdateFromSpreadSheetsService = refresh->GetComponent<RuntimeStatusUpdateFromSpreadSheetsService>();
    isExistRuntimeStatusUpdateFromSpreadSheetsService = static_cast<bool>(runtimeStatusUpdateFromSpreadSheetsService);
    if (!isExistRuntimeStatusUpdateFromSpreadSheetsService) isRuntimeStatusUpdateCompleteOrGiveUp = true;
  }
  co_return;
}

void MultiBattleSceneManager::SceneStart() {
  // Init adds handlers and starts the connection, so it must not run twice.
  if (!isInit) Init();
}

void MultiBattleSceneManager::Dispose() {
  StateChanged().Clear();
  playerListOwner_.Clear();
}

void MultiBattleSceneManager::OnDestroy() {
  StateChanged().Clear();
  playerListOwner_.Clear();
  for (auto& t : playTimers_)
    if (t) t->Kill();
  playTimers_.clear();
}

void MultiBattleSceneManager::Init() {
  isInit = true;
  if (multiBattleMiniMap) multiBattleMiniMap->Init();
  // Pop points, in the engine's order.
  itemPopPointArray.clear();
  engine::ForEachObjectInScenes(false, [&](engine::GameObject* go) {
    if (go->name().find("ItemPopPoint") != std::string::npos) itemPopPointArray.push_back(go);
    return true;
  });
  // One slot per pop point at the same index, empty until PopItemAt puts a box there.
  popItemArray.assign(itemPopPointArray.size(), engine::Ref<engine::GameObject>());

  networkView = GetComponent<engine::NetworkView>();
  if (!networkView) networkView = gameObject()->AddComponent<engine::NetworkView>();
  // The manager's view and the ghosts' are scene views: the same ids on every client.
  networkView->Assign(kSceneView, 0, 0, true);

  // SetState does not write currentState_ itself; this handler does, so it has to be added before
  // any state change is raised. Start, Play and End each restart the clock, so in Play the round
  // time counts from the start of Play, not from the countdown.
  handlers_.push_back(StateChanged().Add([this](MultiBattleState s) {
    currentState_ = s;
    if (s == MultiBattleState::Start || s == MultiBattleState::Play || s == MultiBattleState::End)
      roundStartTimeStamp = static_cast<int>(NetworkService::ServerTimestamp());
  }));
  SetState(MultiBattleState::None);

  NetworkRoomManager::ConnectToMasterServer();
  // The steps chain through callbacks: connected, then join a random room, or create one if that
  // fails, then JoinedRoom creates the player.
  handlers_.push_back(NetworkRoomManager::ConnectedToMaster().Add([] { NetworkRoomManager::JoinRandomRoom(0, false); }));
  handlers_.push_back(NetworkRoomManager::JoinRandomFailed().Add(
      [](int16_t, const std::string&) { NetworkRoomManager::CreateRandomRoom(0, false); }));
  handlers_.push_back(NetworkRoomManager::JoinedRoom().Add([this] { OnJoinedRoom(); }));
  handlers_.push_back(NetworkRoomManager::PlayerLeftRoom().Add([this](const engine::NetworkPlayer& p) { OnPlayerLeftRoom(p); }));
  handlers_.push_back(
      NetworkRoomManager::MasterClientSwitched().Add([this](const engine::NetworkPlayer& p) { OnMasterClientSwitched(p); }));
  handlers_.push_back(NetworkRoomManager::Disconnected().Add([this](net::DisconnectCause cause) {
    Debug::LogWarning("Disconnected: the battle returns to the title");
    // Stops incoming messages while the dialog is up and the scene is about to be left.
    NetworkRoomManager::SetMessageQueueRunning(false);
    // Told first, then taken back to the title once the dialog is closed (or at once without one).
    auto toTitle = [] {
      if (GameManager* gm = GameInstance::GameManager())
        gm->MasterSceneLoad(ISMS_SceneType::MS_TitleScreen_ja_JP, SC_SceneType::None, true);
    };
    if (SystemDialogManager* dialogs = GameInstance::SystemDialogManager()) dialogs->ShowText(StringID::ERROR_MULTI_SERVER_NOT_CONNECTED, false, nullptr, toTitle);
    else toTitle();
  }));
  // Ties the subscriptions to this component's lifetime, since their lambdas capture this.
  for (auto& h : handlers_) h.AddTo(*this);

  // The setting is a fractional number; its fraction is cut off, so 1.9 selects type 1.
  const int laser = static_cast<int>(std::trunc(multiBattleSettings.laserType));
  currentUseLaserType = static_cast<UseLaserType>(laser);

  multiBattleEnemyList.clear();
  enemyLife_.clear();
  // The manager has kSceneView itself, so the ghosts take the ids after it, first the large ones,
  // then the medium. Every client must find the ghosts in the same order, or one id would mean
  // different ghosts on different machines.
  int view = kSceneView + 1;
  auto take = [&](auto* ghost) {
    ghost->Init(playerListOwner_.Ref());
    multiBattleEnemyList.push_back(ghost);
    // Pushed together with multiBattleEnemyList, because LiveEnemies uses entry i here to tell
    // whether ghost i still exists.
    enemyLife_.push_back(ghost);
    if (auto* sync = ghost->template GetComponent<EnemySyncController>()) {
      auto* nv = sync->template GetComponent<engine::NetworkView>();
      if (!nv) nv = ghost->gameObject()->template AddComponent<engine::NetworkView>();
      // Ids stop short of kViewsPerActor; a ghost beyond that is listed but gets no id here. One
      // without an EnemySyncController uses up no id.
      if (view < net::kViewsPerActor) nv->Assign(view++, 0, 0, true);
    }
  };
  for (auto* g : engine::FindObjectsOfType<MultiBattleEnemyLarge>()) take(g);
  for (auto* g : engine::FindObjectsOfType<MultiBattleEnemyMedium>()) take(g);
}

void MultiBattleSceneManager::SetState(MultiBattleState state) {
  // Repeating the current state raises nothing, so a second SyncGameState neither restarts the
  // clock nor sends the results again.
  if (state == currentState_) return;
  StateChanged().Raise(state);
}

void MultiBattleSceneManager::RPCGameState(MultiBattleState state) {
  if (!networkView) return SyncGameState(state);
  // Sent to all, the master included, so the master's own state changes through the same
  // SyncGameState as everyone else's. Without a view the change stays local.
  networkView->RPC(kComponent, "SyncGameState", net::RpcTarget::All, {static_cast<int32_t>(state)});
}

void MultiBattleSceneManager::SyncGameState(MultiBattleState state) {
  Debug::Log("SyncGameState = " + engine::EnumName(state));
  SetState(state);
}

int MultiBattleSceneManager::GetRoundTime() const { return RoundTimeBetween(NetworkService::ServerTimestamp(), roundStartTimeStamp); }

// A snapshot of plain pointers in list order without the empty refs. It is meant for use straight
// away, as the pointers do not notice a player being destroyed.
std::vector<PlayerSyncController*> MultiBattleSceneManager::Listed() const {
  std::vector<PlayerSyncController*> out;
  for (auto& p : playerSyncControllerList)
    if (p) out.push_back(p.get());
  return out;
}

void MultiBattleSceneManager::Prune() {
  // Drops players whose object is gone. Callers run it first where they dereference entries
  // without testing them or derive ids from the list order.
  std::erase_if(playerSyncControllerList, [](const engine::Ref<PlayerSyncController>& p) { return !p; });
}

MultiPlayerMapManager* MultiBattleSceneManager::Map() const { return engine::FindObjectOfType<MultiPlayerMapManager>(); }

engine::Vector3 MultiBattleSceneManager::StartPoint(size_t i) const {
  auto* map = Map();
  if (!map || map->startPositionArray.empty()) return {};
  // More players than start points: they share them in turn.
  const size_t n = map->startPositionArray.size();
  if (i >= n) Debug::LogWarning("start point " + std::to_string(i) + " of " + std::to_string(n) + ": point " + std::to_string(i % n) + " is shared");
  // With 4 points, player index 5 gets point 1. No map, no points or an empty entry gives the
  // origin.
  auto& p = map->startPositionArray[i % n];
  return p ? p->transform()->position() : engine::Vector3{};
}

void MultiBattleSceneManager::OnJoinedRoom() {
  SetState(MultiBattleState::Wait);
  engine::GameObject* go = NetworkRoomManager::InstantiateObject(playerTemplateName, {0, 0, 0}, engine::Quaternion::identity());
  playerObject = go;
  // The player object is created by each client for itself; the master's duties are set up only
  // after that, in the same callback.
  if (go)
    if (auto* p = go->GetComponent<PlayerSyncController>()) p->OnCreated();
  if (NetworkService::IsMasterClient()) InitMasterClient();
}

void MultiBattleSceneManager::InitMasterClient() {
  Debug::Log("InitMasterClient()");
  // The old subscription goes first, so a client that becomes master again still has just one end
  // handler and sends the results once.
  endHandler_.Dispose();
  endHandler_ = StateChanged().Add([this](MultiBattleState s) { OnStateChangedEnd(s); });
  endHandler_.AddTo(*this);
  SceneReset();
}

void MultiBattleSceneManager::SetPlayerController(PlayerSyncController* player) {
  if (!player) return;
  // Needed before the sort below, whose comparison dereferences every entry.
  Prune();
  for (auto& p : playerSyncControllerList) {
    if (p.get() == player) {
      Debug::Log("playerSyncControllerList.Contains = true");
      return;
    }
  }
  if (playerSyncControllerList.size() >= static_cast<size_t>(kMaxPlayers)) {
    Debug::LogWarning("more than " + std::to_string(kMaxPlayers) + " battle players: " + player->name() + " is not listed");
    return;
  }
  playerSyncControllerList.push_back(player);
  // Players are ordered by actor number, whatever order their objects arrive in, so the list order
  // is the same on every client.
  std::stable_sort(playerSyncControllerList.begin(), playerSyncControllerList.end(),
                   [](const auto& a, const auto& b) { return a->OwnerActorNr() < b->OwnerActorNr(); });
  if (NetworkService::IsMasterClient()) {
    auto listed = Listed();
    // A newcomer can shift the others, so all ids and positions are sent again. Actors 2 and 5
    // have ids 1 and 2; if actor 3 is added between them, it gets id 2 and actor 5 gets id 3.
    for (size_t i = 0; i < listed.size(); ++i) {
      listed[i]->RPCSetPosition(StartPoint(i));
      listed[i]->RPCInitState(static_cast<int>(i) + 1);
    }
    player->RPCSetUIType(MultiBattleState::Wait);
  }
  const int actor = player->OwnerActorNr();
  Debug::Log("Add OwnerActorNr = " + std::to_string(actor));
  // A row that already exists is kept with its score.
  if (!ScoreOf(actor)) scoreDictionary.emplace_back(actor, Score{});
}

PlayerSyncController* MultiBattleSceneManager::GetPlayerSyncControllerByOwnerID(int ownerId) const {
  for (auto& p : playerSyncControllerList)
    if (p && p->OwnerActorNr() == ownerId) return p.get();
  return nullptr;
}

void MultiBattleSceneManager::SetMiniMapPlayer(PlayerSyncController* player, int iconType) {
  if (multiBattleMiniMap) multiBattleMiniMap->AddIcon(player, iconType, player ? player->PlayerIdNum : -1);
}

const MultiBattleSceneManager::Score* MultiBattleSceneManager::ScoreOf(int actor) const {
  for (auto& [a, s] : scoreDictionary)
    if (a == actor) return &s;
  return nullptr;
}

void MultiBattleSceneManager::SceneReset(const MultiBattleSettings& settings) {
  multiBattleSettings = settings;
  SceneReset();
}

void MultiBattleSceneManager::SceneReset() {
  if (!NetworkService::IsMasterClient()) return;
  Prune();
  auto listed = Listed();
  for (size_t i = 0; i < listed.size(); ++i) {
    listed[i]->RPCInitState(static_cast<int>(i) + 1);
    listed[i]->RPCSetPosition(StartPoint(i));
    listed[i]->RPCSetUIType(MultiBattleState::Wait);
  }
  SetState(MultiBattleState::Wait);
  // Zeroed before the new subscriptions are made: 0 is neither past the round time nor exactly one
  // survivor, so a reset alone ends no round.
  remainingTimeProperty.SetValue(0);
  alivePlayerCountProperty.SetValue(0);
  // The watchers of the previous reset are dropped here; otherwise each reset would add another
  // pair that could end the round.
  for (auto& s : masterClinetRPList) s.Dispose();
  masterClinetRPList.clear();
  for (auto& [actor, row] : scoreDictionary) row.Reset();
  SendPlayerScore();

  // The flag is shared by copies of the lambda and new for each reset. Update keeps setting new
  // times past the limit until the state changes, and without the flag each would send End again.
  auto fired = std::make_shared<bool>(false);
  auto endOnce = [this, fired] {
    if (*fired) return;
    *fired = true;
    if (currentState_ == MultiBattleState::Play) RPCGameState(MultiBattleState::End);
  };
  // The property holds the milliseconds elapsed since Play began, not those left, so passing
  // roundMaxTime ends the round.
  masterClinetRPList.push_back(remainingTimeProperty.Subscribe([this, endOnce](const int& ms) {
    if (static_cast<float>(ms) > multiBattleSettings.roundMaxTime) endOnce();
  }));
  // A lone player would count as the last survivor from the first frame, so this rule is set only
  // when at least two players are listed at the reset. It fires at exactly 1 alive, not at 0.
  if (listed.size() >= 2) {
    auto firedAlive = std::make_shared<bool>(false);
    masterClinetRPList.push_back(alivePlayerCountProperty.Subscribe([this, firedAlive](const int& n) {
      if (n != 1 || *firedAlive) return;
      *firedAlive = true;
      if (currentState_ == MultiBattleState::Play) RPCGameState(MultiBattleState::End);
    }));
  }
  for (auto& s : masterClinetRPList) s.AddTo(*this);
}

void MultiBattleSceneManager::RoundStart() {
  if (!NetworkService::IsMasterClient()) {
    // The round is the master's: ask it.
    if (networkView && NetworkService::InRoom()) networkView->RPC(kComponent, "RequestRoundStart", net::RpcTarget::MasterClient);
    return;
  }
  // Relies on the order of the enum: a state after Wait refuses a new start, so a repeated request
  // does not restart a running round.
  if (currentState_ > MultiBattleState::Wait) return;
  Prune();
  RPCGameState(MultiBattleState::Start);
  auto listed = Listed();
  for (size_t i = 0; i < listed.size(); ++i) listed[i]->RPCSetPosition(StartPoint(i));
  ItemPop();
  for (auto* p : listed) p->RPCSetUIType(MultiBattleState::Play);
  for (auto* p : listed) p->RPCCountDownStart(3);
  SchedulePlay(kPlayDelaySeconds);
}

void MultiBattleSceneManager::SchedulePlay(float seconds) {
  // Play begins through the same RPC as the other states, once the delay is over; the max turns a
  // negative rest into an immediate start.
  auto timer = engine::Tweens::DelayedCall(std::max(0.0f, seconds), [this] { RPCGameState(MultiBattleState::Play); }, true);
  timer->SetLink(this);
  // Finished timers are dropped here so the list does not grow with each round; OnDestroy kills
  // those still running.
  std::erase_if(playTimers_, [](const engine::TweenPtr& t) { return !t || !t->IsActive(); });
  playTimers_.push_back(timer);
}

void MultiBattleSceneManager::RoundEnd() {
  if (currentState_ == MultiBattleState::Play) RPCGameState(MultiBattleState::End);
}

void MultiBattleSceneManager::OnStateChangedEnd(MultiBattleState state) {
  // Subscribed by InitMasterClient, it still tests for the master, as the subscription stays if
  // the role moves to another client.
  if (state != MultiBattleState::End || !NetworkService::IsMasterClient()) return;
  Prune();
  auto listed = Listed();
  for (size_t i = 0; i < listed.size(); ++i) listed[i]->RPCSetPosition(StartPoint(i));
  // Ranks are worked out in here, so it has to come before BuildScoreText, which puts them into
  // the result text.
  SendPlayerScore();
  const std::string text = BuildScoreText();
  for (auto* p : listed) {
    p->RPCSetUIType(MultiBattleState::End);
    p->RPCSetResultData(text);
  }
}

void MultiBattleSceneManager::TakeRefreshedSettings() {
  // The refresh updates the shared rows in place; the round runs with the settings row as it
  // now is (refreshed, or as it was when the wait was given up).
  auto* service = runtimeStatusUpdateFromSpreadSheetsService.get();
  if (!service || service->multiBattleSettingsArray.empty() || !service->multiBattleSettingsArray.front()) return;
  // Copies the first row, so later changes to the shared row do not reach a running round.
  multiBattleSettings = *service->multiBattleSettingsArray.front();
}

void MultiBattleSceneManager::Update() {
  if (!isRuntimeStatusUpdateCompleteOrGiveUp) {
    runtimeStatusUpdateElapsedTime += engine::Time::deltaTime();
    // Goes on when the refresh is done or after kRuntimeUpdateWaitSeconds, whichever comes first;
    // the settings row is taken in both cases. Until then none of the master's work below runs.
    if ((runtimeStatusUpdateFromSpreadSheetsService && runtimeStatusUpdateFromSpreadSheetsService->isRuntimeUpdateDone) ||
        runtimeStatusUpdateElapsedTime >= kRuntimeUpdateWaitSeconds) {
      isRuntimeStatusUpdateCompleteOrGiveUp = true;
      TakeRefreshedSettings();
    } else {
      return;
    }
  }
  if (!NetworkService::IsMasterClient()) return;
  Prune();
  // The master's state and, in play, the players still flying: logged when they change, not
  // every frame, so that the log stays one a person can follow.
  if (currentState_ != loggedState_) {
    loggedState_ = currentState_;
    Debug::Log(engine::EnumName(currentState_));
  }
  if (currentState_ != MultiBattleState::Play) {
    // No real count is -1, so the first count of the next round is logged even if it equals the
    // last one.
    loggedAlive_ = -1;
    return;
  }
  int alive = 0;
  for (auto& p : playerSyncControllerList)
    if (p->HpNum() > 0) ++alive;
  if (alive != loggedAlive_) {
    loggedAlive_ = alive;
    Debug::Log("Alive Count = " + std::to_string(alive));
  }
  // Setting the two values is what can end the round, through the subscriptions made in
  // SceneReset.
  alivePlayerCountProperty.SetValue(alive);
  remainingTimeProperty.SetValue(GetRoundTime());
  // The totals text goes out every 60th frame, not every frame, to limit the traffic; kills send
  // it at once through SendPlayerScore.
  if (engine::Time::frameCount() % 60 == 0) {
    const std::string text = BuildScoreText();
    for (auto& p : playerSyncControllerList) p->RPCSetTotalData(text);
  }
}

int MultiBattleSceneManager::CalcuTotalScoreAndRank(std::vector<std::pair<int, Score>>& rows, const std::vector<int>& listedActors) {
  int total = 0;
  int highest = 0;
  bool any = false;
  for (auto& [actor, row] : rows) {
    // Only actors with a listed player count towards the total and the highest score.
    if (std::find(listedActors.begin(), listedActors.end(), actor) == listedActors.end()) continue;
    total += row.score;
    highest = any ? std::max(highest, row.score) : row.score;
    any = true;
  }
  Debug::Log("Total Score = " + std::to_string(total));
  if (!any) return total;
  // Dense ranks over the distinct scores, highest first (the walk visits values, not rows).
  std::vector<int> values;
  for (auto& [actor, row] : rows) values.push_back(row.score);
  std::sort(values.begin(), values.end(), std::greater<>());
  // Equal scores share a rank and the next one follows without a gap: 300, 100 and 100 give 1, 2
  // and 2.
  values.erase(std::unique(values.begin(), values.end()), values.end());
  int rank = 1;
  for (int v : values) {
    // A value above the highest listed score can only belong to an unlisted actor, so it is passed
    // over without using up a rank. Negative scores keep the rank they had.
    if (v > highest || v < 0) continue;
    for (auto& [actor, row] : rows)
      if (row.score == v) row.rank = rank;
    ++rank;
  }
  return total;
}

std::string MultiBattleSceneManager::BuildScoreText() const {
  // Entries in id order (the panels match entries to rows by id).
  std::vector<std::pair<int, std::string>> entries;
  for (auto& [actor, row] : scoreDictionary) {
    PlayerSyncController* p = GetPlayerSyncControllerByOwnerID(actor);
    if (!p) continue;  // a row without a listed player is skipped
    // One entry reads name, large, medium and small kills, score, rank, closed by a slash: two
    // large and one small kill in first place give "Player_1,2,0,1,1000,1/". Receivers that split
    // the text depend on this order.
    entries.emplace_back(p->PlayerIdNum, "Player_" + std::to_string(p->PlayerIdNum) + "," + std::to_string(row.largeEnemyKillCount) + "," +
                                             std::to_string(row.mediumEnemyKillCount) + "," + std::to_string(row.smallEnemyKillCount) + "," +
                                             std::to_string(row.score) + "," + std::to_string(row.rank) + "/");
  }
  std::stable_sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::string text;
  for (auto& e : entries) text += e.second;
  return text;
}

void MultiBattleSceneManager::SendPlayerScore() {
  Debug::Log("SendPlayerScore");
  std::vector<int> listedActors;
  for (auto& p : playerSyncControllerList)
    if (p) listedActors.push_back(p->OwnerActorNr());
  // Writes the ranks into scoreDictionary as well as returning the total, so the text has to be
  // built after it.
  const int total = CalcuTotalScoreAndRank(scoreDictionary, listedActors);
  const std::string text = BuildScoreText();
  for (auto* p : Listed()) {
    const Score* row = ScoreOf(p->OwnerActorNr());
    p->RPCSetScoreData(row ? row->score : 0, total);
    p->RPCSetTotalData(text);
  }
}

void MultiBattleSceneManager::ScoreKill(int attackerActor, int enemyType) {
  // Kills outside Play score nothing, so a ghost dying in the countdown or after the end leaves
  // the result as it is.
  if (!NetworkService::IsMasterClient() || currentState_ != MultiBattleState::Play) return;
  bool found = false;
  for (auto& [actor, row] : scoreDictionary) {
    if (actor != attackerActor) continue;
    row.AddKillCount(enemyType);
    found = true;
  }
  if (found) SendPlayerScore();
}

std::vector<MultiBattleEnemy*> MultiBattleSceneManager::LiveEnemies() const {
  std::vector<MultiBattleEnemy*> out;
  for (size_t i = 0; i < multiBattleEnemyList.size() && i < enemyLife_.size(); ++i)
    if (enemyLife_[i]) out.push_back(multiBattleEnemyList[i]);
  return out;
}

void MultiBattleSceneManager::GiveItemEffectsToAllGhosts(float duration, float factor) {
  for (auto* g : LiveEnemies()) g->ReceiveSlow(duration, factor);
}

void MultiBattleSceneManager::ItemPop() {
  for (size_t i = 0; i < itemPopPointArray.size(); ++i) {
    // A point that still has its box from an earlier round is left alone, so boxes do not pile up.
    if (i < popItemArray.size() && popItemArray[i]) continue;
    PopItemAt(static_cast<int>(i));
  }
}

void MultiBattleSceneManager::PopItemAt(int i) {
  if (i < 0 || static_cast<size_t>(i) >= itemPopPointArray.size() || !itemPopPointArray[static_cast<size_t>(i)]) return;
  engine::GameObject* box = NetworkRoomManager::InstantiateObject(
      kItemBoxResource, itemPopPointArray[static_cast<size_t>(i)]->transform()->position(), engine::Quaternion::identity());
  if (!box) return;
  // The box carries its point's index, the same index NoteBoxTaken and RandomItemPop use to bring
  // a new one to that place.
  if (auto* pick = box->GetComponent<NetworkPickupObject>()) pick->positionID = i;
  popItemArray[static_cast<size_t>(i)] = box;
}

void MultiBattleSceneManager::NoteBoxTaken(int positionId, int ownerActor) {
  if (!NetworkService::IsMasterClient() || positionId < 0 || static_cast<size_t>(positionId) >= itemPopPointArray.size()) return;
  // Remembers who took the box at this point; RandomItemPop accepts a new box only from that
  // actor.
  pendingPops_[positionId] = ownerActor;
}

// Only asks: the master checks the request in AttackObjectInstantiate and creates the object
// there.
void MultiBattleSceneManager::AttackObjectRequest(int ownerId, int attackType, engine::Vector3 position) {
  if (!networkView) return;
  networkView->RPC(kComponent, "AttackObjectInstantiate", net::RpcTarget::MasterClient,
                   {int32_t{ownerId}, int32_t{attackType}, battlewire::ToWire(position)});
}

void MultiBattleSceneManager::ItemPopRequest(int positionId) {
  if (!networkView) return;
  networkView->RPC(kComponent, "RandomItemPop", net::RpcTarget::MasterClient, {int32_t{positionId}});
}

void MultiBattleSceneManager::AttackObjectInstantiate(int ownerId, int attackType, engine::Vector3 position,
                                                      const engine::NetworkCallInfo& info) {
  if (!NetworkService::IsMasterClient()) return;
  // Only for the sender's own player, near where that player flies.
  if (ownerId != info.sender) return battlewire::Refused("AttackObjectInstantiate for actor " + std::to_string(ownerId), info);
  PlayerSyncController* requester = GetPlayerSyncControllerByOwnerID(ownerId);
  if (!requester) return battlewire::Refused("AttackObjectInstantiate without a battle player", info);
  // The master's own calls skip the distance and reload tests. For others the position is compared
  // with where the master sees the player, so kAttackRequestReach also has to cover the lag
  // between the two.
  if (!info.local && requester->playerObject &&
      engine::Vector3::Distance(requester->playerObject->transform()->position(), position) > kAttackRequestReach)
    return battlewire::Refused("AttackObjectInstantiate far from its player", info);
  const char* resource = nullptr;
  float reload = 0.5f;
  switch (attackType) {
    case static_cast<int>(NetworkAttackObject::AttackType::Bomb): resource = "PF_MultiplayerItem_Bomb"; break;
    case static_cast<int>(NetworkAttackObject::AttackType::Laser):
      if (currentUseLaserType == UseLaserType::Cylinder) resource = "PF_MultiplayerItem_Laser";
      else if (currentUseLaserType == UseLaserType::Cone) resource = "PF_MultiplayerItem_Laser_Cone";
      break;
    case static_cast<int>(NetworkAttackObject::AttackType::LockOn): resource = "PF_MultiBattleLockOnGuidedBulletManager"; break;
    case static_cast<int>(NetworkAttackObject::AttackType::MagicBullet):
      resource = "PF_MultiBattleMagicBulletFiredBullet";
      reload = MultiBattleItemStatus::Stored("MagicBullet").TimeToCompleteReloadNum;
      break;
    default: break;
  }
  // An unknown attack or laser type ends here, before the time is noted, so it does not delay the
  // player's next valid request.
  if (!resource) return;
  const double now = engine::Time::unscaledTimeAsDouble();
  auto key = std::make_pair(ownerId, attackType);
  if (!info.local) {
    // Timed per player and attack kind, so a bomb does not hold up a magic bullet. A refused
    // request leaves the stored time alone and therefore does not lengthen the wait.
    auto it = lastAttack_.find(key);
    if (it != lastAttack_.end() && now - it->second < RequestInterval(attackType, reload))
      return battlewire::Refused("AttackObjectInstantiate before its reload", info);
  }
  lastAttack_[key] = now;
  engine::GameObject* go = NetworkService::Instantiate(resource, position, engine::Quaternion::identity(), true);
  if (!go) return;
  // Created by the master, then handed to the player who asked; that is why OnPlayerLeftRoom has
  // to clear up the ones a leaver still held.
  if (auto* nv = go->GetComponent<engine::NetworkView>()) nv->TransferOwnership(ownerId);
}

void MultiBattleSceneManager::RandomItemPop(int positionId, const engine::NetworkCallInfo& info) {
  if (!NetworkService::IsMasterClient()) return;
  auto it = pendingPops_.find(positionId);
  const int sender = info.local ? NetworkService::LocalActorNumber() : info.sender;
  if (it == pendingPops_.end() || it->second != sender) return battlewire::Refused("RandomItemPop " + std::to_string(positionId), info);
  // The note is used up by the first accepted request, so one taken box brings one new box; a
  // repeat is refused.
  pendingPops_.erase(it);
  PopItemAt(positionId);
}

void MultiBattleSceneManager::OnPlayerLeftRoom(const engine::NetworkPlayer& player) {
  // Found by the service's actor number: the player's own property could say anything.
  const int actor = player.actorNumber;
  PlayerSyncController* gone = nullptr;
  for (auto& p : playerSyncControllerList) {
    if (!p) continue;
    Debug::Log("OwnerActorNr = " + std::to_string(p->OwnerActorNr()));
    if (p->OwnerActorNr() == actor) gone = p.get();
  }
  pendingPops_ = [&] {
    std::map<int, int> kept;
    // Boxes the leaver had taken are now noted under this client, so a request for them from here
    // is accepted.
    for (auto& [i, a] : pendingPops_) kept[i] = a == actor ? NetworkService::LocalActorNumber() : a;
    return kept;
  }();
  if (NetworkService::IsMasterClient()) {
    // Room objects the leaver held come back to the room: the master ends them.
    for (auto* attack : engine::FindObjectsOfType<NetworkAttackObject>()) {
      auto* nv = attack->GetComponent<engine::NetworkView>();
      // An owner of 0 counts as well as the leaver's number, so an object whose ownership has
      // already fallen back to the room is found too.
      if (nv && nv->isRoomObject() && (nv->ownerActorNr() == 0 || nv->ownerActorNr() == actor))
        NetworkService::Destroy(attack->gameObject());
    }
  }
  if (!gone) return;
  Debug::Log("Remove PlayerSyncController");
  std::erase_if(playerSyncControllerList, [&](const auto& p) { return p.get() == gone; });
  auto row = std::find_if(scoreDictionary.begin(), scoreDictionary.end(), [&](auto& r) { return r.first == actor; });
  if (row == scoreDictionary.end()) Debug::Log("Remove Failed " + std::to_string(actor));
  else scoreDictionary.erase(row);
  // Comes last but still needs the leaver's pointer, since the mini-map finds its panel by
  // comparing it.
  if (multiBattleMiniMap) multiBattleMiniMap->RemovePlayer(gone);
}

void MultiBattleSceneManager::OnMasterClientSwitched(const engine::NetworkPlayer& master) {
  if (!NetworkService::IsMasterClient()) return;
  Debug::Log("MC切り替え処理");
  // A countdown the old master started is finished here, counted from its stamp.
  const bool counting = currentState_ == MultiBattleState::Start;
  const int elapsed = GetRoundTime();
  InitMasterClient();
  SceneReset();
  if (counting) {
    // At 1500 ms into the countdown, kPlayDelaySeconds minus 1.5 s remain. The clamp keeps a
    // negative or very large elapsed time from stretching the wait, and SchedulePlay starts at
    // once if nothing is left.
    const float left = kPlayDelaySeconds - static_cast<float>(std::clamp(elapsed, 0, 10000)) / 1000.0f;
    SchedulePlay(left);
  }
}

// Returns true for each method name it knows, even when the call is refused, and false only for
// unknown names. Arguments are checked for type before use, and a bad one is logged as refused.
bool MultiBattleSceneManager::OnNetworkCall(std::string_view method, const std::vector<net::Value>& args, const engine::NetworkCallInfo& info) {
  if (method == "SyncGameState") {
    int s = 0;
    if (!battlewire::Int(args, 0, s) || s < static_cast<int>(MultiBattleState::None) || s > static_cast<int>(MultiBattleState::Result)) {
      battlewire::Refused("SyncGameState with a bad state", info);
      return true;
    }
    // Only the master may set the state; otherwise any client could end or start the round for
    // everyone.
    if (!battlewire::FromMaster(info)) {
      battlewire::Refused("SyncGameState", info);
      return true;
    }
    SyncGameState(static_cast<MultiBattleState>(s));
    return true;
  }
  if (method == "AttackObjectInstantiate") {
    int owner = 0, type = 0;
    engine::Vector3 pos{};
    if (!battlewire::Int(args, 0, owner) || !battlewire::Int(args, 1, type) || !battlewire::Vector(args, 2, pos)) {
      battlewire::Refused("AttackObjectInstantiate with bad values", info);
      return true;
    }
    AttackObjectInstantiate(owner, type, pos, info);
    return true;
  }
  if (method == "AddScore") {
    // Kills are counted by the master from the ghost's death; reports are not needed.
    Debug::Log("AddScore report from actor " + std::to_string(info.sender) + " dropped: the master counts kills itself");
    return true;
  }
  if (method == "RandomItemPop") {
    int i = 0;
    if (!battlewire::Int(args, 0, i)) {
      battlewire::Refused("RandomItemPop with a bad index", info);
      return true;
    }
    RandomItemPop(i, info);
    return true;
  }
  if (method == "RequestRoundStart") {
    // The test matters because RoundStart on a client that is not master would send the request
    // out again instead of starting anything.
    if (NetworkService::IsMasterClient()) RoundStart();
    return true;
  }
  return false;
}
