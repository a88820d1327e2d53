#pragma once
// A room server on a loopback network and client worlds beside it in one process, each with a
// scene holding a room wrapper and the test's network resource list. Each step runs one
// frame in every client world, then lets the server answer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/net/NetworkResourceList.h"
#include "engine/net/NetworkService.h"
#include "net/LoopbackTransport.h"
#include "net/RoomServer.h"
#include "online/NetworkRoomManager.h"
#include "support/EngineFixture.h"

namespace onlinetest {

struct ClientWorld {
  std::unique_ptr<engine::World> world;
  engine::Ref<NetworkRoomManager> wrapper;
  std::vector<std::string> log;  // this world's log lines
  bool Logged(const std::string& line) const;
  int Count(const std::string& line) const;
  int IndexOf(const std::string& line) const;
};

class OnlineFixture : public testing_support::EngineFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A client world with its scene; the wrapper's settings can be changed before it wakes.
  // With `sceneDocument`, the world loads that scene document (which brings its own wrapper)
  // instead of the test's small scene.
  ClientWorld& AddClient(const std::string& name, const std::function<void(NetworkRoomManager&)>& configure = {},
                         const std::string& sceneDocument = "");
  // Runs `f` with the client's world current.
  void In(ClientWorld& c, const std::function<void()>& f);
  void Step(int frames = 1);
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 300);
  // Connects, then joins a random room of the map, creating one when none matches.
  void JoinFreeFlight(ClientWorld& c, int map = 0, bool testMode = false);
  bool ServerLogged(const std::string& part) const;

  net::RoomServerConfig serverConfig;
  net::LoopbackNetwork network;
  uint32_t serverNow = 1000;
  std::unique_ptr<net::RoomServer> server;
  std::vector<std::string> serverLog;
  std::vector<std::unique_ptr<ClientWorld>> clients;

 private:
  int sinkId_ = -1;
};

}  // namespace onlinetest
