// The check that shipped files are what their generator writes: a small generator of our own
// run into a temporary folder, its files compared with a small assets folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "support/EngineFixture.h"
#include "support/ToolOutput.h"

namespace {

namespace fs = std::filesystem;

// Writes scenes/A.json, scenes/B.json and data/T.csv (or fails, or writes nothing) as `--mode` says.
constexpr const char* kTool = R"(import os, sys
args = sys.argv[1:]
out = args[args.index("--out") + 1]
mode = args[args.index("--mode") + 1]
def put(rel, text):
    path = os.path.join(out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
if mode == "fail":
    print("the step table has no row 7")
    sys.exit(3)
if mode == "none":
    sys.exit(0)
put("scenes/A.json", "one\nTWO\n" if mode == "both" else "one\ntwo\n")
put("scenes/B.json", {"third": "alpha\nbeta\nGAMMA\n", "short": "alpha\n", "both": "x\n"}.get(mode, "alpha\nbeta\ngamma\n"))
put("data/T.csv", "id\n2\n")
if mode == "extra":
    put("scenes/C.json", "{}\n")
)";

// Each test gets a generator and a matching assets folder under dataDir, and the engine's assets
// path points there until TearDown.
class ToolOutputTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // GTEST_SKIP returns from SetUp at once. The test body is then left out but TearDown still
    // runs, with saved empty.
    if (!testing_support::ToolOutput::PythonAvailable()) GTEST_SKIP() << "python3 is not available";
    saved = engine::Application::AssetsPath();
    Write("tools/fake.py", kTool);
    Write("assets/scenes/A.json", "one\ntwo\n");
    Write("assets/scenes/B.json", "alpha\nbeta\ngamma\n");
    // The tool writes 2 here in every mode that writes files, so this file differs even in mode
    // "same".
    Write("assets/data/T.csv", "id\n1\n");
    engine::Application::SetAssetsPath(dataDir / "assets");
  }
  void TearDown() override {
    // An empty path means SetUp stopped before it changed anything, so there is nothing to put
    // back.
    if (!saved.empty()) engine::Application::SetAssetsPath(saved);
    EngineFixture::TearDown();
  }
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((dataDir / rel).parent_path());
    // Binary mode keeps each line end a single byte, which the byte positions in the reports count
    // on. The temporary stream closes at the end of the statement, so the file is complete before
    // the tool runs.
    std::ofstream(dataDir / rel, std::ios::binary) << text;
  }
  fs::path saved;
};

TEST_F(ToolOutputTest, TheFirstDifferingFileAndLineAreNamed) {
  struct Case {
    const char* mode;
    std::vector<std::string> folders;
    std::vector<std::string> says;  // empty: no difference
  };
  const std::vector<Case> cases = {
      {"same", {"scenes"}, {}},
      // A difference outside the folders asked about counts only when every file is asked about.
      {"same", {}, {"data/T.csv line 2 (byte 3) differs (run tools/fake.py)", "the tool writes: 2", "assets/ holds:   1"}},
      {"third", {"scenes"}, {"scenes/B.json line 3 (byte 11) differs", "the tool writes: GAMMA", "assets/ holds:   gamma"}},
      {"short", {"scenes"}, {"scenes/B.json line 2 ", "the tool writes: (end of file)", "assets/ holds:   beta"}},
      {"both", {"scenes"}, {"scenes/A.json line 2 ", "the tool writes: TWO"}},
      {"extra", {"scenes"}, {"scenes/C.json: written by the tool, not in assets/"}},
      {"none", {"scenes"}, {"tools/fake.py wrote nothing there"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    testing_support::ToolOutput tool("fake.py", "--out", std::string("--mode ") + c.mode);
    // Mode "none" passes here too: writing nothing with exit code 0 is a successful run, and only
    // the comparison reports it.
    ASSERT_TRUE(tool.Run()) << tool.error();
    const std::string said = tool.FirstDifference(c.folders);
    if (c.says.empty()) {
      EXPECT_EQ(said, "");
    }
    for (const std::string& part : c.says) EXPECT_NE(said.find(part), std::string::npos) << said;
  }
}

TEST_F(ToolOutputTest, WhatItWroteAndWhatItNoLongerWritesAreListedAFailureSaysWhatItPrinted) {
  // Declared outside the block so that the path outlives the ToolOutput that owns the folder.
  fs::path folder;
  {
    testing_support::ToolOutput tool("fake.py", "--out", "--mode fail");
    folder = tool.folder();
    EXPECT_FALSE(tool.Run());
    // The script prints this line before it exits with 3; the error has to carry it.
    EXPECT_NE(tool.error().find("the step table has no row 7"), std::string::npos) << tool.error();
    testing_support::ToolOutput ok("fake.py", "--out", "--mode same");
    ASSERT_TRUE(ok.Run()) << ok.error();
    // The script writes A, B and then T.csv, but the list is expected in path order.
    EXPECT_EQ(ok.Written(), (std::vector<std::string>{"data/T.csv", "scenes/A.json", "scenes/B.json"}));
    EXPECT_EQ(ok.Written({"scenes"}), (std::vector<std::string>{"scenes/A.json", "scenes/B.json"}));
    EXPECT_EQ(ok.NotWritten("scenes"), std::vector<std::string>{});
    Write("assets/scenes/Old.json", "{}\n");
    // Old.json appeared after the run, so the assets folder is read at the time of this call.
    EXPECT_EQ(ok.NotWritten("scenes"), std::vector<std::string>{"scenes/Old.json"});
  }
  EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
