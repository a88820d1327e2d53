#pragma once
// The six talk tables as shipped in assets/data/story/ (one CSV per worksheet), read once
// and shared by every talk scene. A refresh or a test may change them; an engine reset puts
// the shipped rows back.
#include <filesystem>

#include "story/talk/TalkImportDataControl.h"
#include "story/talk/TalkImportDataFace.h"
#include "story/talk/TalkImportDataMotion.h"
#include "story/talk/TalkImportDataName.h"
#include "story/talk/TalkImportDataText.h"
#include "story/talk/TalkImportDataVoice.h"

namespace Talk {

struct TalkScriptData {
  TalkImportDataControl control;
  TalkImportDataName name;
  TalkImportDataText text;
  TalkImportDataVoice voice;
  TalkImportDataMotion motion;
  TalkImportDataFace face;

  // The shared tables, the shipped rows on first use.
  static TalkScriptData& Instance();
  static std::filesystem::path DefaultFolder();

  // Reads every table from `folder`; a table whose file is missing or malformed keeps its
  // rows, with an error in the log. False when any failed.
  bool LoadFrom(const std::filesystem::path& folder);
};

}  // namespace Talk
