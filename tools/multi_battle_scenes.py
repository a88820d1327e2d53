#!/usr/bin/env python3
"""Writes the online ghost battle's documents: the master scene in both languages, the battle
map SC_MultiBattle_Map_01 with its audio container, the networked templates (player, item box,
the five attacks), the partner, and the two tuning worksheets.

The arena is a bowl some 300 units across: ten start points on a ring of 40 units at a height
of 30, all facing the middle, three restart points, six item-box pop points between them, and
eight ghosts (four chasing, four fleeing) spread over two rings so that every start point has a
ghost within the partner's 50-unit search range.
Run from the repository root: python3 tools/multi_battle_scenes.py
"""
import argparse
import math
import os

import broomdoc as bd

ROOT = bd.ASSETS
PLAYER = "PF_MultiBattlePlayer"
RESOURCES = [
    "templates/online/PF_MultiBattlePlayer",
    "templates/online/PF_MultiplayerItem_ItemBox",
    "templates/online/PF_MultiplayerItem_Bomb",
    "templates/online/PF_MultiplayerItem_Laser",
    "templates/online/PF_MultiplayerItem_Laser_Cone",
    "templates/online/PF_MultiBattleLockOnGuidedBulletManager",
    "templates/online/PF_MultiBattleMagicBulletFiredBullet",
]
SCORE_ROWS = 4
RESULT_ROWS = 4
STATUS_PANELS = 9
MARKERS = 8
GUIDED_BULLETS = 8


def write(path, doc):
    bd.write_json(os.path.join(ROOT, path), doc, indent=1)


def write_text(path, text):
    bd.write_file(os.path.join(ROOT, path), text)


UI_LAYER = bd.UI_LAYER


def mm(v):
    return None if v is None else [round(x, 3) for x in v]


def obj(name, components=None, children=None, position=None, rotation=None, **kw):
    """The battle's objects name their components first; places are kept to the millimetre."""
    return bd.obj(name, position=mm(position), rotation=mm(rotation), components=components, children=children, **kw)


def text(name, value="", position=None):
    return obj(name, [{"type": "TextMesh", "text": value}], position=position)


def renderer(name, mesh="Cube", material="Default", position=None, scale=None, active=None):
    return obj(name, [bd.mesh_renderer(mesh, material)], position=position, scale=scale, active=active)


# ---- templates ------------------------------------------------------------------------------

def player_template():
    root = PLAYER
    ui = f"{root}/PlayerUI"
    score_rows, score_refs = [], []
    for i in range(SCORE_ROWS):
        row = f"ScoreRow{i}"
        cells = ["Name", "Large", "Medium", "Small"]
        score_rows.append(obj(row, children=[text(c, "-", [0.12 * k, 0, 0]) for k, c in enumerate(cells)], position=[0, 0.3 - 0.08 * i, 0]))
        score_refs += [f"{ui}/ScoreRows/{row}/{c}" for c in cells]
    result_rows, result_refs = [], []
    for i in range(RESULT_ROWS):
        row = f"ResultRow{i}"
        cells = ["Name", "Large", "Medium", "Score", "Rank"]
        result_rows.append(obj(row, children=[text(c, "-", [0.12 * k, 0, 0]) for k, c in enumerate(cells)], position=[0, 0.2 - 0.08 * i, 0]))
        result_refs += [f"{ui}/ResultPanel/{row}/{c}" for c in cells]
    panel = obj("PlayerUI", [{
        "type": "PlayerUIController",
        "playerSyncController": root,
        "countDownText": f"{ui}/CountDown",
        "waitCanvasGroup": f"{ui}/WaitPanel",
        "resultCanvasGroup": f"{ui}/ResultPanel",
        "playerScoreTexts": score_refs,
        "resultTexts": result_refs,
        "gameStartButton": f"{ui}/WaitPanel/StartButton",
        "timeText": f"{ui}/TimeText",
        "totalScoreText": [f"{ui}/TotalScore", f"{ui}/ResultPanel/TotalScore"],
    }], [
        text("TimeText", "180", [0, 0.45, 0]),
        text("TotalScore", "0", [0.3, 0.45, 0]),
        text("CountDown", "", [0, 0, 0]),
        obj("ScoreRows", children=score_rows, position=[-0.45, 0, 0]),
        obj("WaitPanel", [{"type": "CanvasGroup", "alpha": 1, "interactable": True}], [
            text("WaitText", "Waiting for the round", [0, 0.1, 0]),
            # On the interface layer, the only one the hand pointer's ray sees.
            obj("StartButton", [
                {"type": "Button"},
                {"type": "BoxCollider", "isTrigger": True, "size": [0.3, 0.1, 0.02]},
            ], [text("Label", "START")], position=[0, -0.1, 0], layer=UI_LAYER),
        ]),
        obj("ResultPanel", [{"type": "CanvasGroup", "alpha": 0, "interactable": False}], result_rows + [text("TotalScore", "0", [0, 0.3, 0])]),
    ], position=[0, -0.1, 1.2])
    return obj(root, [
        {"type": "NetworkView"},
        {"type": "PlayerSyncController",
         "nameText": f"{root}/NameText",
         "avatarObject": f"{root}/Avatar",
         "playerUIController": f"{ui}",
         "playerColliderObject": f"{root}/PlayerCollider",
         "buffEffectManager": f"{root}/BuffEffect"},
    ], [
        text("NameText", "Player", [0, 1.6, 0]),
        obj("Avatar", children=[renderer("Body", "Capsule", "PlayerAvatar")]),
        obj("PlayerCollider", [
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
            {"type": "SphereCollider", "isTrigger": True, "radius": 1.0},
            {"type": "PlayerColliderScript", "playerSyncController": root},
        ]),
        # Another player's copy shows the buff state its owner streams.
        obj("BuffEffect", [{"type": "BuffEffectManager", "isNPC": True,
                            "constantDashEffect_NPC": f"{root}/BuffEffect/Buff",
                            "constantCurseEffect_NPC": f"{root}/BuffEffect/Debuff"}],
            [bd.particles("Buff"), bd.particles("Debuff")]),
        panel,
    ])


