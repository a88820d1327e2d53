/*
 * Replaces files so that a reader finds old or new content, moves files out of the way under free
 * names, and locks a folder. A write goes through one fixed order: KindOf decides whether the
 * target may be replaced, CreateTemporary opens a new file beside it, the bytes are written and
 * flushed, and a rename puts them in place. SyncFolder then flushes the folder entry. Failures are
 * logged from errno and returned as false, an empty string or a Result. Leftover cleanup relies on
 * the same name prefix that CreateTemporary uses.
 */
#include "core/save/SaveFileIO.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Log.h"

namespace save_io {
namespace {

constexpr std::size_t kChunk = 1024;

std::string ErrnoText() { return std::strerror(errno); }

// Reads errno when called, so call it before any close or remove that could overwrite the value.
void LogFailure(const std::string& what, const std::filesystem::path& path) {
  engine::Debug::LogError(engine::Format("Save file: {0} {1} failed: {2}", what, path.string(), ErrnoText()));
}

// Makes a finished rename durable; a folder that cannot be synced costs durability, not data.
void SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which stands for the current folder here.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string TemporaryPrefixFor(const std::filesystem::path& target) { return target.string() + ".tmp-"; }

// Directory entries are compared by file name alone, so the prefix is rebuilt without the folder:
// for "saves/a.dat" it is "a.dat.tmp-". It must keep the same ending as TemporaryPrefixFor, or
// leftovers would go unnoticed.
int RemoveLeftoverTemporaries(const std::filesystem::path& target) {
  const std::string prefix = target.filename().string() + ".tmp-";
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  std::error_code ec;
  int removed = 0;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    std::error_code kindError;
    // is_regular_file follows links, so a link to a regular file passes it; the separate link test
    // is what excludes it.
    if (!it->is_regular_file(kindError) || it->is_symlink(kindError)) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
    else LogFailure("removing", it->path());
  }
  if (removed > 0) SyncFolder(folder);
  return removed;
}

namespace {
int readFailure = 0;
}  // namespace

void SetReadFailureForTesting(int error) { readFailure = error; }

engine::Files::ReadResult ReadFile(const std::filesystem::path& path, std::size_t maxBytes) {
  // The simulated failure applies only to an existing path, so a missing file still gets its
  // ordinary result from Files::Read.
  if (readFailure != 0 && std::filesystem::exists(path)) {
    engine::Files::ReadResult r;
    r.status = engine::Files::ReadResult::Status::Failed;
    r.error = path.string() + ": " + std::strerror(readFailure);
    return r;
  }
  return engine::Files::Read(path, maxBytes);
}

// lstat looks at the name itself and stat at what it leads to. Asking both tells a dangling link,
// which is Other, from a name that is not there. `what` is set only for Other.
Kind KindOf(const std::filesystem::path& path, std::string* what) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0) return Kind::Missing;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (what) *what = "a link to nothing";
    return Kind::Other;
  }
  if (S_ISREG(st.st_mode)) return Kind::File;
  if (what) {
    const char* kind = S_ISDIR(st.st_mode)                         ? "a folder"
                       : S_ISFIFO(st.st_mode)                      ? "a FIFO"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                       : S_ISSOCK(st.st_mode)                      ? "a socket"
                                                                   : "not a file";
    *what = std::string(S_ISLNK(link.st_mode) ? "a link to " : "") + kind;
  }
  return Kind::Other;
}

