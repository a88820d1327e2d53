/*
 * Registers the map manager as a component; its set-up coroutine finishes at once and BGMFileName
 * is archived.
 */
#include "battle/core/SinglePlayBattleMapManager.h"

#include "engine/Registry.h"

engine::Task<> SinglePlayBattleMapManager::SceneInit() { co_return; }

void SinglePlayBattleMapManager::Fields(engine::Archive& ar) { ar("BGMFileName", BGMFileName); }

ENGINE_REGISTER_COMPONENT(SinglePlayBattleMapManager)
