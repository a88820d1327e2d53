#pragma once
// The OK button of the result board's reward panels: its animator (the first one among the
// button's children) opens and closes it, and its pointer target follows.
#include "engine/Object.h"

namespace engine {
class GameObject;
}

void OpenRewardPanelButton(const engine::Ref<engine::GameObject>& button, const engine::Ref<engine::GameObject>& collider,
                           bool open);
