/*
 * Turns values and patterns into log text and hands each finished line to the registered sinks. A
 * line enters through Debug, which drops it while the log is off and otherwise wraps it in a
 * LogLine for the sinks. LogCapture is itself a sink for as long as it lives, and its queries
 * search the lines it has stored. ConsoleText stands apart from that path: it only rewrites a
 * text's colour tags for display.
 */
#include "engine/Log.h"
#include "engine/LogConsole.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace engine {
namespace {
struct LogState {
  bool enabled = true;
  int nextId = 1;
  // Ordered by id, and ids only grow, so sinks are called in the order they were added.
  std::map<int, Debug::Sink> sinks;
};
// The state is built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

// One pass from left to right: an inserted argument is not scanned again, so braces inside it stay
// as they are. A placeholder with no matching argument is kept, as "{2}" is when two arguments are
// given, and so is "{}".
std::string FormatPositional(std::string_view pattern, std::initializer_list<std::string> args) {
  std::vector<std::string> list(args);
  std::string out;
  out.reserve(pattern.size() + 16);
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      size_t close = pattern.find('}', i);
      if (close != std::string_view::npos && close > i + 1) {
        std::string_view digits = pattern.substr(i + 1, close - i - 1);
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
          size_t index = std::stoul(std::string(digits));
          if (index < list.size()) {
            out += list[index];
            // The loop's own increment then steps past the closing brace.
            i = close;
            continue;
          }
        }
      }
    }
    out += pattern[i];
  }
  return out;
}

namespace {

// The terminal's select-graphic-rendition code for a colour tag's value; "" for one it has not.
std::string ColourCode(std::string_view value) {
  static const std::map<std::string_view, std::string_view> kNamed = {
      {"black", "30"}, {"red", "31"},     {"green", "32"},   {"yellow", "33"}, {"blue", "34"},
      {"magenta", "35"}, {"cyan", "36"},  {"white", "37"},   {"grey", "90"},   {"gray", "90"},
      {"lime", "92"},  {"orange", "38;5;208"}, {"purple", "35"}, {"brown", "38;5;130"},
  };
  if (auto it = kNamed.find(value); it != kNamed.end()) return std::string(it->second);
  // "#ff8000" gives "38;2;255;128;0". Characters after the sixth digit are ignored, so a trailing
  // alpha pair does no harm.
  if (value.size() >= 7 && value[0] == '#') {
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
      auto r = std::from_chars(value.data() + 1 + 2 * i, value.data() + 3 + 2 * i, rgb[i], 16);
      // Both digits must be consumed: "1g" parses as 1 but stops early, and the colour is refused.
      if (r.ec != std::errc() || r.ptr != value.data() + 3 + 2 * i) return "";
    }
    return "38;2;" + std::to_string(rgb[0]) + ";" + std::to_string(rgb[1]) + ";" + std::to_string(rgb[2]);
  }
  return "";
}

}  // namespace

std::string ConsoleText(std::string_view text, bool terminal) {
  std::string out;
  out.reserve(text.size());
  std::vector<std::string> open;  // the colours in force, innermost last
  // A terminal has no way to return to the previous colour, so each change resets everything and
  // sets the innermost open colour again. With green inside red, closing green writes the reset
  // and then code 31.
  auto apply = [&] {
    out += "\x1b[0m";
    if (!open.empty() && !open.back().empty()) out += "\x1b[" + open.back() + "m";
  };
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, 7, "<color=") == 0) {
      const std::size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view value = text.substr(i + 7, close - i - 7);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (terminal) {
          // An unknown colour is pushed as an empty entry, so that its closing tag pops this entry
          // and not the colour around it.
          open.push_back(ColourCode(value));
          apply();
        }
        i = close + 1;
        continue;
      }
    }
    // A closing tag with nothing open is dropped from the text as well.
    if (text.compare(i, 8, "</color>") == 0) {
      if (terminal && !open.empty()) {
        open.pop_back();
        apply();
      }
      i += 8;
      continue;
    }
    out += text[i++];
  }
  // A tag left open must not colour whatever the console prints next.
  if (terminal && !open.empty()) out += "\x1b[0m";
  return out;
}

std::string ToText(std::string_view s) { return std::string(s); }
std::string ToText(bool v) { return v ? "True" : "False"; }
std::string ToText(int v) { return std::to_string(v); }
std::string ToText(long v) { return std::to_string(v); }
std::string ToText(long long v) { return std::to_string(v); }
std::string ToText(unsigned v) { return std::to_string(v); }
std::string ToText(unsigned long v) { return std::to_string(v); }
std::string ToText(unsigned long long v) { return std::to_string(v); }
std::string ToText(float v) {
  char buf[64];
  // Without a precision, to_chars writes the fewest digits that read back as the same float,
  // independent of the locale.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
std::string ToText(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }

void Debug::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  if (!s.enabled) return;
  LogLine line{level, std::string(text)};
  // Copy so that a sink may add or remove sinks while being called.
  auto sinks = s.sinks;
  // Because this walks the copy, a sink removed during the loop still gets this line, and one
  // added gets its first line with the next write.
  for (auto& [id, sink] : sinks) sink(line);
}

void Debug::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Debug::Enabled() { return State().enabled; }

int Debug::AddSink(Sink sink) {
  auto& s = State();
  int id = s.nextId++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}
void Debug::RemoveSink(int id) { State().sinks.erase(id); }

LogCapture::LogCapture() {
  // The sink holds this object's address, so the destructor has to remove it before the lines go
  // away.
  sinkId_ = Debug::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}
LogCapture::~LogCapture() { Debug::RemoveSink(sinkId_); }

std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (auto& l : lines_) out.push_back(l.text);
  return out;
}
bool LogCapture::Contains(std::string_view text) const { return IndexOf(text) >= 0; }
bool LogCapture::ContainsSubstring(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}
// A negative start counts as 0, and a start past the end finds nothing.
int LogCapture::IndexOf(std::string_view text, int from) const {
  for (int i = std::max(0, from); i < static_cast<int>(lines_.size()); ++i)
    if (lines_[i].text == text) return i;
  return -1;
}
int LogCapture::Count(LogLevel level) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace engine
