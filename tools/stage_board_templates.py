#!/usr/bin/env python3
"""Writes the single-player stage's HUD and board templates (assets/templates/race/):

  PF_SingleRaceUITop                     the HUD anchor with the progress arc and its race and
                                         hunt groups, which carry the lap board and rank
                                         display (race) and the hunt's time (hunt)
  PF_SingleRaceTimeDisplaySecondVer      lap board: one row per lap of the longest race
  PF_SingleRaceTimeDisplaySecondVerAtHunt
  PF_SingleRaceRankDisplaySecondVer      placing sprite and its rank-up particles
  PF_SingleRaceMiniMapCurveLine          progress arc and its icon template
  PF_SingleRaceStartManager              the countdown board: its clip's signals and end events,
                                         and the curves that show each picture in its second
  PF_SinglePlayFinishUI                  finish animation
  PF_PlayerStatusUI                      debug speed panel
  PF_SinglePlayPauseUI                   pause board: tasks, three buttons, controls manual
  PF_ResultSinglePlayerUI                stage result board
  PF_ResultSinglePlayerUIAtLumethCup     cup result board with its four plates
  PF_LumethCupFireFlower                 the cup race's fireworks (placed in the cup maps by
                                         tools/course/generate.py) and their three templates
  VelmaruneController                    the tutorial's scripted flyer: its path, the follower
                                         that carries it, its anchor, broom and model with the
                                         animator, and its sound

Every button's "Collider" child carries a box collider on layer 5, the layer the wand's
pointer casts on. Sprites are named pictures ("UI_..."); their art is drawn by the renderer.
Run from anywhere:  python3 tools/stage_board_templates.py
                    python3 tools/stage_board_templates.py --out DIR  # the same files under DIR (a test compares them)
"""
import csv
import os
import sys

import broomdoc as bd

ROOT = bd.REPO
OUT = os.path.join(bd.ASSETS, "templates", "race")
UI_LAYER = bd.UI_LAYER
BUTTON_SIZE = [0.36, 0.12, 0.02]
CHARACTERS = ["PLAYER", "MIRT", "PELVA", "ORVY", "SELKA", "BRISCA", "TAMARIKA", "GRETHOLDE"]


def longest_race():
    with open(os.path.join(ROOT, "assets", "data", "StageSetting.csv"), encoding="utf-8") as f:
        return max(int(r["rap"]) for r in csv.DictReader(f))


LAPS = longest_race()


class Node:
    """One object of a template; `path` is its reference from the template's top."""

    def __init__(self, name, parent=None, **kw):
        self.name = name
        self.path = name if parent is None else parent.path + "/" + name
        self.doc = {"name": name}
        for key in ("active", "layer", "tag"):
            if key in kw:
                self.doc[key] = kw[key]
        for key in ("position", "rotation", "scale"):
            if key in kw:
                self.doc[key] = kw[key]
        self.doc["components"] = list(kw.get("components", []))
        self.children = []
        if parent is not None:
            parent.children.append(self)

    def add(self, component):
        self.doc["components"].append(component)
        return component

    def child(self, name, **kw):
        return Node(name, self, **kw)

    def json(self):
        d = dict(self.doc)
        if not d["components"]:
            del d["components"]
        if self.children:
            d["children"] = [c.json() for c in self.children]
        return d


def sprite(node, name):
    node.add(bd.sprite_renderer(name))
    return node


def text(node, value, size=0.06):
    node.add({"type": "TextMesh", "text": value, "fontSize": size})
    return node


def time_display(parent, name, position=None, digits="UI_LapTime"):
    """Sprite digits ss.hh / m:ss.hh / mm:ss.hh: places 0-1 hundredths, 2-3 seconds, 4-5 minutes."""
    d = parent.child(name, **({"position": position} if position else {}))
    xs = [0.30, 0.22, 0.08, 0.0, -0.14, -0.22]
    places = []
    for i, x in enumerate(xs):
        places.append(sprite(d.child(f"Num_{i}", position=[x, 0, 0]), f"{digits}_Num_0").path)
    colon = sprite(d.child("Colon", position=[-0.07, 0, 0]), f"{digits}_Colon")
    point = sprite(d.child("Point", position=[0.15, 0, 0]), f"{digits}_Point")
    hyphen = sprite(d.child("Hyphen", position=[0.08, 0, 0]), f"{digits}_Hyphen")
    d.add({
        "type": "SingleRaceTimeDisplayInSprite",
        "numSpriteArray": [f"{digits}_Num_{n}" for n in range(10)],
        "displayNumSpriteArray": places,
        "colonSprite": colon.path,
        "pointSprite": point.path,
        "hyphenSprite": hyphen.path,
    })
    return d


