/*
 * Turns messages into bytes and back by passing a visitor to each message's Fields(): Out writes
 * every field to a Writer, In reads every field from a Reader, and vectors and nested structs go
 * through the same visitor again. Encoding starts from the alternative the variant holds, decoding
 * from the kind byte. Whether it worked is judged by ok() once the fields have run.
 */
#include "net/Protocol.h"

#include <type_traits>

namespace net {

const char* CauseName(DisconnectCause cause) {
  switch (cause) {
    case DisconnectCause::None: return "None";
    case DisconnectCause::ClientDisconnect: return "DisconnectByClientLogic";
    case DisconnectCause::ConnectFailed: return "ExceptionOnConnect";
    case DisconnectCause::Timeout: return "ClientTimeout";
    case DisconnectCause::VersionMismatch: return "InvalidVersion";
    case DisconnectCause::ServerFull: return "MaxCcuReached";
    case DisconnectCause::RuleBroken: return "DisconnectByServerLogic";
    case DisconnectCause::ServerShutdown: return "ServerShutdown";
  }
  // Reached by a number cast to the enum that matches no enumerator, such as 200.
  return "Unknown";
}

namespace {

struct Out {
  Writer& w;
  void operator()(int32_t v) { w.I32(v); }
  void operator()(uint32_t v) { w.U32(v); }
  void operator()(bool v) { w.Bool(v); }
  void operator()(float v) { w.F32(v); }
  void operator()(const std::string& v) { w.Str(v); }
  void operator()(const Value& v) { w.Val(v); }
  void operator()(const Table& v) { w.Tab(v); }
  void operator()(const Vec3& v) { w.Val(Value(v)); }
  void operator()(const Quat& v) { w.Val(Value(v)); }
  template <class E>
    requires std::is_enum_v<E>
  void operator()(E e) {
    w.U8(static_cast<uint8_t>(e));
  }
  template <class T>
  void operator()(const std::vector<T>& v) {
    w.Length(v.size(), Limits::kArrayItems);
    for (auto& item : v) (*this)(item);
  }
  template <class T>
    requires requires(T& t, Out& o) { t.Fields(o); }
  void operator()(const T& v) {
    // Fields() is not const because In writes through it; Out only reads, so the message stays
    // unchanged.
    const_cast<T&>(v).Fields(*this);
  }
};

struct In {
  Reader& r;
  void operator()(int32_t& v) { v = r.I32(); }
  void operator()(uint32_t& v) { v = r.U32(); }
  void operator()(bool& v) { v = r.Bool(); }
  void operator()(float& v) { v = r.F32(); }
  void operator()(std::string& v) { v = r.Str(); }
  void operator()(Value& v) { v = r.Val(); }
  void operator()(Table& v) { v = r.Tab(); }
  template <class T>
  void Typed(T& out, const char* what) {
    Value v = r.Val();
    if (!r.ok()) return;
    if (auto* p = std::get_if<T>(&v)) {
      out = *p;
    } else {
      r.Fail(std::string("expected ") + what);
    }
  }
  void operator()(Vec3& v) { Typed(v, "Vector3"); }
  void operator()(Quat& v) { Typed(v, "Quaternion"); }
  template <class E>
    requires std::is_enum_v<E>
  void operator()(E& e) {
    // Takes any byte; DecodeVariant checks the range later.
    e = static_cast<E>(r.U8());
  }
  template <class T>
  void operator()(std::vector<T>& v) {
    size_t n = r.Length(Limits::kArrayItems);
    v.clear();
    // Stops at the first failed read, so a length of 50 followed by data for three items ends at
    // the fourth instead of appending 50.
    for (size_t i = 0; i < n && r.ok(); ++i) {
      v.emplace_back();
      (*this)(v.back());
    }
  }
  template <class T>
    requires requires(T& t, In& i) { t.Fields(i); }
  void operator()(T& v) {
    v.Fields(*this);
  }
};

template <class Variant>
std::vector<uint8_t> EncodeVariant(const Variant& m) {
  Writer w;
  std::visit(
      [&](const auto& msg) {
        using M = std::decay_t<decltype(msg)>;
        w.U8(M::kKind);
        Out out{w};
        const_cast<M&>(msg).Fields(out);
      },
      m);
  // Empty can only mean failure, since a good message has at least its kind byte.
  if (!w.ok()) return {};
  return w.Take();
}

// Tries the alternatives in order until one has this kind: kind 3 passes Hello and JoinLobby and
// stops at LeaveLobby. True means only that the kind is known; the caller must still ask the
// reader whether the fields were good.
template <class Variant, size_t I = 0>
bool DecodeKind(uint8_t kind, In& in, Variant& out) {
  if constexpr (I < std::variant_size_v<Variant>) {
    using M = std::variant_alternative_t<I, Variant>;
    if (M::kKind == kind) {
      M msg;
      msg.Fields(in);
      out = std::move(msg);
      return true;
    }
    return DecodeKind<Variant, I + 1>(kind, in, out);
  }
  return false;
}

template <class Mine, class Theirs>
std::variant<Mine, DecodeError> DecodeVariant(std::span<const uint8_t> bytes) {
  Reader r(bytes);
  uint8_t kind = r.U8();
  if (!r.ok()) return DecodeError{r.error()};
  In in{r};
  Mine out;
  if (!DecodeKind(kind, in, out)) {
    // Tried only to word the error: kind 77 from a client is the server's RpcCall and sets
    // serverKind, while kind 200 belongs to neither side.
    Theirs other;
    if (DecodeKind(kind, in, other)) return DecodeError{"message kind " + std::to_string(kind) + " is not for this side", true};
    return DecodeError{"unknown message kind " + std::to_string(kind)};
  }
  if (r.ok() && !r.AtEnd()) r.Fail("bytes after the message");
  if (!r.ok()) return DecodeError{r.error()};
  // Enum fields are checked here, where the message type is known.
  bool enumsOk = std::visit(
      [](const auto& msg) {
        using M = std::decay_t<decltype(msg)>;
        // 3 and 7 are the last values of RpcTarget and DisconnectCause. Raise them when an
        // enumerator is added, or messages carrying it will encode but be refused here.
        if constexpr (std::is_same_v<M, Rpc>) return static_cast<uint8_t>(msg.target) <= 3;
        if constexpr (std::is_same_v<M, Refused>) return static_cast<uint8_t>(msg.cause) <= 7;
        return true;
      },
      out);
  if (!enumsOk) return DecodeError{"enum value out of range"};
  return out;
}

}  // namespace

std::vector<uint8_t> Encode(const ClientMessage& m) { return EncodeVariant(m); }
std::vector<uint8_t> Encode(const ServerMessage& m) { return EncodeVariant(m); }

std::variant<ClientMessage, DecodeError> DecodeClient(std::span<const uint8_t> bytes) {
  return DecodeVariant<ClientMessage, ServerMessage>(bytes);
}
std::variant<ServerMessage, DecodeError> DecodeServer(std::span<const uint8_t> bytes) {
  return DecodeVariant<ServerMessage, ClientMessage>(bytes);
}

}  // namespace net
