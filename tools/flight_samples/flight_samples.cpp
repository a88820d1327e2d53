// Writes the sample recorded flights the viewer scene shows:
//
//   flight_samples OUT_FOLDER
//
// three laps of a loop above the practice field, 2 samples a second: "lap_01_clear.bin" and
// "lap_02.bin" in the folder, "laps/lap_03_clear.bin" below it. A lap that is no clear gives
// up half way round.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "debug/tools/FlightData.h"
#include "engine/Files.h"
#include "engine/Math.h"

namespace {

// Ticks of 2026-12-01 10:00 (days since 0001-01-01 times ticks a day, plus the hour).
constexpr std::int64_t kDay = 864000000000;
constexpr std::int64_t kStart = 739220 * kDay + 10 * 36000000000;

FlightData Lap(int lap, int samples, bool clear, float radius) {
  FlightData f;
  f.isClear = clear;
  const double seconds = samples * 0.5;
  f.startDate = kStart + lap * 600 * FlightData::TicksPerSecond;
  f.endDate = f.startDate + static_cast<std::int64_t>(seconds * FlightData::TicksPerSecond);
  for (int i = 0; i < samples; ++i) {
    const float a = 2.0f * engine::Mathf::PI * static_cast<float>(i) / 40.0f;
    const engine::Vector3 p{radius * std::cos(a), 20.0f + 3.0f * std::sin(2 * a), radius * std::sin(a)};
    const engine::Vector3 heading{-std::sin(a), 0.0f, std::cos(a)};
    const float yaw = std::atan2(heading.x, heading.z) * engine::Mathf::Rad2Deg;
    f.positionList.emplace_back(p);
    f.rotationList.emplace_back(engine::Vector3{0.0f, yaw < 0 ? yaw + 360.0f : yaw, 0.0f});
    f.cameraForwardList.emplace_back(heading);
  }
  return f;
}

bool Write(const std::filesystem::path& path, const FlightData& f) {
  const auto bytes = f.ToStream(64);
  if (!engine::Files::WriteAll(path, std::string(bytes.begin(), bytes.end()))) {
    std::fprintf(stderr, "flight_samples: cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: flight_samples OUT_FOLDER\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out / "laps", ec);
  const bool ok = Write(out / "lap_01_clear.bin", Lap(1, 41, true, 60.0f)) &&
                  Write(out / "lap_02.bin", Lap(2, 20, false, 55.0f)) &&
                  Write(out / "laps" / "lap_03_clear.bin", Lap(3, 37, true, 50.0f));
  return ok ? 0 : 1;
}
