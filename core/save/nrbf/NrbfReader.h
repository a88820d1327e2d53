#pragma once
// Reads an MS-NRBF stream into a Document. Built for bytes from anywhere (a save file a
// player edited, a corrupt download): every declared count is bounded by the bytes that
// remain (or, for arrays of records, which null runs compress, by an item budget) before
// anything is allocated, nesting and reference chains are bounded, and any
// departure from the format is a FormatError, never a crash.
//
// What it accepts: one header (version 1.0), any number of libraries, class records with
// member types (ClassWithId, SystemClassWithMembersAndTypes, ClassWithMembersAndTypes),
// strings, all four array records, member references (forward or backward), nulls and null
// runs inside arrays, and one message end as the last byte. What it refuses: member-less
// class records (their member types are unknowable), method-call records, a second header,
// duplicate ids, metadata or libraries used before they are defined, references to
// nothing or to the wrong kind of record, and object graphs with a cycle.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/save/nrbf/Nrbf.h"

namespace nrbf {

struct ReadLimits {
  std::size_t maxBytes = std::size_t{64} << 20;  // whole stream
  std::size_t maxRecords = std::size_t{1} << 20;  // records of any kind, nulls included
  std::size_t maxItems = std::size_t{1} << 22;    // array items kept as values (not packed primitives)
  std::size_t maxDepth = 64;  // inline class nesting, and the longest reference chain from the root
};

Document Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});
Document Read(std::string_view bytes, const ReadLimits& limits = {});

}  // namespace nrbf
