/*
 * Runs client worlds and a room server by turns over a loopback network, so that online tests
 * advance frame by frame. SetUp connects the server, the transport factory and the log sink;
 * AddClient then adds worlds, and Step moves everything on. Work for one client goes through In,
 * because the sink sorts log lines by the current world.
 */
#include "support/online/OnlineFixture.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Find.h"
#include "engine/SceneManager.h"

namespace onlinetest {

// Compares whole lines, unlike ServerLogged, which looks for a part of one.
bool ClientWorld::Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
int ClientWorld::Count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
int ClientWorld::IndexOf(const std::string& line) const {
  auto it = std::find(log.begin(), log.end(), line);
  return it == log.end() ? -1 : static_cast<int>(it - log.begin());
}

void OnlineFixture::SetUp() {
  EngineFixture::SetUp();
  serverConfig.allowedResources.insert("PF_NetTestBall");
  // The clock reads serverNow at each call, so the server sees the time Step adds.
  server = std::make_unique<net::RoomServer>(network.Server(), [this] { return serverNow; }, serverConfig,
                                             [this](const std::string& l) { serverLog.push_back(l); });
  engine::NetworkService::SetTransportFactory([this] { return network.Connect(); });
  sinkId_ = engine::Debug::AddSink([this](const engine::LogLine& line) {
    for (auto& c : clients)
      if (c->world && c->world->IsCurrent()) c->log.push_back(line.text);
  });
}

void OnlineFixture::TearDown() {
  // The sink walks clients, so it is removed before they are destroyed.
  engine::Debug::RemoveSink(sinkId_);
  clients.clear();
  engine::NetworkService::SetTransportFactory({});
  EngineFixture::TearDown();
}

ClientWorld& OnlineFixture::AddClient(const std::string& name, const std::function<void(NetworkRoomManager&)>& configure,
                                      const std::string& sceneDocument) {
  auto c = std::make_unique<ClientWorld>();
  c->world = std::make_unique<engine::World>(name);
  // This reference stays valid as more clients are added, since the vector holds pointers and
  // growth does not move the worlds.
  ClientWorld& ref = *c;
  clients.push_back(std::move(c));
  if (!sceneDocument.empty()) {
    In(ref, [&] {
      engine::Scene* scene = engine::SceneManager::LoadScene(sceneDocument);
      EXPECT_NE(scene, nullptr) << sceneDocument;
      if (scene) engine::SceneManager::SetActiveScene(scene);
      ref.wrapper = engine::FindObjectOfType<NetworkRoomManager>();
    });
    return ref;
  }
  In(ref, [&] {
    engine::SceneManager::CreateScene("OnlineTest");
    auto* resources = engine::GameObject::Create("NetworkResources");
    resources->AddComponent<engine::NetworkResourceList>()->templates = {"templates/PF_NetTestBall"};
    auto* holder = engine::GameObject::Create("NetworkRoomManager");
    // The holder stays off while the wrapper is added, so that configure can change its settings
    // before it wakes at SetActive(true).
    holder->SetActive(false);
    auto* wrapper = holder->AddComponent<NetworkRoomManager>();
    if (configure) configure(*wrapper);
    holder->SetActive(true);
    ref.wrapper = wrapper;
  });
  return ref;
}

void OnlineFixture::In(ClientWorld& c, const std::function<void()>& f) {
  engine::WorldScope scope(*c.world);
  f();
}

void OnlineFixture::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    for (auto& c : clients) {
      engine::WorldScope scope(*c->world);
      engine::Engine::Tick(kFrame);
    }
    // About one frame in milliseconds: 72 steps add 1008. The clock moves on after the clients'
    // frames and before the server polls.
    serverNow += 14;
    server->Poll();
    network.Advance();
  }
}

bool OnlineFixture::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    // Tested before each step, so a condition that already holds costs no frame. It runs outside
    // the clients' world scopes; a test of one world's state has to enter it through In.
    if (done()) return true;
    Step();
  }
  return done();
}

void OnlineFixture::JoinFreeFlight(ClientWorld& c, int map, bool testMode) {
  bool connected = false, joined = false, failed = false;
  std::vector<engine::Subscription> subs;
  In(c, [&] {
    subs.push_back(NetworkRoomManager::ConnectedToMaster().Add([&] { connected = true; }));
    subs.push_back(NetworkRoomManager::JoinedRoom().Add([&] { joined = true; }));
    // Just this code leads to creating a room. Another failure leaves both flags false, and the
    // wait below runs to its 300-step limit and records a test failure.
    subs.push_back(NetworkRoomManager::JoinRandomFailed().Add([&](int16_t code, const std::string&) { failed = code == 32760; }));
    // Read after subscribing, so a client that is already connected does not wait for another
    // event.
    connected = NetworkRoomManager::GetConnected();
    if (!connected) NetworkRoomManager::ConnectToMasterServer();
  });
  EXPECT_TRUE(StepUntil([&] { return connected; }));
  In(c, [&] { NetworkRoomManager::JoinRandomRoom(map, testMode); });
  EXPECT_TRUE(StepUntil([&] { return joined || failed; }));
  if (!joined) {
    In(c, [&] { NetworkRoomManager::CreateRandomRoom(map, testMode); });
    EXPECT_TRUE(StepUntil([&] { return joined; }));
  }
  // The handlers hold references to this function's local flags, so they must be gone before it
  // returns. The EXPECT checks above do not return early, so a failed wait still gets here.
  for (auto& s : subs) s.Dispose();
}

bool OnlineFixture::ServerLogged(const std::string& part) const {
  return std::any_of(serverLog.begin(), serverLog.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

}  // namespace onlinetest