def number_display(parent, name, position, digits):
    """Three sprite digits (ones, tens, hundreds) of a kill counter."""
    d = parent.child(name, position=position)
    all_parent = d.child("AllObjectParent")
    places = [sprite(all_parent.child(f"Num_{10 ** i}", position=[-0.12 * i, 0, 0]), f"{digits}_Num_0").path
              for i in range(3)]
    d.add({
        "type": "SinglePlayHuntUINumDisplayInSprite",
        "numSpriteArray": [f"{digits}_Num_{n}" for n in range(10)],
        "displayNumSpriteArray": places,
        "allObjectParent": all_parent.path,
    })
    return d


def button(parent, name, label, position, on_image=True, size=BUTTON_SIZE):
    """A pressable button: the pointer's ray hits its "Collider" child, the race scene knows
    it by the collider's parent's name."""
    b = parent.child(name, position=position)
    sprite(b.child("Background"), "UI_Button_Bg")
    collider = b.child("Collider", layer=UI_LAYER,
                       components=[{"type": "BoxCollider", "size": size, "isTrigger": True}])
    on = None
    if on_image:
        on = sprite(b.child("OnImage", active=False), "UI_Button_On")
    text(b.child("Label", position=[0, 0, -0.01]), label)
    return b, collider, on


def ok_button(panel, name="BtnOK"):
    """An OK button whose collider is the great-grandchild of its panel: panel/BtnOK/Button/Collider.
    It opens and closes through "isOpen" and "isClose"; the collider waits switched off."""
    ok = panel.child(name, position=[0, -0.42, 0])
    inner = ok.child("Button", components=[{"type": "Animator", "stateLengths": {"Open": 0.3, "Close": 0.3}}])
    sprite(inner.child("Background"), "UI_Button_OK")
    collider = inner.child("Collider", layer=UI_LAYER, active=False,
                           components=[{"type": "BoxCollider", "size": BUTTON_SIZE, "isTrigger": True}])
    text(inner.child("Label", position=[0, 0, -0.01]), "OK")
    return ok, collider


def task_list(parent, name="PF_TaskListView", position=None):
    """Three task rows and the completion row."""
    t = parent.child(name, **({"position": position} if position else {}))
    sprite(t.child("Background"), "UI_TaskList_Bg")
    views = []
    for i in range(4):
        row = t.child(f"TaskView_{i}" if i < 3 else "TaskView_Complete", position=[0, 0.15 - 0.12 * i, 0])
        row.add({"type": "Animator", "stateLengths": {"Clear": 0.5, "NormalToClear": 0.8, "ClearComplete": 1.0}})
        name_text = text(row.child("TaskName", position=[-0.1, 0, 0]), "")
        icon = sprite(row.child("ItemIcon", position=[0.25, 0, 0]), "UI_Item_OmbraPoint")
        amount = text(row.child("ItemAmount", position=[0.33, 0, 0]), "")
        row.add({
            "type": "TaskView",
            "taskNameText": name_text.path,
            "itemIconRenderer": icon.path,
            "itemAmountText": amount.path,
            "itemSprites": ["UI_Item_OmbraPoint", "UI_Item_MagicStone"],
            "animator": row.path,
        })
        views.append(row.path)
    t.add({"type": "TaskListView", "taskViews": views})
    return t


def stage_score_view(parent, position):
    s = parent.child("PF_StageScoreView", position=position)
    sprite(s.child("Background"), "UI_StageScore_Bg")
    time_text = text(s.child("Time", position=[0, 0.15, 0]), "")
    count = text(s.child("PlayCount", position=[0, 0.08, 0]), "")
    race = s.child("Race")
    rank = text(race.child("Rank", position=[0, 0.0, 0]), "")
    ring = text(race.child("RingRate", position=[0, -0.08, 0]), "")
    hunt = s.child("Hunt")
    normal = text(hunt.child("NormalGhostKills", position=[0, 0.0, 0]), "")
    rare = text(hunt.child("RareGhostKills", position=[0, -0.08, 0]), "")
    time_new = sprite(s.child("TimeNewMark", position=[0.3, 0.15, 0], active=False), "UI_NewMark")
    ring_new = sprite(s.child("RingRateNewMark", position=[0.3, -0.08, 0], active=False), "UI_NewMark")
    s.add({
        "type": "StageScoreView",
        "timeText": time_text.path, "playCountText": count.path, "raceRoot": race.path,
        "rankText": rank.path, "leyRingText": ring.path, "huntRoot": hunt.path,
        "normalGhostKillsText": normal.path, "rareGhostKillsText": rare.path,
        "newMarkTime": time_new.path, "newMarkRingPassageRate": ring_new.path,
    })
    return s


