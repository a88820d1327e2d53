/*
 * Reads worksheets on background threads, from a folder or over http(s), and hands the results
 * over on the main thread. Read checks the settings and names, fills in the address and starts one
 * thread for the request, which goes on the pending list. The worker writes its outcome into that
 * request and sets `done` last; Pump, run by the engine in the routines phase, joins finished
 * workers, logs warnings and failures, and calls the handlers. The pending list has no lock, so it
 * must be used from the main thread only.
 */
#include "engine/SpreadsheetReader.h"

#include <atomic>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SpreadsheetHttplib.h"

namespace engine {

namespace {

// The worker holds a plain pointer to its Request, so the object must stay alive until the thread
// is joined. Handler and worksheet are set before the thread starts and not changed afterwards.
struct Request {
  SpreadsheetReader::Handler handler;
  std::string worksheet;
  std::thread worker;
  std::atomic<bool> done{false};
  // Written by the worker before `done`, read by the main thread after it.
  std::optional<Worksheet> sheet;
  std::vector<std::string> warnings;
  std::string failure;
};

struct ReaderState {
  std::optional<SpreadsheetSettings> settings;  // set in code
  std::vector<std::shared_ptr<Request>> pending;
  bool registered = false;

  // Blocks until each worker has ended, which for http can take as long as its timeouts allow.
  // Joining comes before clearing because destroying a joinable std::thread terminates the
  // program.
  void JoinAll() {
    for (auto& r : pending) {
      if (r->worker.joinable()) r->worker.join();
    }
    pending.clear();
  }
  ~ReaderState() { JoinAll(); }
};

ReaderState& State() {
  static ReaderState s;
  return s;
}

bool IsHttps(std::string_view source) { return source.rfind("https://", 0) == 0; }
bool IsHttp(std::string_view source) { return source.rfind("http://", 0) == 0 || IsHttps(source); }

// A document id or worksheet name that is safe to put in a file name or an address.
bool SafeName(std::string_view name) {
  // Two dots anywhere are refused, so "a..b" fails as well as "..". Bytes from 0x80 up pass, which
  // lets UTF-8 names through; the limit of 200 counts bytes, not characters.
  if (name.empty() || name.size() > 200 || name == "." || name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '/' || c == '\\') return false;
  }
  return true;
}

// Works byte by byte: "a b/c" becomes "a%20b%2Fc", where '/' is 0x2F and gives the digits 2 and F.
// The unsigned cast keeps bytes above 0x7F from becoming negative indexes into the digit table.
std::string PercentEncode(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(hex[u >> 4]);
      out.push_back(hex[u & 0xF]);
    }
  }
  return out;
}

void ReplaceAll(std::string& s, std::string_view what, const std::string& with) {
  // The search goes on behind the inserted text, so a replacement that contains `what` is not
  // expanded again. `what` must not be empty.
  for (std::size_t pos = s.find(what); pos != std::string::npos; pos = s.find(what, pos + with.size())) {
    s.replace(pos, what.size(), with);
  }
}

struct HttpTarget {
  bool tls = false;
  std::string host;
  int port = 80;
  std::string path;  // with query; may carry the key: never logged

  // Leaves the path out, so the result holds no query and no key.
  std::string Origin() const { return (tls ? "https://" : "http://") + host + ":" + std::to_string(port); }
};

std::optional<HttpTarget> SplitHttp(const std::string& address) {
  HttpTarget t;
  t.tls = IsHttps(address);
  t.port = t.tls ? 443 : 80;
  std::string rest = address.substr(t.tls ? 8 : 7);
  const auto slash = rest.find('/');
  std::string hostPort = slash == std::string::npos ? rest : rest.substr(0, slash);
  t.path = slash == std::string::npos ? "/" : rest.substr(slash);
  const auto colon = hostPort.rfind(':');
  if (colon != std::string::npos) {
    const auto port = Worksheet::ParseInt(std::string_view(hostPort).substr(colon + 1));
    if (!port || *port <= 0 || *port > 65535) return std::nullopt;
    t.port = *port;
    hostPort = hostPort.substr(0, colon);
  }
  if (hostPort.empty() || hostPort.find_first_of("@/?#") != std::string::npos) return std::nullopt;
  t.host = hostPort;
  return t;
}

