#include "debug/driver/Responder.h"

#include <algorithm>

namespace driver {
namespace {

std::vector<ResponderRegistry::Entry>& TheResponders() {
  static std::vector<ResponderRegistry::Entry> entries;
  return entries;
}

}  // namespace

bool ResponderRegistry::Add(std::string name, int order, Responder offer) {
  TheResponders().push_back(Entry{std::move(name), order, std::move(offer)});
  return true;
}

std::vector<const ResponderRegistry::Entry*> ResponderRegistry::Entries() {
  std::vector<const Entry*> out;
  for (const Entry& e : TheResponders()) out.push_back(&e);
  std::stable_sort(out.begin(), out.end(), [](const Entry* a, const Entry* b) {
    return a->order != b->order ? a->order < b->order : a->name < b->name;
  });
  return out;
}

}  // namespace driver
