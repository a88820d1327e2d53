// broom-room-server: the room server that online play connects to, over ENet (UDP).
//
//   broom-room-server [--bind 127.0.0.1] [--port 0] [--port-file FILE] [--max-seconds N]
//                     [--max-clients N] [--app-version 1.12]
//
// Port 0 takes a free port; the port bound is printed ("listening on 127.0.0.1:PORT") and,
// with --port-file, written to that file once the server is ready. It runs until SIGINT or
// SIGTERM, or for --max-seconds. ENet neither encrypts nor authenticates: bind it to the
// loopback or a trusted LAN only.
//
// Exit status: 0 after a clean stop; 2 for a refused command line or an address that could
// not be bound.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "net/EnetTransport.h"
#include "net/RoomServer.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

void Usage(std::FILE* to) {
  std::fprintf(to,
               "usage: broom-room-server [--bind ADDRESS] [--port PORT] [--port-file FILE]\n"
               "                         [--max-seconds SECONDS] [--max-clients N] [--app-version V]\n");
}

[[noreturn]] void Refuse(const std::string& why) {
  std::fprintf(stderr, "broom-room-server: %s\n", why.c_str());
  Usage(stderr);
  std::exit(2);
}

std::optional<long> Number(const std::string& text, long lo, long hi) {
  if (text.empty() || text.size() > 12) return std::nullopt;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || v < lo || v > hi) return std::nullopt;
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  std::string bind = "127.0.0.1";
  long port = 0;
  std::string portFile;
  std::optional<long> maxSeconds;
  net::RoomServerConfig config;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      Usage(stdout);
      return 0;
    }
    if (i + 1 >= args.size()) Refuse(a + " needs a value");
    const std::string& v = args[++i];
    if (a == "--bind") {
      bind = v;
    } else if (a == "--port") {
      auto n = Number(v, 0, 65535);
      if (!n) Refuse("--port takes 0 to 65535");
      port = *n;
    } else if (a == "--port-file") {
      portFile = v;
    } else if (a == "--max-seconds") {
      maxSeconds = Number(v, 1, 7 * 24 * 3600);
      if (!maxSeconds) Refuse("--max-seconds takes a whole number of seconds from 1");
    } else if (a == "--max-clients") {
      auto n = Number(v, 1, 4000);
      if (!n) Refuse("--max-clients takes 1 to 4000");
      config.maxClients = static_cast<size_t>(*n);
    } else if (a == "--app-version") {
      if (v.empty() || v.size() > 64) Refuse("--app-version takes 1 to 64 characters");
      config.appVersion = v;
    } else {
      Refuse("unknown option " + a);
    }
  }

  net::EnetServerTransport transport(bind, static_cast<uint16_t>(port), config.maxClients);
  if (!transport.ok()) {
    std::fprintf(stderr, "broom-room-server: cannot bind %s:%ld\n", bind.c_str(), port);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  auto clock = [start] {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    return static_cast<uint32_t>(ms);
  };
  net::RoomServer server(transport, clock, config, [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  });

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("[room-server] listening on %s:%u\n", bind.c_str(), transport.port());
  std::fflush(stdout);
  if (!portFile.empty()) {
    // Written under another name, then renamed, so a reader never sees a half-written port.
    const std::string tmp = portFile + ".tmp";
    {
      std::ofstream out(tmp);
      out << transport.port() << "\n";
      if (!out) {
        std::fprintf(stderr, "broom-room-server: cannot write %s\n", portFile.c_str());
        return 2;
      }
    }
    if (std::rename(tmp.c_str(), portFile.c_str()) != 0) {
      std::fprintf(stderr, "broom-room-server: cannot write %s\n", portFile.c_str());
      return 2;
    }
  }

  while (!g_stop) {
    server.Poll();
    if (maxSeconds && std::chrono::steady_clock::now() - start >= std::chrono::seconds(*maxSeconds)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // What the run cost, for the online run's figures.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("[room-server] stopped after %.1f s: cpu %.3f s, %llu bytes sent, %llu bytes received\n", wall, cpu,
              static_cast<unsigned long long>(transport.BytesSent()), static_cast<unsigned long long>(transport.BytesReceived()));
  return 0;
}
