// Whole-file reads: regular files only, bounded, never waiting on a FIFO.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

#include "engine/Files.h"
#include "support/EngineFixture.h"

using engine::Files;
using Status = engine::Files::ReadResult::Status;
namespace fs = std::filesystem;

namespace {

class FilesTest : public testing_support::EngineFixture {};

// Each case makes one thing on disk, then reads it through both Read and ReadAll, which have to
// agree on whether it can be read.
TEST_F(FilesTest, OnlyRegularFilesWithinTheBoundAreRead) {
  struct Case {
    const char* name;
    // Gets a path where nothing stands yet and puts the case's file, folder, FIFO or link there.
    std::function<void(const fs::path&)> make;
    std::size_t bound;
    Status status;
    // Null marks a case that must be refused. An empty file has "" here and still counts as read,
    // since the test looks at the pointer and not at the length.
    const char* data;    // when read
    const char* reason;  // a part of the error otherwise
  };
  // The bound is inclusive: with 5, "12345" is read and "123456" is too large. Links are judged by
  // what they lead to, so one to a regular file is read and one to a device is not. The FIFO has
  // no writer, so a plain blocking open for reading would hang the test here.
  const Case cases[] = {
      {"a file", [](const fs::path& p) { ASSERT_TRUE(Files::WriteAll(p, "0 press right one\n")); }, 1024,
       Status::Read, "0 press right one\n", ""},
      {"an empty file", [](const fs::path& p) { ASSERT_TRUE(Files::WriteAll(p, "")); }, 1024, Status::Read, "", ""},
      {"a file of exactly the bound", [](const fs::path& p) { ASSERT_TRUE(Files::WriteAll(p, "12345")); }, 5,
       Status::Read, "12345", ""},
      {"a file one byte over", [](const fs::path& p) { ASSERT_TRUE(Files::WriteAll(p, "123456")); }, 5,
       Status::TooLarge, nullptr, "larger than 5 bytes"},
      {"a huge sparse file",
       [](const fs::path& p) {
         // resize_file needs an existing file. It then sets the length to 2^40 bytes, far over the
         // default bound, without a byte of that being written, so the refusal has to come without
         // reading it all.
         ASSERT_TRUE(Files::WriteAll(p, "x"));
         fs::resize_file(p, std::uintmax_t{1} << 40);
       },
       Files::kDefaultMaxBytes, Status::TooLarge, nullptr, "larger than"},
      {"a folder", [](const fs::path& p) { fs::create_directories(p); }, 1024, Status::NotAFile, nullptr,
       "is a folder, not a file"},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, 1024, Status::NotAFile, nullptr,
       "is a FIFO, not a file"},
      {"a link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, 1024,
       Status::NotAFile, nullptr, "is a device, not a file"},
      {"a link to a file", [](const fs::path& p) {
         ASSERT_TRUE(Files::WriteAll(p.string() + ".real", "linked"));
         fs::create_symlink(p.string() + ".real", p);
       },
       1024, Status::Read, "linked", ""},
      {"nothing", [](const fs::path&) {}, 1024, Status::Missing, nullptr, "no such file"},
      {"a path through a file", [](const fs::path& p) { ASSERT_TRUE(Files::WriteAll(p.parent_path() / "plain", "x")); },
       1024, Status::Missing, nullptr, "no such file"},
  };
  // Numbers a folder for each case, so that nothing one case leaves behind is met by the next.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = dataDir / std::to_string(n++);
    fs::create_directories(dir);
    const fs::path p = std::string(c.name) == "a path through a file" ? dir / "plain" / "inner" : dir / "input.txt";
    c.make(p);
    Files::ReadResult r = Files::Read(p, c.bound);
    EXPECT_EQ(r.status, c.status);
    std::string error;
    // The same path and bound again, through the call that gives an optional text and puts its
    // error in a string.
    auto text = Files::ReadAll(p, &error, c.bound);
    if (c.data) {
      EXPECT_EQ(r.data, c.data);
      ASSERT_TRUE(text.has_value());
      EXPECT_EQ(*text, c.data);
      EXPECT_TRUE(r.error.empty());
    } else {
      EXPECT_TRUE(r.data.empty());
      EXPECT_FALSE(text.has_value());
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
      // rfind with start 0 can match only at the very beginning, so this asks for the path as a
      // prefix and not just somewhere in the message.
      EXPECT_EQ(error.rfind(p.string(), 0), 0u) << "the error names the path: " << error;
    }
  }
}

}  // namespace
