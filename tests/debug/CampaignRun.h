#pragma once
// What the campaign's played tests read from a run's log: lines in order, and the currencies
// the races' results and the shop's purchases reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debug/harness/PlanHarness.h"

namespace testing_support {

// The lines in this order (others may come between).
inline void ExpectInOrder(const PlanRun& run, const std::vector<std::string>& lines) {
  size_t at = 0;
  for (const auto& line : lines) {
    bool found = false;
    for (; at < run.log.size() && !found; ++at) found = run.log[at].find(line) != std::string::npos;
    EXPECT_TRUE(found) << "not logged in order: " << line << "\n" << run;
    if (!found) return;  // the rest would only repeat it
  }
}

// The sum of the numbers after `field` on the lines holding `marker`.
inline long SumLogged(const PlanRun& run, const std::string& marker, const std::string& field) {
  long sum = 0;
  for (const auto& line : run.log) {
    const size_t at = line.find(marker);
    if (at == std::string::npos) continue;
    if (const size_t p = line.find(field, at); p != std::string::npos) sum += std::stol(line.substr(p + field.size()));
  }
  return sum;
}

// The points held, as the game logs them after each change: what the results paid in, what
// the shop took out, and what is held at the end.
struct PointsLedger {
  long earned = 0;
  long spent = 0;
  long held = 0;
};
inline PointsLedger Points(const PlanRun& run) {
  static const std::string marker = "現在のオンポ量 ： ";
  PointsLedger ledger;
  for (const auto& line : run.log) {
    const size_t at = line.find(marker);
    if (at == std::string::npos) continue;
    const long now = std::stol(line.substr(at + marker.size()));
    (now > ledger.held ? ledger.earned : ledger.spent) += now > ledger.held ? now - ledger.held : ledger.held - now;
    ledger.held = now;
  }
  return ledger;
}
// The prices of the shop's purchases, and the stones the results paid.
inline long PointsPaidInShop(const PlanRun& run) { return SumLogged(run, "購入完了 ", "priceOmbraPo:"); }
inline long StonesEarned(const PlanRun& run) { return SumLogged(run, "SingleRaceSceneManager: result: ", ", stones "); }

}  // namespace testing_support