def reward_panels(board):
    """This run's rewards and the first-clear panel, found by the race scene by their names."""
    panel = board.child("PF_RewardInThisTimePanel", position=[0.55, 0, 0])
    sprite(panel.child("Background"), "UI_Reward_Bg")
    text(panel.child("Title", position=[0, 0.4, 0]), "")
    race = panel.child("ItemsAtRace")
    hunt = panel.child("ItemsAtHunt")
    lines = {}
    race_lines, hunt_lines = [], []
    for parent, key, y, into in [(race, "rank", 0.25, race_lines), (race, "getRing", 0.15, race_lines),
                                 (race, "ringMaxCombo", 0.05, race_lines),
                                 (hunt, "normalGhostKill", 0.25, hunt_lines), (hunt, "rareGhostKill", 0.15, hunt_lines)]:
        line = parent.child(key + "Parent", position=[0, y, 0])
        text(line.child("Label", position=[-0.2, 0, 0]), "")
        lines[key + "Text1"] = text(line.child("Value", position=[0.05, 0, 0]), "").path
        lines[key + "Text2"] = text(line.child("Points", position=[0.25, 0, 0]), "").path
        into.append(line.path)
    total = panel.child("TotalOmbraPoint", position=[0, -0.2, 0])
    text(total.child("Label", position=[-0.2, 0, 0]), "")
    total_text = text(total.child("Value", position=[0.25, 0, 0]), "")
    ok, collider = ok_button(panel)
    panel.add(dict({
        "type": "RewardInThisTimePanel",
        "ItemsAtRace": race.path, "ItemsAtHunt": hunt.path,
        "totalOmbraPointParent": total.path, "totalOmbraPointText": total_text.path,
        "displayItemAtRaceArray": race_lines, "displayItemAtHuntArray": hunt_lines,
        "itemDisplayTimeInterval": 0.2, "totalDisplayTimeInterval": 0.4,
        "btnOk": ok.path, "btnOkCollider": collider.path,
    }, **lines))

    first = board.child("PF_RewardInFirstTime", position=[0.55, 0, 0])
    sprite(first.child("Background"), "UI_Reward_Bg")
    sprite(first.child("MagicStoneIcon", position=[-0.1, 0.1, 0]), "UI_Item_MagicStone")
    stones = text(first.child("OmbraTicketNum", position=[0.1, 0.1, 0]), "")
    ok, collider = ok_button(first)
    first.add({"type": "RewardInFirstTime", "ombraTicketNumText": stones.path, "btnOk": ok.path,
               "btnOkCollider": collider.path})
    return panel, first


def partner_path(board):
    """The partner's flight from beside the player to the board's side."""
    path = board.child("PartnerMovePath")
    cart = path.child("PartnerMoveTarget")
    path.add({"type": "SmoothPath", "waypoints": [
        {"position": [-1.5, -0.5, -1.5]}, {"position": [-1.2, 0.0, -0.8]}, {"position": [-0.9, -0.2, -0.3]}]})
    cart.add({"type": "DollyCart", "path": path.path, "speed": 0, "position": 0})
    return path, cart


def final_buttons(board, next_label, retry_label):
    nxt, _, nxt_on = button(board, "NextAdventureButton", next_label, [0.3, -0.5, 0])
    rty, _, rty_on = button(board, "RetryButton", retry_label, [-0.3, -0.5, 0])
    nxt.doc["active"] = False
    rty.doc["active"] = False
    return nxt, nxt_on, rty, rty_on


def swap_control(board):
    parent = board.child("ScoreAndTaskList", position=[-0.55, -0.3, 0])
    icon = sprite(parent.child("UIChangeIcon", active=False), "UI_Swap_Icon")
    box = parent.child("BoxColliderScoreAndTaskList", active=False)
    box.child("Collider", layer=UI_LAYER, components=[{"type": "BoxCollider", "size": [0.2, 0.2, 0.02],
                                                       "isTrigger": True}])
    return icon, box


def save_failed_notice(board):
    notice = board.child("SaveFailedNotice", position=[0, 0.62, 0], active=False)
    text(notice.child("ja_JP"), "結果を保存できませんでした。次のセーブで保存されます")
    text(notice.child("en_US", active=False), "The result could not be saved. It will be saved with the next save.")
    return notice


