// The save: serialising one full record and writing it as the game does on every scene
// change, and reading it back and deserialising it as a start-up does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "core/save/SaveDataManager.h"
#include "core/save/SaveDataStream.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace {

namespace fs = std::filesystem;

// A record well into the game: every array in use.
void Fill(SaveDataManager& m) {
  m.AddOmbrahavenPoint(123456);
  m.AddMagicStone(321);
  for (int id = 1; id < SaveDataManager::MaxOfBroomCount; ++id) m.SetBroomStatus(id, SaveDataManager::StatusHave);
  for (int id = 1; id < SaveDataManager::MaxOfAccessoryCount; id += 2) m.SetAccessoryStatus(id, SaveDataManager::StatusHave);
  for (int stage = 1; stage <= 20; ++stage) {
    m.SetStageClearCount(stage, static_cast<std::int16_t>(stage));
    m.CheckBestRank(stage, 1);
    m.CheckBestRecord(stage, 60.0f + stage);
    m.CheckBestRingPassageRate(stage, 90);
    for (int c = 0; c < 3; ++c) m.AddStageChallengeClearFlag(stage, c);
  }
  for (int p = 1; p <= 7; ++p) m.AddPartnershipLevel(p);
  for (int row = 0; row < SaveDataManager::MaxOfTipsCount; row += 3) m.SetPriorityTipsAppearFlag(row, true);
}

struct Fixture {
  Fixture() {
    engine::Debug::SetEnabled(false);  // as in a release build
    dir = fs::temp_directory_path() / ("broom-bench-save-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir);
    manager = engine::GameObject::Create("SaveDataManager")->AddComponent<SaveDataManager>();
    manager->AutoSave = false;
    manager->Init();
    Fill(*manager);
    manager->Save();
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
  SaveDataManager* manager = nullptr;
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

// SaveDataManager::Save: serialise into the save buffer, then the atomic file write.
void BM_SerialiseAndWrite(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) f.manager->Save();
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(fs::file_size(f.dir / "data.bin")));
}
BENCHMARK(BM_SerialiseAndWrite)->Unit(benchmark::kMicrosecond);

// SaveDataManager::Load: read the file whole and deserialise it into the live record.
void BM_ReadAndDeserialise(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    f.manager->Load();
    benchmark::DoNotOptimize(f.manager->CurrentGameData());
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(fs::file_size(f.dir / "data.bin")));
}
BENCHMARK(BM_ReadAndDeserialise)->Unit(benchmark::kMicrosecond);

// The stream alone, without the file system.
void BM_SerialiseOnly(benchmark::State& state) {
  Fixture& f = Shared();
  std::vector<std::uint8_t> buffer;
  for (auto _ : state) {
    buffer.clear();
    SaveDataStream::Serialize(*f.manager->CurrentGameData(), buffer);
    benchmark::DoNotOptimize(buffer.data());
  }
}
BENCHMARK(BM_SerialiseOnly)->Unit(benchmark::kMicrosecond);

void BM_DeserialiseOnly(benchmark::State& state) {
  Fixture& f = Shared();
  const std::vector<std::uint8_t> bytes = SaveDataStream::Serialize(*f.manager->CurrentGameData());
  for (auto _ : state) benchmark::DoNotOptimize(SaveDataStream::Deserialize(bytes));
}
BENCHMARK(BM_DeserialiseOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