namespace {

// Creates a new temporary file for `target` under a name nobody else uses. O_EXCL refuses
// any existing name, a link included, and O_NOFOLLOW makes sure of the latter.
int CreateTemporary(const std::filesystem::path& target, std::string& path) {
  static std::mt19937_64 random{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  // Only a name collision is worth another attempt; any other error is returned at once with errno
  // intact for the caller's log. Each attempt draws a new number and spells it as 12 base-36
  // digits, lowest digit first.
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = TemporaryPrefixFor(target);
    std::uint64_t bits = random();
    for (int i = 0; i < 12; ++i, bits /= 36) path += kDigits[bits % 36];
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

bool WriteAtomically(const std::filesystem::path& linkOrTarget, std::span<const std::uint8_t> bytes,
                     const WriteProbe& probe) {
  std::error_code ec;
  std::string what;
  std::filesystem::path target = linkOrTarget;
  switch (KindOf(linkOrTarget, &what)) {
    case Kind::Missing: break;
    // A dangling link stops here too: a rename over it would replace the link itself, not the file
    // it names.
    case Kind::Other:
      engine::Debug::LogError("Save file: " + linkOrTarget.string() + " is " + what + ", not a file; it is not replaced");
      return false;
    case Kind::File:
      // Through a link: the file it names is the save, and its folder takes the temporary file.
      if (std::filesystem::is_symlink(linkOrTarget, ec)) target = std::filesystem::canonical(linkOrTarget, ec);
      if (ec) {
        LogFailure("resolving", linkOrTarget);
        return false;
      }
      break;
  }
  // The error is not checked here, because a folder that could not be made shows up as a failed
  // open just below.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);

  std::string tmpName;
  int fd = CreateTemporary(target, tmpName);
  const std::filesystem::path tmp = tmpName;
  if (fd < 0) {
    LogFailure("creating", tmp);
    return false;
  }
  // Logs first, while errno still belongs to the failed call, then closes and removes the
  // temporary file. Use it only while fd is open.
  auto fail = [&](const char* what) {
    LogFailure(what, tmp);
    ::close(fd);
    std::filesystem::remove(tmp, ec);
    return false;
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    // Small chunks give the probe several stopping points: 2500 bytes written without short writes
    // report 1024, 2048 and 2500. Empty input skips the loop and produces an empty file.
    std::size_t n = std::min(kChunk, bytes.size() - done);
    ssize_t w = ::write(fd, bytes.data() + done, n);
    if (w < 0) {
      // An interrupted write stored nothing, so the same range is tried again.
      if (errno == EINTR) continue;
      return fail("writing");
    }
    // write may accept fewer bytes than asked; counting what it took makes the next round continue
    // from there.
    done += static_cast<std::size_t>(w);
    if (probe && !probe(WriteStep::Writing, done)) {
      ::close(fd);
      return false;
    }
  }
  // The content must reach the disk before the rename, or a crash could leave the target name
  // pointing at incomplete data.
  if (::fsync(fd) != 0) return fail("flushing");
  // fail() is not used here, since it would close the descriptor a second time.
  if (::close(fd) != 0) {
    LogFailure("closing", tmp);
    std::filesystem::remove(tmp, ec);
    return false;
  }
  if (probe && !probe(WriteStep::Flushed, done)) return false;
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    LogFailure("replacing", target);
    std::filesystem::remove(tmp, ec);
    return false;
  }
  SyncFolder(target.parent_path());
  return true;
}

std::string SetAside(const std::filesystem::path& file) {
  for (int i = 0; i < 10000; ++i) {
    std::filesystem::path kept = file;
    kept += ".unreadable";
    if (i > 0) kept += "." + std::to_string(i);
    // A hard link fails when the name is taken, so an earlier copy can never be replaced.
    if (::link(file.c_str(), kept.c_str()) == 0) {
      if (::unlink(file.c_str()) != 0) LogFailure("removing", file);
      SyncFolder(file.parent_path());
      return kept.string();
    }
    if (errno == EEXIST) continue;
    // No hard links on this file system: rename, after making sure the name is free.
    std::error_code ec;
    if (std::filesystem::exists(kept, ec)) continue;
    if (::rename(file.c_str(), kept.c_str()) == 0) return kept.string();
    LogFailure("setting aside", file);
    return "";
  }
  engine::Debug::LogError("Save file: no free name to set " + file.string() + " aside");
  return "";
}

// The source gives up its descriptor, so its destructor cannot close it and drop the lock that has
// moved here.
FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FolderLock::~FolderLock() { Release(); }

void FolderLock::Release() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock
  fd_ = -1;
}

// A lock already held by this object is dropped first, even if the new attempt then fails. flock
// ties the lock to this open descriptor, and O_CLOEXEC keeps a program started with exec from
// inheriting it and holding the folder.
FolderLock::Result FolderLock::Acquire(const std::filesystem::path& folder, std::string* why) {
  Release();
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (why) *why = folder.string() + ": " + ErrnoText();
    return Result::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // close may change errno, so the reason is saved before it.
    const int e = errno;
    ::close(fd);
    if (why) *why = e == EWOULDBLOCK ? folder.string() + " is in use by another running game"
                                     : folder.string() + ": " + std::strerror(e);
    return e == EWOULDBLOCK ? Result::Busy : Result::Failed;
  }
  fd_ = fd;
  return Result::Locked;
}

}  // namespace save_io
