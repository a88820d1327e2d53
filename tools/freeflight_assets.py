#!/usr/bin/env python3
"""Writes the online free-flight room's data: the name plate, the avatar, the wand bullet and
the practice target templates, the room's master scene in both languages and the map scene
with its play-area walls and targets.

    tools/freeflight_assets.py        (rewrites the files under assets/)
"""
import csv
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import broomdoc as bd  # noqa: E402
import stage_board_templates as boards  # noqa: E402

ASSETS = bd.ASSETS
TEMPLATES = os.path.join(ASSETS, "templates", "online")

FIRST_IDS = ["MULTI_NICKNAME_A_%02d" % i for i in range(1, 7)]
SECOND_IDS = ["MULTI_NICKNAME_B_%02d" % i for i in range(1, 7)]


def texts():
    """StringID name -> (Japanese, English) from the text worksheet."""
    out = {}
    with open(os.path.join(ASSETS, "text", "LocalizeText.csv"), encoding="utf-8") as f:
        rows = list(csv.reader(f))
    head = rows[0]
    name_col = head.index("stringId") if "stringId" in head else 2
    for row in rows[1:]:
        if len(row) > name_col + 4:
            out[row[name_col]] = (row[-2], row[-1])
    return out


def text_object(name, text, position=(0, 0, 0), active=True):
    return {"name": name, "position": list(position), "active": active,
            "components": [{"type": "TextMesh", "text": text}]}


def word_list(prefix, lang, words):
    """A NAME list: six first words and six second words; the second-word group moves to
    stand right of the first word shown (longer first words push it further)."""
    first, second = words
    offsets = [[0.25 + 0.12 * len(w) if lang == 1 else 0.2 + 0.2 * len(w), 0, 0] for w in first]
    root = f"{prefix}/Words_{'EN' if lang == 1 else 'JP'}"
    return {
        "name": f"Words_{'EN' if lang == 1 else 'JP'}",
        "components": [{
            "type": "NameCandidateList", "listType": 1,
            "canditateList0": [f"{root}/First/A_{i:02d}" for i in range(1, 7)],
            "canditateList1": [f"{root}/Second/B_{i:02d}" for i in range(1, 7)],
            "offsetPosition_List1": offsets,
        }],
        "children": [
            {"name": "First", "position": [0, 0, 0],
             "children": [text_object(f"A_{i + 1:02d}", w) for i, w in enumerate(first)]},
            {"name": "Second", "position": offsets[0],
             "children": [text_object(f"B_{i + 1:02d}", w) for i, w in enumerate(second)]},
        ],
    }


def digit_column(name, position=(0, 0, 0), active=True):
    return {"name": name, "position": list(position), "active": active,
            "children": [text_object(f"Digit_{d}", str(d)) for d in range(10)]}


def plate_body(prefix, name="Plate"):
    """The plate object that carries NameCandidateManager; `prefix` is its path from the
    document's top."""
    t = texts()
    ja = ([t[i][0] for i in FIRST_IDS], [t[i][0] for i in SECOND_IDS])
    en = ([t[i][1] for i in FIRST_IDS], [t[i][1] for i in SECOND_IDS])
    return {
        "name": name,
        "components": [{
            "type": "NameCandidateManager",
            "nameList_EN": f"{prefix}/Words_EN", "nameList_JP": f"{prefix}/Words_JP",
            "playerNumberList": f"{prefix}/Number",
            "nomalFrame": f"{prefix}/NomalFrame", "backerFrame": f"{prefix}/BackerFrame",
        }],
        "children": [
            {"name": "NomalFrame"},
            {"name": "BackerFrame", "active": False},
            {"name": "Number", "position": [-1.6, 0, 0],
             "components": [{"type": "NameCandidateList", "listType": 0,
                             "canditateList1": [f"{prefix}/Number/Tens/Digit_{d}" for d in range(10)],
                             "zeroToTen": f"{prefix}/Number/ZeroToTen"}],
             "children": [digit_column("Tens"), digit_column("ZeroToTen", active=False)]},
            dict(word_list(prefix, 0, ja), position=[-0.9, 0, 0]),
            dict(word_list(prefix, 1, en), position=[-0.9, 0, 0]),
        ],
    }


