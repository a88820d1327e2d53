"""The stage map and the cup panel for tools/room_scenes.py: 15 pins (entry 0 the no-selection
one), their info anchors, map geometry and course objects, the lightable pieces, the orbiting
marker, the info panel, the mascot on the hand and the cup panel with its icon template.

Pins and the cup's colliders wait switched off: the map turns them on as it opens."""
import broomdoc as bd
import stage_board_templates as boards

ROOM_OBJECT_LAYER = 14   # the wand pointer's room layer: pins, the cup's objects, the icons
PIECE_LAYER = 0          # the head pointer's layer
PINS = 15                # 0 is the no-selection entry, 1 to 14 the stages
CHARACTERS = boards.CHARACTERS
PIECES = 6
ICONS = 7
ROOT = "SelectMap"
CUP_ICON_TEMPLATE = "templates/room/PF_LumethCupIcon"
QUIB_ANIMATIONS = {"On": 0.6, "Off": 0.6, "Cursor": 0.4}


def pin_position(i):
    """Two rows of seven in front of the player; the no-selection entry sits apart."""
    if i == 0:
        return [-0.8, 0.0, 0]
    row, col = divmod(i - 1, 7)
    return [-0.6 + 0.2 * col, 0.45 - 0.2 * row, 0]


def pin(parent, i):
    p = parent.child(f"Pin_{i:02d}", layer=ROOM_OBJECT_LAYER, position=pin_position(i),
                     components=[{"type": "SphereCollider", "radius": 0.06, "enabled": False},
                                 {"type": "Animator"}])
    texts = [boards.text(p.child(n, position=[0, y, -0.01]), "") for n, y in
             (("NumberUpper", 0.03), ("NumberUpper2", 0.03), ("NumberLower", -0.03))]
    p.add({"type": "StagePin", "animator": p.path, "numberTextUpper": texts[0].path,
           "numberTextUpper2": texts[1].path, "numberTextLower": texts[2].path, "pinCollider": p.path})
    p.child("Mesh", components=[bd.mesh_renderer("SM_StagePin", "M_StagePin", material_first=True)])
    return p


def info_view(parent):
    v = parent.child("StageInfoView", active=False, position=[0, 0.8, -0.1])
    frame = boards.sprite(v.child("StageFrame"), "UI_MapInfo_Frame")
    lock = boards.sprite(v.child("StageFrameLock", active=False), "UI_MapInfo_FrameLock")
    info = v.child("StageInfo")
    number = boards.text(info.child("StageNumber", position=[-0.3, 0.25, -0.01]), "")
    title = boards.text(info.child("StageTitle", position=[0, 0.25, -0.01]), "")
    desc = boards.text(info.child("Description", position=[0, 0.15, -0.01]), "", size=0.04)
    icon = boards.sprite(info.child("PartnerIcon", position=[0.3, 0.25, -0.01]), "UI_CharaIcon_PLAYER")
    score = boards.stage_score_view(v, [-0.2, -0.1, -0.01])
    # The map shows the best placing as a picture.
    race = next(c for c in score.children if c.name == "Race")
    rank_number = race.child("RankNumber", position=[0.15, 0, 0])
    boards.sprite(rank_number, "UI_RankNumber_0")
    rank_number.add({"type": "RankNumberView", "spriteRenderer": rank_number.path,
                     "numberSprites": [f"UI_RankNumber_{n}" for n in range(5)]})
    next(c for c in score.doc["components"] if c["type"] == "StageScoreView")["rankNumberView"] = rank_number.path
    tasks = boards.task_list(v, "TaskList", [0.25, -0.1, -0.01])
    v.add({"type": "StageInfoView", "stageNumberText": number.path, "stageTitleText": title.path,
           "descriptionText": desc.path, "partnerIconSprite": icon.path,
           "charaIconSprites": [f"UI_CharaIcon_{c}" for c in CHARACTERS],
           "stageScoreView": score.path, "taskListView": tasks.path, "taskListLockView": lock.path,
           "stageFrame": frame.path, "stageInfo": info.path, "stageScore": score.path,
           "stageTaskList": tasks.path, "stageFrameLock": lock.path})
    return v