void FetchFolder(Request& req, const std::filesystem::path& folder, std::size_t maxBytes) {
  const auto path = folder / (req.worksheet + ".csv");
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    req.failure = "no file " + path.string();
    return;
  }
  // Checked before loading, so an oversized file is not read into memory. A file of exactly
  // maxBytes is accepted.
  if (size > maxBytes) {
    req.failure = "the file is larger than " + std::to_string(maxBytes) + " bytes";
    return;
  }
  auto result = Worksheet::Load(path, req.worksheet);
  if (!result.sheet) {
    req.failure = result.error->ToString();
    return;
  }
  req.sheet = std::move(result.sheet);
  req.warnings = std::move(result.warnings);
}

// Runs on the worker thread and reports through `req` alone. Empty credentials mean a public read:
// no Authorization header is sent and redirects are followed.
void FetchHttp(Request& req, const HttpTarget& target, const std::string& credentials, int timeoutSeconds,
               std::size_t maxBytes) {
  httplib::Client client(target.Origin());
  client.enable_server_certificate_verification(true);
  // The limits apply to connecting and to single reads and writes, so a slow answer can take
  // longer in total than timeoutSeconds.
  client.set_connection_timeout(timeoutSeconds, 0);
  client.set_read_timeout(timeoutSeconds, 0);
  client.set_write_timeout(timeoutSeconds, 0);
  // A redirect would carry the credentials to wherever it points, so private reads never
  // follow one.
  client.set_follow_location(credentials.empty());
  httplib::Headers headers;
  if (!credentials.empty()) headers.emplace("Authorization", "Bearer " + credentials);

  std::string body;
  bool tooLarge = false;
  int status = 0;
  auto res = client.Get(
      target.path, headers,
      [&](const httplib::Response& response) {
        status = response.status;
        return true;
      },
      [&](const char* data, std::size_t length) {
        // Tested before appending, so body never exceeds the limit. With the default of 8388608
        // bytes, 8388000 received plus a chunk of 1000 is refused.
        if (body.size() + length > maxBytes) {
          tooLarge = true;
          return false;
        }
        body.append(data, length);
        return true;
      });
  // Names only host and port, because the path may carry the access key and this text reaches the
  // log.
  const std::string where = " from " + target.host + ":" + std::to_string(target.port);
  // Must come before the test of `res`: stopping the download from the receiver also makes the
  // request fail, and it would be reported as "no answer".
  if (tooLarge) {
    req.failure = "the answer" + where + " is larger than " + std::to_string(maxBytes) + " bytes";
    return;
  }
  if (!res) {
    req.failure = "no answer" + where + " (" + httplib::to_string(res.error()) + ")";
    return;
  }
  if (status != 200) {
    req.failure = "HTTP " + std::to_string(status) + where;
    return;
  }
  auto result = Worksheet::Parse(body, req.worksheet);
  if (!result.sheet) {
    req.failure = result.error->ToString();
    return;
  }
  req.sheet = std::move(result.sheet);
  req.warnings = std::move(result.warnings);
}

// Initialising this constant is what registers Pump and Reset with the engine; its value is not
// used.
[[maybe_unused]] const int kReaderStep =
    Engine::AddEngineSystem(EngineSystem::SpreadsheetReader, Phase::Routines, "SpreadsheetReader",
                            [] { SpreadsheetReader::Pump(); }, [] { SpreadsheetReader::Reset(); });

// The step is registered at start-up.
void EnsureRegistered() {}

}  // namespace

