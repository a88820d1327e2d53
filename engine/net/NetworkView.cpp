/*
 * Works out which actor drives a networked object and carries calls and streams between
 * NetworkService and the components beside the view. Assign gives the view its identity and
 * registers it, and OnDestroy takes it out again. RPC may run a call here through Deliver, send it
 * to the room, or both, depending on the target. Stream values carry no component names, so writer
 * and reader must hold the same observable components in the same order.
 */
#include "engine/net/NetworkView.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(NetworkView)

int NetworkView::ControllerActorNr() const {
  if (owner_ != 0) return owner_;
  for (auto& p : NetworkService::PlayerList())
    if (p.isMasterClient) return p.actorNumber;
  return 0;
}

// The local actor is -1 outside a room, so nothing is driven from here then. Asking for a positive
// number also rules out the 0 that ControllerActorNr gives when no master is listed.
bool NetworkView::IsMine() const {
  int local = NetworkService::LocalActorNumber();
  return local > 0 && ControllerActorNr() == local;
}

NetworkPlayer NetworkView::Owner() const {
  if (auto p = NetworkService::Player(ControllerActorNr())) return *p;
  return NetworkPlayer{};
}

void NetworkView::Assign(int viewId, int owner, int creator, bool roomObject) {
  viewId_ = viewId;
  owner_ = owner;
  creator_ = creator;
  roomObject_ = roomObject;
  // Registration comes last, so the service is handed a view that already has its id.
  NetworkService::RegisterView(this);
}

// Changes this copy only and sends nothing. The new owner is stored first, so a listener that asks
// IsMine gets the answer after the hand-over.
void NetworkView::SetOwner(int owner, int previous) {
  owner_ = owner;
  for (auto& c : gameObject()->components())
    if (auto* l = dynamic_cast<NetworkOwnershipListener*>(c.get())) l->OnOwnershipTransferred(*this, previous);
}

void NetworkView::RPC(const std::string& component, const std::string& method, net::RpcTarget target, std::vector<net::Value> args,
                      bool keepLastBufferedOnly) {
  const int local = NetworkService::LocalActorNumber();
  const bool runHere = target == net::RpcTarget::All || target == net::RpcTarget::AllBuffered ||
                       (target == net::RpcTarget::MasterClient && NetworkService::IsMasterClient());
  // The local run must come before the send below, which moves the arguments away.
  if (runHere) Deliver(component, method, args, NetworkCallInfo{local, true});
  if (!NetworkService::InRoom()) return;
  if (target == net::RpcTarget::MasterClient && NetworkService::IsMasterClient()) return;
  NetworkService::Send(net::Rpc{viewId_, target, component, method, std::move(args), keepLastBufferedOnly});
}

void NetworkView::TransferOwnership(int actorNumber) {
  if (!NetworkService::InRoom()) return;
  NetworkService::Send(net::TransferOwnership{viewId_, actorNumber});
}

void NetworkView::Deliver(const std::string& component, const std::string& method, const std::vector<net::Value>& args,
                          const NetworkCallInfo& info) {
  for (auto& c : gameObject()->components()) {
    // A matching component that refuses the method does not end the search, so a second one of the
    // same type can still take the call.
    if (!c || c->TypeName() != component) continue;
    auto* receiver = dynamic_cast<NetworkCallReceiver*>(c.get());
    if (receiver && receiver->OnNetworkCall(method, args, info)) return;
  }
  Debug::LogWarning("network call " + net::EscapeForLog(component) + "." + net::EscapeForLog(method) + " on view " +
                    std::to_string(viewId_) + " (" + gameObject()->name() + ") has no receiver");
}

void NetworkView::WriteStream(NetworkStream& stream) {
  for (auto& c : gameObject()->components())
    if (auto* o = dynamic_cast<NetworkObservable*>(c.get())) o->OnNetworkSerialize(stream);
}

void NetworkView::ReadStream(NetworkStream& stream) {
  for (auto& c : gameObject()->components()) {
    // After a failed read the position in the values is no longer known, so later components are
    // not asked.
    if (stream.failed()) break;
    if (auto* o = dynamic_cast<NetworkObservable*>(c.get())) o->OnNetworkSerialize(stream);
  }
}

void NetworkView::OnDestroy() { NetworkService::UnregisterView(this); }

}  // namespace engine
