#pragma once
// A plan step: one line of a plan, made once before the run starts and ticked each frame
// while it is the current step. Steps are added by name from any file of the debug folder:
//
//   DRIVER_STEP("dialog ok", "dialog ok", [](driver::StepArgs& args) -> std::unique_ptr<driver::Step> {
//     if (!args.Count(0, 0)) return nullptr;
//     return std::make_unique<driver::PressStep>(driver::Target::Named("DialogOKButton"));
//   });
//
// A step's key is its first word or words ("stage", "dialog ok"); a plan line belongs to the
// step with the longest key it starts with, and the words after the key are its arguments.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "debug/driver/Status.h"

namespace driver {

class PlanContext;

class Step {
 public:
  virtual ~Step() = default;
  // Ticked once per frame, from the frame the step becomes current, until it returns Done or
  // Failed (with the reason given to PlanContext::Fail).
  virtual Status Tick(PlanContext& context) = 0;
  // What the log says of the finished step after "driver: "; empty for the plan's line.
  virtual std::string Report() const { return {}; }
  // A step that acts during a race (pause, resume): the step before it hands it the race
  // while the driver still flies it, instead of flying to the result.
  virtual bool InRace() const { return false; }
  // A step that never ends by itself ("play what comes"): the run's time running out ends
  // it without a failure.
  virtual bool Endless() const { return false; }
};

// One plan line as a step's maker sees it. The makers check the words; a refused line stops
// the plan before the run starts, naming the line.
class StepArgs {
 public:
  StepArgs(int line, std::string text, std::string key, std::string usage, std::vector<std::string> words)
      : line_(line), text_(std::move(text)), key_(std::move(key)), usage_(std::move(usage)), words_(std::move(words)) {}

  int line() const { return line_; }
  const std::string& text() const { return text_; }  // the whole line, trimmed
  const std::string& key() const { return key_; }
  size_t size() const { return words_.size(); }
  // The i-th word after the key ("" past the end).
  const std::string& operator[](size_t i) const;
  const std::vector<std::string>& words() const { return words_; }

  // Each check records what is wrong (with the step's usage) and returns false or nullopt.
  bool Count(size_t min, size_t max);
  std::optional<int> Int(size_t i, int min, int max);
  std::optional<float> Float(size_t i);
  // One of the given words; its index.
  std::optional<size_t> OneOf(size_t i, const std::vector<std::string>& choices);
  // Records `why` and returns nullptr, for a maker's `return args.Refuse("...")`.
  std::nullptr_t Refuse(std::string why);

  const std::string& error() const { return error_; }

 private:
  int line_;
  std::string text_, key_, usage_;
  std::vector<std::string> words_;
  std::string error_;
};

using StepMaker = std::function<std::unique_ptr<Step>(StepArgs&)>;

class StepRegistry {
 public:
  struct Entry {
    std::string key;
    std::vector<std::string> keyWords;
    std::string usage;  // "stage N", "avatar body B hair H ..."
    StepMaker make;
  };
  // Adds a step kind; a key given twice keeps the first and logs nothing (the registrars run
  // before the log exists), so Duplicates() names them for a test.
  static bool Add(std::string key, std::string usage, StepMaker make);
  // The entry with the longest key that the words start with, nullptr when there is none.
  static const Entry* Find(const std::vector<std::string>& words);
  // Every step kind, by key.
  static std::vector<const Entry*> Entries();
  static const std::vector<std::string>& Duplicates();
};

// Splits a plan line into words: runs of spaces or tabs separate them, "double quotes" keep
// spaces inside one word. False (with the reason) for an unclosed quote.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error);

}  // namespace driver

#define DRIVER_STEP_CONCAT2(a, b) a##b
#define DRIVER_STEP_CONCAT(a, b) DRIVER_STEP_CONCAT2(a, b)
// Registers a step kind from a .cpp file of the debug folder (see the top of this file).
// The maker may hold commas outside parentheses (it is the macro's rest).
#define DRIVER_STEP(key, usage, ...)                                                         \
  static const bool DRIVER_STEP_CONCAT(driverStepRegistered_, __COUNTER__) = ::driver::StepRegistry::Add( \
      key, usage, __VA_ARGS__);
