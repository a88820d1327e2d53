#include "engine/Log.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace engine {
namespace {
struct LogState {
  bool enabled = true;
  int nextId = 1;
  std::map<int, Debug::Sink> sinks;
};
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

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