def result_parts(b):
    """The parts both result boards share, built below what each shows of its own; the
    references as (leading, trailing) fields of the board's controller."""
    score = stage_score_view(b, [-0.55, 0.05, 0])
    tasks = task_list(b, position=[-0.55, 0.05, 0])
    panel, first = reward_panels(b)
    nxt, nxt_on, rty, rty_on = final_buttons(b, "", "")
    icon, box = swap_control(b)
    path, cart = partner_path(b)
    notice = save_failed_notice(b)
    leading = {
        "stageScoreView": score.path, "taskListView": tasks.path,
        "rewardInThisTimePanel": panel.path, "rewardInFirstTimePanel": first.path,
        "btnRetry": rty.path, "btnRetryOnImage": rty_on.path,
        "btnNextAdventure": nxt.path, "btnNextAdventureOnImage": nxt_on.path,
    }
    trailing = {
        "partnerMovePath": path.path, "partnerMoveTarget": cart.path,
        "uiChangeIcon": icon.path, "boxColliderScoreAndTaskList": box.path,
        "saveFailedNotice": notice.path,
    }
    return leading, trailing


def result_controller(board, kind, title, own):
    leading, trailing = result_parts(board)
    board.add(dict({"type": kind, "title": title.path}, **leading, **own, **trailing))
    return board


def lap_times(t, top):
    return [time_display(t, f"LapTime{i + 1}", [0.27, top - 0.08 * i, 0]).path for i in range(LAPS)]


RANK_SPRITES = {
    "spriteRankNumArray": [f"UI_Result_Rank_{n}" for n in range(1, 5)],
    "spriteRankDecorationArray": [f"UI_Result_RankDecoration_{n}" for n in range(1, 5)],
}


def result_board():
    b = Node("PF_ResultSinglePlayerUI", active=False)
    title = sprite(b.child("Title", position=[0, 0.5, 0]), "UI_Result_Title")
    race = b.child("AllObjectAtRace")
    t = race.child("Time", position=[0, 0.25, 0])
    laps = lap_times(t, 0.1)
    total = text(t.child("TotalTime", position=[0, -0.2, 0]), "")
    rank = race.child("Rank", position=[0, -0.05, 0])
    rank_num = sprite(rank.child("RankNum"), "UI_Result_Rank_1")
    rank_deco = sprite(rank.child("RankDecoration"), "UI_Result_RankDecoration_1")
    hunt = b.child("AllObjectAtHunt")
    ghosts = hunt.child("GhostKills", position=[0, -0.05, 0])
    normal = number_display(ghosts, "NormalGhostKills", [0.1, 0.06, 0], "UI_HuntKillBoard")
    rare = number_display(ghosts, "RareGhostKills", [0.1, -0.06, 0], "UI_HuntKillBoard")
    hunt_time = hunt.child("TotalTimeAtHunt", position=[0, 0.2, 0])
    hunt_text = text(hunt_time.child("Text"), "")
    return result_controller(b, "ResultSinglePlayerUIController", title, dict({
        "allObjectAtRace": race.path, "rank": rank.path, "rankNum": rank_num.path,
        "rankDecoration": rank_deco.path, "time": t.path, "lapTimeTextArray": laps,
        "textTotalTimeAtRace": total.path,
    }, **RANK_SPRITES, **{
        "allObjectAtHunt": hunt.path, "ghostKillsParent": ghosts.path,
        "textNormalGhostKills": normal.path, "textRareGhostKills": rare.path,
        "totalTimeAtHuntParent": hunt_time.path, "textTotalTimeAtHunt": hunt_text.path,
    }))


def plate(parent, index, position):
    p = parent.child(f"RankAndCharacterIcon_{index + 1}", position=position)
    sprite(p.child("Background"), "UI_Cup_Plate_Bg")
    num = sprite(p.child("RankNum", position=[-0.08, 0, 0]), "UI_Result_Rank_1")
    deco = sprite(p.child("RankDecoration", position=[-0.08, 0, 0.001]), "UI_Result_RankDecoration_1")
    icon = sprite(p.child("Icon", position=[0.06, 0, 0]), "UI_CharaIcon_PLAYER")
    p.add(dict({"type": "RankAndCharacterIcon", "rankNum": num.path, "rankDecoration": deco.path,
                "icon": icon.path}, **RANK_SPRITES,
               spriteCharacterIconArray=[f"UI_CharaIcon_{c}" for c in CHARACTERS]))
    return p


