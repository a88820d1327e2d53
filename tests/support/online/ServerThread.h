#pragma once
// A room server on 127.0.0.1 (ENet, port 0) polled on a thread of its own, for driven runs of
// the whole game in one process. Its clock is the wall clock unless the test gives another
// (a driven run faster than real time gives the game's own clock, so that round times and
// the game's frames agree). Its log is read while it runs, its state once it has stopped.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/EnetTransport.h"
#include "net/RoomServer.h"

namespace onlinetest {

class ServerThread {
 public:
  using Clock = std::function<uint32_t()>;

  explicit ServerThread(net::RoomServerConfig config = {}, Clock clock = {}) : transport_("127.0.0.1", 0, 16) {
    if (!clock) {
      const auto start = std::chrono::steady_clock::now();
      clock = [start] {
        return static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
      };
    }
    server_ = std::make_unique<net::RoomServer>(transport_, std::move(clock), config, [this](const std::string& line) {
      std::lock_guard<std::mutex> lock(mutex_);
      log_.push_back(line);
    });
    thread_ = std::thread([this] {
      while (!stop_) {
        server_->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  ~ServerThread() { Stop(); }
  ServerThread(const ServerThread&) = delete;
  ServerThread& operator=(const ServerThread&) = delete;

  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  std::string Address() const { return "127.0.0.1:" + std::to_string(transport_.port()); }
  const net::RoomServer& server() const { return *server_; }  // after Stop
  bool Logged(const std::string& part) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& l : log_)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

 private:
  net::EnetServerTransport transport_;
  std::unique_ptr<net::RoomServer> server_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::string> log_;
};

}  // namespace onlinetest
