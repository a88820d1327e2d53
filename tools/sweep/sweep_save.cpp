// Writes the save a stage sweep starts from: the difficulty, one broom owned and equipped,
// and up to five accessories owned and fitted. Run before `broom --data-dir DIR ...` so each
// driven run plays with the set a player would have at that point of the campaign.
//
//   sweep_save --data-dir DIR --difficulty 0|1|2 --broom ID [--accessory ID]...
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/save/SaveDataManager.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace {

int Usage(const char* why) {
  std::fprintf(stderr, "sweep_save: %s\nusage: sweep_save --data-dir DIR --difficulty 0|1|2 --broom ID [--accessory ID]...\n", why);
  return 2;
}

bool ReadInt(const char* text, int lo, int hi, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!end || *end != '\0' || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path dir;
  int difficulty = -1, broom = -1;
  std::vector<int> accessories;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return Usage(("no value after " + a).c_str());
    const char* v = argv[++i];
    int n = 0;
    if (a == "--data-dir") dir = v;
    else if (a == "--difficulty" && ReadInt(v, 0, 2, n)) difficulty = n;
    else if (a == "--broom" && ReadInt(v, 1, 19, n)) broom = n;
    else if (a == "--accessory" && ReadInt(v, 1, 30, n)) accessories.push_back(n);
    else return Usage(("bad option or value: " + a + " " + v).c_str());
  }
  if (dir.empty() || difficulty < 0 || broom < 0) return Usage("--data-dir, --difficulty and --broom are needed");
  if (accessories.size() > 5) return Usage("at most five accessories");

  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  engine::Application::SetPersistentDataPath(std::filesystem::absolute(dir));
  auto* save = engine::GameObject::Create("SaveDataManager")->AddComponent<SaveDataManager>();
  save->AutoSave = false;
  save->Init();
  save->SetDifficulty(static_cast<SaveDataManager::Difficulty>(difficulty));
  std::vector<std::uint8_t> set(6, 0);
  save->SetBroomStatus(broom, SaveDataManager::StatusHave);
  set[0] = static_cast<std::uint8_t>(broom);
  for (size_t i = 0; i < accessories.size(); ++i) {
    save->SetAccessoryStatus(accessories[i], SaveDataManager::StatusHave);
    set[i + 1] = static_cast<std::uint8_t>(accessories[i]);
  }
  save->SetBroomAndAccessorySet__DEBUGMODE(set);
  save->Save();
  const bool ok = save->LastSaveSucceeded();
  engine::Engine::Reset();
  if (!ok) {
    std::fprintf(stderr, "sweep_save: the save in %s could not be written\n", dir.string().c_str());
    return 1;
  }
  return 0;
}