def cup_result_board():
    b = Node("PF_ResultSinglePlayerUIAtLumethCup", active=False)
    title = sprite(b.child("Title", position=[0, 0.5, 0]), "UI_Cup_Result_Title")
    plates_parent = b.child("RankAndCharacterIcons", position=[0, 0.2, 0])
    # First place on top, the others in a row below it.
    plates = [plate(plates_parent, 0, [0, 0.05, 0])]
    plates += [plate(plates_parent, i, [-0.4 + 0.4 * (i - 1), -0.184, 0]) for i in (1, 2, 3)]
    t = b.child("Time", position=[0, -0.15, 0])
    laps = lap_times(t, 0.05)
    total = text(t.child("TotalTime", position=[0, -0.22, 0]), "")
    return result_controller(b, "ResultSinglePlayerUIControllerAtLumethCup", title, {
        "time": t.path, "lapTimeTextArray": laps, "textTotalTime": total.path,
        "rankAndCharacterIconArray": [p.path for p in plates],
    })


def manual(parent, owner_path):
    """The controls manual: the picture for the controller in use and its cancel button, whose
    collider is the grandchild of "CancelButtonInManual"."""
    m = parent.child("PF_Manual", position=[0, 0, -0.05], active=False)
    bg = sprite(m.child("ManualBg"), "UI_Manual_Bg")
    frame = sprite(m.child("ManualFrame"), "UI_Manual_Frame")
    image = sprite(m.child("ManualImage", position=[0, 0.05, -0.005]), "UI_Manual_QuestOrRift_en")
    cancel = m.child("CancelButtonInManual", position=[0, -0.4, -0.01], active=False)
    cancel.add({"type": "Animator", "updateMode": 2, "stateLengths": {"Open": 0.3, "Close": 0.3}})
    plate = cancel.child("Plate", components=[{"type": "ScaleChanger", "speed": 4}])
    hit = plate.child("Hit", layer=UI_LAYER,
                      components=[{"type": "BoxCollider", "size": BUTTON_SIZE, "isTrigger": True}])
    c_bg = sprite(plate.child("ImageBg"), "UI_Button_Bg")
    c_fr = sprite(plate.child("ImageFr"), "UI_Button_Fr")
    c_icon = sprite(plate.child("ImageIcon"), "UI_Button_Cancel")
    cancel.add({"type": "DialogButtonView", "animator": cancel.path, "buttonCollider": hit.path,
                "scaleChanger": plate.path})
    m.add({
        "type": "Manual",
        "singlePlayPauseUI": owner_path,
        "spritePsOrSteamEn": "UI_Manual_PsOrSteam_en", "spritePsOrSteamJp": "UI_Manual_PsOrSteam_ja",
        "spriteQuestOrRiftEn": "UI_Manual_QuestOrRift_en", "spriteQuestOrRiftJp": "UI_Manual_QuestOrRift_ja",
        "manualImage": image.path, "manualFrame": frame.path, "manualBg": bg.path,
        "cancelButtonInManual": cancel.path,
        "cancelButtonInManualImageBg": c_bg.path, "cancelButtonInManualImageFr": c_fr.path,
        "cancelButtonInManualImageIcon": c_icon.path,
    })
    return m


def pause_board():
    b = Node("PF_SinglePlayPauseUI", active=False)
    sprite(b.child("Background", position=[0, 0, 0.01]), "UI_Pause_Bg")
    tasks = task_list(b, position=[0, 0.25, 0])
    retry, retry_c, retry_on = button(b, "RetryButtonInPause", "", [-0.4, -0.2, 0])
    room, room_c, room_on = button(b, "ToMyRoomButtonInPause", "", [0.0, -0.2, 0])
    man, man_c, man_on = button(b, "PF_UI_ToManualButton", "", [0.4, -0.2, 0])
    text_off = text(man.child("TextOff", position=[0, -0.1, 0]), "")
    text_on = text(man.child("TextOn", position=[0, -0.1, 0], active=False), "")
    m = manual(b, b.path)
    b.add({
        "type": "SinglePlayPauseUI",
        "taskListView": tasks.path,
        "retryButtonOnImage": retry_on.path, "retryButtonCollider": retry_c.path,
        "toMyRoomButtonOnImage": room_on.path, "toMyRoomButtonCollider": room_c.path,
        "toManualButtonOnImage": man_on.path, "toManualButtonCollider": man_c.path,
        "toManualButtonTextOff": text_off.path, "toManualButtonTextOn": text_on.path,
        "manual": m.path,
    })
    return b


ROW_FACE = 0.3  # how far a lap row's face stands in front of its turning axis