def map_piece(parent, i):
    piece = parent.child(f"MapPiece_{i}", position=[-0.5 + 0.2 * i, -0.25, 0.15],
                         components=[{"type": "MeshRenderer", "material": "M_MapPiece_Light", "enabled": False}])
    hit = piece.child("Hit", layer=PIECE_LAYER, components=[{"type": "BoxCollider", "size": [0.18, 0.05, 0.18]}])
    board = boards.sprite(piece.child("ImageBoard", active=False, position=[0, 0.1, 0]), f"UI_MapImage_{i}")
    piece.add({"type": "MapPiece", "status": 0 if i == PIECES - 1 else 1, "collider": hit.path,
               "mapImageBoard": board.path})
    return piece


def cup_side(cup, side, position, title_id):
    s = cup.child(f"Obj{side}Object", position=position)
    main = s.child(f"Obj{side}MainObject", layer=ROOM_OBJECT_LAYER,
                   components=[{"type": "BoxCollider", "size": [0.25, 0.15, 0.05], "enabled": False}])
    boards.sprite(main.child("Plate"), f"UI_LumethCup_{side}")
    if title_id:
        main.add({"type": "TextMesh", "text": ""})
        main.add({"type": "LocalizeText", "stringId": title_id})
    row = s.child(f"Obj{side}Partnership", active=False, position=[0, -0.2, 0])
    icons = row.child(f"Obj{side}PartnerIconsParent")
    anchors = s.child(f"{side}IconsPositions", position=[0, -0.2, 0])
    for k in range(ICONS):
        anchors.child(f"Anchor_{k}", position=[-0.45 + 0.15 * k, 0, -0.02], scale=[1, 1, 1])
    return s, main, row, icons, anchors


def cup_panel(parent):
    cup = parent.child("LumethCup", position=[0, -0.05, -0.05])
    cup.add({"type": "Animator", "stateLengths": {"LockedObjOpen": 0.5, "UnLockedObjOpen": 0.5}})
    locked, locked_main, locked_row, locked_icons, locked_anchors = cup_side(cup, "Locked", [-0.3, 0, 0], None)
    fukidasi = locked.child("ObjFukidasi", position=[0, 0.12, -0.01])
    balloon_text = boards.text(fukidasi.child("Text", position=[0, 0, -0.01]), "0%")
    fill = fukidasi.child("Fill", components=[{"type": "FilledImage", "sprite": "UI_LumethCup_Fill", "fillAmount": 0}])
    unlocked, unlocked_main, unlocked_row, unlocked_icons, unlocked_anchors = cup_side(cup, "Unlocked", [0.3, 0, 0],
                                                                                     None)
    spin = unlocked_main.child("ObjUnlockedMainLumethObject",
                               components=[bd.mesh_renderer("SM_LumethCup", "M_LumethCup", material_first=True)])
    title = boards.text(unlocked.child("TextUnlockedTitle", position=[0, 0.12, -0.01]), "")
    deco = cup.child("BgDeco", position=[0.3, 0, 0.02], components=[{"type": "Animator"}])
    boards.sprite(deco.child("Ring"), "UI_LumethCup_Deco")
    particles = cup.child("ParticleSelect", position=[0.3, 0, -0.02], components=[{"type": "ParticleSystem"}])
    cup.add({
        "type": "LumethCupManager", "animator": cup.path, "SelectMapSceneManager": ROOT,
        "ObjLockedObject": locked.path, "ObjLockedMainObject": locked_main.path, "ObjFukidasi": fukidasi.path,
        "ObjLockedPartnership": locked_row.path, "ObjLockedPartnerIconsParent": locked_icons.path,
        "colliderLockedObject": locked_main.path,
        "ObjUnlockedObject": unlocked.path, "ObjUnlockedMainObject": unlocked_main.path,
        "ObjUnlockedMainLumethObject": spin.path, "ObjUnlockedPartnership": unlocked_row.path,
        "ObjUnlockedPartnerIconsParent": unlocked_icons.path, "colliderUnlockedObject": unlocked_main.path,
        "TextUnlockedTitle": title.path, "ObjBgDecoSource": deco.path,
        "PartnershipIconTemplate": CUP_ICON_TEMPLATE, "TextMeshFukidasi": balloon_text.path,
        "ImgFukidasiPer": fill.path, "ParticleSelect": particles.path,
        "LockedIconsPositions": [c.path for c in locked_anchors.children],
        "UnlockedIconsPositions": [c.path for c in unlocked_anchors.children],
        "secPer360DegreeRotation": 6.0,
    })
    return cup


