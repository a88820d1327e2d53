// Fuzz target for the MS-NRBF reader and the save record's mapping on top of it.
//
// Properties checked for every input:
// - reading either succeeds or throws nrbf::FormatError (anything else, or a sanitizer
//   report, is a finding);
// - a document the reader accepts can be written, the written stream reads again, and
//   writing that gives the same bytes;
// - a save record the mapping accepts serialises to a stream that deserialises again to a
//   record with the same stream.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/save/SaveDataStream.h"
#include "core/save/nrbf/NrbfReader.h"
#include "core/save/nrbf/NrbfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);

  std::optional<nrbf::Document> doc;
  try {
    doc = nrbf::Read(bytes, SaveDataStream::Limits());
  } catch (const nrbf::FormatError&) {
  }
  if (doc) {
    std::vector<std::uint8_t> once = nrbf::Write(*doc);
    nrbf::Document again = nrbf::Read(once, SaveDataStream::Limits());  // must not throw
    if (nrbf::Write(again) != once) __builtin_trap();
  }

  std::shared_ptr<SaveDataTypes::IGameData> record;
  try {
    record = SaveDataStream::Deserialize(bytes);
  } catch (const nrbf::FormatError&) {
  }
  if (record) {
    std::vector<std::uint8_t> out = SaveDataStream::Serialize(*record);
    auto back = SaveDataStream::Deserialize(out);  // must not throw
    if (SaveDataStream::Serialize(*back) != out) __builtin_trap();
  }
  return 0;
}
