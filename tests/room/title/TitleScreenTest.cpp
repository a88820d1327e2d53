/*
 * Starts the game at its title, prints the log lines and the position of the pointer's tip, and
 * checks that the pointer can be aimed at the start button.
 */
#include <gtest/gtest.h>

#include "room/title/TitleScreenManager.h"
#include "room/RoomPlay.h"
#include "engine/Find.h"

namespace {

class TitleScreenTest : public room_test::RoomPlay {};

TEST_F(TitleScreenTest, Smoke) {
  StartAtTitle();
  auto* title = engine::FindObjectOfType<TitleScreenManager>();
  ASSERT_NE(title, nullptr);
  for (auto& l : log.Lines()) std::cout << l.text << "\n";
  UIRaycaster* p = pointer();
  ASSERT_NE(p->rayCreater.get(), nullptr);
  auto pos = p->rayCreater->position();
  std::cout << "tip " << pos.x << " " << pos.y << " " << pos.z << "\n";
  EXPECT_TRUE(AimAt(Active("Node_BtnStart")));
}

}  // namespace