def name_plate():
    # Pooled plates hang over avatars: the plate's manager sits on its first child.
    return {"name": "PF_NamePlate", "children": [plate_body("PF_NamePlate/Plate")]}


UI_LAYER = 5
SCENES = os.path.join(ASSETS, "scenes")
LOCALES = ("ja_JP", "en_US")
ROOM_PLAYERS = 10
POOL_PLATES = 9
TARGETS = 20
# Where the room's players start: a ring of ten slots round the spawn point, all facing the
# map's fixed point (225, y, -318) so the first look is over the map.
SPAWN = (180.0, 60.0, -260.0)
FIXED = (225.0, -318.0)
# The play area: one trigger box over the map (a player leaving it is outside).
AREA_CENTRE = (225.0, 70.0, -318.0)
AREA_SIZE = (900.0, 260.0, 900.0)


def start_positions():
    slots = []
    for i in range(10):
        a = 2 * math.pi * i / 10
        x, z = SPAWN[0] + 6 * math.cos(a), SPAWN[2] + 6 * math.sin(a)
        slots.append({"name": f"StartPosition_{i}", "position": [round(x, 3), SPAWN[1], round(z, 3)],
                      "rotation": [0, round(bd.yaw_towards(FIXED[0] - x, FIXED[1] - z), 2), 0]})
    return {"name": "StartPositions", "tag": "MultiPlay/StartPositions", "children": slots}


def name_list():
    """The floating list of the room's players: ten plates, frame, headline, a hidden extra
    plate and the two login messages."""
    t = texts()
    root = "PF_MultiPlayerNameList"
    plates = [{"name": f"NamePlate_{i}", "template": "templates/online/PF_NamePlate"} for i in range(ROOM_PLAYERS)]
    return {
        "name": root, "position": [0, 2.2, 6],
        "components": [{
            "type": "MultiPlayerNameList",
            "nameCandidateManagers": [f"{root}/Plates/NamePlate_{i}/Plate" for i in range(ROOM_PLAYERS)],
            "frame": f"{root}/Frame", "ListHeadline": f"{root}/ListHeadline",
            "enterPlayer": f"{root}/EnterPlayer/Plate",
            "userLogin": [f"{root}/UserLogin_EN", f"{root}/UserLogin_JP"],
            "offsetLocalPosition": [-5.7, -1.85, 0], "offsetLocalPosition_Y": [0, -0.63, 0],
            "offsetLocalPosition_X": [6.518, 0, 0], "offsetLocalScale": [1, 1, 1],
        }],
        "children": [
            {"name": "Frame"},
            text_object("ListHeadline", t["MULTI_PLAYER_LABEL_USERS_WITH_ME"][1], (0, -1.2, 0)),
            {"name": "Plates", "children": plates},
            {"name": "EnterPlayer", "template": "templates/online/PF_NamePlate", "active": False},
            text_object("UserLogin_EN", t["MULTI_PLAYER_LABEL_USER_LOGIN"][1], (0, -5, 0), active=False),
            text_object("UserLogin_JP", t["MULTI_PLAYER_LABEL_USER_LOGIN"][0], (0, -5, 0), active=False),
        ],
    }


def plate_pool():
    return {"name": "NamePlates", "tag": "MultiPlay/NamePlates", "position": [0, -500, 0],
            "children": [{"name": f"PooledNamePlate_{i}", "template": "templates/online/PF_NamePlate"}
                         for i in range(POOL_PLATES)]}


