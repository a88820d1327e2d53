#pragma once
// What the development test components share: their partners are found by object name when
// the scene starts (a missing one is one error line naming every missing name, and the
// component then stays idle), and vectors are written as the developer log shows them.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace testscene {

// The objects of these names, in that order; empty when any of them is missing, after one
// error line "<who>: no "A", "B" in the scene; it stays idle".
std::vector<engine::GameObject*> FindPartners(std::string_view who, std::initializer_list<const char*> names);

// "(0.00, 0.71, -0.71)": two decimals, no negative zero.
std::string VectorText(engine::Vector3 v);

}  // namespace testscene
