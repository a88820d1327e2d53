#pragma once
// What the game made of the trigger presses of the pointers: while a press is being handed to
// its handlers, the places that act on it say so (Taken) and those that drop it because they
// are busy (a board still opening, a scene still loading) say why (Ignored); one that acts
// outweighs any that are busy. The simulated player reads it to press again, as a person would
// when nothing happened; the game itself never looks at it.
#include <string>
#include <string_view>

namespace engine::presses {

struct Counts {
  int pressed{};       // presses handed to a pointer's handlers
  int taken{};         // of those, presses something said it acted on
  int ignored{};       // presses something dropped and nothing acted on
  std::string why{};   // the latest reason a press was dropped
};

// Marks the handlers' run of one trigger press; Taken and Ignored outside it are not counted
// (a scene load the game starts on its own is no press).
class Dispatch {
 public:
  Dispatch();
  ~Dispatch();
  Dispatch(const Dispatch&) = delete;
  Dispatch& operator=(const Dispatch&) = delete;
};

void Taken();
void Ignored(std::string_view why);
// A trigger press the input dropped before any pointer was handed it (nobody sees input while
// the scenes change): counted as a press, dropped for `why`.
void Unseen(std::string_view why);

// Totals since the engine's last reset.
const Counts& Read();

}  // namespace engine::presses
