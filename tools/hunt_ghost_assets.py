#!/usr/bin/env python3
"""Writes the hunt stages' ghost setting assets and ghost templates.

The schedules are chosen so that one lap pops comfortably more normal ghosts than each
stage's hardest kill challenge asks: a lap of maps 04/06/08 is about 3050/3160/3270 units,
some 75-85 s at the player's top speed, and the pools (40 normal, 12 rare, 10 s of life)
let about three normal ghosts a second be out.
Run from the repository root: python3 tools/hunt_ghost_assets.py
"""
import os

import broomdoc as bd

ROOT = bd.ASSETS

# map: (pacer top speed, smallest lead, stopping lead,
#       normal interval min/max, normal count min/max, normal speed,
#       rare interval min/max, rare count min/max, rare speed)
SETTINGS = {
    "04": (50, 80, 120, 1.2, 2.6, 4, 7, 25, 6.0, 10.0, 1, 2, 30),
    "06": (55, 80, 120, 0.9, 2.0, 5, 8, 28, 5.5, 9.5, 1, 2, 33),
    "08": (60, 80, 120, 1.0, 2.2, 5, 8, 30, 5.0, 9.0, 1, 3, 36),
}
FIELDS = ["coreMoveSpeedMax", "distanceToKeepingPlayer", "distanceToPlayerToBeStopped",
          "ghostTypeFollowPopIntervalMin", "ghostTypeFollowPopIntervalMax",
          "ghostTypeFollowPopNumMin", "ghostTypeFollowPopNumMax", "ghostTypeFollowMoveSpeedMax",
          "ghostTypeEscapePopIntervalMin", "ghostTypeEscapePopIntervalMax",
          "ghostTypeEscapePopNumMin", "ghostTypeEscapePopNumMax", "ghostTypeEscapeMoveSpeedMax"]


def write(path, doc):
    bd.write_json(os.path.join(ROOT, path), doc, indent=2)


def ghost(name, kind_component, material, collider_type, collider_radius, die_effect):
    children = [
        {"name": "Model", "components": [bd.mesh_renderer("SM_HuntGhost", material, material_first=True)]},
        {"name": "SinglePlayHuntGhostCollider",
         # Normal and rare ghosts are parked with their collider off until they pop.
         "active": collider_type == 0,
         "components": [{"type": "SphereCollider", "isTrigger": True, "radius": collider_radius},
                        {"type": "SinglePlayBattleGhostCollider", "ghostType": collider_type}]},
    ]
    if die_effect:
        children.append({"name": "FX_1PBattle_GhostDie Variant", "components": [
            {"type": "ParticleSystem", "playOnAwake": False, "loop": False, "duration": 1.0,
             "startLifetime": 0.8, "rateOverTime": 0, "bursts": [{"time": 0, "count": 30}]}]})
    return {"name": name,
            "components": [{"type": kind_component},
                           {"type": "Rigidbody", "useGravity": False, "isKinematic": True}],
            "children": children}


