#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

constexpr float kTol = 1e-4f;

void ExpectNear(Vector3 a, Vector3 b, float tol = kTol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// The world pose the slow way: the local poses composed from the top, as written down.
struct Pose {
  Vector3 p;
  Quaternion q;
  Vector3 s;
};
Vector3 Compose(const std::vector<Pose>& topDown, Vector3 point) {
  for (auto it = topDown.rbegin(); it != topDown.rend(); ++it) point = it->p + it->q * Vector3::Scale(it->s, point);
  return point;
}

class Watcher : public TransformObserver {
 public:
  int changes = 0, hierarchy = 0;
  void OnTransformChanged() override { ++changes; }
  void OnHierarchyChanged() override { ++hierarchy; }
};

class TransformCacheTest : public testing_support::EngineFixture {
 protected:
  // Root -> Mid -> Leaf, each placed, turned and scaled.
  void SetUp() override {
    EngineFixture::SetUp();
    root = GameObject::Create("Root")->transform();
    mid = GameObject::Create("Mid", root)->transform();
    leaf = GameObject::Create("Leaf", mid)->transform();
    root->SetLocalPosition({1, 2, 3});
    root->SetLocalEulerAngles({0, 30, 0});
    mid->SetLocalPosition({0, 1, 4});
    mid->SetLocalEulerAngles({20, 0, 10});
    mid->SetLocalScale({2, 2, 2});
    leaf->SetLocalPosition({0.5f, 0, -1});
    leaf->SetLocalEulerAngles({0, 0, 45});
  }
  std::vector<Pose> Chain() const {
    return {{root->localPosition(), root->localRotation(), root->localScale()},
            {mid->localPosition(), mid->localRotation(), mid->localScale()},
            {leaf->localPosition(), leaf->localRotation(), leaf->localScale()}};
  }
  Transform* root = nullptr;
  Transform* mid = nullptr;
  Transform* leaf = nullptr;
};

// Every kind of change above a transform reaches its cached world values, however often
// they were read before.
TEST_F(TransformCacheTest, ChangesAboveAReadTransformReachItsWorldValues) {
  struct Case {
    const char* what;
    void (*change)(Transform* root, Transform* mid, Transform* leaf);
  };
  const Case cases[] = {
      {"root moved", [](Transform* r, Transform*, Transform*) { r->SetLocalPosition({-5, 0, 2}); }},
      {"root turned", [](Transform* r, Transform*, Transform*) { r->Rotate({0, 90, 0}); }},
      {"mid scaled", [](Transform*, Transform* m, Transform*) { m->SetLocalScale({1, 3, 0.5f}); }},
      {"mid moved in world space", [](Transform*, Transform* m, Transform*) { m->SetPosition({7, 7, 7}); }},
      {"leaf turned about a point", [](Transform*, Transform*, Transform* l) { l->RotateAround({0, 0, 0}, {0, 1, 0}, 40); }},
      {"root translated along its own axes", [](Transform* r, Transform*, Transform*) { r->Translate({0, 0, 2}); }},
      // The leaf's own local matrix is kept between reads: its own setters must drop it.
      {"leaf moved after its parent", [](Transform*, Transform* m, Transform* l) {
         m->SetLocalPosition({1, 0, 0});
         (void)l->position();
         l->SetLocalPosition({3, -1, 2});
       }},
      {"leaf turned", [](Transform*, Transform*, Transform* l) { l->Rotate({10, 0, 0}); }},
      {"leaf scaled", [](Transform*, Transform*, Transform* l) { l->SetLocalScale({0.5f, 2, 1}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectNear(leaf->position(), Compose(Chain(), {}));  // read: now cached
    c.change(root, mid, leaf);
    ExpectNear(leaf->position(), Compose(Chain(), {}));
    ExpectNear(leaf->TransformPoint({1, 2, 3}), Compose(Chain(), {1, 2, 3}));
    ExpectNear(leaf->InverseTransformPoint(leaf->TransformPoint({1, 2, 3})), {1, 2, 3}, 1e-3f);
    const Quaternion expected = root->localRotation() * mid->localRotation() * leaf->localRotation();
    EXPECT_NEAR(std::fabs(Quaternion::Dot(leaf->rotation(), expected)), 1.0f, 1e-5f);
    ExpectNear(leaf->lossyScale(), Vector3::Scale(mid->localScale(), leaf->localScale()));
  }
}

TEST_F(TransformCacheTest, ReparentingKeepsTheWorldPoseAndMovesTheCacheWithTheNewParent) {
  Transform* other = GameObject::Create("Other")->transform();
  other->SetPosition({10, 0, 0});
  other->SetEulerAngles({0, 90, 0});
  const Vector3 before = leaf->position();
  leaf->SetParent(other, true);
  ExpectNear(leaf->position(), before, 1e-3f);
  other->SetPosition({20, 0, 0});
  ExpectNear(leaf->position(), before + Vector3{10, 0, 0}, 1e-3f);
  root->SetPosition({-100, 0, 0});  // the old parent no longer moves it
  ExpectNear(leaf->position(), before + Vector3{10, 0, 0}, 1e-3f);
  leaf->SetParent(nullptr, false);
  ExpectNear(leaf->position(), leaf->localPosition());
}

TEST_F(TransformCacheTest, AZeroScaleUpTheChainMapsThatAxisToZeroOnTheWayBack) {
  mid->SetLocalRotation(Quaternion::identity());
  mid->SetLocalScale({0, 1, 1});
  leaf->SetLocalRotation(Quaternion::identity());
  const Vector3 local = leaf->InverseTransformPoint(leaf->TransformPoint({3, 4, 5}));
  EXPECT_NEAR(local.x, -0.5f, kTol) << "the flattened axis comes back as the parent's origin, not as infinity";
  EXPECT_NEAR(local.y, 4, kTol);
  EXPECT_NEAR(local.z, 5, kTol);
  EXPECT_TRUE(std::isfinite(leaf->InverseTransformVector({1, 1, 1}).x));
}

// The version goes up when the world values change, not when they are read; an observer
// hears once per change after a read, and of every new parent above it.
TEST_F(TransformCacheTest, VersionsAndObserversFollowChangesNotReads) {
  Watcher watcher;
  leaf->AddObserver(&watcher);
  (void)leaf->position();
  const unsigned v0 = leaf->version();
  (void)leaf->position();
  (void)leaf->rotation();
  EXPECT_EQ(leaf->version(), v0);
  EXPECT_EQ(watcher.changes, 0);

  root->SetLocalPosition({0, 0, 9});
  root->SetLocalPosition({0, 0, 8});  // still dirty: no second call before a read
  EXPECT_EQ(watcher.changes, 1);
  EXPECT_NE(leaf->version(), v0);
  const unsigned v1 = leaf->version();
  (void)leaf->position();
  mid->SetLocalEulerAngles({0, 5, 0});
  EXPECT_EQ(watcher.changes, 2);
  EXPECT_NE(leaf->version(), v1);

  Transform* other = GameObject::Create("Other")->transform();
  mid->SetParent(other);
  EXPECT_EQ(watcher.hierarchy, 1);
  leaf->RemoveObserver(&watcher);
  root->SetLocalPosition({1, 1, 1});
  other->SetLocalPosition({1, 1, 1});
  EXPECT_EQ(watcher.changes, 2) << "unread since the turn of its parent, and no longer watching";
}

// Observers hear in the order they came, whichever of them left and came back.
TEST_F(TransformCacheTest, ObserversHearInTheOrderTheyCame) {
  struct Named : TransformObserver {
    std::vector<char>* heard = nullptr;
    char name = '?';
    void OnTransformChanged() override { heard->push_back(name); }
  };
  std::vector<char> heard;
  Named a, b, c;
  a.heard = b.heard = c.heard = &heard;
  a.name = 'a';
  b.name = 'b';
  c.name = 'c';
  auto change = [&] {
    heard.clear();
    (void)leaf->position();
    leaf->SetLocalPosition(leaf->localPosition() + Vector3{1, 0, 0});
    return std::string(heard.begin(), heard.end());
  };
  leaf->AddObserver(&a);
  leaf->AddObserver(&b);
  leaf->AddObserver(&a);  // once only
  leaf->AddObserver(&c);
  EXPECT_EQ(change(), "abc");
  leaf->RemoveObserver(&a);
  EXPECT_EQ(change(), "bc");
  leaf->AddObserver(&a);
  leaf->RemoveObserver(&c);
  EXPECT_EQ(change(), "ba");
  leaf->RemoveObserver(&b);
  leaf->RemoveObserver(&a);
  EXPECT_EQ(change(), "");
  leaf->AddObserver(&c);
  EXPECT_EQ(change(), "c");
  leaf->RemoveObserver(&c);
}

// The cached matrices are the products of TRS and operator* exactly, to the bit: signed zeros,
// zero and negative scales, exact axis turns and tiny and large values included (replays
// of fixed-seed games depend on it). A scale too small to invert makes not-a-number entries,
// whose sign bit depends on how the compiler ordered the operations (it differs between
// optimisation levels); any two of them count as the same.
TEST_F(TransformCacheTest, TheCachedMatricesAreTheScalarProductsToTheBit) {
  static_assert(sizeof(Matrix4x4) == 16 * sizeof(float));
  auto same = [](const Matrix4x4& a, const Matrix4x4& b) {
    const auto* pa = reinterpret_cast<const float*>(&a);
    const auto* pb = reinterpret_cast<const float*>(&b);
    for (size_t i = 0; i < sizeof(Matrix4x4) / sizeof(float); ++i) {
      if (std::isnan(pa[i]) && std::isnan(pb[i])) continue;
      if (std::memcmp(pa + i, pb + i, sizeof(float)) != 0) return false;
    }
    return true;
  };
  const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 3.25f, -7.0f, 1e-20f, -3e4f, 0.1f, 1e-39f};
  const Quaternion turns[] = {Quaternion::identity(), Quaternion::Euler(0, 90, 0), Quaternion::Euler(180, 0, 0),
                              Quaternion::Euler(0, 0, -90), Quaternion{-0.0f, 0.0f, -0.0f, 1.0f},
                              Quaternion::Euler(12.5f, -33, 71), Quaternion{0.5f, -0.5f, 0.5f, -0.5f}};
  std::mt19937 rng(72);
  auto pick = [&](int n) { return static_cast<size_t>(rng() % static_cast<unsigned>(n)); };
  auto any = [&] { return values[pick(static_cast<int>(std::size(values)))]; };
  auto anyTurn = [&] { return turns[pick(static_cast<int>(std::size(turns)))]; };
  for (int round = 0; round < 400; ++round) {
    for (Transform* t : {root, mid, leaf}) {
      t->SetLocalPosition({any(), any(), any()});
      t->SetLocalRotation(round % 3 == 0 ? anyTurn() : Quaternion::Euler(any() * 40, any() * 40, any() * 40));
      t->SetLocalScale({any(), any(), any()});
    }
    auto trs = [](const Transform* t) { return Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale()); };
    const Matrix4x4 world = (trs(root) * trs(mid)) * trs(leaf);
    ASSERT_TRUE(same(leaf->localToWorldMatrix(), world)) << "round " << round;
    ASSERT_TRUE(same(mid->localToWorldMatrix(), trs(root) * trs(mid))) << "round " << round;
    auto inv = [](const Transform* t) {
      return Matrix4x4::InverseTRS(t->localPosition(), t->localRotation(), t->localScale());
    };
    ASSERT_TRUE(same(leaf->worldToLocalMatrix(), inv(leaf) * (inv(mid) * inv(root)))) << "round " << round;
  }
}

TEST_F(TransformCacheTest, TheMatrixAgreesWithThePointAndVectorMappings) {
  const Matrix4x4& m = leaf->localToWorldMatrix();
  ExpectNear(m.GetPosition(), leaf->position());
  ExpectNear(m.MultiplyPoint3x4({1, -2, 0.5f}), leaf->TransformPoint({1, -2, 0.5f}));
  ExpectNear(m.MultiplyVector({0, 0, 1}), leaf->TransformVector({0, 0, 1}));
  ExpectNear(leaf->TransformDirection({0, 0, 1}), leaf->forward());
  const Matrix4x4 product = leaf->worldToLocalMatrix() * m;
  ExpectNear(product.MultiplyPoint3x4({4, 5, 6}), {4, 5, 6}, 1e-3f);
}

}  // namespace
