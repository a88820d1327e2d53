#pragma once
// The developer log. Many lines are part of the game's contract, so tests read them back
// through LogCapture. The log is switched off in release builds (Debug::SetEnabled(false)).
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// Replaces "{0}", "{1}", ... by the arguments; other text is kept as is.
std::string FormatPositional(std::string_view pattern, std::initializer_list<std::string> args);

// Text of a value as the developer log writes it: numbers in their shortest form
// ("0.6", not "0.600000"), bools as "True"/"False".
std::string ToText(std::string_view s);
inline std::string ToText(const std::string& s) { return s; }
inline std::string ToText(const char* s) { return s; }
std::string ToText(bool v);
std::string ToText(int v);
std::string ToText(long v);
std::string ToText(long long v);
std::string ToText(unsigned v);
std::string ToText(unsigned long v);
std::string ToText(unsigned long long v);
std::string ToText(float v);
std::string ToText(double v);

template <class... A>
std::string Format(std::string_view pattern, const A&... args) {
  return FormatPositional(pattern, {ToText(args)...});
}

class Debug {
 public:
  using Sink = std::function<void(const LogLine&)>;

  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  static void SetEnabled(bool enabled);
  static bool Enabled();

  // Sinks receive every line written while the log is enabled. Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

// Collects the log lines written during its lifetime (tests).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  std::vector<std::string> Texts() const;
  bool Contains(std::string_view text) const;          // a line equal to text
  bool ContainsSubstring(std::string_view text) const;  // a line containing text
  // Index of the first line equal to text at or after `from`, or -1.
  int IndexOf(std::string_view text, int from = 0) const;
  int Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  int sinkId_;
};

}  // namespace engine
