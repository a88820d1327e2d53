/*
 * Keeps the registered responders in one list and hands out a second list of pointers into it,
 * sorted by order and name. Adding only marks the sorted list stale; the next Entries() call
 * rebuilds it.
 */
#include "debug/driver/Responder.h"

#include <algorithm>

namespace driver {
namespace {

std::vector<ResponderRegistry::Entry>& TheResponders() {
  static std::vector<ResponderRegistry::Entry> entries;
  return entries;
}

// The entries in the order they are asked: asked every idle frame, sorted once.
struct SortedResponders {
  std::vector<const ResponderRegistry::Entry*> list;
  bool stale = true;
};
SortedResponders& TheSortedResponders() {
  static SortedResponders sorted;
  return sorted;
}

}  // namespace

bool ResponderRegistry::Add(std::string name, int order, Responder offer) {
  TheResponders().push_back(Entry{std::move(name), order, std::move(offer)});
  // The push above may move the entries in memory, so the sorted pointers must not be used again
  // before a rebuild.
  TheSortedResponders().stale = true;
  return true;
}

const std::vector<const ResponderRegistry::Entry*>& ResponderRegistry::Entries() {
  SortedResponders& sorted = TheSortedResponders();
  if (sorted.stale) {
    std::vector<const Entry*>& out = sorted.list;
    out.clear();
    for (const Entry& e : TheResponders()) out.push_back(&e);
    // Entries with equal order and name stay in the order they were added.
    std::stable_sort(out.begin(), out.end(), [](const Entry* a, const Entry* b) {
      return a->order != b->order ? a->order < b->order : a->name < b->name;
    });
    sorted.stale = false;
  }
  return sorted.list;
}

}  // namespace driver
