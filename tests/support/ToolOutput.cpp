/*
 * Runs a Python generator through the shell into a temporary folder and compares its files with
 * the shipped assets. Run fills that folder and a log beside it, so it comes before Written,
 * NotWritten and FirstDifference, which read what is on disk. Both sides are listed as sorted
 * relative paths, which lets files be matched by name. The destructor removes the folder and the
 * log.
 */
#include "support/ToolOutput.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Application.h"
#include "support/EngineFixture.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// Quotes text for a POSIX shell. A quote inside closes the string, adds an escaped quote and
// reopens it: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

std::string ReadAll(const fs::path& path) {
  // Binary mode keeps every byte, so offsets and comparisons are exact; a file that cannot be
  // opened reads as empty.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string LineAt(const std::string& text, std::size_t begin) {
  std::size_t end = text.find('\n', begin);
  if (end == std::string::npos) end = text.size();
  // Keeps failure messages short: a line of 200 bytes is shown as its first 160 and "...".
  std::string line = text.substr(begin, std::min<std::size_t>(end - begin, 160));
  if (end - begin > 160) line += "...";
  return line;
}

}  // namespace

ToolOutput::ToolOutput(std::string tool, std::string outOption, std::string extra)
    : tool_(std::move(tool)), outOption_(std::move(outOption)), extra_(std::move(extra)),
      folder_(MakeTestDataFolder()) {}

ToolOutput::~ToolOutput() {
  RemoveTestDataFolder(folder_);
  std::error_code ec;
  fs::remove(fs::path(folder_.string() + ".log"), ec);
}

bool ToolOutput::PythonAvailable() { return std::system("python3 --version > /dev/null 2>&1") == 0; }

bool ToolOutput::Run() {
  const fs::path script = engine::Application::AssetsPath().parent_path() / "tools" / tool_;
  // The log sits beside the output folder, not in it, so that Written does not list it.
  const fs::path log = folder_.string() + ".log";
  std::string command = "python3 " + Quoted(script.string()) + " " + outOption_ + " " + Quoted(folder_.string());
  // Left unquoted, so the shell splits it and it can hold several options.
  if (!extra_.empty()) command += " " + extra_;
  const int status = std::system((command + " > " + Quoted(log.string()) + " 2>&1").c_str());
  if (status == 0) {
    error_.clear();
    return true;
  }
  // The status is the raw value from std::system: on Linux an exit code of 1 shows as 256.
  error_ = command + " failed (" + std::to_string(status) + "):\n" + ReadAll(log);
  return false;
}

namespace {

// The files under `base`/`folders` (every file under `base` when none is given), as paths
// relative to `base`, sorted.
std::vector<std::string> FilesUnder(const fs::path& base, const std::vector<std::string>& folders) {
  std::vector<std::string> files;
  std::vector<fs::path> roots;
  if (folders.empty()) roots.push_back(base);
  for (const std::string& f : folders) roots.push_back(base / f);
  for (const fs::path& root : roots) {
    std::error_code ec;
    // A missing folder adds no files; FirstDifference then reports an empty list as a difference.
    if (!fs::is_directory(root, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (it->is_regular_file()) files.push_back(fs::relative(it->path(), base).generic_string());
    }
  }
  // Overlapping folders such as "a" and "a/b" list a file twice. Sorting puts the copies together
  // for unique, and gives the order that binary_search in NotWritten needs.
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  return files;
}

}  // namespace

std::vector<std::string> ToolOutput::Written(const std::vector<std::string>& folders) const {
  return FilesUnder(folder_, folders);
}

std::vector<std::string> ToolOutput::NotWritten(const std::string& folder) const {
  const std::vector<std::string> written = Written({folder});
  std::vector<std::string> left;
  for (const std::string& file : FilesUnder(engine::Application::AssetsPath(), {folder})) {
    if (!std::binary_search(written.begin(), written.end(), file)) left.push_back(file);
  }
  return left;
}

std::string ToolOutput::FirstDifference(const std::vector<std::string>& folders) const {
  const std::vector<std::string> files = Written(folders);
  const std::string rerun = " (run tools/" + tool_ + ")";
  if (files.empty()) return "tools/" + tool_ + " wrote nothing there";
  const fs::path assets = engine::Application::AssetsPath();
  for (const std::string& file : files) {
    std::error_code ec;
    if (!fs::is_regular_file(assets / file, ec)) return file + ": written by the tool, not in assets/" + rerun;
    const std::string made = ReadAll(folder_ / file);
    const std::string shipped = ReadAll(assets / file);
    if (made == shipped) continue;
    // The search stops at the shorter length, as mismatch gets no end for the shipped text. When
    // one text is the start of the other, the result is that length.
    const std::size_t at =
        std::mismatch(made.begin(), made.begin() + static_cast<long>(std::min(made.size(), shipped.size())),
                      shipped.begin())
            .first -
        made.begin();
    // Offset 0 is handled apart because at - 1 would wrap; on the first line rfind gives npos, and
    // adding 1 makes it 0. For "a\nbc" against "a\nbd", at is 3, the line begins at 2 and its
    // number is 2.
    const std::size_t lineBegin = at == 0 ? 0 : made.rfind('\n', at - 1) + 1;
    const long line = 1 + std::count(made.begin(), made.begin() + static_cast<long>(at), '\n');
    std::string said = file + " line " + std::to_string(line) + " (byte " + std::to_string(at) + ") differs" + rerun;
    said += "\n  the tool writes: " + (lineBegin < made.size() ? LineAt(made, lineBegin) : std::string("(end of file)"));
    said += "\n  assets/ holds:   " +
            (lineBegin < shipped.size() ? LineAt(shipped, lineBegin) : std::string("(end of file)"));
    return said;
  }
  return "";
}

}  // namespace testing_support
