#pragma once
// The networked identity of an object: its view id, owner and creator. Calls go to a
// component by its type name and a method name, because one method name can exist on two
// components of an object. Components that take part implement NetworkCallReceiver (calls),
// NetworkObservable (streams) and NetworkOwnershipListener (hand-overs).
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/net/NetworkService.h"
#include "net/Value.h"

namespace engine {

struct NetworkCallInfo {
  int sender = 0;  // the actor the server stamped; the local actor for a call run locally
  bool local = false;
};

class NetworkCallReceiver {
 public:
  virtual ~NetworkCallReceiver() = default;
  // Returns false for a method it does not have (logged by the view).
  virtual bool OnNetworkCall(std::string_view method, const std::vector<net::Value>& args, const NetworkCallInfo& info) = 0;
};

// The values of one stream write or read, in order; a read of the wrong type or past the end
// fails and the rest of that read is skipped.
class NetworkStream {
 public:
  explicit NetworkStream(bool writing) : writing_(writing) {}
  NetworkStream(std::vector<net::Value> values) : writing_(false), values_(std::move(values)) {}
  bool IsWriting() const { return writing_; }
  void Send(net::Value v) { values_.push_back(std::move(v)); }
  template <class T>
  bool Receive(T& out) {
    if (failed_ || next_ >= values_.size()) return failed_ = true, false;
    auto* v = std::get_if<T>(&values_[next_]);
    if (!v) return failed_ = true, false;
    out = *v;
    ++next_;
    return true;
  }
  bool failed() const { return failed_; }
  std::vector<net::Value>& values() { return values_; }

 private:
  bool writing_;
  std::vector<net::Value> values_;
  size_t next_ = 0;
  bool failed_ = false;
};

class NetworkObservable {
 public:
  virtual ~NetworkObservable() = default;
  virtual void OnNetworkSerialize(NetworkStream& stream) = 0;
};

class NetworkOwnershipListener {
 public:
  virtual ~NetworkOwnershipListener() = default;
  virtual void OnOwnershipTransferred(NetworkView& view, int previousOwner) = 0;
};

class NetworkView : public Component {
 public:
  int viewID() const { return viewId_; }
  int ownerActorNr() const { return owner_; }  // 0: a room object
  int creatorActorNr() const { return creator_; }
  bool isRoomObject() const { return roomObject_; }
  // The actor that drives it: its owner, or the master client for a room object.
  int ControllerActorNr() const;
  bool IsMine() const;
  NetworkPlayer Owner() const;

  // Runs `method` of the component named `component` on this object on the targets. All and
  // AllBuffered run it here first, before the call returns.
  void RPC(const std::string& component, const std::string& method, net::RpcTarget target, std::vector<net::Value> args = {},
           bool keepLastBufferedOnly = false);
  // Hands the object to another actor (its owner or the master may).
  void TransferOwnership(int actorNumber);

  // Engine internals.
  void Assign(int viewId, int owner, int creator, bool roomObject);
  void SetOwner(int owner, int previous);
  void Deliver(const std::string& component, const std::string& method, const std::vector<net::Value>& args, const NetworkCallInfo& info);
  void WriteStream(NetworkStream& stream);
  void ReadStream(NetworkStream& stream);
  void OnDestroy() override;

 private:
  int viewId_ = 0;
  int owner_ = 0;
  int creator_ = 0;
  bool roomObject_ = false;
};

}  // namespace engine
