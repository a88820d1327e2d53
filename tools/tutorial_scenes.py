#!/usr/bin/env python3
"""Writes the tutorial's documents: the step table, the tutorial master scene in both
languages, the five lesson scenes and the practice bullet's template.

    assets/data/story/tutorialData.csv          the step table (rows "1" ... in step order)
    assets/scenes/MS_Tutorial_<locale>.json
    assets/scenes/SC_Tutorial_0<n>.json
    assets/templates/story/PF_TutorialBullet.json

The steps are described once below (STAGES): the text and voice ids follow from the stage and
step number, the retry columns repeat the main ones. Run from anywhere and commit the output:
    python3 tools/tutorial_scenes.py            (--out DIR writes the same files under DIR)
"""
import os

import broomdoc as bd

ASSETS = bd.ASSETS
LOCALES = ("ja_JP", "en_US")

# Proceed ids: 0 dominant trigger, 1 hold it (calls the broom), 2 crouch and hold, 3 hold the
# brake, 4 crouch with the broom grip, 5-8 broom up/down/right/left, 9 wand swing, 10 item,
# 11 a shot fired, 12 ghost defeated, 13 broom grip released a while, -1 yes/again choice.
# A step is (proceed id, picture, video, object); "" for none.
RING = "PF_PracticeLeyRing"
GHOST = "PF_TutorialGhost"
ITEM_BOX = "PF_PracticeItemBox"
STAGES = {
    # The broom only: the hands hold no wand yet.
    0: [(0, "", "", ""), (0, "SP_Tutorial_Trigger", "", ""), (0, "", "", ""), (1, "SP_Tutorial_TriggerHold", "", ""),
        (0, "", "", ""), (0, "", "", ""), (5, "", "", ""), (6, "", "", ""), (7, "", "", ""), (8, "", "", ""),
        (0, "", "", ""), (0, "", "", ""), (0, "SP_Tutorial_Crouch", "", ""), (2, "", "", ""), (0, "", "", ""),
        (4, "SP_Tutorial_Grip", "", ""), (3, "SP_Tutorial_Brake", "", ""), (0, "", "", ""), (0, "", "", ""),
        (13, "", "", ""), (0, "", "", ""), (0, "", "", RING), (0, "", "", RING), (0, "", "", RING),
        (0, "SP_Tutorial_CourseOut", "", ""),
        # flight practice
        (7, "", "", ""), (8, "", "", ""), (5, "", "", ""), (6, "", "", ""), (2, "", "", ""), (3, "", "", ""),
        (0, "", "", ""), (0, "", "", ""),
        (0, "", "", ""), (-1, "", "", ""), (0, "", "", "")],
    # How a race goes: explanations with pictures and videos.
    1: [(0, "", "", ""), (0, "", "Movie_Tutorial_Countdown", ""), (0, "", "Movie_Tutorial_StartDash", ""),
        (0, "SP_Tutorial_CourseArrow", "", ""), (0, "SP_Tutorial_Brake", "", ""),
        (0, "", "Movie_Tutorial_LeyRingCombo", ""), (0, "SP_Tutorial_ItemBox", "", ""),
        (0, "", "Movie_Tutorial_ItemUse", ""), (0, "", "", ""), (0, "SP_Tutorial_Dodge", "", ""),
        (0, "", "Movie_Tutorial_Warp", ""), (0, "SP_Tutorial_Obstacle", "", ""), (0, "", "", ""),
        (0, "SP_Tutorial_Rank", "", ""), (0, "", "", ""), (0, "", "Movie_Tutorial_Goal", ""),
        (0, "SP_Tutorial_Result", "", ""), (0, "SP_Tutorial_Trigger", "", ""), (0, "", "", "")],
    # Magic shots.
    2: [(0, "", "Movie_Tutorial_ItemUse", ""), (12, "", "", GHOST), (11, "", "", "")],
    # Items and wand swings.
    3: [(0, "", "", ""), (0, "SP_Tutorial_ItemBox", "", ITEM_BOX), (9, "", "Movie_Tutorial_ItemUse", ""),
        (0, "", "", "")],
    # Ghost hunting.
    4: [(0, "SP_Tutorial_Rank", "", ""), (12, "", "", GHOST)],
}
PICTURES = ["SP_Tutorial_Trigger", "SP_Tutorial_TriggerHold", "SP_Tutorial_Crouch", "SP_Tutorial_Grip",
            "SP_Tutorial_Brake", "SP_Tutorial_CourseOut", "SP_Tutorial_CourseArrow", "SP_Tutorial_ItemBox",
            "SP_Tutorial_Dodge", "SP_Tutorial_Obstacle", "SP_Tutorial_Rank", "SP_Tutorial_Result"]
# Videos by index, the same in both voice languages: (name, seconds).
VIDEOS = [("Movie_Tutorial_Countdown", 6.0), ("Movie_Tutorial_StartDash", 5.0), ("Movie_Tutorial_LeyRingCombo", 8.0),
          ("Movie_Tutorial_ItemUse", 7.0), ("Movie_Tutorial_Warp", 6.0), ("Movie_Tutorial_Goal", 5.0)]

COLUMNS = ["ID", "stage_id", "dialog_text", "retry_dialog_text", "dialog_voice", "retry_dialog_voice",
           "dialog_position", "dialog_texture", "dialog_movie", "active_object", "proceed_id"]

START = [0, 0, 0]
DIALOG_AT = [0, 1.35, 1.3]
GHOST_AT = [0, 1.3, 9.0]


