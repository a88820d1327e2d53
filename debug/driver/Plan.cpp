/*
 * Turns plan text into steps in one pass over its lines. A line is checked for control characters,
 * stripped of its comment, trimmed, split into words and matched with a registry entry, which
 * makes the step from the remaining words. The first line that fails ends parsing with its number
 * in the error, and no partial plan is returned. Reading from a file loads the whole text and
 * hands it to the same parser.
 */
#include "debug/driver/Plan.h"

#include <fstream>
#include <sstream>

namespace driver {
namespace {

// A # inside quotes is text: press "A#1" # twice becomes press "A#1" and a trailing space, which
// the caller trims.
std::string WithoutComment(const std::string& line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    else if (line[i] == '#' && !quoted) return line.substr(0, i);
  }
  return line;
}

std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// A plan line is text a person wrote: control characters other than tabs have no place in it.
bool Printable(const std::string& s) {
  // Unsigned, so the bytes of UTF-8 text from 0x80 up do not count as below 0x20.
  for (unsigned char c : s)
    if (c < 0x20 && c != '\t' && c != '\r') return false;
  return true;
}

}  // namespace

std::optional<Plan> Plan::Parse(std::string_view text, std::string name, std::string& error) {
  Plan plan;
  plan.name = std::move(name);
  std::istringstream in{std::string(text)};
  std::string raw;
  int number = 0;
  auto refuse = [&](const std::string& why) {
    error = plan.name + " line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    // Counted before blank lines are skipped, so the number matches the line in an editor.
    ++number;
    if (!Printable(raw)) return refuse("the line holds a control character");
    const std::string line = Trimmed(WithoutComment(raw));
    if (line.empty()) continue;
    std::vector<std::string> words;
    std::string why;
    if (!SplitWords(line, words, why)) return refuse(why);
    const StepRegistry::Entry* entry = StepRegistry::Find(words);
    if (!entry) return refuse("no step is called \"" + words.front() + "\"");
    StepArgs args(number, line, entry->key, entry->usage,
                  std::vector<std::string>(words.begin() + static_cast<long>(entry->keyWords.size()), words.end()));
    std::unique_ptr<Step> step = entry->make(args);
    if (!step) return refuse(args.error().empty() ? "the step refused its words (" + entry->usage + ")" : args.error());
    plan.lines.push_back(PlanLine{number, line, std::move(step)});
  }
  return plan;
}

std::optional<Plan> Plan::ReadFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "the plan " + file.string() + " cannot be read";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    error = "the plan " + file.string() + " cannot be read";
    return std::nullopt;
  }
  return Parse(text.str(), file.filename().string(), error);
}

}  // namespace driver
