#pragma once
// Reading the battle's call arguments and stream values without trusting them: a value of
// the wrong type, a vector that is not finite or a call from a sender without the right to
// make it is refused (and logged by the caller).
#include <cmath>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "net/Value.h"

namespace battlewire {

inline bool Finite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline engine::Vector3 ToVector(const net::Vec3& v) { return {v.x, v.y, v.z}; }
inline net::Vec3 ToWire(engine::Vector3 v) { return {v.x, v.y, v.z}; }

inline bool Int(const std::vector<net::Value>& args, size_t i, int& out) {
  if (i >= args.size()) return false;
  auto* v = std::get_if<int32_t>(&args[i]);
  if (!v) return false;
  out = *v;
  return true;
}
inline bool Text(const std::vector<net::Value>& args, size_t i, std::string& out) {
  if (i >= args.size()) return false;
  auto* v = std::get_if<std::string>(&args[i]);
  if (!v) return false;
  out = *v;
  return true;
}
inline bool Vector(const std::vector<net::Value>& args, size_t i, engine::Vector3& out) {
  if (i >= args.size()) return false;
  auto* v = std::get_if<net::Vec3>(&args[i]);
  if (!v || !Finite(ToVector(*v))) return false;
  out = ToVector(*v);
  return true;
}
// A vector array of at most `limit` finite vectors.
inline bool Vectors(const std::vector<net::Value>& args, size_t i, size_t limit, std::vector<engine::Vector3>& out) {
  if (i >= args.size()) return false;
  auto* v = std::get_if<net::Vec3Array>(&args[i]);
  if (!v || v->size() > limit) return false;
  out.clear();
  for (auto& e : *v) {
    if (!Finite(ToVector(e))) return false;
    out.push_back(ToVector(e));
  }
  return true;
}

// The room's master client now (-1 outside a room).
inline int MasterActor() {
  for (auto& p : engine::NetworkService::PlayerList())
    if (p.isMasterClient) return p.actorNumber;
  return -1;
}
// A call the master alone may make: sent by it, or run here by this client being the master.
inline bool FromMaster(const engine::NetworkCallInfo& info) {
  if (info.local) return !engine::NetworkService::InRoom() || engine::NetworkService::IsMasterClient();
  return info.sender > 0 && info.sender == MasterActor();
}
// A call only the object's controller may make.
inline bool FromController(const engine::NetworkView& view, const engine::NetworkCallInfo& info) {
  if (info.local) return true;
  return info.sender > 0 && info.sender == view.ControllerActorNr();
}
inline void Refused(const std::string& what, const engine::NetworkCallInfo& info) {
  engine::Debug::LogWarning(what + " from actor " + std::to_string(info.sender) + " refused");
}

}  // namespace battlewire
