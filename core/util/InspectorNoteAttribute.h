#pragma once
#include <string>

// A titled note shown beside a stored field in the designers' tools; no run-time behaviour.
struct InspectorNoteAttribute {
  InspectorNoteAttribute(std::string h, std::string m) : header(std::move(h)), message(std::move(m)) {}
  std::string header;
  std::string message;
};
