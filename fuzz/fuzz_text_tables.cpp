// Fuzz target for the stored text tables and clip lists (both JSON documents), and for the
// text worksheet the offline import reads into a text table.
//
// A text table that loads finds each of its rows by id (the first row of a repeated id); a
// clip list that loads finds each entry's name at the index of the first entry so named.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/audio/AudioContainer.h"
#include "core/localize/TextContainer.h"
#include "engine/Log.h"
#include "engine/Worksheet.h"

namespace {

void CheckText(const TextContainer& table) {
  for (std::size_t i = 0; i < table.textDataList.size(); ++i) {
    const auto& row = table.textDataList[i];
    if (!table.Contains(row.stringId)) __builtin_trap();
    std::size_t first = i;
    for (std::size_t j = 0; j < i; ++j) {
      if (table.textDataList[j].stringId == row.stringId) {
        first = j;
        break;
      }
    }
    if (table.GetText(row.stringId) != table.textDataList[first].text) __builtin_trap();
  }
}

void CheckClips(const AudioContainer& clips) {
  for (int i = 0; i < clips.Count(); ++i) {
    const int found = clips.GetAudioClipID(clips.audioDataList[i].audioName);
    if (found < 0 || found > i) __builtin_trap();
    if (clips.audioDataList[found].audioName != clips.audioDataList[i].audioName) __builtin_trap();
  }
  if (clips.GetAudioClip(-1) || clips.GetAudioClip(clips.Count())) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto table = TextContainer::Parse(text)) CheckText(*table);
  if (auto clips = AudioContainer::Parse(text, "fuzz.json")) CheckClips(*clips);
  if (auto sheet = engine::Worksheet::Parse(text, "LocalizeText")) {
    for (const char* locale : {"ja_JP", "en_US"}) {
      TextContainer table;
      table.useScene = "Common";
      table.locale = locale;
      table.UpdateStats(*sheet.sheet);
      CheckText(table);
    }
  }
  return 0;
}