// A missing file gives nullopt without a log line, while one that is not a JSON object is logged.
// Absent keys and values of the wrong type keep their defaults. maxBytes is not read from the
// file, so it can be changed only in code.
std::optional<SpreadsheetSettings> SpreadsheetSettings::LoadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions switched off, a syntax error yields a discarded value, which the next test
  // catches.
  const auto json = nlohmann::json::parse(text.str(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    Debug::LogError("The spreadsheet settings file " + path.filename().string() + " is not a JSON object");
    return std::nullopt;
  }
  SpreadsheetSettings s;
  auto text_of = [&](const char* key, std::string& out) {
    if (auto it = json.find(key); it != json.end() && it->is_string()) out = it->get<std::string>();
  };
  text_of("source", s.source);
  text_of("accessKey", s.accessKey);
  text_of("credentials", s.credentials);
  if (auto it = json.find("documents"); it != json.end() && it->is_object()) {
    for (const auto& [alias, id] : it->items()) {
      if (id.is_string()) s.documents[alias] = id.get<std::string>();
    }
  }
  if (auto it = json.find("timeoutSeconds"); it != json.end() && it->is_number_integer()) {
    const int t = it->get<int>();
    // Outside 1 to 120 the default stays: 0 or 300 leaves 10 seconds.
    if (t > 0 && t <= 120) s.timeoutSeconds = t;
  }
  return s;
}

std::optional<SpreadsheetSettings> SpreadsheetReader::CurrentSettings() {
  auto& s = State();
  // Settings made in code replace the file as a whole; the two are not merged.
  if (s.settings) return s.settings;
  return SpreadsheetSettings::LoadFile(Application::PersistentDataPath() / kSettingsFileName);
}

// Applies to reads started afterwards; running workers have their own copies of what they need.
void SpreadsheetReader::SetSettings(SpreadsheetSettings settings) { State().settings = std::move(settings); }
void SpreadsheetReader::ClearSettings() { State().settings.reset(); }

// A folder source needs neither key nor credentials, so public and private reads behave alike
// there. For http(s) the address is tested with its placeholders still in it; Read tests it again
// once they are filled.
std::optional<std::string> SpreadsheetReader::CannotRead(Access access) {
  const auto settings = CurrentSettings();
  if (!settings || settings->source.empty()) return std::string("no spreadsheet source is set");
  if (IsHttp(settings->source)) {
    if (!SplitHttp(settings->source)) return std::string("the spreadsheet source is no valid http(s) address");
    if (access == Access::Public && settings->accessKey.empty()) {
      return std::string("no access key for public spreadsheets is set");
    }
    if (access == Access::Private && settings->credentials.empty()) {
      return std::string("no credentials for private spreadsheets are set");
    }
  }
  return std::nullopt;
}

bool SpreadsheetReader::PublicRead(std::string_view document, std::string_view worksheet, Handler handler) {
  return Read(Access::Public, document, worksheet, std::move(handler));
}

bool SpreadsheetReader::PrivateRead(std::string_view document, std::string_view worksheet, Handler handler) {
  return Read(Access::Private, document, worksheet, std::move(handler));
}

