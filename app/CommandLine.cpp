/*
 * Turns the command line into a checked plan and then makes the folders that plan needs.
 * ParseArguments looks at the text of the arguments and fills Options; Check resolves those
 * options against the file system and the scene documents and fills a Plan; PrepareDataFolder and
 * PrepareCaptureFolder take the Plan and create folders on disk. A failure travels as nullopt or
 * false with its message in the caller's `error`, and the first one found ends the stage. Nothing
 * is remembered between calls, so the caller keeps the order: parse, check, prepare.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>
#include <system_error>
#include <unistd.h>

#include "core/save/SaveFileIO.h"
#include "engine/Application.h"
#include "engine/Enum.h"
#include "engine/Files.h"
#include "engine/SceneManager.h"

namespace app {
namespace {

// A value as the messages show it: unprintable bytes escaped, long ones cut.
std::string Shown(const std::string& value) {
  std::string out;
  // The limit counts bytes of the input, not characters of the output: an escaped byte takes four
  // characters, so 80 bytes can grow to 320 before the dots and quotes.
  for (std::size_t i = 0; i < value.size() && i < 80; ++i) {
    // Where char is signed, a byte such as 0xe3 would be negative and print as ffffffe3; the cast
    // makes it print as e3. Non-ASCII text therefore shows as one escape for each byte.
    const auto c = static_cast<unsigned char>(value[i]);
    if (c >= 0x20 && c < 0x7f) {
      out.push_back(static_cast<char>(c));
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    }
  }
  // A value of exactly 80 bytes is shown whole, so the dots appear only when something was cut.
  if (value.size() > 80) out += "...";
  return "\"" + out + "\"";
}

// Game seconds as a plain decimal number ("12", "0.5", "200."): no sign, exponent, hex, inf
// or nan, which strtod would all take.
std::optional<double> ParseSeconds(const std::string& text) {
  std::size_t digits = 0, dots = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') ++digits;
    else if (c == '.') ++dots;
    else return std::nullopt;
  }
  // Refuses the empty string and a lone "." (no digit) as well as "1.2.3" (two dots), while "200."
  // passes with three digits and one dot.
  if (digits == 0 || dots > 1) return std::nullopt;
  // A very long run of digits comes back as infinity rather than as an error, so callers must test
  // an upper bound; both callers here refuse anything above 86400.
  return std::strtod(text.c_str(), nullptr);
}

// "1,0,2": choice numbers from 0, at most 1000 of them.
std::optional<std::vector<int>> ParseChoices(const std::string& text) {
  std::vector<int> out;
  size_t start = 0;
  // The `<=` gives a trailing comma one more round. "1,0" ends with start at 4, past its size of
  // 3, and is accepted; "1," comes round with start at 2, equal to its size, finds an empty piece
  // and is refused. An empty text fails the same way in the first round.
  while (start <= text.size()) {
    // The last number has no comma after it; find then returns npos, which min turns into the end
    // of the text.
    const size_t comma = std::min(text.find(',', start), text.size());
    int n = 0;
    auto r = std::from_chars(text.data() + start, text.data() + comma, n);
    // from_chars stops at the first character it cannot use, so the pointer test is what refuses
    // "1x". It skips no spaces either, which makes "1, 0" a refused value.
    if (comma == start || r.ec != std::errc() || r.ptr != text.data() + comma || n < 0 || n > 99) return std::nullopt;
    out.push_back(n);
    // Tested after the push, so 1000 choices pass and the 1001st refuses the whole list.
    if (out.size() > 1000) return std::nullopt;
    start = comma + 1;
  }
  return out;
}

// True for the name of a master scene or of a child scene, whether or not it has a document. Check
// and LeadsTo use it to keep the game's own names from being taken as development scenes.
bool IsGameSceneName(const std::string& name) {
  return engine::EnumParse<ISMS_SceneType>(name).has_value() || engine::EnumParse<SC_SceneType>(name).has_value();
}

}  // namespace

// The whole text is the format string, so a percent sign added to it must be doubled. It also
// repeats defaults that Options holds (12 seconds, seed 1, a screenshot every 10 seconds); a
// change in one place needs the other changed too.
void PrintUsage(std::FILE* to) {
  std::fprintf(to,
               "usage: broom [options]\n"
               "  --data-dir DIR        folder for the save file (default: ~/.local/share/broom)\n"
               "  --seconds S           game seconds to run headless (default: 12; a driven run lasts\n"
               "                        until its plan ends)\n"
               "  --language ja|en      system language (default: from the locale)\n"
               "  --headset-code N      system-headset code the VR runtime reports (default: 9)\n"
               "  --master-scene NAME   first master scene (a master scene id or a test scene document)\n"
               "  --child-scene NAME    first child scene (with --master-scene)\n"
               "  --input FILE          input timeline for the simulated headset and controllers;\n"
               "                        beside a driver it may only mount, focus, recentre and use\n"
               "                        the keyboard and mouse (the driver holds the head and the\n"
               "                        controllers)\n"
               "  --autopilot           a driver plays what comes through the controllers: it flies\n"
               "                        stages, presses Next on result boards, reads talks with the\n"
               "                        first choice and presses OK on dialogs, until nothing more\n"
               "                        comes for 30 s or --seconds is up\n"
               "  --plan FILE           the driver follows a plan, one step a line (see\n"
               "                        debug/driver/README.md); the run lasts until the plan ends\n"
               "                        and exits 3 if a step fails (2 for a malformed plan)\n"
               "  --campaign            the driver plays the built-in campaign plan from a new save\n"
               "  --choices 1,0         talk choices in order for the driver (0 is the first choice)\n"
               "  --seed N              seed of the driver's small variations (default: 1)\n"
               "  --jobs N              worker threads of the job system, 0 to run jobs inline\n"
               "                        (default: the cores this process may use, minus one)\n"
               "  --online-server HOST:PORT  the room server of online play (without it, going online\n"
               "                        ends in a lost connection); an IPv4 address or a host name\n"
               "  --realtime            frames take their time on the wall clock (1/72 s each), so that\n"
               "                        clients on one server play together at a person's pace\n"
               "  --window              show the headset's view in a window, paced to real time\n"
               "  --side-by-side        with --window or --capture: both eyes side by side\n"
               "  --capture DIR         write PNG screenshots of the view into DIR (no display needed)\n"
               "  --capture-every S     a screenshot every S seconds of the run, the first after S (default: 10)\n"
               "  --audio               play the game's sound on the sound device; with --capture the sound\n"
               "                        is also written to DIR/sound.wav as the run heard it\n"
               "  --xr                  play on a headset through its OpenXR runtime (without one, the\n"
               "                        simulated headset stays)\n"
               "  --help                this text\n");
}

// Reads from left to right, and an option given twice keeps its last value. --help does not end
// the reading: a bad argument after it, or a clash between options, still gives nullopt. Rules
// that involve two options wait until the loop is over, so the order in which the options were
// typed does not matter.
std::optional<Options> ParseArguments(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Fetches the value of the option at hand. It captures `i` by reference and moves it on to the
    // value, so the loop's own increment then steps to the next option. The next argument is taken
    // whatever it looks like, even if it starts with dashes.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return std::nullopt;
      }
      const std::string& v = args[++i];
      if (v.empty()) {
        error = a + " needs a value, not an empty one";
        return std::nullopt;
      }
      return v;
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--data-dir") {
      auto v = value();
      if (!v) return std::nullopt;
      o.dataDir = *v;
    } else if (a == "--seconds") {
      auto v = value();
      if (!v) return std::nullopt;
      auto s = ParseSeconds(*v);
      // No test for a negative number is needed, because ParseSeconds has already refused a sign.
      // Zero is allowed here.
      if (!s || *s > 86400) {
        error = "bad --seconds value " + Shown(*v) + " (a decimal number of seconds, 0 to 86400)";
        return std::nullopt;
      }
      o.seconds = *s;
      // Kept beside the number because an explicit "--seconds 12" could not otherwise be told from
      // the default of 12.
      o.secondsGiven = true;
    } else if (a == "--language") {
      auto v = value();
      if (!v) return std::nullopt;
      if (*v == "ja") o.language = engine::Application::kLanguageJapanese;
      else if (*v == "en") o.language = engine::Application::kLanguageEnglish;
      else {
        error = "bad --language value " + Shown(*v) + " (ja or en)";
        return std::nullopt;
      }
    } else if (a == "--headset-code") {
      auto v = value();
      if (!v) return std::nullopt;
      int code = 0;
      auto r = std::from_chars(v->data(), v->data() + v->size(), code);
      // Both tests are needed: `ec` reports text that is no number or does not fit an int, and the
      // pointer test catches a number with something after it, such as "9x". Which codes are known
      // is left to Check, which warns and does not refuse.
      if (r.ec != std::errc() || r.ptr != v->data() + v->size()) {
        error = "bad --headset-code value " + Shown(*v);
        return std::nullopt;
      }
      o.headsetCode = code;
    } else if (a == "--master-scene") {
      auto v = value();
      if (!v) return std::nullopt;
      o.masterScene = *v;
    } else if (a == "--child-scene") {
      auto v = value();
      if (!v) return std::nullopt;
      o.childScene = *v;
    } else if (a == "--input") {
      auto v = value();
      if (!v) return std::nullopt;
      o.inputFile = *v;
    } else if (a == "--autopilot") {
      o.autopilot = true;
    } else if (a == "--plan") {
      auto v = value();
      if (!v) return std::nullopt;
      o.planFile = *v;
    } else if (a == "--campaign") {
      o.campaign = true;
    } else if (a == "--choices") {
      auto v = value();
      if (!v) return std::nullopt;
      auto choices = ParseChoices(*v);
      if (!choices) {
        error = "bad --choices value " + Shown(*v) + " (choice numbers from 0, separated by commas: 1,0,2)";
        return std::nullopt;
      }
      o.choices = std::move(*choices);
    } else if (a == "--seed") {
      auto v = value();
      if (!v) return std::nullopt;
      unsigned seed = 0;
      // For an unsigned type from_chars accepts no minus sign, so "-1" is refused instead of
      // wrapping round to a huge seed.
      auto r = std::from_chars(v->data(), v->data() + v->size(), seed);
      if (r.ec != std::errc() || r.ptr != v->data() + v->size()) {
        error = "bad --seed value " + Shown(*v);
        return std::nullopt;
      }
      o.seed = seed;
    } else if (a == "--jobs") {
      auto v = value();
      if (!v) return std::nullopt;
      int jobs = 0;
      auto r = std::from_chars(v->data(), v->data() + v->size(), jobs);
      if (r.ec != std::errc() || r.ptr != v->data() + v->size() || jobs < 0 || jobs > 256) {
        error = "bad --jobs value " + Shown(*v) + " (0 to 256)";
        return std::nullopt;
      }
      // A given 0 is stored as a value and so stays distinct from the unset optional.
      o.jobs = jobs;
    } else if (a == "--online-server") {
      auto v = value();
      if (!v) return std::nullopt;
      // Splits at the last colon: in "host:7000" it stands at index 4, so four characters are the
      // host and the rest is the port.
      auto colon = v->rfind(':');
      int port = 0;
      // Without a colon there is no port to read; a failed result takes its place, and the shared
      // test below refuses the value.
      auto r = colon == std::string::npos ? std::from_chars_result{v->data(), std::errc::invalid_argument}
                                          : std::from_chars(v->data() + colon + 1, v->data() + v->size(), port);
      // The index of the colon is also the length of the host, so these bounds demand a host of 1
      // to 253 characters.
      bool hostOk = colon != std::string::npos && colon > 0 && colon <= 253 &&
                    v->find_first_of(" \t\n/") == std::string::npos;
      if (!hostOk || r.ec != std::errc() || r.ptr != v->data() + v->size() || port < 1 || port > 65535) {
        error = "bad --online-server value " + Shown(*v) + " (HOST:PORT, the port 1 to 65535)";
        return std::nullopt;
      }
      o.onlineServer = *v;
    } else if (a == "--realtime") {
      o.realtime = true;
    } else if (a == "--window") {
      o.window = true;
    } else if (a == "--side-by-side") {
      o.sideBySide = true;
    } else if (a == "--audio") {
      o.audio = true;
    } else if (a == "--xr") {
      o.xr = true;
    } else if (a == "--capture") {
      auto v = value();
      if (!v) return std::nullopt;
      o.captureDir = *v;
    } else if (a == "--capture-every") {
      auto v = value();
      if (!v) return std::nullopt;
      auto s = ParseSeconds(*v);
      // Unlike --seconds, zero is refused here: the value is the time between two screenshots and
      // has to be above 0.
      if (!s || *s <= 0 || *s > 86400) {
        error = "bad --capture-every value " + Shown(*v) + " (a decimal number of seconds above 0)";
        return std::nullopt;
      }
      o.captureEvery = *s;
      o.captureEveryGiven = true;
    } else {
      error = "unknown option " + Shown(a);
      return std::nullopt;
    }
  }
  // From here on the options are checked against each other. This has to follow the loop:
  // "--capture-every 5 --capture shots" is valid although the folder comes second.
  if (o.campaign && !o.planFile.empty()) {
    error = "--plan and --campaign are two plans; give one";
    return std::nullopt;
  }
  if (o.captureEveryGiven && o.captureDir.empty()) {
    error = "--capture-every needs --capture DIR";
    return std::nullopt;
  }
  if (o.sideBySide && !Viewed(o)) {
    error = "--side-by-side needs --window or --capture";
    return std::nullopt;
  }
  // The headset's runtime feeds the controllers every frame; a driver or an input timeline
  // feeding the simulated ones at the same time would fight it.
  if (o.xr && (Driven(o) || !o.inputFile.empty())) {
    error = "--xr plays on a headset; --autopilot, --plan, --campaign and --input play the simulated one: give one";
    return std::nullopt;
  }
  if (!o.choices.empty() && !Driven(o)) {
    error = "--choices answers talks for the driver; give --plan, --campaign or --autopilot too";
    return std::nullopt;
  }
  return o;
}

std::optional<std::filesystem::path> DefaultDataDir(std::string& error) {
  // The test for a leading '/' covers two cases at once: a relative path and an empty variable,
  // whose first character is the terminating zero. Both fall through to HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / "broom";
  // HOME only has to be non-empty. Should it be relative, Check still makes the result absolute.
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "broom";
  error = "no data folder: neither XDG_DATA_HOME nor HOME is set; give one with --data-dir";
  return std::nullopt;
}

// The warning in Check spells out the same set in words, so the two must be changed together.
bool IsKnownHeadsetCode(int code) { return code == 8 || code == 9 || (code >= 4098 && code <= 4101); }

// Reads files but creates none. The plan is filled step by step, and any refusal returns nullopt,
// so a caller does not see a half-filled one. A later step may rely on an earlier one: the child
// scene is looked at once the master scene has been resolved.
std::optional<Plan> Check(const Options& options, std::string& error) {
  Plan plan;

  // The data folder, made absolute now: a relative one means the working folder, which may
  // be gone (then the run is refused here, before anything reads or writes).
  std::filesystem::path dir = options.dataDir;
  // An empty path can only mean that --data-dir was not given, since the parser refuses empty
  // values. The flag set here later lets PrepareDataFolder make more than one missing level.
  if (dir.empty()) {
    auto fallback = DefaultDataDir(error);
    if (!fallback) return std::nullopt;
    dir = *fallback;
    plan.defaultDataDir = true;
  }
  std::error_code ec;
  // The overload with an error code reports a lost working folder as an ordinary refusal instead
  // of throwing. A path that is already absolute does not need the working folder.
  std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
  if (ec) {
    error = "the data folder " + Shown(dir.string()) + " is relative to a working folder that cannot be found (" +
            ec.message() + "); give an absolute --data-dir";
    return std::nullopt;
  }
  // Works on the text alone: "/a/./b/../c" becomes "/a/c" without a look at the disk, so symbolic
  // links are not resolved.
  plan.dataDir = absolute.lexically_normal();
  if (!options.captureDir.empty()) {
    std::filesystem::path shots = std::filesystem::absolute(options.captureDir, ec);
    if (ec) {
      error = "the capture folder " + Shown(options.captureDir.string()) +
              " is relative to a working folder that cannot be found; give an absolute --capture";
      return std::nullopt;
    }
    plan.captureDir = shots.lexically_normal();
  }

  // An unknown code adds a warning and the run goes on; an unset code is not judged at all.
  if (options.headsetCode && !IsKnownHeadsetCode(*options.headsetCode))
    plan.warnings.push_back("headset code " + std::to_string(*options.headsetCode) +
                            " is not one the game knows (8, 9, 4098 to 4101): the controllers will not be read");

  if (!options.inputFile.empty()) {
    std::string why;
    plan.timeline = engine::InputTimeline::ReadFile(options.inputFile, &why);
    if (!plan.timeline) {
      error = why;
      return std::nullopt;
    }
    // Beside a driver the timeline keeps to what the driver leaves alone.
    if (Driven(options))
      for (const auto& e : plan.timeline->events()) {
        using K = engine::InputTimeline::Kind;
        // The `continue` moves on to the next event, while `break` leaves just the switch and so
        // lands on the refusal below it. A kind newly added to the timeline is therefore refused
        // beside a driver until it is listed here.
        switch (e.kind) {
          case K::Focus: case K::Mount: case K::Recenter: case K::Headset:
          case K::KeyDown: case K::KeyUp: case K::MouseDown: case K::MouseUp: case K::MouseAxis: continue;
          default: break;
        }
        error = options.inputFile + ":" + std::to_string(e.line) +
                ": beside the driver a timeline may only mount, focus, recentre and use the keyboard and mouse; the driver "
                "holds the head and the controllers";
        return std::nullopt;
      }
  }

  // A scene's position in this list is its ISMS_SceneType value. The range check and the cast
  // further down rest on that, so names may be added at the end but not put in between.
  plan.buildList = SceneBuildList();
  if (!options.childScene.empty() && options.masterScene.empty()) {
    error = "--child-scene needs a --master-scene";
    return std::nullopt;
  }
  if (!options.masterScene.empty()) {
    const std::string& name = options.masterScene;
    if (auto id = engine::EnumParse<ISMS_SceneType>(name)) {
      const int index = engine::ToInt(*id);
      // Index 0 is not accepted as a first master scene, and an id past the end of the list has no
      // scene behind it: with 40 entries, 1 to 39 pass.
      if (index < 1 || index >= static_cast<int>(plan.buildList.size())) {
        error = Shown(name) + " is not a master scene";
        return std::nullopt;
      }
      if (engine::SceneManager::FindSceneDocument(name).empty()) {
        error = "the master scene " + Shown(name) + " has no scene document";
        return std::nullopt;
      }
      plan.master = *id;
    } else if (IsGameSceneName(name)) {
      // The name failed to parse as a master scene above, so it is a child scene's name given to
      // the wrong option.
      error = Shown(name) + " is not a master scene";
      return std::nullopt;
    } else {
      if (engine::SceneManager::FindSceneDocument(name).empty()) {
        error = "no scene named " + Shown(name);
        return std::nullopt;
      }
      // The development scene takes the next free position as its id: added to a list of 40 it
      // stands at index 40, and 41 - 1 is what gets cast. The id has to be taken before the scenes
      // from LeadsTo are added, or it would point at the last of those.
      plan.buildList.push_back(name);
      plan.master = static_cast<ISMS_SceneType>(static_cast<int>(plan.buildList.size()) - 1);
      // A development scene names the development scenes it goes on to ("leadsTo"): they join
      // the build list after it.
      std::vector<std::string> next;
      // One level is followed: the scenes named in this document join the list, but their own
      // "leadsTo" lists are not read here.
      if (!LeadsTo(name, next, error)) return std::nullopt;
      for (const auto& n : next) plan.buildList.push_back(n);
    }
  }
  if (!options.childScene.empty()) {
    const std::string& name = options.childScene;
    auto id = engine::EnumParse<SC_SceneType>(name);
    // "None" may parse as an enum name, yet it stands for no scene, so asking for it is refused
    // like an unknown name.
    if (!id || *id == SC_SceneType::None) {
      error = "no child scene named " + Shown(name);
      return std::nullopt;
    }
    if (engine::SceneManager::FindSceneDocument(name).empty()) {
      error = "the child scene " + Shown(name) + " has no scene document";
      return std::nullopt;
    }
    plan.child = *id;
  }
  // Runs without a child scene too, because a master scene that requires one is caught here.
  if (!options.masterScene.empty() && !CheckScenePair(options.masterScene, options.childScene, error))
    return std::nullopt;
  return plan;
}

namespace {

bool Accepts(const std::string& pattern, const std::string& child) {
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // starts-with test. "SC_SinglePlayer_Map_*" loses its star and accepts any child whose name
  // begins with the rest; "*" alone leaves an empty prefix and accepts every name. A star
  // elsewhere in the pattern is an ordinary character.
  if (!pattern.empty() && pattern.back() == '*') return child.rfind(pattern.substr(0, pattern.size() - 1), 0) == 0;
  return pattern == child;
}

}  // namespace

// Appends to `next` as it goes, so after a false return the vector may hold the names that came
// before the bad one; the caller must then discard it, as Check does.
bool LeadsTo(const std::string& scene, std::vector<std::string>& next, std::string& error) {
  std::string why;
  auto text = engine::Files::ReadAll(engine::SceneManager::FindSceneDocument(scene), &why);
  if (!text) {
    error = "the scene " + Shown(scene) + " cannot be read: " + why;
    return false;
  }
  // With exceptions turned off, text that is not JSON becomes a discarded value. That is not an
  // object, so it is treated like a document without the key and yields no scenes.
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_object() || !json.contains("leadsTo")) return true;
  const auto& list = json["leadsTo"];
  bool ok = list.is_array() && list.size() <= 8;
  // When the list has the wrong shape, the loop runs over an empty array and the failure is
  // reported once, below.
  for (const auto& n : ok ? list : nlohmann::json::array()) {
    // The order matters: get<std::string>() throws on anything but a string, so is_string has to
    // come first. A name must then be neither one of the game's own nor without a document.
    if (!n.is_string() || IsGameSceneName(n.get<std::string>()) ||
        engine::SceneManager::FindSceneDocument(n.get<std::string>()).empty()) {
      ok = false;
      break;
    }
    next.push_back(n.get<std::string>());
  }
  if (!ok) {
    error = "the scene " + Shown(scene) + " names the scenes it leads to in a form the game does not know "
            "(\"leadsTo\": [names of development scene documents, at most 8])";
    return false;
  }
  return true;
}

// Works in two halves: it first reads what the document declares, then judges the pair by it.
// Without a declaration `required` stays false and `accepts` empty, so the master scene passes
// alone and refuses any child.
bool CheckScenePair(const std::string& masterScene, const std::string& childScene, std::string& error) {
  const std::filesystem::path document = engine::SceneManager::FindSceneDocument(masterScene);
  std::string why;
  auto text = engine::Files::ReadAll(document, &why);
  if (!text) {
    error = "the master scene " + Shown(masterScene) + " cannot be read: " + why;
    return false;
  }
  auto json = nlohmann::json::parse(*text, nullptr, false);
  std::vector<std::string> accepts;
  bool required = false;
  if (json.is_object() && json.contains("childScenes")) {
    const auto& d = json["childScenes"];
    // Both members are optional, but one that is present must have the right type, or the get
    // calls below would throw. `d` is const, and looking up a missing key in a const object is
    // undefined, hence the contains test before each lookup.
    bool ok = d.is_object() && (!d.contains("required") || d["required"].is_boolean()) &&
              (!d.contains("accepts") || d["accepts"].is_array());
    if (ok) {
      required = d.contains("required") && d["required"].get<bool>();
      if (d.contains("accepts"))
        for (const auto& a : d["accepts"]) {
          if (!a.is_string()) ok = false;
          else accepts.push_back(a.get<std::string>());
        }
    }
    if (!ok) {
      error = "the master scene " + Shown(masterScene) + " declares its child scenes in a form the game does not know "
              "(\"childScenes\": {\"required\": true or false, \"accepts\": [names]})";
      return false;
    }
  }
  std::string listed;
  for (const std::string& a : accepts) listed += (listed.empty() ? "" : ", ") + a;
  if (childScene.empty()) {
    // No child was named. That is fine unless the master requires one, and the message then lists
    // what it takes.
    if (!required) return true;
    error = "the master scene " + Shown(masterScene) + " needs a --child-scene (" + listed + ")";
    return false;
  }
  for (const std::string& a : accepts)
    if (Accepts(a, childScene)) return true;
  error = accepts.empty() ? "the master scene " + Shown(masterScene) + " takes no child scene"
                          : "the master scene " + Shown(masterScene) + " does not take " + Shown(childScene) +
                                " (it takes " + listed + ")";
  return false;
}

namespace {

std::string ErrnoText(int e) { return std::strerror(e); }

// Removes the folders made for a refused data folder, deepest first.
void RemoveMade(const std::vector<std::filesystem::path>& made) {
  // A folder can be removed only once it is empty, so a child has to go before its parent. For the
  // same reason rmdir leaves a folder alone if something else has put a file into it meanwhile.
  for (auto it = made.rbegin(); it != made.rend(); ++it) ::rmdir(it->c_str());
}

}  // namespace

// Goes from checks that touch nothing to those that do: lengths, nearest existing folder,
// creation, test write, and last the save's name. Every refusal after the first mkdir must call
// RemoveMade, or the folders made here would stay behind.
bool PrepareDataFolder(const Plan& plan, std::string& error) {
  const std::filesystem::path& dir = plan.dataDir;
  const std::string shown = Shown(dir.string());
  // PATH_MAX counts the terminating zero and NAME_MAX does not, hence `>=` here and `>` below.
  // With Linux's 4096 and 255, a path of 4095 bytes and a name of 255 bytes still pass.
  if (dir.string().size() >= PATH_MAX) {
    error = "the data folder " + shown + " is a path too long for this system";
    return false;
  }
  for (const auto& part : dir)
    if (part.string().size() > NAME_MAX) {
      error = "the data folder " + shown + " has a name too long for this system";
      return false;
    }
  // The nearest folder that exists; everything below it is made here.
  std::vector<std::filesystem::path> missing;
  std::filesystem::path existing = dir;
  std::error_code ec;
  // symlink_status looks at a link itself, so a dangling link counts as existing and stops the
  // climb; is_directory below follows it and refuses it. The climb also ends at the root, which
  // has no relative part.
  while (!std::filesystem::exists(std::filesystem::symlink_status(existing, ec)) && existing.has_relative_path()) {
    // Inserting at the front keeps parents before children, the order mkdir needs. If just /home/u
    // exists, the default folder gives .local, then .local/share, then .local/share/broom.
    missing.insert(missing.begin(), existing);
    existing = existing.parent_path();
  }
  if (!std::filesystem::is_directory(existing, ec)) {
    error = "the data folder " + shown + " cannot be made: " + Shown(existing.string()) +
            (std::filesystem::exists(existing, ec) ? " is not a folder" : " cannot be reached");
    return false;
  }
  // A named folder may be new, but its parent must exist: with only /a there, /a/b is made, while
  // /a/b/c has two missing levels and is refused. The default folder is exempt, since .local/share
  // may not exist yet.
  if (missing.size() > 1 && !plan.defaultDataDir) {
    error = "the data folder " + shown + " cannot be made: its parent " + Shown(dir.parent_path().string()) +
            " does not exist";
    return false;
  }
  std::vector<std::filesystem::path> made;
  for (const auto& folder : missing) {
    if (::mkdir(folder.c_str(), 0755) != 0) {
      // The message has to be built before RemoveMade runs, because rmdir can overwrite errno.
      error = "the data folder " + shown + " cannot be made: " + Shown(folder.string()) + ": " + ErrnoText(errno);
      RemoveMade(made);
      return false;
    }
    // Only folders made by this call are listed, so the clean-up does not try to remove one that
    // was there before.
    made.push_back(folder);
  }
  // A real write, as the save will make: creating, writing, flushing and removing a file.
  const std::filesystem::path probe = dir / (".broom-write-test-" + std::to_string(::getpid()));
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  int failure = fd < 0 ? errno : 0;
  if (fd >= 0) {
    const char byte = 0;
    // A write that stores nothing need not set errno, so EIO stands in for a zero: `failure` has
    // to be non-zero or the folder would pass. fsync brings out errors that appear only when the
    // data goes to the disk. The file is then closed and deleted whatever the result, since
    // RemoveMade could not remove a folder that still held it.
    if (::write(fd, &byte, 1) != 1 || ::fsync(fd) != 0) failure = errno ? errno : EIO;
    ::close(fd);
    ::unlink(probe.c_str());
  }
  if (failure != 0) {
    error = "the data folder " + shown + " cannot hold a save: " + ErrnoText(failure);
    RemoveMade(made);
    return false;
  }
  std::string what;
  const std::filesystem::path save = dir / "data.bin";
  // Kind::Other is the one answer refused here; `what` then carries KindOf's wording into the
  // message.
  if (save_io::KindOf(save, &what) == save_io::Kind::Other) {
    error = Shown(save.string()) + " is " + what + ", not a save; move it away or give another --data-dir";
    RemoveMade(made);
    return false;
  }
  return true;
}

// Differs from PrepareDataFolder in two ways: missing parents are made at any depth, and folders
// created before a failure are left in place. A run without screenshots has an empty path and
// succeeds at once.
bool PrepareCaptureFolder(const Plan& plan, std::string& error) {
  if (plan.captureDir.empty()) return true;
  const std::string shown = Shown(plan.captureDir.string());
  std::error_code ec;
  if (std::filesystem::exists(plan.captureDir, ec) && !std::filesystem::is_directory(plan.captureDir, ec)) {
    error = "the capture folder " + shown + " cannot be made: it is not a folder";
    return false;
  }
  std::filesystem::create_directories(plan.captureDir, ec);
  // create_directories returns false for a folder that already exists, so its return value says
  // nothing about failure; the error code and a second look at the path decide.
  if (ec || !std::filesystem::is_directory(plan.captureDir, ec)) {
    error = "the capture folder " + shown + " cannot be made" + (ec ? ": " + ec.message() : "");
    return false;
  }
  // Creating the file is the whole test here; unlike the data folder's probe, nothing is written
  // or flushed.
  const std::filesystem::path probe = plan.captureDir / (".broom-write-test-" + std::to_string(::getpid()));
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "the capture folder " + shown + " cannot be written: " + ErrnoText(errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

}  // namespace app
