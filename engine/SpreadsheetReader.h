#pragma once
// Fetches published worksheets as CSV for the run-time refresh of master data.
//
// Where they come from is a setting, read at run time from outside the repository: the
// file "SpreadsheetSettings.json" in the persistent data folder (or SetSettings in code):
//
//   {
//     "source": "/path/to/folder"                     a folder of <worksheet>.csv files
//            or "https://host/{document}/{worksheet}.csv?key={key}" (or http://),
//     "accessKey":   "...",    needed by public reads over http(s)
//     "credentials": "...",    needed by private reads over http(s) (sent as a bearer token)
//     "documents": { "equipment": "real-document-id", ... },   document aliases
//     "timeoutSeconds": 10
//   }
//
// In an http(s) source, {document}, {worksheet} and {key} are replaced (percent-encoded) by
// the document id, the worksheet name and the access key; without {key} in the source the
// key goes in a "key" query parameter. https checks the server's certificate against the
// system's certificate store. The access key and the credentials are never
// written to the log, and neither is a request address that carries them.
//
// Reads run in the background; the handler of a finished read runs on the main thread in
// the frame loop's routines phase. A read that fails logs why and never calls its handler.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Worksheet.h"

namespace engine {

struct SpreadsheetSettings {
  std::string source;
  std::string accessKey{};
  std::string credentials{};
  std::map<std::string, std::string> documents{};  // alias -> document id
  int timeoutSeconds = 10;
  std::size_t maxBytes = 8 * 1024 * 1024;  // a larger answer is refused

  // Reads the settings file; nullopt when it is missing or unreadable (logged).
  static std::optional<SpreadsheetSettings> LoadFile(const std::filesystem::path& path);
};

class SpreadsheetReader {
 public:
  using Handler = std::function<void(const Worksheet&)>;
  enum class Access { Public, Private };

  static constexpr const char* kSettingsFileName = "SpreadsheetSettings.json";

  // The settings in use: those set in code, else the settings file of the persistent data
  // folder (read again on every call, so a designer can change it while the game runs).
  static std::optional<SpreadsheetSettings> CurrentSettings();
  static void SetSettings(SpreadsheetSettings settings);
  static void ClearSettings();

  // Why a read of this kind cannot be made with the current settings; nullopt when it can.
  static std::optional<std::string> CannotRead(Access access);

  // Starts a read. False (and a log line) when it cannot be made; the handler then never runs.
  static bool PublicRead(std::string_view document, std::string_view worksheet, Handler handler);
  static bool PrivateRead(std::string_view document, std::string_view worksheet, Handler handler);

  // Reads not yet delivered.
  static std::size_t PendingCount();
  // Delivers finished reads now (the engine calls this once per frame).
  static void Pump();
  // Tests: waits until every background read has finished (not delivered), up to `limit`.
  static bool WaitForBackground(std::chrono::milliseconds limit);
  // Drops every pending read without calling its handler (engine reset).
  static void Reset();

 private:
  static bool Read(Access access, std::string_view document, std::string_view worksheet, Handler handler);
};

}  // namespace engine
