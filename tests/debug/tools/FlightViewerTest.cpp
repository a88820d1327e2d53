// The recorded-flight viewer: reading every flight under the streaming folder, the averages,
// the red tracks, the replay, the hostile files it refuses, and the shipped viewer scene.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/save/nrbf/Nrbf.h"
#include "core/save/nrbf/NrbfLayout.h"
#include "core/save/nrbf/NrbfReader.h"
#include "core/save/nrbf/NrbfWriter.h"
#include "core/types/SceneTypes.h"
#include "debug/tools/DebugFlightDateVisualizer.h"
#include "debug/tools/FlightData.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/debug/DebugDraw.h"
#include "tests/debug/tools/DevSceneFixture.h"

namespace {


namespace fs = std::filesystem;
using engine::Vector3;

// Bits 62 and 63 are clear in this tick count, so a test can set a kind bit on top of it and still
// expect exactly this value back.
constexpr std::int64_t kStart = 638000000000000000;

// Builds a flight whose three lists have the same length, one entry per position. Rotation and
// camera direction are constant because the tests that use it look at positions, times and list
// sizes.
FlightData Flight(std::vector<Vector3> positions, double seconds, bool clear) {
  FlightData f;
  f.startDate = kStart;
  // The product is cast only after the multiplication, so a fraction of a second survives: 15.5
  // seconds ends 15.5 * TicksPerSecond ticks after the start.
  f.endDate = kStart + static_cast<std::int64_t>(seconds * FlightData::TicksPerSecond);
  f.isClear = clear;
  for (const Vector3& p : positions) {
    f.positionList.emplace_back(p);
    f.rotationList.emplace_back(Vector3{0, 90, 0});
    f.cameraForwardList.emplace_back(Vector3{0, 0, 1});
  }
  return f;
}

// The string is built from the byte range, not from a C string, so zero bytes inside the stream
// are kept.
std::string Bytes(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

// A stream whose lists' `_size` says `size`.
std::string WithListSize(const FlightData& f, std::int32_t size) {
  // Starts from a valid stream and changes only the counts, leaving the stored items as they were.
  // That way a refusal can only be about the count.
  nrbf::Document doc = nrbf::Read(Bytes(f.ToStream()));
  for (const nrbf::Object& o : doc.Objects()) {
    // Only class objects have named members, so the other kinds are skipped before their class is
    // asked for.
    if (o.kind != nrbf::ObjectKind::Class) continue;
    const int index = doc.ClassOf(o).MemberIndex("_size");
    // The index is negative for a class without the member. Each class object that has it gets the
    // same size, so the lists still agree with one another and only the count and the items
    // differ.
    if (index >= 0) doc.Find(o.id)->members[static_cast<size_t>(index)] = nrbf::Value::Int32(size);
  }
  return Bytes(nrbf::Write(doc));
}

// A well-formed stream whose root is another class, though it has an `isClear` member as a flight
// does. The reader must report it as no flight, which is a different result from a damaged stream.
std::string OtherRoot() {
  nrbf::DocumentBuilder b{std::string(FlightData::LibraryName)};
  const std::int32_t id = b.NewId();
  nrbf::ClassBuilder root("NotFlightData", b.library());
  root.Add("isClear", nrbf::MemberType::Primitive(nrbf::PrimitiveType::Boolean), nrbf::Value::Bool(true));
  b.doc.rootId = root.Finish(b, id);
  return Bytes(nrbf::Write(b.doc));
}

// Gives each test its own streaming folder under the temporary data directory, so the viewer reads
// only what the test has put there.
class FlightViewerTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The assets path is application-wide state. It is kept here before it is replaced, and
    // TearDown sets it back for the tests that follow.
    assets_ = engine::Application::AssetsPath();
    engine::Application::SetAssetsPath(dataDir / "assets");
    // Asked for after the assets path has moved, so that Put writes to the folder the viewer will
    // read.
    streaming = engine::Application::StreamingAssetsPath();
  }
  void TearDown() override {
    engine::Application::SetAssetsPath(assets_);
    EngineFixture::TearDown();
  }
  // A failed ASSERT leaves only this helper. The test is marked as failed but goes on with the
  // file missing.
  void Put(const fs::path& relative, const std::string& bytes) { ASSERT_TRUE(engine::Files::WriteAll(streaming / relative, bytes)); }
  void Put(const fs::path& relative, const FlightData& f) { Put(relative, Bytes(f.ToStream())); }
  // The single frame lets the new component start, and that is when the folder is read. Files must
  // therefore be put in place before this call, and a second call adds a second viewer.
  DebugFlightDateVisualizer* StartViewer() {
    auto* v = engine::GameObject::Create("Viewer")->AddComponent<DebugFlightDateVisualizer>();
    RunFrames(1);
    return v;
  }
  // A file that gives no flight still has an entry in dataList, an empty one. The list's size
  // therefore counts files, and this counts the flights among them.
  static size_t Loaded(const DebugFlightDateVisualizer* v) {
    size_t n = 0;
    for (const auto& e : v->dataList) n += e.has_value();
    return n;
  }

