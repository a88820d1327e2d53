#pragma once
#include <string>

// A note shown beside a stored field in the designers' tools; no run-time behaviour.
struct InspectorCommentAttribute {
  explicit InspectorCommentAttribute(std::string m) : message(std::move(m)) {}
  std::string message;
};
