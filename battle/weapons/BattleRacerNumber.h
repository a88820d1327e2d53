#pragma once
// The racer number (1 to 3) of a computer-controlled racer's object, 0 when the object is
// no racer.
namespace engine {
class GameObject;
}

int BattleRacerNumber(engine::GameObject* object);
