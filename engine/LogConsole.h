#pragma once
// How the developer log looks on a console (the definition is in Log.cpp, beside the log).
#include <string>
#include <string_view>

namespace engine {

// A log text as a console shows it: its colour tags ("<color=green>" ... "</color>", a colour
// name or "#rrggbb") become terminal colours when `terminal` is true and are removed
// otherwise. The log's own text (what sinks and tests read) keeps its tags.
std::string ConsoleText(std::string_view text, bool terminal);

}  // namespace engine