def table_rows():
    rows = []
    for stage, steps in STAGES.items():
        for n, (proceed, picture, video, obj) in enumerate(steps, 1):
            text = f"TUTORIAL_STAGE{stage:02d}_{n:02d}"
            voice = f"VOD_TUTORIAL{stage:02d}_{n:02d}"
            rows.append([stage, text, text, voice, voice, 0, picture, video, obj or "-1", proceed])
    return [[i] + r for i, r in enumerate(rows, 1)]


def table_text():
    return bd.csv_text([COLUMNS] + table_rows())


def master_scene(locale):
    return {
        "childScenes": {"required": True, "accepts": [f"SC_Tutorial_{n:02d}" for n in STAGES]},
        "objects": [
            {"name": "TutorialManager", "components": [{"type": "TutorialManager"}]},
            {"name": "TutorialDialogManager",
             "components": [{"type": "MasterSceneDialogManager", "PF_Dialog": "templates/PF_Dialog"}]},
            *bd.flying_player(),
        ],
    }


def ghost():
    return {
        "name": GHOST, "position": GHOST_AT,
        "components": [
            {"type": "TutorialGhostManager", "ghostModel": f"{GHOST}/Model", "defeatEffect": f"{GHOST}/DefeatEffect"},
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
            {"type": "SphereCollider", "isTrigger": True, "radius": 0.7},
        ],
        "children": [
            {"name": "Model", "components": [bd.mesh_renderer("SM_Ghost", "M_Ghost", material_first=True)]},
            {"name": "DefeatEffect", "active": False,
             "components": [{"type": "ParticleSystem", "playOnAwake": False, "loop": False, "duration": 1.0,
                             "startLifetime": 0.6, "rateOverTime": 0, "bursts": [{"time": 0, "count": 30}]}]},
        ],
    }


def step_objects(stage):
    names = {obj for _, _, _, obj in STAGES[stage] if obj}
    out = []
    if RING in names:
        out.append({"name": RING, "position": [0, 1.3, 6.0],
                    "components": [bd.mesh_renderer("SM_LeyRing", "M_LeyRing", material_first=True)]})
    if ITEM_BOX in names:
        out.append({"name": ITEM_BOX, "position": [0, 1.2, 4.0],
                    "components": [bd.mesh_renderer("SM_ItemBox", "M_ItemBox", material_first=True)]})
    if GHOST in names:
        out.append({"name": "PF_TutorialGhostSpawnPoint", "position": GHOST_AT,
                    "components": [{"type": "TutorialGhostSpawnManager"}]})
        out.append(ghost())
    return out


def lesson_scene(stage):
    monitor = {"type": "TutorialPlayerMonitoringManager", "broomOutThreshold": 0.7, "checkTime": 2.0}
    if any(obj == GHOST for _, _, _, obj in STAGES[stage]):
        monitor["ghostManager"] = GHOST
    return {
        "objects": [
            # The lesson's child-scene manager: it starts the lesson's music and, leaving the first
            # lesson, stops the tutorial's wind.
            {"name": "SingleRaceMapManager",
             "components": [{"type": "SingleRaceMapManager", "BGMFileName": "BGM_Tutorial"}]},
            {"name": "TutorialProgressManager", "components": [{"type": "TutorialProgressManager", "stageNo": stage}]},
            {"name": "TutorialDialogResourceManager",
             "components": [{"type": "TutorialDialogResourceManager", "PF_Dialog": "templates/PF_Dialog",
                             "spriteList": PICTURES,
                             "videoClip_ja_JP_List": [{"name": f"{n}_ja_JP", "length": s} for n, s in VIDEOS],
                             "videoClip_en_US_List": [{"name": f"{n}_en_US", "length": s} for n, s in VIDEOS]}]},
            {"name": "TutorialPlayerMonitoringManager", "components": [monitor]},
            {"name": "TutorialBulletFireManager",
             "components": [{"type": "TutorialBulletFireManager", "bulletTemplate": "templates/story/PF_TutorialBullet",
                             "bulletCooltime": 1.0}]},
            {"name": "PF_PlayerStartPosition", "tag": "SinglePlay/PlayerStartPosition", "position": START,
             "children": [{"name": "StandPoint"},
                          {"name": "DialogPosition_01", "position": DIALOG_AT}]},
            {"name": "TutorialDialogPosition_00", "position": DIALOG_AT},
            {"name": "DefaultDialogPosition", "tag": "Dialog/DefaultPosition", "position": DIALOG_AT},
        ] + step_objects(stage),
    }


def bullet():
    return {"name": "PF_TutorialBullet",
            "components": [{"type": "TutorialBulletManager", "bulletSpeedPerSeconds": 30},
                           {"type": "SphereCollider", "isTrigger": True, "radius": 0.15}],
            "children": [{"name": "Model",
                          "components": [bd.mesh_renderer("SM_Sphere", "M_MagicBullet", material_first=True)]}]}


def write(path, doc):
    bd.write_json(path, doc, indent=1)


def main(out):
    bd.write_file(os.path.join(out, "data", "story", "tutorialData.csv"), table_text())
    for locale in LOCALES:
        write(os.path.join(out, "scenes", f"MS_Tutorial_{locale}.json"), master_scene(locale))
    for stage in STAGES:
        write(os.path.join(out, "scenes", f"SC_Tutorial_{stage:02d}.json"), lesson_scene(stage))
    write(os.path.join(out, "templates", "story", "PF_TutorialBullet.json"), bullet())


if __name__ == "__main__":
    import argparse
    parser = argparse.ArgumentParser(description="Writes the tutorial's step table, scenes and bullet template.")
    parser.add_argument("--out", default=ASSETS, help="the assets folder to write into (a test compares a copy)")
    main(parser.parse_args().out)