bool SpreadsheetReader::Read(Access access, std::string_view documentAlias, std::string_view worksheet,
                             Handler handler) {
  const std::string what = "Spreadsheet read of worksheet '" + std::string(worksheet) + "'";
  if (auto why = CannotRead(access)) {
    Debug::LogError(what + " not started: " + *why);
    return false;
  }
  const SpreadsheetSettings settings = *CurrentSettings();
  std::string document(documentAlias);
  // A name that is not a listed alias is used as the document id itself. The name check follows,
  // so ids taken from the settings are checked too.
  if (auto it = settings.documents.find(document); it != settings.documents.end()) document = it->second;
  if (!SafeName(document) || !SafeName(worksheet)) {
    Debug::LogError(what + " not started: the document or worksheet name is not allowed");
    return false;
  }

  EnsureRegistered();
  auto req = std::make_shared<Request>();
  req->handler = std::move(handler);
  req->worksheet = std::string(worksheet);
  const std::size_t maxBytes = settings.maxBytes;

  if (IsHttp(settings.source)) {
    std::string address = settings.source;
    // Encoding turns '{' into "%7B", so a document or worksheet called "{key}" is not mistaken for
    // the placeholder in the later replacements.
    ReplaceAll(address, "{document}", PercentEncode(document));
    ReplaceAll(address, "{worksheet}", PercentEncode(worksheet));
    if (access == Access::Public) {
      if (address.find("{key}") != std::string::npos) {
        ReplaceAll(address, "{key}", PercentEncode(settings.accessKey));
      } else {
        address += (address.find('?') == std::string::npos ? "?" : "&") + std::string("key=") +
                   PercentEncode(settings.accessKey);
      }
    } else {
      // Private reads identify themselves by header, so the key is removed from the address rather
      // than sent along.
      ReplaceAll(address, "{key}", "");
    }
    const auto target = SplitHttp(address);
    if (!target) {
      Debug::LogError(what + " not started: the spreadsheet source is no valid http(s) address");
      return false;
    }
    const std::string credentials = access == Access::Private ? settings.credentials : std::string();
    const int timeout = settings.timeoutSeconds;
    // The settings are captured by value so the thread does not depend on this call's locals. The
    // raw pointer stays valid because moving the shared_ptr into the pending list does not move
    // the Request.
    req->worker = std::thread([r = req.get(), t = *target, credentials, timeout, maxBytes] {
      FetchHttp(*r, t, credentials, timeout, maxBytes);
      // Stored last, with release order, so that whoever sees true with an acquire load also sees
      // the sheet, warnings and failure text.
      r->done.store(true, std::memory_order_release);
    });
  } else {
    std::filesystem::path folder = settings.source;
    if (settings.source.rfind("file://", 0) == 0) folder = settings.source.substr(7);
    req->worker = std::thread([r = req.get(), folder, maxBytes] {
      FetchFolder(*r, folder, maxBytes);
      r->done.store(true, std::memory_order_release);
    });
  }
  State().pending.push_back(std::move(req));
  return true;
}

std::size_t SpreadsheetReader::PendingCount() { return State().pending.size(); }

void SpreadsheetReader::Pump() {
  auto& pending = State().pending;
  if (pending.empty()) return;
  // Take the finished reads out first: a handler may start new reads.
  std::vector<std::shared_ptr<Request>> finished;
  for (auto it = pending.begin(); it != pending.end();) {
    if ((*it)->done.load(std::memory_order_acquire)) {
      // The worker has nothing left to do after setting `done`, so this join does not hold up the
      // frame for a download.
      if ((*it)->worker.joinable()) (*it)->worker.join();
      finished.push_back(std::move(*it));
      it = pending.erase(it);
    } else {
      ++it;
    }
  }
  // Finished reads are delivered in the order they were started, though a slow one does not hold
  // back later ones. They have left the pending list by now, so PendingCount called in a handler
  // leaves them out.
  for (auto& r : finished) {
    for (const auto& w : r->warnings) Debug::LogWarning("Worksheet '" + r->worksheet + "': " + w);
    if (!r->sheet) {
      Debug::LogError("Spreadsheet read of worksheet '" + r->worksheet + "' failed: " + r->failure);
      continue;
    }
    if (r->handler) r->handler(*r->sheet);
  }
}

// Looks before checking the clock, so a limit of 0 still makes one test, and an empty list returns
// true at once. Pump must still be called to deliver the results.
bool SpreadsheetReader::WaitForBackground(std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    bool all = true;
    for (const auto& r : State().pending) {
      if (!r->done.load(std::memory_order_acquire)) all = false;
    }
    if (all) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Waits for running fetches instead of aborting them, so it can block for a while. Settings made
// in code are kept.
void SpreadsheetReader::Reset() { State().JoinAll(); }

}  // namespace engine