PARTNER_TRAILS = ["M_Trail_Green", "M_Trail_Red", "M_Trail_Blue", "M_Trail_Yellow"]


def partner_template():
    root = "PF_MultiBattlePartner"
    return obj(root, [{"type": "MultiBattlePartner", "buffStatusGhostStun": 0, "selectModelTyep": 0, "tailLine": f"{root}/TailLine"}], [
        renderer("SK_Mirt_Uniform_Flying_LOD0_Mirt", "Capsule", "Mirt"),
        renderer("SK_Pelva_Uniform_Flying_LOD0_Pelva", "Capsule", "Pelva", active=False),
        renderer("SK_Orvy_Uniform_Flying_LOD0_Orvy", "Capsule", "Orvy", active=False),
        # The trail colours in the order the partner numbers them: a player's id 1 (red) flies
        # with colour 1, id 2 (blue) with 2, id 3 (green) with 0 and id 4 (yellow) with 3.
        obj("TailLine", [{"type": "TrailRenderer"},
                         {"type": "TailLine", "MaterialArray": PARTNER_TRAILS}], active=False),
    ])


def attack(name, attack_type, row, children, collider=None):
    comps = [{"type": "NetworkView"}, {"type": "NetworkAttackObject", "attackType": attack_type, "multiBattleItemStatus": row}]
    if collider:
        comps.append(collider)
    return obj(name, comps, children)


def templates():
    out = {
        "PF_MultiBattlePlayer": player_template(),
        "PF_MultiBattlePartner": partner_template(),
        "PF_MultiplayerItem_ItemBox": obj("PF_MultiplayerItem_ItemBox", [
            {"type": "NetworkView"},
            {"type": "NetworkPickupObject", "pickupType": 0},
            {"type": "SphereCollider", "isTrigger": True, "radius": 2.0},
        ], [renderer("Box", "Cube", "ItemBox", scale=[2, 2, 2])]),
        "PF_MultiplayerItem_Bomb": attack("PF_MultiplayerItem_Bomb", 0, "Bomb", [renderer("Blast", "Sphere", "Bomb")],
                                          {"type": "SphereCollider", "isTrigger": True, "radius": 0.5}),
        # The beam's trigger is the beam's own mesh, built from the row when the laser starts.
        "PF_MultiplayerItem_Laser": attack("PF_MultiplayerItem_Laser", 1, "Laser", [renderer("Beam", "Cylinder", "Laser")],
                                           {"type": "MeshCollider", "isTrigger": True}),
        "PF_MultiplayerItem_Laser_Cone": attack("PF_MultiplayerItem_Laser_Cone", 1, "Laser", [renderer("Beam", "Cone", "Laser")],
                                                {"type": "MeshCollider", "isTrigger": True}),
        "PF_MultiBattleLockOnGuidedBulletManager": attack("PF_MultiBattleLockOnGuidedBulletManager", 2, "LockOn", [
            obj(f"GuidedBullet{i}", [
                {"type": "MultiBattleLockOnGuidedBullet", "multiBattleItemStatus": "LockOn"},
                {"type": "SphereCollider", "isTrigger": True, "radius": 1.0},
            ], [renderer("Body", "Sphere", "GuidedBullet")], active=False) for i in range(GUIDED_BULLETS)
        ]),
        "PF_MultiBattleMagicBulletFiredBullet": attack("PF_MultiBattleMagicBulletFiredBullet", 3, "MagicBullet", [
            renderer("Renderer", "Sphere", "MagicBullet", active=False),
        ], {"type": "SphereCollider", "isTrigger": True, "radius": 0.8}),
    }
    bullet = out["PF_MultiBattleMagicBulletFiredBullet"]
    bullet["components"].append({"type": "MultiBattleMagicBulletFiredBullet", "multiBattleItemStatus": "MagicBullet",
                                 "rendererObject": "PF_MultiBattleMagicBulletFiredBullet/Renderer"})
    return out