def menu(locale):
    """The hand menu at the broom: three buttons whose colliders' parents the room's pointer
    handlers know by name, the own plate in its two frames, and the controls manual."""
    t = texts()
    lang = 0 if locale == "ja_JP" else 1
    m = boards.Node("PF_FreeFlightMenuUIManager")
    ui = m.child("MenuUI", active=False)
    ret, ret_c, ret_on = boards.button(ui, "ReturnMyRoom", t["LABEL_GO_TO_MYROOM"][lang], [0, 0.15, 0])
    stay, stay_c, stay_on = boards.button(ui, "StayFreeFlight", t["MULTI_PLAYER_LABEL_NOT_RETURN"][lang], [0, 0, 0])
    man, man_c, man_on = boards.button(ui, "PF_UI_ToManualButton", "", [0, -0.15, 0])
    text_off = boards.text(man.child("TextOff", position=[0, 0, -0.01]), "Manual" if lang else "そうさせつめい")
    text_on = boards.text(man.child("TextOn", position=[0, 0, -0.01], active=False), "Manual" if lang else "そうさせつめい")
    own = ui.child("OwnPlate", position=[0, 0.32, 0], scale=[0.1, 0.1, 0.1])
    own.children.append(_Raw(plate_body(f"{own.path}/Plate")))
    nomal = own.child("NomalFrame")
    backer = own.child("BackerFrame", active=False)
    manual = boards.manual(m, m.path)
    comp = manual.doc["components"][-1]
    comp.pop("singlePlayPauseUI", None)
    comp["flightMenuUIManager"] = m.path
    m.add({
        "type": "FreeFlightMenuUIManager", "positionOffset": [0, 0.35, 0.45],
        "multiPlayerNameList": "PF_MultiPlayerNameList",
        "menuUI": ui.path,
        "btnReturnMyroom": ret.path, "btnReturnMyroomOnImage": ret_on.path, "btnReturnMyroomCollider": ret_c.path,
        "btnStayFreeFlightOnImage": stay_on.path, "btnStayFreeFlightCollider": stay_c.path,
        "toManualButton": man.path, "toManualButtonOnImage": man_on.path, "toManualButtonCollider": man_c.path,
        "toManualButtonTextOff": text_off.path, "toManualButtonTextOn": text_on.path,
        "playerName": f"{own.path}/Plate", "manual": manual.path,
        "nomalFrame": nomal.path, "backerFrame": backer.path,
    })
    return m.json()


class _Raw:
    """A finished object document among Node children."""

    def __init__(self, doc):
        self.doc = doc

    def json(self):
        return self.doc


def battle_manager():
    root = "PF_MultiPlayBattleManager"
    return {
        "name": root,
        "components": [{
            "type": "MultiPlayBattleManager",
            "bulletFireIntervalDefault": 0.3, "bulletSpeedDefault": 60.0, "bulletSizeDefault": 1.0,
            "bulletFireAngleDefault": 6.0, "bulletFireNumDefault": 1,
            "wandBulletFireEffect": f"{root}/WandBulletFireEffect",
            "laserPointerTemplate": "templates/battle/PF_SinglePlayBattleLaserPointer",
        }],
        "children": [
            {"name": "WandBulletFireEffect",
             "children": [{"name": "FX_id002", "components": [{"type": "ParticleSystem"}]}]},
            {"name": "MultiPlayBattleBulletManager",
             "components": [{"type": "MultiPlayBattleBulletManager",
                             "bulletTemplate": "templates/online/PF_MultiPlayBullet",
                             "freeFlightSceneManager": "PF_FreeFlightSceneManager",
                             "remoteBulletSizeMin": 0.1, "remoteBulletSizeMax": 5.0,
                             "remoteVolleyMinInterval": 0.1}]},
        ],
    }


def videos(locale):
    return [{"name": f"Movie_FreeFlight_Tutorial_{locale}", "length": 12.0}]


def master_scene(locale):
    return {
        "childScenes": ["SC_FreeFlight_01_Ombrahaven"],
        "objects": [
            {"name": "PF_FreeFlightSceneManager", "position": list(SPAWN),
             "components": [{
                 "type": "FreeFlightSceneManager",
                 "battleManager": "PF_MultiPlayBattleManager",
                 "masterSceneDialogManager": "FreeFlightDialogManager",
                 "mMultiPlayerNameList": "PF_MultiPlayerNameList",
                 "raceBGMArray": [{"sceneName": "SC_FreeFlight_01_Ombrahaven", "normalBGMName": "BGM_FreeFlight_Ombrahaven",
                                   "finalLapBGMName": "BGM_FreeFlight_Ombrahaven"}],
             }]},
            {"name": "NetworkRoomManager",
             "components": [{"type": "NetworkRoomManager", "gameVersion": "1.12", "maxPlayersPerRoomNum": 10}]},
            {"name": "NetworkResources",
             "components": [{"type": "NetworkResourceList", "templates": ["templates/online/PF_FreeFlightPlayerModel"]}]},
            {"name": "FreeFlightDialogManager",
             "components": [{"type": "MasterSceneDialogManager", "PF_Dialog": "templates/PF_Dialog",
                             "videoClip_ja_JP_List": videos("ja_JP"), "videoClip_en_US_List": videos("en_US")}]},
            *bd.flying_player(),
            {"name": "MagicItemUI", "position": [0, -0.35, 0.5]},
            battle_manager(),
            menu(locale),
            name_list(),
            plate_pool(),
            start_positions(),
            {"name": "PlayEreaManager",
             "components": [{"type": "PlayEreaManager", "respwanPosition": "PlayEreaManager/RespawnPosition",
                             "counOutTime": 3.0, "audioVolume": 0.0}],
             "children": [{"name": "RespawnPosition", "position": list(SPAWN)}]},
        ],
    }


