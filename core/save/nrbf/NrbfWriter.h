#pragma once
// Writes a Document as an MS-NRBF stream in the order and numbering the .NET serializer
// uses: header, then the root and, breadth-first, every object it refers to; a library
// record just before the first record that needs it; the first instance of a class with
// its metadata and later ones as ClassWithId; objects numbered as first met (root 1), with
// value types written inline under negative ids; null runs in arrays compressed; message end.
#include <cstdint>
#include <vector>

#include "core/save/nrbf/Nrbf.h"

namespace nrbf {

struct WriteOptions {
  // Renumber objects and libraries as the .NET serializer does. Off: keep the document's ids.
  bool renumber = true;
};

// Appends the stream to `out`. A document that cannot be written (a member whose value does
// not match its declared type, a reference to a missing object) is a FormatError.
void Write(const Document& doc, std::vector<std::uint8_t>& out, const WriteOptions& options = {});
std::vector<std::uint8_t> Write(const Document& doc, const WriteOptions& options = {});

}  // namespace nrbf
