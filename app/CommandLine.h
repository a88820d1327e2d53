#pragma once
// The game's command line, checked whole before anything runs: a refused run exits with 2
// and has touched nothing (no save read, no folder created).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/types/SceneTypes.h"
#include "engine/vr/InputTimeline.h"

namespace app {

struct Options {
  std::filesystem::path dataDir;  // empty: the default folder
  double seconds = 12.0;
  std::optional<int> language;
  std::optional<int> headsetCode;
  std::string masterScene;
  std::string childScene;
  std::string inputFile;
  bool autopilot = false;
  unsigned seed = 1;
  std::optional<int> jobs;  // worker threads; unset: the job system's default
  // The driver's plan: a file (--plan) or the built-in campaign (--campaign); either replaces
  // --autopilot's built-in plan. Talk choices in order (--choices 1,0).
  std::string planFile;
  bool campaign = false;
  std::vector<int> choices;
  bool secondsGiven = false;
  bool help = false;
  // The room server online play connects to ("HOST:PORT"); empty: none, a connect fails.
  std::string onlineServer;
  // Frames held to the wall clock, as a player sees them (online play against other clients).
  bool realtime = false;
  // What a person sees: a window (--window, both eyes with --side-by-side) and screenshots
  // into a folder every few seconds of the run (--capture, --capture-every).
  bool window = false;
  bool sideBySide = false;
  std::filesystem::path captureDir;
  double captureEvery = 10.0;
  bool captureEveryGiven = false;
  // Sound out of the sound device (--audio; with --capture also into a wave file) and the
  // headset through OpenXR (--xr).
  bool audio = false;
  bool xr = false;
};

// Whether anything is drawn (a window or screenshots); otherwise the run stays headless.
inline bool Viewed(const Options& o) { return o.window || !o.captureDir.empty(); }

// Whether a driver plays the run (--autopilot, --plan or --campaign).
inline bool Driven(const Options& o) { return o.autopilot || o.campaign || !o.planFile.empty(); }

// Reads the arguments (without the program name). nullopt with the reason in `error` for
// an unknown option, a missing or empty value, or a value of the wrong form.
std::optional<Options> ParseArguments(const std::vector<std::string>& args, std::string& error);

void PrintUsage(std::FILE* to);

// The data folder the game would use without --data-dir: $XDG_DATA_HOME/broom, else
// ~/.local/share/broom. A relative XDG_DATA_HOME is ignored, as the XDG rules ask. nullopt
// (with the reason) when neither gives a folder.
std::optional<std::filesystem::path> DefaultDataDir(std::string& error);

// The headset codes the game recognises; any other leaves the controllers unread.
bool IsKnownHeadsetCode(int code);

// What a checked command line starts.
struct Plan {
  std::filesystem::path dataDir;  // absolute
  bool defaultDataDir = false;    // no --data-dir: missing parent folders may be made
  std::vector<std::string> buildList;
  std::optional<ISMS_SceneType> master;
  std::optional<SC_SceneType> child;
  std::optional<engine::InputTimeline> timeline;
  std::filesystem::path captureDir;  // absolute; empty: no screenshots
  std::vector<std::string> warnings;
};

// Checks everything the options name: the data folder is resolved to an absolute path, the
// input timeline is read and parsed, the scenes are resolved against their documents. A
// master scene is a master scene id with a scene document, or the name of a test scene
// document (it joins the build list after the game's own scenes); a child scene needs a
// master scene and a document. nullopt with the reason in `error` for a run to refuse.
std::optional<Plan> Check(const Options& options, std::string& error);

// Which child scenes a master scene takes, as its scene document declares them:
//   "childScenes": { "required": true, "accepts": ["SC_SinglePlayer_Map_*", "SC_Tutorial_00"] }
// A name ending in "*" takes every child scene that starts with the rest. A document without
// the key takes no child scene. False with the reason for a pair the master refuses (or a
// declaration that cannot be read).
bool CheckScenePair(const std::string& masterScene, const std::string& childScene, std::string& error);

// The development scenes a development scene document goes on to ("leadsTo": [names]), which
// must join the build list with it. False with the reason for a list that cannot be used.
bool LeadsTo(const std::string& scene, std::vector<std::string>& next, std::string& error);

// Makes the data folder and proves it can hold a save with a real temporary write, before
// anything else is read or written there. Refused (false with the reason, and nothing left
// created): a path that is a file or a device, a folder that cannot be written, a missing
// parent of a --data-dir, a path too long, or a save name taken by something that is not a file.
bool PrepareDataFolder(const Plan& plan, std::string& error);

// Makes the screenshot folder (and its missing parents) and proves a file can be written
// there. False with the reason for a folder that cannot be made or written.
bool PrepareCaptureFolder(const Plan& plan, std::string& error);

}  // namespace app