def lap_board():
    b = Node("PF_SingleRaceTimeDisplaySecondVer", position=[-1.6, 0.6, 0])
    border = sprite(b.child("InGameLapLapBorder"), "UI_LapBoard_Border")
    on, off = [], []
    for lap in range(1, LAPS + 1):
        # Rows centred on the border: the lap label on the left, the time to its right.
        # Each row turns about its own upright axis as the laps go by (finished ones swing away
        # to the side, coming ones wait behind the border): its face stands out in front of it.
        row = border.child(f"InGameLapLap{lap}", position=[0.125, 0.25 - 0.25 * (lap - 1), 0])
        time_display(row, "PF_InGame_LapDisplay", [0, 0, -ROW_FACE])
        on.append(sprite(row.child(f"LapNum{lap}On", position=[-0.45, 0, -ROW_FACE], active=lap == 1),
                         f"UI_LapNum_{lap}_On").path)
        off.append(sprite(row.child(f"LapNum{lap}Off", position=[-0.45, 0, -ROW_FACE], active=lap != 1),
                          f"UI_LapNum_{lap}_Off").path)
    b.add({
        "type": "SingleRaceTimeDisplaySecondVer",
        "lapNumPanel1On": on[0], "lapNumPanel1Off": off[0],
        "lapNumPanel2On": on[1], "lapNumPanel2Off": off[1],
        "extraLapNumPanelOn": on[2:], "extraLapNumPanelOff": off[2:],
    })
    return b


def hunt_time_board():
    b = Node("PF_SingleRaceTimeDisplaySecondVerAtHunt", position=[-1.6, 0.6, 0])
    # The lap board's panel cut down to the one row.
    sprite(b.child("Background", position=[0.04, 0, 0.005], scale=[0.75, 0.3, 1]), "UI_LapBoard_Border")
    d = time_display(b, "PF_InGame_LapDisplay")
    b.add({"type": "SingleRaceTimeDisplaySecondVerAtHunt", "lapTime": d.path})
    return b


def rank_display():
    b = Node("PF_SingleRaceRankDisplaySecondVer", position=[1.6, 0.6, 0])
    num = sprite(b.child("RankNum", scale=[0.8, 0.8, 1]), "UI_Rank_1")
    num.add({"type": "SingleRaceRankDisplaySecondVerRankNum",
             "spriteArray": [f"UI_Rank_{n}" for n in range(1, 5)]})
    b.child("PT_RankUp", components=[{
        "type": "ParticleSystem", "duration": 1.0, "loop": False, "playOnAwake": False,
        "startLifetime": 0.8, "startSpeed": 1.5, "startSize": 0.05, "maxParticles": 60,
        "emissionEnabled": True, "rateOverTime": 0}])
    b.add({"type": "SingleRaceRankDisplaySecondVer", "rankNum": num.path})
    return b


def progress_arc():
    b = Node("PF_SingleRaceMiniMapCurveLine", position=[0, 1.1, 0])
    # The arc lies flat, bulging toward the rider, under the icons that run along its rim.
    sprite(b.child("CurveLine_Arc", rotation=[90, 0, 0]), "UI_MiniMap_Arc")
    origin = b.child("PF_CharaIconOrigin")
    # The icon stands on the arc's rim; the object pivots about the arc's centre.
    # Turned to the rider, who sees the HUD from the side its forward points to, and grown so
    # the riders on the arc tell apart from the saddle.
    frame = sprite(origin.child("Frame", position=[0, 0, 0.9], rotation=[0, 180, 0], scale=[1.8, 1.8, 1]),
                   "UI_CharaIcon_Frame")
    sprite(origin.child("CharaIcon", position=[0, 0, 0.905], rotation=[0, 180, 0], scale=[1.8, 1.8, 1]),
           "UI_CharaIcon_PLAYER")
    icon = {"type": "SingleRaceMiniMapCurveLineIcon", "colorFrame": frame.path,
            "playerIconFrameColorHex": "#19fdf1", "npcIconFrameColorHex": "#5d4c6f"}
    for c in CHARACTERS:
        icon["sprite" + c.capitalize()] = f"UI_CharaIcon_{c}"
    origin.add(icon)
    b.add({"type": "SingleRaceMiniMapCurveLine"})
    return b


# The countdown's clip: a signal each second from 0.5 s, the last one (and the race's release)
# at 3.5 s, the board hidden at 4.5 s.
COUNT_SIGNALS = [0.5, 1.5, 2.5]
COUNT_GO = 3.5
COUNT_END = 4.5


def shown_between(path, start, end):
    """The picture at `path` is shown from `start` until `end` and hidden before and after."""
    return {"path": path, "property": "active", "curve": [[0, 0], [start, 1], [end, 0]]}


