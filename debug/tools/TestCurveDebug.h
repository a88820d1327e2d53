#pragma once
// A course-drawing trial: pressing its button collects the pass points under
// "CPUPassPointGenerator" in child order, logging their names, and joins the first three with
// two red segments. Fewer than three pass points are logged and nothing is drawn.
#include <string>

#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/render/Material.h"

#define TEST_CURVE_DEBUG_LINE_COLOR_MEMBERS(X) X(BLUE, 0) X(RED, 1)

class TestCurveDebug : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(LineColor, int, TEST_CURVE_DEBUG_LINE_COLOR_MEMBERS)
  static constexpr const char* GeneratorName = "CPUPassPointGenerator";
  static constexpr const char* RedMaterialPath = "CurveDebugMaterial/MAT_CurveDebugRed";
  static constexpr const char* BlueMaterialPath = "CurveDebugMaterial/MAT_CurveDebugBlue";

  // A button's handler (the scene wires it as "OnPressTheButton").
  void OnPressTheButton();
  // A new object "Line" with a two-point line of start width 1 in the colour's material.
  engine::GameObject* MakeSegment(engine::Vector3 start, engine::Vector3 end, LineColor color);

  // A stored material (assets/<path>.json: its name and colour); nullptr after an error line
  // naming the path when it is missing or broken.
  static engine::MaterialPtr LoadMaterial(const std::string& path);

 private:
  engine::MaterialPtr red_, blue_;
};

ENGINE_ENUM_TABLE(TestCurveDebug::LineColor, TEST_CURVE_DEBUG_LINE_COLOR_MEMBERS)
