/*
 * Checks that a playing voice clip moves a face's blend shapes and that the mouth closes
 * afterwards. The source, the lip sync context and the morph driver sit on one object and are not
 * wired together by the fixture; a test gives the driver only a face and a table from viseme to
 * blend shape. Each frame the playing clip yields a viseme frame, and the driver turns it into
 * shape weights. The clips have no samples, so the movement follows from the clip's name, length
 * and time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/LipSync.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

float Weight(const SkinnedMeshRenderer* face, int i) { return face->GetBlendShapeWeight(i); }
// Serves as the test for a closed mouth: zero when the shapes are at rest.
float Sum(const SkinnedMeshRenderer* face) {
  float s = 0;
  for (int i = 0; i < face->blendShapeCount(); ++i) s += face->GetBlendShapeWeight(i);
  return s;
}
SkinnedMeshRenderer* MakeFace(const char* name) {
  auto* face = GameObject::Create(name)->AddComponent<SkinnedMeshRenderer>();
  // Valid shape indexes are 0 to 19, which the tables below rely on.
  face->SetBlendShapeCount(20);
  return face;
}

class LipSyncTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject* slot = GameObject::Create("Voice_0");
    source = slot->AddComponent<AudioSource>();
    context = slot->AddComponent<LipSyncContext>();
    driver = slot->AddComponent<LipSyncMorphTarget>();
    face = MakeFace("Face");
    // Visemes 1 to 14 on blend shapes 5 to 18; silence has no shape.
    for (int v = 0; v < kVisemeCount; ++v) table.push_back(v == 0 ? -1 : v + 4);
  }
  AudioSource* source = nullptr;
  LipSyncContext* context = nullptr;
  LipSyncMorphTarget* driver = nullptr;
  SkinnedMeshRenderer* face = nullptr;
  std::vector<int> table;
};

TEST_F(LipSyncTest, TheMouthMovesWhileTheVoicePlaysAndClosesAfter) {
  driver->SetFace(face, table);
  source->SetClip(std::make_shared<AudioClip>("VOD_ADV_101004", 1.0f));
  source->Play();
  float moved = 0;
  int shapes = 0;
  std::vector<bool> used(20, false);
  // 60 frames end before the one-second clip does at 72, so the voice plays throughout the loop.
  for (int i = 0; i < 60; ++i) {
    RunFrames(1);
    moved += Sum(face);
    // A shape can fall back to zero in a later frame, so its use is remembered once seen.
    for (int b = 0; b < 20; ++b) used[static_cast<size_t>(b)] = used[static_cast<size_t>(b)] || Weight(face, b) > 0;
  }
  for (bool u : used) shapes += u ? 1 : 0;
  EXPECT_GT(moved, 0.0f);
  EXPECT_GT(shapes, 3);  // several mouth shapes, not one
  EXPECT_EQ(Weight(face, 0), 0.0f);  // no viseme maps there
  // Brings the total to 90 frames, 18 past the end of the clip.
  RunFrames(30);  // the clip has ended
  EXPECT_EQ(Sum(face), 0.0f);
}

TEST_F(LipSyncTest, TheSameClipGivesTheSameMouthEveryTime) {
  source->SetClip(std::make_shared<AudioClip>("line", 1.0f));
  source->Play();
  RunFrames(20);
  VisemeFrame a = context->CurrentFrame();
  // Play restarts the running clip, so both samples are taken 20 frames in.
  source->Play();
  RunFrames(20);
  EXPECT_EQ(context->CurrentFrame(), a);
}

TEST_F(LipSyncTest, NoFaceAndOddTablesAreAccepted) {
  source->SetClip(std::make_shared<AudioClip>("line", 1.0f));
  source->Play();
  driver->SetFace(nullptr, table);
  RunFrames(10);  // nothing to drive, nothing breaks
  // The position in the table is the viseme and the value is the shape. Viseme 0 has none, viseme
  // 1 points at 99 of 20 shapes and is ignored, viseme 2 drives shape 3, and later visemes have no
  // entry. Shape 3 is therefore the one that may move.
  driver->SetFace(face, {-1, 99, 3});  // short table with an index past the face's shapes
  for (int i = 0; i < 40; ++i) {
    RunFrames(1);
    for (int b = 0; b < 20; ++b)
      if (b != 3) { EXPECT_EQ(Weight(face, b), 0.0f); }
  }
}

TEST_F(LipSyncTest, SwitchingFacesClosesTheOldMouth) {
  SkinnedMeshRenderer* other = MakeFace("Other");
  source->SetClip(std::make_shared<AudioClip>("line", 2.0f));
  source->Play();
  driver->SetFace(face, table);
  // The old mouth has to be open before the switch, or finding it closed afterwards would prove
  // nothing.
  ASSERT_TRUE(RunUntil([&] { return Sum(face) > 0.0f; }, 100));
  driver->SetFace(other, table);
  // No frame runs in between, so SetFace itself has to clear the weights of the face it lets go.
  EXPECT_EQ(Sum(face), 0.0f);
}

}  // namespace
