// The save tool: prints a save file as JSON, and writes a save file from JSON, with the game's
// own save code. Values are shown and written as they are, repaired or not, so that a save in
// any state (a hostile one included) can be prepared for a run or a test.
//
//   save_edit show FILE              the save as JSON on stdout (an older version converted)
//   save_edit new                    a new game's record as JSON
//   save_edit write FILE [JSON]      writes FILE from the JSON file (or stdin without one, or
//                                    with "-"); members the JSON leaves out take a new game's values
//   --language ja|en                 the new game's language (default: en)
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "core/save/SaveDataJson.h"
#include "core/save/SaveDataManager.h"
#include "core/save/SaveDataStream.h"
#include "core/save/SaveFileIO.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: save_edit [--language ja|en] show FILE | new | write FILE [JSON|-]\n"
               "  show    prints the save FILE as JSON\n"
               "  new     prints a new game's save as JSON\n"
               "  write   writes the save FILE from JSON (a file, or stdin); missing members as a new game has them\n");
  return 2;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "save_edit: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  engine::Application::SetSystemLanguage(engine::Application::kLanguageEnglish);
  if (args.size() >= 2 && args[0] == "--language") {
    if (args[1] == "ja") engine::Application::SetSystemLanguage(engine::Application::kLanguageJapanese);
    else if (args[1] != "en") return Usage();
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty()) return Usage();
  // The loader's trace and the log would mix with the JSON on stdout; errors go to stderr.
  engine::Debug::SetEnabled(false);

  const std::string& command = args[0];
  if (command == "new" && args.size() == 1) {
    std::cout << save_json::ToJson(*SaveDataManager::GetNewSaveData()).dump(2) << "\n";
    return 0;
  }
  if (command == "show" && args.size() == 2) {
    std::string why;
    auto bytes = engine::Files::ReadAll(args[1], &why);
    if (!bytes) return Fail(why);
    try {
      const std::span<const std::uint8_t> view(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
      auto record = SaveDataManager::ConvertToLatestSaveData(SaveDataStream::Deserialize(view));
      std::cout << save_json::ToJson(*record).dump(2) << "\n";
    } catch (const std::exception& e) {
      return Fail(args[1] + " is not a save: " + e.what());
    }
    return 0;
  }
  if (command == "write" && (args.size() == 2 || args.size() == 3)) {
    std::string text;
    if (args.size() == 2 || args[2] == "-") {
      text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
      std::string why;
      auto read = engine::Files::ReadAll(args[2], &why);
      if (!read) return Fail(why);
      text = std::move(*read);
    }
    auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded()) return Fail("the JSON cannot be parsed");
    auto record = SaveDataManager::GetNewSaveData();
    try {
      save_json::Assign(*record, json);
    } catch (const std::exception& e) {
      return Fail(e.what());
    }
    const std::vector<std::uint8_t> bytes = SaveDataStream::Serialize(*record);
    engine::Debug::SetEnabled(true);
    const int sink = engine::Debug::AddSink([](const engine::LogLine& l) { std::fprintf(stderr, "save_edit: %s\n", l.text.c_str()); });
    const bool written = save_io::WriteAtomically(args[1], bytes);
    engine::Debug::RemoveSink(sink);
    return written ? 0 : 1;
  }
  return Usage();
}
