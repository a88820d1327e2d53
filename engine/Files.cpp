/*
 * Reads whole files under a size bound and writes them, reporting system errors through return
 * values. Read opens the path first and then checks type and size on the open descriptor, so the
 * file it checks is the one it reads even if the name changes hands meanwhile. ReadAll runs on
 * Read and reduces its status to a value or nothing, passing the message on. WriteAll empties an
 * existing file on opening it, so the old content is gone before the first new byte is written.
 */
#include "engine/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

Files::ReadResult Files::Read(const std::filesystem::path& path, std::size_t maxBytes) {
  using Status = ReadResult::Status;
  ReadResult r;
  // Drops bytes already read, so a failed result never carries part of a file.
  auto fail = [&](Status status, std::string why) {
    r.status = status;
    r.data.clear();
    r.error = path.string() + ": " + why;
    return r;
  };
  // Non-blocking, so that opening a FIFO returns at once; it changes nothing for a regular
  // file, and anything else is refused by its type right after.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // Copied at once, since building the message below makes calls that may change errno.
    int e = errno;
    return fail(e == ENOENT || e == ENOTDIR ? Status::Missing : Status::Failed,
                e == ENOENT || e == ENOTDIR ? "no such file" : std::strerror(e));
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(Status::Failed, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return fail(Status::NotAFile, "is " + KindOf(st.st_mode) + ", not a file");
  auto tooLarge = [&] { return fail(Status::TooLarge, "is larger than " + std::to_string(maxBytes) + " bytes"); };
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();
  // The size may change under us: read to the end, but never past the bound.
  r.data.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  for (;;) {
    // A full buffer does not prove the end of the file; only a read of 0 does. A 10-byte file
    // fills its 10 bytes, grows to 4096, and the next read returns 0. The cap of maxBytes + 1
    // leaves room for one byte too many: with a bound of 100, done reaching 101 shows the file is
    // too large.
    if (done == r.data.size()) {
      if (r.data.size() > maxBytes) return tooLarge();
      r.data.resize(std::min(maxBytes + 1, std::max<std::size_t>(r.data.size() * 2, 4096)));
    }
    ssize_t n = ::read(fd, r.data.data() + done, r.data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(Status::Failed, std::strerror(errno));
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done > maxBytes) return tooLarge();
  r.data.resize(done);
  r.status = Status::Read;
  return r;
}

std::optional<std::string> Files::ReadAll(const std::filesystem::path& path, std::string* error, std::size_t maxBytes) {
  ReadResult r = Read(path, maxBytes);
  if (r.status != ReadResult::Status::Read) {
    if (error) *error = std::move(r.error);
    return std::nullopt;
  }
  return std::move(r.data);
}

bool Files::WriteAll(const std::filesystem::path& path, std::string_view bytes) {
  std::error_code ec;
  // The error code is not looked at: if the folder could not be made, opening the file fails and
  // gives false.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Pushes buffered bytes out now, so that a failed write shows in the stream state returned
  // below.
  out.flush();
  return static_cast<bool>(out);
}

bool Files::Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

}  // namespace engine