def walls():
    """The play area's trigger volume: one box over the whole area, so a player is outside
    exactly when it has left the box (slabs along the sides would count a player who flew into
    one and turned back as having left the area)."""
    return [{"name": "PlayEreaWall", "position": list(AREA_CENTRE),
             "components": [{"type": "BoxCollider", "size": list(AREA_SIZE), "isTrigger": True}, {"type": "PlayEreaWallManager"}]}]


def targets():
    """Twenty practice ghosts in three rings ahead of the start, at heights a beginner meets."""
    out = []
    for i in range(TARGETS):
        ring = i % 3
        a = 2 * math.pi * i / TARGETS
        r = 30 + 25 * ring
        x = SPAWN[0] + 20 + r * math.cos(a) * 0.6
        z = SPAWN[2] - 30 - r * math.sin(a) * 0.6
        y = SPAWN[1] - 5 + 6 * ring
        out.append({"name": f"Target_{i:02d}", "template": "templates/online/PF_MultiPlayTarget",
                    "position": [round(x, 2), y, round(z, 2)]})
    return out


def map_scene():
    return {"objects": [
        {"name": "FreeFlightMapSceneManager", "components": [{"type": "FreeFlightMapSceneManager"}]},
        {"name": "PlayArea", "children": walls()},
        {"name": "Targets", "children": targets()},
    ]}


def bullet():
    return {"name": "PF_MultiPlayBullet", "components": [
        {"type": "SphereCollider", "radius": 0.3, "isTrigger": True},
        {"type": "MultiPlayBattleBullet"}],
        "children": [{"name": "Effect", "components": [{"type": "ParticleSystem"}]}]}