def countdown_board():
    root = Node("PF_SingleRaceStartManager")
    # The controller stands 4.5 m before the player's feet at a scale of 0.4: the board is lifted
    # to just below the eyes and drawn a metre tall, so the count reads at a glance.
    board = root.child("CountdownBoard", active=False, position=[0, 3.6, 0], scale=[5, 5, 5])
    curves = []
    # Each number pops in with its signal and fades in the last quarter of its second.
    for n, start in zip((3, 2, 1), COUNT_SIGNALS):
        part = sprite(board.child("Count_%d" % n, active=False), "UI_Countdown_%d" % n)
        name = part.name
        end = start + 1.0
        curves += [shown_between(name, start, end),
                   {"path": name, "property": "scale", "curve": [[start, 1.5], [start + 0.2, 1.0]]},
                   {"path": name, "property": "alpha", "curve": [[end - 0.25, 1.0], [end, 0.0]]}]
    go = sprite(board.child("Count_Go", active=False), "UI_Countdown_Go")
    # The start bursts out a little past its size and settles, then fades as the board goes.
    curves += [shown_between(go.name, COUNT_GO, COUNT_END),
               {"path": go.name, "property": "scale",
                "curve": [[COUNT_GO, 0.6], [COUNT_GO + 0.2, 1.2], [COUNT_GO + 0.35, 1.0]]},
               {"path": go.name, "property": "alpha", "curve": [[COUNT_END - 0.3, 1.0], [COUNT_END, 0.0]]}]
    events = [{"time": t, "functionName": "PlaySeNormalSignal"} for t in COUNT_SIGNALS]
    events += [{"time": COUNT_GO, "functionName": "PlaySeLastSignal"},
               {"time": COUNT_GO, "functionName": "EndCountdown"},
               {"time": COUNT_END, "functionName": "EndAnimation"}]
    # The animator comes first: the board's parts are posed before anything hears of it.
    board.doc["components"].insert(0, {"type": "Animator", "playOnEnable": "Countdown",
                                       "stateLengths": {"Countdown": COUNT_END},
                                       "clipEvents": {"Countdown": events}, "clipCurves": {"Countdown": curves}})
    board.add({"type": "SingleRaceStartManagerAnimation"})
    root.add({"type": "SingleRaceStartManager", "singleRaceStartManagerAnimation": board.path, "startDashTime": 0.5})
    return root


def finish_board():
    b = Node("PF_SinglePlayFinishUI")
    anim = b.child("FinishAnimation", active=False)
    sprite(anim, "UI_Finish")
    anim.add({"type": "Animator", "playOnEnable": "Finish", "stateLengths": {"Finish": 4.0}})
    b.add({"type": "SinglePlayFinishUI", "finishAnimationObject": anim.path})
    return b


def speed_panel():
    b = Node("PF_PlayerStatusUI")
    canvas = b.child("Canvas", position=[0, -0.6, 0])
    fields = {}
    for i, key in enumerate(["speed_kmh", "speed_Magnitude", "RunPrmt", "CourseOutPrmt", "DecelerationRateByCourceOut"]):
        fields[key] = text(canvas.child(key, position=[0, 0.3 - 0.1 * i, 0]), "").path
    b.add(dict({"type": "PlayerStatusUIManager"}, **fields))
    return b


# The HUD hangs 9.6 m ahead of the eye (the anchor's own placement) and looks at the rider, so
# its boards are turned round to read from the rider's side and grown to be read at that range.
HUD_SCALE = 2.0


def hud_anchor():
    b = Node("PF_SingleRaceUITop")
    race = b.child("RaceGroup", rotation=[0, 180, 0], scale=[HUD_SCALE] * 3)
    hunt = b.child("HuntGroup", rotation=[0, 180, 0], scale=[HUD_SCALE] * 3)
    b.add({"type": "SingleRaceUITop", "moveSpeedDeceleration": 5, "prentObjectAtRace": race.path,
           "prentObjectAtHunt": hunt.path})
    doc = b.json()
    children = doc["children"]
    children[0]["children"] = [{"template": "templates/race/PF_SingleRaceTimeDisplaySecondVer"},
                               {"template": "templates/race/PF_SingleRaceRankDisplaySecondVer"}]
    children[1]["children"] = [{"template": "templates/race/PF_SingleRaceTimeDisplaySecondVerAtHunt"}]
    # Races and hunts both show the progress arc.
    # It runs from the start on the rider's left to the goal on the right, tipped toward the eye.
    children.append({"template": "templates/race/PF_SingleRaceMiniMapCurveLine", "position": [0, 2.3, 0],
                     "rotation": [-35, 0, 0], "scale": [HUD_SCALE * 0.8] * 3})
    return doc




