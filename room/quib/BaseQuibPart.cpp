/*
 * Grows or shrinks a part by a tween from its current scale.
 */
#include "room/quib/BaseQuibPart.h"

#include "room/myroom/RoomTweens.h"

void BaseQuibPart::OnFocused() { roomtweens::LocalScale(transform(), engine::Vector3(1, 1, 1) * FocusedScale, FocusSeconds); }

void BaseQuibPart::OnUnFocused() { roomtweens::LocalScale(transform(), engine::Vector3(1, 1, 1), FocusSeconds); }
