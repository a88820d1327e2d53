#pragma once
// The same file back end as AndroidSaveLoad, under the name of another platform; the game
// always selects AndroidSaveLoad.
#include "core/save/AndroidSaveLoad.h"

class EditorSaveLoad : public AndroidSaveLoad {};