# Sounds of the opening's effects, by clip list and clip (the race master scene's clips): a
# firework's boom, and the whoosh of the flyer's flip.
FIREWORK_CLIP = ("MS_InGame_AC", "SE_1PBattle_Hit")
FLYER_CLIP = ("MS_InGame_AC", "SE_1PRace_Dash")


def fireworks():
    templates = []
    for i in range(1, 4):
        name = f"PF_FireFlower_{i}"
        write(name, {"name": name, "components": [
            {"type": "ParticleSystem", "duration": 1.5, "loop": False, "playOnAwake": False, "startLifetime": 1.2,
             "startSpeed": 6.0, "startSize": 0.25, "maxParticles": 300,
             "emissionEnabled": True, "rateOverTime": 0},
            {"type": "AudioSource", "volume": 0.6, "loop": False, "spatialBlend": 1.0, "playOnAwake": False,
             "clipList": FIREWORK_CLIP[0], "clip": FIREWORK_CLIP[1]},
        ]})
        templates.append("templates/race/" + name)
    b = Node("PF_LumethCupFireFlower")
    b.add({"type": "LumethCupFireFlower", "fireFlowerTemplateArray": templates, "fireFlowerVolume": 0.6,
           "minDetonateInterval": 1.0, "maxDetonateInterval": 3.0, "fireFlowerCenterOffset": [0, 10, 15],
           "detonateRadius": 5.0})
    return b


# The flyer's path (the master scene's own space, the tutorial's free flight starts near its
# origin): a long climbing curve ahead, as long as the run lasts at the follower's speed
# (shrinking starts at 10 s and takes 8 s: about 540 m at 30 m/s).
FLYER_PATH = [[0, 2, 10], [12, 6, 70], [-14, 14, 140], [6, 30, 220], [24, 52, 310],
              [4, 82, 400], [-12, 118, 490], [0, 160, 580], [0, 210, 660]]
FLYER_SPEED = 30.0


def flyer():
    root = Node("VelmaruneController")
    path = root.child("FlightPath")
    path.add({"type": "SmoothPath", "waypoints": [{"position": p, "roll": 0} for p in FLYER_PATH]})
    follower = root.child("Flyer")
    follower.add({"type": "SplineFollower", "path": path.path, "speed": FLYER_SPEED})
    anchor = follower.child("Anchor")
    # Grown from nothing by the flyer's own steps.
    broom = anchor.child("Broom", scale=[0, 0, 0])
    model = broom.child("Model")
    model.add({"type": "MeshRenderer", "material": "M_BlackBody", "mesh": "SM_Broom_19_Nova"})
    model.add({"type": "Animator", "playOnEnable": "Fly",
               "stateLengths": {"Fly": 1.0, "Flip": 1.2, "FlyUp": 2.0}})
    rider = model.child("Rider", position=[0, 0.55, 0.1], scale=[0.35, 0.9, 0.35])
    rider.add({"type": "MeshRenderer", "material": "M_BlackBody", "mesh": "SM_Cylinder"})
    sound = anchor.child("Sound")
    sound.add({"type": "AudioSource", "volume": 0.8, "loop": False, "spatialBlend": 1.0, "playOnAwake": False,
               "clipList": FLYER_CLIP[0], "clip": FLYER_CLIP[1]})
    root.add({"type": "VelmaruneController", "delay": 4.0, "animator": model.path, "spContrller": follower.path,
              "broomTransform": broom.path, "speed": FLYER_SPEED, "sizeScale": 1.0, "charaPos": anchor.path,
              "easingStart": 2.0, "flipStart": 3.0, "sePlay": 3.0, "pitchUpStart": 5.0, "scaleOutstart": 10.0,
              "pitchRotate": [30, 0, 0], "se": sound.path})
    return root


def write(name, doc):
    bd.write_json(os.path.join(OUT, name + ".json"), doc, indent=1)


def main():
    global OUT
    args = sys.argv[1:]
    if "--out" in args[:-1]:
        OUT = os.path.join(args[args.index("--out") + 1], "templates", "race")
        os.makedirs(OUT, exist_ok=True)
    for build in (lap_board, hunt_time_board, rank_display, progress_arc, countdown_board, finish_board, speed_panel,
                  pause_board, result_board, cup_result_board, fireworks, flyer):
        node = build()
        write(node.name, node.json())
    write("PF_SingleRaceUITop", hud_anchor())


if __name__ == "__main__":
    main()
