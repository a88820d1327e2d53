/*
 * Turns plan text into what a step's maker needs. SplitWords cuts a line into words,
 * StepRegistry::Find matches them to the longest registered key, and the StepArgs checks let the
 * maker validate the words after it. The registry is one shared map, keyed by the key's words
 * joined with single spaces.
 */
#include "debug/driver/Step.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>

namespace driver {
namespace {

struct Registry {
  std::map<std::string, StepRegistry::Entry> entries;
  std::vector<std::string> duplicates;
};

// Built on the first call, so registrars running during static initialisation in other files find
// it ready whatever the order.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

const std::string& StepArgs::operator[](size_t i) const {
  static const std::string empty;
  return i < words_.size() ? words_[i] : empty;
}

std::nullptr_t StepArgs::Refuse(std::string why) {
  // Only the first refusal is kept, so a later failing check cannot hide the original reason.
  if (error_.empty()) error_ = std::move(why) + " (" + usage_ + ")";
  return nullptr;
}

bool StepArgs::Count(size_t min, size_t max) {
  if (words_.size() >= min && words_.size() <= max) return true;
  if (words_.size() < min) Refuse(key_ + " needs " + std::to_string(min) + (min == 1 ? " word" : " words") + " after it");
  else Refuse(key_ + " takes " + (max == 0 ? std::string("nothing") : "at most " + std::to_string(max) + (max == 1 ? " word" : " words")) + " after it");
  return false;
}

std::optional<int> StepArgs::Int(size_t i, int min, int max) {
  const std::string& w = (*this)[i];
  int v = 0;
  auto r = std::from_chars(w.data(), w.data() + w.size(), v);
  // Parsing stops at the first character that does not fit, so "12x" gives 12 but is refused
  // because the end was not reached.
  if (w.empty() || r.ec != std::errc() || r.ptr != w.data() + w.size() || v < min || v > max) {
    Refuse("\"" + w + "\" is not a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return std::nullopt;
  }
  return v;
}

std::optional<float> StepArgs::Float(size_t i) {
  const std::string& w = (*this)[i];
  char* end = nullptr;
  const float v = std::strtof(w.c_str(), &end);
  // strtof accepts "inf" and "nan" and turns "1e99" into infinity; the finite check refuses all
  // three.
  if (w.empty() || end != w.c_str() + w.size() || !std::isfinite(v)) {
    Refuse("\"" + w + "\" is not a number");
    return std::nullopt;
  }
  return v;
}

std::optional<size_t> StepArgs::OneOf(size_t i, const std::vector<std::string>& choices) {
  const std::string& w = (*this)[i];
  for (size_t k = 0; k < choices.size(); ++k)
    if (choices[k] == w) return k;
  std::string list;
  for (const std::string& c : choices) list += (list.empty() ? "" : ", ") + c;
  Refuse("\"" + w + "\" is not one of " + list);
  return std::nullopt;
}

bool StepRegistry::Add(std::string key, std::string usage, StepMaker make) {
  Registry& r = TheRegistry();
  std::vector<std::string> words;
  std::string error;
  SplitWords(key, words, error);
  std::string normal;
  for (const std::string& w : words) normal += (normal.empty() ? "" : " ") + w;
  // Spacing is already normalised, so "dialog  ok" collides with "dialog ok". A key without words
  // is recorded among the duplicates too.
  if (words.empty() || r.entries.count(normal)) {
    r.duplicates.push_back(key);
    return false;
  }
  r.entries.emplace(normal, Entry{normal, std::move(words), std::move(usage), std::move(make)});
  return true;
}

const StepRegistry::Entry* StepRegistry::Find(const std::vector<std::string>& words) {
  const Entry* best = nullptr;
  for (const auto& [key, entry] : TheRegistry().entries) {
    // The length check must come first, as the comparison below reads as many words as the key
    // has.
    if (entry.keyWords.size() > words.size()) continue;
    if (!std::equal(entry.keyWords.begin(), entry.keyWords.end(), words.begin())) continue;
    if (!best || entry.keyWords.size() > best->keyWords.size()) best = &entry;
  }
  return best;
}

std::vector<const StepRegistry::Entry*> StepRegistry::Entries() {
  std::vector<const Entry*> out;
  for (const auto& [key, entry] : TheRegistry().entries) out.push_back(&entry);
  return out;
}

const std::vector<std::string>& StepRegistry::Duplicates() { return TheRegistry().duplicates; }

bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  std::string word;
  // inWord is kept apart from the word's text so that "" still yields an empty word. Quotes may
  // also open inside a word: a"b c"d becomes the single word ab cd.
  bool inWord = false, quoted = false;
  for (char c : line) {
    if (quoted) {
      if (c == '"') quoted = false;
      else word.push_back(c);
    } else if (c == '"') {
      quoted = true;
      inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word.push_back(c);
      inWord = true;
    }
  }
  // On failure, words still holds those completed before the open quote.
  if (quoted) {
    error = "a quote is not closed";
    return false;
  }
  if (inWord) words.push_back(word);
  return true;
}

}  // namespace driver