def target():
    root = "PF_MultiPlayTarget"
    return {"name": root, "tag": "MultiPlay/TargetObject",
            "components": [{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                           {"type": "CapsuleCollider", "radius": 1.5, "height": 3.0, "isTrigger": True},
                           {"type": "MultiPlayTargetManager", "ghostModel": f"{root}/GhostModel",
                            "diedEffect": f"{root}/DiedEffect", "ghostCollider": root, "repopTime": 5.0}],
            "children": [{"name": "GhostModel", "scale": [300, 300, 300],
                          "components": [bd.mesh_renderer("SM_PracticeGhost", "M_PracticeGhost")]},
                         {"name": "DiedEffect", "active": False, "components": [{"type": "ParticleSystem"}]}]}


BODIES = ["Body_0", "Body_1", "Body_2", "Body_Special"]
SKINS = ["M_Skin_Fair", "M_Skin_Light", "M_Skin_Tan", "M_Skin_Brown", "M_Skin_Dark"]
TRAILS = ["M_Trail_Blue", "M_Trail_Pink", "M_Trail_Green", "M_Trail_Yellow", "M_Trail_Backer"]


def avatar():
    """The networked avatar: the synchronised head, four bodies with their meshes, head bones
    and broom mounts, four hairs, the broom, the broom effect with its trail, four emote icons
    and the plate's hanging point."""
    root = "PF_FreeFlightPlayerModel"
    states = {"speedUp": 1.0, "cheerLeft": 1.0, "emo_Guts": 1.0, "emo_Surprise": 1.0}
    bodies = []
    for i, b in enumerate(BODIES):
        bodies.append({"name": b, "components": [{"type": "Animator", "stateLengths": states}],
                       "children": [
                           {"name": "BodyMesh", "components": [{"type": "SkinnedMeshRenderer", "mesh": f"SK_Avatar_{b}",
                                                                "material": "M_Avatar_Cloth"}]},
                           {"name": "HeadBone", "position": [0, 1.45, 0]},
                           {"name": "BroomMount", "position": [0, 0.55, 0.1]}]})
    hairs = [{"name": f"Hair_{h}", "children": [
        {"name": "HeadMesh", "components": [bd.mesh_renderer(f"SK_Avatar_Head_{h}", SKINS[0], "SkinnedMeshRenderer")]},
        {"name": "HairMesh", "components": [{"type": "SkinnedMeshRenderer", "mesh": f"SK_Avatar_Hair_{h}",
                                             "material": "M_Avatar_Hair"}]}]} for h in range(4)]
    pm = f"{root}/PlayerModel"
    return {
        "name": root,
        "components": [
            {"type": "NetworkView"},
            {"type": "TransformSync", "target": f"{root}/Head"},
            {"type": "FreeFlightPlayerModelManager",
             "head": f"{root}/Head", "dominantHand": f"{root}/DominantHand", "playerModel": pm,
             "broomObject": f"{root}/Broom", "broomEffect": f"{root}/BroomEffect",
             "broomEffectPositionOffset": [0, -0.3, -1.25], "offset": [0, -1.45, 0],
             "EmoteObject": [f"{root}/EmoteIcons/Emote_{i}" for i in range(4)],
             "emorteObjectParent": f"{root}/EmoteIcons", "emortObjectOffsetPosition": [-1.5, 0.05, 0],
             "avatarBody": [f"{pm}/{b}" for b in BODIES],
             "avatarHair": [f"{pm}/Hairs/Hair_{h}" for h in range(4)],
             "avatarBodyMeshRenderer": [f"{pm}/{b}/BodyMesh" for b in BODIES[:3]],
             "avatarHeadMeshRenderer": [f"{pm}/Hairs/Hair_{h}/HeadMesh" for h in range(4)],
             "avatarHairMeshRenderer": [f"{pm}/Hairs/Hair_{h}/HairMesh" for h in range(4)],
             "headTrandform": [f"{pm}/{b}/HeadBone" for b in BODIES[:3]],
             "avatarBodyMaterial_Gretholde": SKINS,
             "broomPositions": [f"{pm}/{b}/BroomMount" for b in BODIES],
             "broomPositionOffset": [[0, 0, 0.05], [0, 0.02, 0.05], [0, 0.04, 0.05], [0, 0.02, 0.05]],
             "namePlatePosition": f"{root}/NamePlatePosition",
             "broomEnergyEffectManager": f"{root}/BroomEffect",
             "tailLine": f"{root}/BroomEffect/TailLine"},
        ],
        "children": [
            {"name": "Head", "position": [0, 1.5, 0]},
            {"name": "DominantHand", "children": [{"name": "HandModel"}]},
            {"name": "PlayerModel", "active": False, "children": bodies + [{"name": "Hairs", "children": hairs}]},
            {"name": "Broom", "template": "templates/race/PF_RaceBroom"},
            {"name": "BroomEffect", "components": [{"type": "BroomEnergyEffectManager"}],
             "children": [{"name": "TailLine", "components": [{"type": "TailLine", "MaterialArray": TRAILS}],
                           "children": [{"name": "Sparks", "components": [{"type": "ParticleSystem"}]},
                                        {"name": "Glow"},
                                        {"name": "Trail", "components": [{"type": "TrailRenderer"}]}]}]},
            {"name": "EmoteIcons", "children": [
                {"name": f"Emote_{i}", "active": False,
                 "components": [bd.sprite_renderer(f"UI_Emote_{i}")]} for i in range(4)]},
            {"name": "NamePlatePosition", "position": [0, 2.3, 0], "scale": [0.4, 0.4, 0.4]},
        ],
    }


def write(path, doc):
    bd.write_json(path, doc, indent=1)


def main():
    write(os.path.join(TEMPLATES, "PF_NamePlate.json"), name_plate())
    write(os.path.join(TEMPLATES, "PF_FreeFlightPlayerModel.json"), avatar())
    write(os.path.join(TEMPLATES, "PF_MultiPlayBullet.json"), bullet())
    write(os.path.join(TEMPLATES, "PF_MultiPlayTarget.json"), target())
    for locale in LOCALES:
        write(os.path.join(SCENES, f"MS_NetTestInGame_{locale}.json"), master_scene(locale))
    write(os.path.join(SCENES, "SC_FreeFlight_01_Ombrahaven.json"), map_scene())


if __name__ == "__main__":
    main()