# ---- the master scene -----------------------------------------------------------------------

def icon(name):
    return obj(name, [{"type": "MultiBattleMiniMapUIIcon"}], [
        obj(n, [{"type": "SpriteRenderer"}]) for n in ("ImageRed", "ImageBlue", "ImageGreen", "ImageYellow")
    ])


def master_scene(locale):
    mini = "PF_MultiBattleMiniMap"
    panels = [f"{mini}/MiniMap/StatusPanel{i}" for i in range(STATUS_PANELS)]
    panel_texts = []
    for p in panels:
        panel_texts += [f"{p}/Name", f"{p}/Hp", f"{p}/Item"]
    return {
        "childScenes": {"required": True, "accepts": ["SC_MultiBattle_Map_*"]},
        "objects": [
            obj("PF_MultiBattleSceneManager", [
                {"type": "MultiBattleSceneManager", "playerTemplate": PLAYER, "multiBattleMiniMap": mini, "itemName": "MultiBattleSettings"},
                {"type": "NetworkView"},
            ]),
            obj("NetworkRoomManager", [{"type": "NetworkRoomManager", "gameVersion": "1.12", "maxPlayersPerRoomNum": 10}]),
            obj("NetworkResources", [{"type": "NetworkResourceList", "templates": RESOURCES}]),
            obj("MultiBattleUIManager", [{"type": "MultiBattleUIManager"}]),
            obj("DEBUG_RuntimeStatusUpdateFromSpreadSheets", [{"type": "RuntimeStatusUpdateFromSpreadSheetsService", "updateOnPlay": False}]),
            {"template": "templates/race/PF_FlightStatusManager"},
            {"template": "templates/race/PF_RacePlayer"},
            {"template": "templates/race/PF_RaceWand"},
            {"template": "templates/race/PF_FrontDisplayCamera"},
            obj("PF_MultiBattleLockOnManager", [{"type": "MultiBattleLockOnManager", "multiBattleItemStatus": "LockOn"}]),
            obj("PF_MulitBattleLockOnColliderParent", children=[
                obj("PF_MulitBattleLockOnCollider", [
                    {"type": "SphereCollider", "isTrigger": True, "radius": 25.0, "center": [0, 0, 45]},
                    {"type": "MultiBattleLockOnCollider"},
                ]),
            ]),
            obj("ChargeGauge", children=[obj("ChargeGaugeCircle", [{"type": "FilledImage"}], active=False)], position=[0, -0.2, 1]),
            obj("LockOnMarker", children=[obj("Canvas", children=[
                obj(f"Marker{i}", [{"type": "MultiBattleLockOnMarker"}, {"type": "SpriteRenderer"}], active=False) for i in range(MARKERS)
            ])]),
            obj("PF_MultiBattleMagicBulletManager", [{"type": "MultiBattleMagicBulletManager", "multiBattleItemStatus": "MagicBullet"}]),
            obj(mini, [{"type": "MultiBattleMiniMapUI", "statusPanels": panels, "statusPanelTexts": panel_texts}], [
                obj("MiniMap", [{"type": "SpriteRenderer"}], [icon("IconPlayerOrigin"), icon("IconNPCOrigin")] + [
                    obj(f"StatusPanel{i}", [{"type": "CanvasGroup", "alpha": 0}], [text("Name", "-"), text("Hp", "-"), text("Item", "-")])
                    for i in range(STATUS_PANELS)
                ]),
            ]),
        ],
    }


# ---- the map --------------------------------------------------------------------------------

