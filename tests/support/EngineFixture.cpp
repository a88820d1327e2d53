#include "support/EngineFixture.h"

namespace testing_support {
std::filesystem::path TestAssetsPath() { return BROOM_TEST_ASSETS_DIR; }
}  // namespace testing_support
