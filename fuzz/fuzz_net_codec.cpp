// Fuzz target for the decoding of the messages between clients and the room server: both
// sides read bytes a peer chose.
//
// Properties checked for every input:
// - decoding either side's messages never reads out of bounds and refuses rather than cuts;
// - a message that decodes encodes again to exactly the bytes it came from (one form each).
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <span>
#include <vector>

#include "net/Protocol.h"

namespace {

template <class Message>
void Check(std::span<const uint8_t> input, const std::variant<Message, net::DecodeError>& decoded) {
  if (const auto* m = std::get_if<Message>(&decoded)) {
    auto again = net::Encode(*m);
    if (again.size() != input.size() || !std::equal(again.begin(), again.end(), input.begin())) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> input(data, size);
  Check(input, net::DecodeClient(input));
  Check(input, net::DecodeServer(input));
  return 0;
}