  fs::path streaming;

 private:
  fs::path assets_;
};

TEST_F(FlightViewerTest, EveryBinBelowTheFolderIsReadAndTheAveragesCountClearsApart) {
  Put("a_clear.bin", Flight({{1, 2, 3}, {2, 2, 3}, {3, 2, 3}}, 10.0, true));
  Put("sub/deeper/b.bin", Flight({{5, 5, 5}}, 20.0, false));
  Put("c_clear.bin", Flight({{1, 1, 1}, {1, 1, 2}}, 15.5, true));
  // The content is a valid flight, so only the extension keeps it out. Were it read, its 99
  // seconds would lift the average to 144.5 / 4, about 36.
  Put("notes.txt", Flight({{9, 9, 9}, {8, 8, 8}}, 99.0, true));
  Put("other.bin", OtherRoot());
  DebugFlightDateVisualizer* viewer = StartViewer();
  ASSERT_EQ(viewer->dataList.size(), 4u) << "the four .bin files, the text file left out";
  EXPECT_EQ(Loaded(viewer), 3u) << "the other root is an empty entry";
  for (const char* file : {"a_clear.bin", "c_clear.bin", "other.bin"})
    EXPECT_TRUE(log.Contains((streaming / file).string())) << file;
  EXPECT_TRUE(log.Contains((streaming / "sub/deeper/b.bin").string()));
  // All three flights count here: (10 + 20 + 15.5) / 3 = 15.17. The next average takes only the
  // two clears: (10 + 15.5) / 2 = 12.75.
  EXPECT_TRUE(log.Contains("Ave Play Time = 15.17"));
  EXPECT_TRUE(log.Contains("Ave Clear Time = 12.75"));
  // 2 + 0 + 1 lines, red, for the frame they were drawn in.
  const auto& lines = engine::DebugDraw::Recorded();
  ASSERT_EQ(lines.size(), 3u);
  for (const auto& l : lines) EXPECT_EQ(l.color, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(lines[0].from, (Vector3{1, 2, 3}));
  EXPECT_EQ(lines[0].to, (Vector3{2, 2, 3}));
  // The gizmo pass draws them again.
  engine::DebugDraw::ClearRecorded();
  engine::DebugDraw::DrawGizmos();
  // The recording was emptied just before, so these lines come from the gizmo pass alone.
  EXPECT_EQ(engine::DebugDraw::Recorded().size(), 3u);
  EXPECT_EQ(engine::DebugDraw::LinesThisFrame().size(), 3u);
  RunFrames(1);
  EXPECT_TRUE(engine::DebugDraw::LinesThisFrame().empty()) << "a line lasts one frame";
}

TEST_F(FlightViewerTest, WithoutClearsOnlyThePlayTimeAndWithoutAFolderNothing) {
  // This first viewer starts with no files at all: no entries, and no average worked out from a
  // count of zero.
  DebugFlightDateVisualizer* viewer = StartViewer();
  EXPECT_TRUE(viewer->dataList.empty());
  EXPECT_FALSE(log.ContainsSubstring("Ave "));
  Put("x.bin", Flight({{1, 0, 0}}, 4.0, false));
  Put("y.bin", Flight({{1, 0, 0}}, 5.0, false));
  // Emptied so that the checks below see only the lines of the second viewer: (4 + 5) / 2 = 4.50.
  log.Clear();
  StartViewer();
  EXPECT_TRUE(log.Contains("Ave Play Time = 4.50"));
  EXPECT_FALSE(log.ContainsSubstring("Ave Clear Time"));
}

TEST_F(FlightViewerTest, ATrackIsNeverJoinedToTheOriginNorFromASampleThere) {
  // Kept as designed: the origin stands for "no previous point".
  DebugFlightDateVisualizer* viewer = StartViewer();
  engine::DebugDraw::ClearRecorded();
  viewer->Visualize(Flight({{1, 0, 0}, {0, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 1, false));
  const auto& lines = engine::DebugDraw::Recorded();
  // Three pairs give two lines. The line from (1, 0, 0) into the origin is drawn, the one from the
  // origin to (2, 0, 0) is skipped, and (2, 0, 0) to (3, 0, 0) is drawn again.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].to, Vector3::zero());
  EXPECT_EQ(lines[1].from, (Vector3{2, 0, 0}));
  engine::DebugDraw::ClearRecorded();
  viewer->Visualize(Flight({{4, 4, 4}}, 1, false));
  EXPECT_TRUE(engine::DebugDraw::Recorded().empty()) << "one sample, no line";
}

TEST_F(FlightViewerTest, AReplayOfNSamplesAppliesTheFirstNMinusOne) {
  // Kept as designed: the replay stops before its last sample.
  DebugFlightDateVisualizer* viewer = StartViewer();
  engine::GameObject* player = engine::GameObject::Create("Player");
  viewer->playerTransform = engine::Ref<engine::Transform>(player->transform());
  // No samples and a single sample both apply nothing; four samples are the ordinary case.
  for (int n : {0, 1, 4}) {
    std::vector<Vector3> pos, rot, cam;
    for (int i = 0; i < n; ++i) {
      pos.push_back({static_cast<float>(i + 1), 0, 0});
      rot.push_back({0, 10.0f * static_cast<float>(i), 0});
      cam.push_back({0, 0, 1});
    }
    // No sample has this place, so even the first one applied shows up as a change of position.
    player->transform()->SetPosition({-1, -1, -1});
    viewer->SetReplayData(pos, rot, cam);
    std::vector<float> applied;
    // Two steps more than there are samples, to show that nothing further is applied once the
    // replay has ended.
    for (int step = 0; step < n + 2; ++step) {
      const Vector3 before = player->transform()->position();
      viewer->FixedUpdate();
      if (player->transform()->position() != before) applied.push_back(player->transform()->position().x);
    }
    std::vector<float> expected;
    // Written as i + 1 < n so that zero samples give an empty list. Four samples give 1, 2, 3.
    for (int i = 0; i + 1 < n; ++i) expected.push_back(static_cast<float>(i + 1));
    EXPECT_EQ(applied, expected) << n << " samples";
    EXPECT_EQ(viewer->replayFrameCount, std::max(0, n - 1)) << n << " samples";
  }
  // Left over from the round of four: the last sample applied is index 2 with 20 degrees, not
  // index 3 with 30.
  EXPECT_NEAR(player->transform()->eulerAngles().y, 20.0f, 1e-3f);
}

TEST_F(FlightViewerTest, HostileFilesAreRefusedByNameAndTheRestStillCounts) {
  FlightData uneven = Flight({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}}, 3, true);
  // One rotation fewer than positions and camera directions makes the lists 5, 4 and 5 long.
  uneven.rotationList.pop_back();
  const std::string good = Bytes(Flight({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, 8.0, true).ToStream());
  struct Case {
    const char* file;
    std::string bytes;
    FlightData::ReadResult result;
    const char* why;  // in the refusal
  };
  const Case cases[] = {
      {"size_1000.bin", WithListSize(Flight({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, 1, true), 1000),
       FlightData::ReadResult::Refused, "_size 1000 with 3 items"},
      {"size_negative.bin", WithListSize(Flight({{1, 1, 1}}, 1, true), -1), FlightData::ReadResult::Refused, "_size -1"},
      {"lists_5_4_5.bin", Bytes(uneven.ToStream()), FlightData::ReadResult::Refused, "5, 4 and 5 samples"},
      {"other_root.bin", OtherRoot(), FlightData::ReadResult::NotAFlight, ""},
      {"truncated.bin", good.substr(0, good.size() / 2), FlightData::ReadResult::Refused, ""},
      {"empty.bin", "", FlightData::ReadResult::Refused, ""},
  };
  for (const Case& c : cases) {
    FlightData out;
    std::string why;
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size());
    // The reader is asked directly first, then the same bytes go into the folder, so the viewer
    // below is judged on the very files whose results are already known.
    EXPECT_EQ(FlightData::FromStream(bytes, out, &why), c.result) << c.file;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.file << ": " << why;
    Put(c.file, c.bytes);
  }
  Put("good.bin", good);
  DebugFlightDateVisualizer* viewer = StartViewer();
  // Six cases and the good file: a refused file keeps its place in the list as an empty entry.
  EXPECT_EQ(viewer->dataList.size(), 7u);
  EXPECT_EQ(Loaded(viewer), 1u);
  for (const Case& c : cases) {
    // A foreign root is not a refusal, so no refusal line is looked for.
    if (c.result != FlightData::ReadResult::Refused) continue;
    EXPECT_TRUE(log.ContainsSubstring("DebugFlightDateVisualizer: " + (streaming / c.file).string() + " is refused"))
        << c.file;
  }
  // The good flight's own 8 seconds. Dividing by all seven files would give 1.14.
  EXPECT_TRUE(log.Contains("Ave Play Time = 8.00"));
  EXPECT_EQ(engine::DebugDraw::Recorded().size(), 2u);
}

TEST(FlightDataStream, DatesLoseTheirKindBitsAndListsKeepOnlyTheirSamples) {
  FlightData f = Flight({{1, 2, 3}, {4, 5, 6}}, 2.5, true);
  f.startDate |= std::int64_t{1} << 62;  // a local time's kind
  FlightData back;
  // Asks for a capacity of 16 for two samples, so the stored arrays are longer than the lists'
  // size.
  const auto bytes = f.ToStream(16);
  ASSERT_EQ(FlightData::FromStream(bytes, back), FlightData::ReadResult::Flight);
  EXPECT_EQ(back.startDate, kStart);
  EXPECT_EQ(back.positionList.size(), 2u) << "the capacity beyond `_size` is no sample";
  EXPECT_EQ(back.positionList[1].ToVector3(), (Vector3{4, 5, 6}));
  EXPECT_TRUE(back.isClear);
}

// Runs the viewer as the development scene sets it up. The expected numbers are worked out from
// the flights it loaded, so the samples can change without changing the test.
class FlightViewerSceneRun : public testing_support::DevSceneFixture {};

TEST_F(FlightViewerSceneRun, TheShippedSamplesAreLoggedAveragedAndDrawn) {
  StartOnScene("DevFlightViewer");
  auto* viewer = engine::FindObjectOfType<DebugFlightDateVisualizer>();
  ASSERT_NE(viewer, nullptr);
  ASSERT_EQ(viewer->dataList.size(), 3u) << "three sample flights, one in a sub-folder";
  double total = 0, clearTotal = 0;
  int clears = 0;
  size_t expectedLines = 0;
  for (const auto& f : viewer->dataList) {
    ASSERT_TRUE(f);
    total += f->PlayTime();
    if (f->isClear) clearTotal += f->PlayTime(), ++clears;
    // Holds for a track with at least one sample and none at the origin before its last. The count
    // is unsigned, so an empty track would wrap around.
    expectedLines += f->positionList.size() - 1;
  }
  // Also keeps the clear average below from dividing by zero.
  ASSERT_GT(clears, 0);
  ASSERT_LT(clears, 3) << "the samples have a flight that is no clear";
  char line[64];
  std::snprintf(line, sizeof line, "Ave Play Time = %.2f", total / 3);
  EXPECT_TRUE(log.Contains(line)) << line;
  std::snprintf(line, sizeof line, "Ave Clear Time = %.2f", clearTotal / clears);
  EXPECT_TRUE(log.Contains(line)) << line;
  EXPECT_TRUE(log.ContainsSubstring("laps/lap_03_clear.bin"));
  EXPECT_EQ(engine::DebugDraw::Recorded().size(), expectedLines) << "one line fewer than samples per flight";
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << Errors();
}

}  // namespace