def stage_map():
    """The map's root object, placed in front of the player where the stage-map object opens."""
    m = boards.Node(ROOT, position=[0, 0.8, 1.4])
    pins_root = m.child("Pins")
    pins = [pin(pins_root, i) for i in range(PINS)]
    anchors = m.child("StageInfoPositions")
    for i in range(PINS):
        x, y, _ = pin_position(i)
        anchors.child(f"InfoAnchor_{i:02d}", position=[x * 0.5, y + 0.45, -0.15])
    geo = m.child("MapGeo")
    geos = [geo.child(f"Geo_{i:02d}", active=False, position=pin_position(i),
                      components=[{"type": "MeshRenderer", "material": f"M_MapGeo_{i:02d}"}]) for i in range(PINS)]
    course = m.child("MapCourse")
    courses = [course.child(f"Course_{i:02d}", active=False, position=pin_position(i),
                            components=[{"type": "LineRenderer"}]) for i in range(PINS)]
    pieces_root = m.child("MapPieces", components=[{"type": "AmbientRotateService", "rotateSpeed": 4},
                                                    {"type": "MovementMemoryService"},
                                                    {"type": "FollowRotateService", "ROTATION_MULTIPLIER": 1}])
    pieces = [map_piece(pieces_root, i) for i in range(PIECES)]
    marker = m.child("SelectingEffect", components=[{"type": "RotateAroundPinService"}, {"type": "ParticleSystem"}])
    focus = m.child("TutorialFocus", active=False, position=pin_position(1),
                    components=[{"type": "Animator"}])
    focus.add({"type": "TutorialFocus", "animator": focus.path})
    info = info_view(m)
    hand_quib = m.child("QuibMapSelect", scale=[0.2, 0.2, 0.2])
    hand_quib.add({"type": "Animator", "stateLengths": dict(QUIB_ANIMATIONS)})
    hand_quib.add({"type": "AnimationPlayer", "animator": hand_quib.path})
    hand_quib.add({"type": "QuibMapSelectController"})
    cup = cup_panel(m)
    m.add({"type": "MapScaleChangeService"})
    m.add({
        "type": "SelectMapSceneManager", "myRoomSceneManager": "MyRoomSceneManager", "lumethCupManager": cup.path,
        "stagePinArray": [p.path for p in pins], "stageInfoView": info.path,
        "stageInfoPositions": [c.path for c in anchors.children],
        "mapGeoObjectArray": [g.path for g in geos], "mapCourceObjectArray": [c.path for c in courses],
        "mapImageBoardArray": [p.path + "/ImageBoard" for p in pieces],
        "mapPieceArray": [p.path for p in pieces], "selectingEffectObject": marker.path,
        "tutorialFocus": focus.path, "stageInfoViewDisplayDelaySec": 0.5,
    })
    return m.json()


def cup_icon_template():
    t = boards.Node("PF_LumethCupIcon", layer=ROOM_OBJECT_LAYER,
                    components=[{"type": "SphereCollider", "radius": 0.06}, {"type": "Animator"}])
    bg = boards.sprite(t.child("Bg", position=[0, 0, 0.01]), "UI_LumethCupIcon_Bg_0")
    chara = boards.sprite(t.child("Chara"), "UI_LumethCupIcon_Chara_1")
    level = boards.sprite(t.child("Level", position=[0, -0.05, -0.01]), "UI_LumethCupIcon_Level_0")
    level_text = boards.text(level.child("LevelText", position=[0.02, 0, -0.01]), "1", size=0.04)
    mod = boards.sprite(t.child("ModGet", position=[0.04, 0.04, -0.01]), "UI_LumethCupIcon_Mod_0")
    t.add({"type": "LumethCupIconObject", "animator": t.path, "SpLevel": level.path, "SpModGet": mod.path,
           "SpBg": bg.path, "SpChara": chara.path, "TextMeshLevel": level_text.path,
           "SpCharacterIcon": [f"UI_LumethCupIcon_Chara_{k}" for k in range(1, 8)],
           "SpLevelBg": ["UI_LumethCupIcon_Level_0", "UI_LumethCupIcon_Level_Max"],
           "SpStatusBg": [f"UI_LumethCupIcon_Bg_{k}" for k in range(4)],
           "SpStatusMod": ["UI_LumethCupIcon_Mod_0", "UI_LumethCupIcon_Mod_1"]})
    return t.json()
