#pragma once
// A curve of an animator state's clip: it drives one property of an object below the
// animator's own (a path of names from it, "" for the object itself) over the state's time.
// The properties a board's clip needs:
//   "active"                         the object shown while the curve is at 0.5 or more; held
//                                    from key to key (an object is on or off, never between)
//   "alpha"                          the colour's alpha of the object's sprites and texts
//   "scale", "scale.x" ... "scale.z" the local scale, all three axes or one
#include <string>

#include "engine/Archive.h"
#include "engine/animation/AnimationCurve.h"

namespace engine {

enum class ClipProperty { Active, Alpha, Scale, ScaleX, ScaleY, ScaleZ };

struct AnimationClipCurve {
  std::string path;
  ClipProperty property = ClipProperty::Active;
  AnimationCurve curve;
};

// {"path": "Count_3", "property": "active", "curve": [[0, 0], [0.5, 1], [1.5, 0]]}; an
// unknown property throws, so the clip's curves are refused with a line naming the field.
void to_json(Json& j, const AnimationClipCurve& c);
void from_json(const Json& j, AnimationClipCurve& c);
const char* ClipPropertyName(ClipProperty property);

}  // namespace engine
