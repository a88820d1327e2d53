/*
 * Stores the answers of FindObjectOfType for each world and drops them when a component they could
 * concern changes. An answer lives in a slot computed from type id and the inactive flag; `valid`
 * lists the slots in use, so a notice skips the empty ones. g_findAnswers is the sum of those
 * lists over the worlds, and the inline notices in the header test it before calling in here. A
 * null result is remembered too, which is why an answer is dropped by type match and not by
 * comparing pointers.
 */
#include "engine/Find.h"

#include <atomic>

#include "engine/World.h"

namespace engine::detail {

namespace {

// One world's remembered answers: two a type (without and with inactive objects), and the
// list of the valid ones, which every notice goes over.
struct FindAnswers {
  std::vector<FindAnswer> answers;
  std::vector<int> valid;
  FindAnswers() = default;
  FindAnswers(const FindAnswers&) = delete;
  FindAnswers& operator=(const FindAnswers&) = delete;
  // Takes this world's share out of the common count, which would otherwise stay above zero for
  // good.
  ~FindAnswers() { g_findAnswers -= static_cast<int>(valid.size()); }
};

FindAnswers& Answers() { return Local<FindAnswers>(); }

// Type 3 uses slot 6 without inactive objects and slot 7 with them.
int Slot(int id, bool includeInactive) { return id * 2 + (includeInactive ? 1 : 0); }

// Forgets the valid answers `hit` says are touched.
template <class F>
void ForgetWhere(FindAnswers& a, F&& hit) {
  // Removal moves the last entry into place i, so i stays put to test that entry next.
  for (size_t i = 0; i < a.valid.size();) {
    FindAnswer& answer = a.answers[static_cast<size_t>(a.valid[i])];
    if (hit(answer)) {
      answer.valid = false;
      a.valid[i] = a.valid.back();
      a.valid.pop_back();
      --g_findAnswers;
    } else {
      ++i;
    }
  }
}

// The match is a dynamic_cast, so a component also drops answers for its base types, and it must
// still be a whole object when this runs.
void ForgetComponentsOf(FindAnswers& a, const GameObject* go, bool withChildren) {
  for (const auto& c : go->components()) {
    if (a.valid.empty()) return;
    const Component* component = c.get();
    ForgetWhere(a, [component](const FindAnswer& answer) { return answer.matches(component); });
  }
  if (!withChildren) return;
  for (const Transform* child : go->transform()->children()) {
    if (a.valid.empty()) return;
    ForgetComponentsOf(a, child->gameObject(), true);
  }
}

}  // namespace

int NewFindTypeId() {
  static std::atomic<int> next{0};
  return next++;
}

// The reference holds only until the next resize of the list, so read it before another lookup can
// run.
FindAnswer& FindAnswerOf(int id, bool includeInactive) {
  FindAnswers& a = Answers();
  const auto slot = static_cast<size_t>(Slot(id, includeInactive));
  if (slot >= a.answers.size()) a.answers.resize(slot + 2);
  return a.answers[slot];
}

void RememberFind(int id, bool includeInactive, void* result, bool (*matches)(const Component*)) {
  FindAnswers& a = Answers();
  const int slot = Slot(id, includeInactive);
  if (static_cast<size_t>(slot) >= a.answers.size()) a.answers.resize(static_cast<size_t>(slot) + 2);
  FindAnswer& answer = a.answers[static_cast<size_t>(slot)];
  answer.result = result;
  answer.matches = matches;
  // A valid slot is already listed; adding it again would count it twice.
  if (answer.valid) return;
  answer.valid = true;
  a.valid.push_back(slot);
  ++g_findAnswers;
}

void ForgetFindsOfSlow(const Component* c) {
  if (!c) return;
  FindAnswers& a = Answers();
  ForgetWhere(a, [c](const FindAnswer& answer) { return answer.matches(c); });
}

void ForgetFindsInSlow(const GameObject* go, bool withChildren) {
  if (!go) return;
  FindAnswers& a = Answers();
  if (!a.valid.empty()) ForgetComponentsOf(a, go, withChildren);
}

void ForgetAllFindsSlow() {
  FindAnswers& a = Answers();
  ForgetWhere(a, [](const FindAnswer&) { return true; });
}

}  // namespace engine::detail