def ghost(name, kind, position):
    root = name
    return obj(root, [
        {"type": kind},
        {"type": "EnemySyncController", "enemyObject": f"{root}/Body", "deathEffectParticleArray": [f"{root}/DeathEffect"], "MpRecovery": 30},
        {"type": "NetworkView"},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
    ], [
        renderer("Body", "Sphere", "Ghost" + ("Large" if kind.endswith("Large") else "Medium"), scale=[3, 3, 3]),
        obj("Collider", [{"type": "SphereCollider", "isTrigger": True, "radius": 2.5}, {"type": "EnemyCollider", "enemySyncController": root}]),
        bd.particles("DebuffEffect", active=False),
        bd.particles("StunEffect", active=False),
        bd.particles("DeathEffect"),
    ], position=position)


def face_origin(p):
    return [0, math.degrees(math.atan2(-p[0], -p[2])), 0]


def map_scene():
    objects = [obj("PF_MultiPlayerMapManager", [{
        "type": "MultiPlayerMapManager",
        "OnPlay": [{"component": "MultiPlayerMapManager", "operation": "PlayBGM", "int": "0"}],
        "OnPlayTargets": ["PF_MultiPlayerMapManager"],
        "OnEnd": [{"component": "MultiPlayerMapManager", "operation": "StopBGM"}],
        "OnEndTargets": ["PF_MultiPlayerMapManager"],
    }])]
    for i in range(10):
        a = 2 * math.pi * i / 10
        p = [40 * math.sin(a), 30, 40 * math.cos(a)]
        objects.append(obj(f"PlayerStartPosition_{i:02d}", position=p, rotation=face_origin(p), tag="SinglePlay/PlayerStartPosition"))
    for i in range(3):
        a = 2 * math.pi * i / 3 + 0.5
        p = [90 * math.sin(a), 40, 90 * math.cos(a)]
        objects.append(obj(f"PlayerRestartPosition_{i:02d}", position=p, rotation=face_origin(p), tag="MultiPlay/Hant_PlayerRestartPosition"))
    for i in range(6):
        a = 2 * math.pi * (i + 0.5) / 6
        objects.append(obj(f"ItemPopPoint_{i:02d}", position=[60 * math.sin(a), 25, 60 * math.cos(a)]))
    for i in range(4):
        a = 2 * math.pi * i / 4 + 0.4
        objects.append(ghost(f"PF_MultiplayerEnemyLarge_{i + 1}", "MultiBattleEnemyLarge", [25 * math.sin(a), 32, 25 * math.cos(a)]))
    for i in range(4):
        a = 2 * math.pi * i / 4 + 1.2
        objects.append(ghost(f"PF_MultiplayerEnemyMedium_{i + 1}", "MultiBattleEnemyMedium", [70 * math.sin(a), 35, 70 * math.cos(a)]))
    objects.append(renderer("Ground", "Plane", "ArenaGround", position=[0, 0, 0], scale=[30, 1, 30]))
    return {"objects": objects}


SETTINGS_CSV = """itemName,RoundMaxTime,LaserType,BombSelectPer,LaserSelectPer
MultiBattleSettings,180,1,45,60
"""
# Bomb and laser stay a moment; the lock-on takes up to four ghosts; the wand shot reloads in
# half a second and flies 60 units a second, fast enough to hit a fleeing ghost (15 units/s).
ITEMS_CSV = """itemName,Damage,BombSizeNum,LaserTopRadiusNum,LaserBottomRadiusNum,LaserLengthNum,EffectTimeNum,TimeToCompleteReloadNum,BulletVelocity,BulletSize,UpperLimitForLockOn
Bomb,1,10,2,10,10,1,1,10,1,2
Laser,1,10,2,10,40,2,1,10,1,2
LockOn,1,10,2,10,10,5,1,45,1,4
MagicBullet,1,10,2,10,10,5,0.5,60,1,2
RaceBullet,1,10,2,10,10,5,0.5,30,1,2
"""


def main():
    global ROOT
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=ROOT, help="the assets folder to write into (the repository's by default)")
    ROOT = parser.parse_args().root
    for name, doc in templates().items():
        write(f"templates/online/{name}.json", doc)
    for locale in ("ja_JP", "en_US"):
        write(f"scenes/MS_MultiPlayer_Gameplay_{locale}.json", master_scene(locale))
    write("scenes/SC_MultiBattle_Map_01.json", map_scene())
    write("audio/SC_MultiBattle_Map_01_AC.json", {
        "name": "SC_MultiBattle_Map_01_AC",
        "audioDataList": [{"audioName": "BGM_MultiBattle", "audioID": 0, "length": 180.0}],
    })
    write_text("data/PARAM_MultiBattleSettings.csv", SETTINGS_CSV)
    write_text("data/MultiBattleItemStatus.csv", ITEMS_CSV)


if __name__ == "__main__":
    main()