def main():
    kill_board()
    for m, values in SETTINGS.items():
        doc = dict(zip(FIELDS, values))
        doc["distanceForIncreasesPopInterval"] = 10
        doc["ghostPopIntervalAddedByDistance"] = 0.25
        write(f"battle/SinglePlayBattleGhostSettingData_Map_{m}.json", doc)
    write("templates/battle/PF_SinglePlayBattleGhostTypeBoss.json",
          ghost("PF_SinglePlayBattleGhostTypeBoss", "SinglePlayBattleGhostTypeBoss", "M_HuntGhostBoss", 0, 6.0, False))
    write("templates/battle/PF_SinglePlayBattleGhostTypeFollow.json",
          ghost("PF_SinglePlayBattleGhostTypeFollow", "SinglePlayBattleGhostTypeFollow", "M_HuntGhostNormal", 1, 2.0, True))
    write("templates/battle/PF_SinglePlayBattleGhostTypeEscape.json",
          ghost("PF_SinglePlayBattleGhostTypeEscape", "SinglePlayBattleGhostTypeEscape", "M_HuntGhostRare", 2, 2.0, True))
    write("templates/battle/PF_SinglePlayBattleGhostManager.json", {
        "name": "PF_SinglePlayBattleGhostManager",
        "components": [{
            "type": "SinglePlayBattleGhostManager",
            "ghostSettingDataArray": [f"battle/SinglePlayBattleGhostSettingData_Map_{m}" for m in SETTINGS],
            "ghostTypeBossPrefab": "templates/battle/PF_SinglePlayBattleGhostTypeBoss",
            "ghostTypeFollowPrefab": "templates/battle/PF_SinglePlayBattleGhostTypeFollow",
            "ghostTypeEscapePrefab": "templates/battle/PF_SinglePlayBattleGhostTypeEscape",
            "ghostTypeBossNum": 1, "ghostTypeFollowNum": 40, "ghostTypeEscapeNum": 12}],
        "children": [
            {"name": "PF_SinglePlayBattleGhostCore",
             "components": [{"type": "SinglePlayBattleGhostCore"}],
             "children": [{"name": "LandmarkCube",
                           "components": [bd.mesh_renderer("SM_Cube", "M_Landmark", material_first=True)]}]},
            # The lock-on weapons' markers and bullet pools, chosen by the equipped skills.
            {"name": "PF_SinglePlayBattleLockOnMarkerManager",
             "components": [{"type": "SinglePlayBattleLockOnMarkerManager",
                             "lockOnMarkerPrefab": "templates/battle/PF_SinglePlayBattleLockOnMarker",
                             "lockOnMarkerSize": 0.3, "lockOnMarkerNum": 20}]},
            {"name": "PF_SinglePlayBattleAutoAimBulletManager",
             "components": [{"type": "SinglePlayBattleAutoAimBulletManager",
                             "autoAimBulletPrefab": "templates/battle/PF_SinglePlayBattleAutoAimBullet",
                             "autoAimBulletNum": 50, "moveSpeedDeceleration": 0.1}]},
            {"name": "PF_SinglePlayBattleHomingBulletManager",
             "components": [{"type": "SinglePlayBattleHomingBulletManager",
                             "homingBulletPrefab": "templates/battle/PF_SinglePlayBattleHomingBullet",
                             "homingBulletNum": 50, "homingBulletInitialSpeed": 150,
                             "moveSpeedAcceleration": 10, "moveSpeedDeceleration": 5}]},
        ]})


# The kill board's pictures are drawn at their table size (a result board's); here they are
# grown to the board's own spacing, read about 9 m away.
BOARD_PICTURE_SCALE = [3.5, 3.5, 1]


def digits(board, name, position, sprite_prefix):
    return {"name": name, "position": position,
            "components": [{"type": "SinglePlayHuntUINumDisplayInSprite",
                            "numSpriteArray": [f"{sprite_prefix}{d}" for d in range(10)],
                            "displayNumSpriteArray": [f"{board}/{name}/AllObjectParent/Num_{u}" for u in (1, 10, 100)],
                            "allObjectParent": f"{board}/{name}/AllObjectParent"}],
            "children": [{"name": "AllObjectParent", "children": [
                {"name": f"Num_{u}", "position": [x, 0, 0], "scale": BOARD_PICTURE_SCALE,
                 "components": [bd.sprite_renderer(f"{sprite_prefix}0")]}
                for u, x in ((1, 0.5), (10, 0.0), (100, -0.5))]}]}


def kill_board():
    board = "PF_SinglePlayHuntUI"
    # The board looks at the player, so its face is turned round to read from the rider's side.
    face = f"{board}/Face"
    write("templates/battle/PF_SinglePlayHuntUI.json", {
        "name": board,
        # The battle manager switches the board on at a hunt's set-up.
        "active": False,
        "components": [{"type": "SinglePlayHuntUI",
                        "textNormalGhostKills": f"{face}/NormalGhostKills",
                        "textRareGhostKills": f"{face}/RareGhostKills",
                        "moveSpeedDeceleration": 5}],
        "children": [{"name": "Face", "rotation": [0, 180, 0], "children": [
            {"name": "Background", "position": [-0.3, 0, 0.01], "scale": [4.6, 4.4, 1],
             "components": [bd.sprite_renderer("UI_HuntKillBoard_Background")]},
            {"name": "IconNormalGhost", "position": [-1.2, 0.35, 0], "scale": BOARD_PICTURE_SCALE,
             "components": [bd.sprite_renderer("UI_HuntKillBoard_IconNormal")]},
            {"name": "IconRareGhost", "position": [-1.2, -0.35, 0], "scale": BOARD_PICTURE_SCALE,
             "components": [bd.sprite_renderer("UI_HuntKillBoard_IconRare")]},
            digits(face, "NormalGhostKills", [0.3, 0.35, 0], "UI_HuntKillBoard_Num_"),
            digits(face, "RareGhostKills", [0.3, -0.35, 0], "UI_HuntKillBoard_Num_"),
        ]}]})


if __name__ == "__main__":
    main()
