#!/usr/bin/env python3
"""Writes the development scenes of the debug tools and the shipped instance scene:
  assets/scenes/release/IS_GameInstance.json  the instance scene without the developer's
      console host and save cheats (a release build loads it in place of the development one)
  assets/scenes/DevShortcuts.json  the restart key, the speech-window stepper, the motion and
      face preview, the tutorial timer label and the door
  assets/scenes/DevPosePreview.json  the pose and face preview: sixteen humanoid rigs of 52 bones
      with a face mesh of 21 blend shapes and an eye mesh of 8
  assets/debug/poses/<character>.csv  the stored poses, one worksheet per character, in the
      pose exporter's columns under a header
  assets/debug/faces/MirtFaceMorphe.csv  the eight face presets of 29 weights
  assets/scenes/DevCameras.json  the flight test scene with the keyboard camera rig, the trigger
      fly camera with its eye anchor and the flight parameter panel
  assets/scenes/DevFlightViewer.json  the recorded-flight viewer (its sample flights in
      assets/streaming/flights come from the flight_samples program:
      build/release/tools/flight_samples assets/streaming/flights)
  assets/scenes/DevHeadsetEvents.json  the headset listener that logs each headset event
  assets/scenes/DevRenderTexture.json  a camera drawing into the stored render texture
      "RT_TestRenderTexture" (assets/render/render_textures.json) and the snapshot that
      writes it as a PNG file into the data folder after 8 s
  assets/scenes/DevDialogs.json  the keyboard's dialog trial (S, T, N, C, U)
  assets/scenes/DevDigitDisplays.json  a hunt count display and a race time display with the
      trial that sets them
  assets/scenes/DevStartMarker.json  the player's start-pose marker and the impostor-bake hooks
Run from anywhere after changing assets/scenes/IS_GameInstance.json:
  python3 tools/debug_scenes.py
"""
import json
import math
import os

import broomdoc as bd
from broomdoc import obj

ASSETS = bd.ASSETS
ROOT = os.path.join(ASSETS, "scenes")
# Components a shipped game leaves out of its instance scene.
DEVELOPER_ONLY = {"InGameDebugManager", "SaveDataDebugManager", "OriginalDebugConsoleOptions"}


def write(path, doc):
    bd.write_json(path, doc, indent=2)


def developer_only(o):
    return any(c.get("type") in DEVELOPER_ONLY for c in o.get("components", []))


def release_instance_scene():
    with open(os.path.join(ROOT, "IS_GameInstance.json"), encoding="utf-8") as f:
        doc = json.load(f)
    doc["objects"] = [o for o in doc["objects"] if not developer_only(o)]
    return doc


# Lines of the speech-window stepper: speaker id, text, where the window stands.
ADV_LINES = [
    (1, "今日はいい風が吹いてるね。", [-0.8, 1.6, 2.0]),
    (2, "ほうきの調子はどう？", [0.8, 1.6, 2.0]),
    (8, "Quib is ready for the next lap!", [0.0, 1.9, 2.4]),
]
MOTION_STATES = 12


def shortcuts_scene():
    lines = [obj("Line_%d" % (i + 1), position=p) for i, (_, _, p) in enumerate(ADV_LINES)]
    return {
        "objects": [
            obj("DevSceneManager", components=[{"type": "DevSceneManager"}]),
            obj("ReStart", components=[{"type": "ReStart"}]),
            obj("AdvWindowsManager", template="templates/story/AdvWindowsManager"),
            obj("MngDebug", components=[{
                "type": "MngDebug",
                "mng": "AdvWindowsManager",
                "dbg": [{"id": i, "text": t, "position": "LinePositions/Line_%d" % (n + 1)}
                        for n, (i, t, _) in enumerate(ADV_LINES)],
            }]),
            obj("LinePositions", children=lines),
            # The preview character: "Motion" and "Facial" pick one of the states 1 to 12.
            obj("PreviewCharacter", position=[0, 0, 3], rotation=[0, 180, 0], components=[
                {"type": "Animator",
                 "stateLengths": {str(i): 2.0 for i in range(1, MOTION_STATES + 1)},
                 "playOnEnable": "1"},
                {"type": "AdvDebugController"},
            ]),
            # The tutorial timer label; the manager here only holds the timer it shows.
            obj("TutorialProgressManager", active=False, components=[{"type": "TutorialProgressManager"}]),
            obj("DebugWindow", position=[0.6, 1.2, 1.5], components=[
                {"type": "TextMesh", "text": "DerrayCnt  0", "fontSize": 24},
                {"type": "DebugWindowManager", "derray": "DebugWindow", "tutorialP": "TutorialProgressManager"},
            ]),
            obj("Door", position=[0, 1.5, 8], components=[
                {"type": "BoxCollider", "isTrigger": True, "size": [3, 3, 0.5]},
                {"type": "TEMP_OpenDoor", "from": [0, 0, 0], "to": [0, 100, 0], "maxtime": 3, "speed": 0.1},
            ]),
        ]
    }


CHARACTERS = ["Mirt", "Pelva", "Orvy", "Selka", "Tovisa", "Quellin", "Brisca", "Gretholde", "Tamarika",
              "Dorvin", "Vaune", "Solvane", "Pexil", "Fenwyra", "Emmerl", "Zumbeli"]
FINGERS = ["Thumb", "Index", "Middle", "Ring", "Little"]
JOINTS = ["Proximal", "Intermediate", "Distal"]
# Bone-list order (the pose rows' and the exporter's columns) with the humanoid bone ids.
BONES = [("Hips", 0), ("Spine", 7), ("Chest", 8), ("UpperChest", 54), ("L_Shoulder", 11), ("L_UpperArm", 13),
         ("L_LowerArm", 15), ("L_Hand", 17), ("R_Shoulder", 12), ("R_UpperArm", 14), ("R_LowerArm", 16),
         ("R_Hand", 18), ("L_UpperLeg", 1), ("L_LowerLeg", 3), ("L_Foot", 5), ("L_Toes", 19), ("R_UpperLeg", 2),
         ("R_LowerLeg", 4), ("R_Foot", 6), ("R_Toes", 20), ("Neck", 9), ("Head", 10)]
for side, first in (("L", 24), ("R", 39)):
    for f, finger in enumerate(FINGERS):
        for j, joint in enumerate(JOINTS):
            BONES.append(("%s_%s%s" % (side, finger, joint), first + f * 3 + j))
assert len(BONES) == 52
# Each bone's parent in the rig and its place there (metres), for a character 1.5 m tall.
PARENT = {"Spine": "Hips", "Chest": "Spine", "UpperChest": "Chest", "Neck": "UpperChest", "Head": "Neck",
          "L_Shoulder": "UpperChest", "L_UpperArm": "L_Shoulder", "L_LowerArm": "L_UpperArm", "L_Hand": "L_LowerArm",
          "R_Shoulder": "UpperChest", "R_UpperArm": "R_Shoulder", "R_LowerArm": "R_UpperArm", "R_Hand": "R_LowerArm",
          "L_UpperLeg": "Hips", "L_LowerLeg": "L_UpperLeg", "L_Foot": "L_LowerLeg", "L_Toes": "L_Foot",
          "R_UpperLeg": "Hips", "R_LowerLeg": "R_UpperLeg", "R_Foot": "R_LowerLeg", "R_Toes": "R_Foot"}
PLACE = {"Hips": [0, 0.8, 0], "Spine": [0, 0.1, 0], "Chest": [0, 0.12, 0], "UpperChest": [0, 0.12, 0],
         "Neck": [0, 0.1, 0], "Head": [0, 0.08, 0],
         "L_Shoulder": [-0.04, 0.08, 0], "L_UpperArm": [-0.1, 0, 0], "L_LowerArm": [-0.24, 0, 0], "L_Hand": [-0.22, 0, 0],
         "R_Shoulder": [0.04, 0.08, 0], "R_UpperArm": [0.1, 0, 0], "R_LowerArm": [0.24, 0, 0], "R_Hand": [0.22, 0, 0],
         "L_UpperLeg": [-0.08, -0.05, 0], "L_LowerLeg": [0, -0.34, 0], "L_Foot": [0, -0.34, 0], "L_Toes": [0, -0.06, 0.1],
         "R_UpperLeg": [0.08, -0.05, 0], "R_LowerLeg": [0, -0.34, 0], "R_Foot": [0, -0.34, 0], "R_Toes": [0, -0.06, 0.1]}
for side, sign in (("L", -1), ("R", 1)):
    for f, finger in enumerate(FINGERS):
        for j, joint in enumerate(JOINTS):
            name = "%s_%s%s" % (side, finger, joint)
            PARENT[name] = "%s_Hand" % side if j == 0 else "%s_%s%s" % (side, finger, JOINTS[j - 1])
            PLACE[name] = [sign * (0.06 if j == 0 else 0.025), 0, 0.02 * (2 - f)] if j == 0 else [sign * 0.025, 0, 0]
FACE_SHAPES = 21
EYE_SHAPES = 8


def euler(x, y, z):
    """The engine's rotation of Euler angles in degrees: Z first, then X, then Y."""
    def axis(deg, v):
        h = math.radians(deg) / 2
        return (v[0] * math.sin(h), v[1] * math.sin(h), v[2] * math.sin(h), math.cos(h))

    def mul(a, b):
        ax, ay, az, aw = a
        bx, by, bz, bw = b
        return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
                aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)
    return mul(mul(axis(y, (0, 1, 0)), axis(x, (1, 0, 0))), axis(z, (0, 0, 1)))


def number(v):
    text = "%.7g" % v
    return "0" if text == "-0" else text


# The stored poses: name and Euler angles of the bones that move (the others stay straight).
POSES = [
    ("Tポーズ", {}),
    ("気をつけ", {"L_UpperArm": (0, 0, 75), "R_UpperArm": (0, 0, -75), "L_LowerArm": (0, 0, 5), "R_LowerArm": (0, 0, -5)}),
    ("手を振る", {"L_UpperArm": (0, 0, 75), "R_UpperArm": (0, 0, 60), "R_LowerArm": (0, -20, 70), "R_Hand": (0, 0, 10),
                 "Head": (0, 10, 0)}),
    ("ほうきに乗る", {"Spine": (15, 0, 0), "L_UpperLeg": (-70, 0, 0), "R_UpperLeg": (-70, 0, 0),
                     "L_LowerLeg": (80, 0, 0), "R_LowerLeg": (80, 0, 0), "L_UpperArm": (0, -40, 50),
                     "R_UpperArm": (0, 40, -50), "L_LowerArm": (0, -40, 0), "R_LowerArm": (0, 40, 0)}),
    ("にぎる", dict({"%s_%s%s" % (s, f, j): (0, 0, 70 if s == "L" else -70) for s in "LR" for f in FINGERS[1:] for j in JOINTS},
                 **{"L_ThumbProximal": (0, -30, 0), "R_ThumbProximal": (0, 30, 0)})),
]


def pose_rows(character_index):
    rows = []
    for p, (name, angles) in enumerate(POSES):
        # Each character leans a little its own way, so no two lists are alike.
        lean = (character_index % 5 - 2) * 2.0
        cells = []
        for bone, _ in BONES:
            x, y, z = angles.get(bone, (0, 0, 0))
            if bone == "Head":
                z += lean
            q = euler(x, y, z)
            cells.append("|".join(number(v) for v in list(q) + PLACE[bone]))
        # Authored numbers start at 10: rows are picked by place, never by this number.
        rows.append([str(10 * (p + 1)), name] + cells)
    return rows


FACES = [
    ("通常", [0] * 29),
    ("笑顔", [80, 60, 0, 0, 40, 0, 0, 20, 0, 0, 0, 0, 30, 0, 0, 0, 0, 10, 0, 0, 0, 70, 70, 0, 0, 0, 0, 0, 0]),
    ("怒り", [0, 0, 90, 70, 0, 0, 30, 0, 0, 50, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 60, 60, 0, 0, 0, 0]),
    ("驚き", [0, 0, 0, 0, 0, 100, 0, 0, 80, 0, 0, 0, 0, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 100, 0, 0]),
    ("悲しみ", [0, 0, 0, 0, 0, 0, 70, 50, 0, 0, 40, 0, 0, 0, 0, 30, 0, 0, 0, 0, 0, 30, 30, 0, 0, 0, 0, 40, 0]),
    ("照れ", [30, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 60, 0, 0, 0, 0, 50, 0, 0, 0, 100, 40, 40, 0, 0, 0, 0, 0, 0]),
    ("ウインク", [50, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 30]),
    ("目閉じ", [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 100, 0, 0, 0, 0, 0, 100]),
]


def face_rows():
    # Authored numbers from 1: presets are picked by place.
    return [[str(i + 1), name] + [str(w) for w in weights] for i, (name, weights) in enumerate(FACES)]


def rig(character, index):
    children_of = {}
    for bone, _ in BONES:
        children_of.setdefault(PARENT.get(bone), []).append(bone)

    def bone_obj(bone):
        return obj(bone, position=PLACE[bone], children=[bone_obj(c) for c in children_of.get(bone, [])])

    root_name = "Chara_" + character
    paths = {}

    def walk(bone, prefix):
        paths[bone] = prefix + "/" + bone
        for c in children_of.get(bone, []):
            walk(c, paths[bone])
    walk("Hips", "Characters/" + root_name)
    return obj(root_name, position=[(index % 8 - 3.5) * 1.2, 0, 3 + (index // 8) * 2], rotation=[0, 180, 0], components=[
        {"type": "Animator", "humanBoneIds": [b for _, b in BONES], "humanBones": [paths[n] for n, _ in BONES]},
    ], children=[
        bone_obj("Hips"),
        obj("Face", components=[{"type": "SkinnedMeshRenderer", "blendShapeCount": FACE_SHAPES}]),
        obj("Eye", components=[{"type": "SkinnedMeshRenderer", "blendShapeCount": EYE_SHAPES}]),
    ])


def pose_preview_scene():
    entries = [{"characterName": c, "characterModel": "Characters/Chara_" + c, "face_mesh": "Characters/Chara_%s/Face" % c,
                "eye_mesh": "Characters/Chara_%s/Eye" % c} for c in CHARACTERS]
    return {"objects": [
        obj("DevSceneManager", components=[{"type": "DevSceneManager"}]),
        obj("PoseTool", components=[
            {"type": "HumanoidMotionChanger", "humanoidPoseMasterData": "debug/poses", "CHARA_NAME": "Pelva", "ID": 2},
            {"type": "MotionChanger"},
            {"type": "BlendshapeChanger", "mirtImportBlendshapeList": "debug/faces/MirtFaceMorphe.csv",
             "characterMeshData": entries},
        ]),
        obj("Characters", children=[rig(c, i) for i, c in enumerate(CHARACTERS)]),
    ]}


def flight_viewer_scene():
    return {"objects": [obj("DevSceneManager", components=[{"type": "DevSceneManager"}]),
                        obj("FlightViewer", components=[{"type": "DebugFlightDateVisualizer"},
                                                         {"type": "DebugFlightRecorder"}])]}


UI_LAYER = 5
PANEL_ROWS = [("SPD", 0.12), ("ACC", 0.0), ("CTRL", -0.12)]
PANEL_BUTTONS = [("LevelDown10", "DOWN", True, -0.21), ("LevelDown", "DOWN", False, -0.12),
                 ("LevelUp", "UP", False, 0.12), ("LevelUp10", "UP", True, 0.21)]


def param_panel():
    rows = []
    for parameter, y in PANEL_ROWS:
        buttons = [obj(name, position=[x, 0, 0], components=[
            {"type": "BoxCollider", "size": [0.07, 0.07, 0.01]},
            {"type": "ParamSelectUIObject", "raceParameter": parameter, "level": level, "isTenTimes": large},
            {"type": "TextMesh", "text": ("+" if level == "UP" else "-") * (2 if large else 1), "fontSize": 18},
        ]) for name, level, large, x in PANEL_BUTTONS]
        for b in buttons:
            b["layer"] = UI_LAYER
        label = obj("Value", components=[{"type": "TextMesh", "text": parameter, "fontSize": 20},
                                          {"type": "ParamSelectUILevel", "raceParameter": parameter}])
        rows.append(obj("Row_" + parameter, position=[0, y, 0], children=buttons + [label]))
    # The panel (the manager's first child) shows only while the player points.
    return obj("ParamSelectUI", position=[0, 1.3, 1.2], components=[{"type": "ParamSelectUIManager", "layerMask": 1 << UI_LAYER}],
               children=[obj("Panel", active=False, children=rows)])


def cameras_scene():
    with open(os.path.join(ROOT, "FlightTest.json"), encoding="utf-8") as f:
        doc = json.load(f)
    doc["objects"] += [
        # Yaw, then pitch, then the lens, all at the rig's own place: the rig moves in the pitch's frame.
        obj("PVCameraRig", position=[0, 3, -6], components=[
            {"type": "PVCameraController", "moveSensitivity": 0.05, "mouseSensitivity": 2,
             "verRot": "PVCameraRig/VerRot", "horRot": "PVCameraRig/VerRot/HorRot"}],
            children=[obj("VerRot", children=[obj("HorRot", children=[
                obj("Lens", components=[{"type": "Camera", "depth": -2}])])])]),
        obj("MoveCameraRig", position=[4, 2, -4], components=[
            {"type": "MoveCamera", "eyeAnchor": "MoveCameraRig/EyeAnchor"}],
            children=[obj("EyeAnchor", position=[0, 1.6, 0], components=[{"type": "Camera", "depth": -3}])]),
        param_panel(),
    ]
    return doc


def headset_scene():
    return {"objects": [obj("DevSceneManager", components=[{"type": "DevSceneManager"}]),
                        obj("TestHMD", components=[{"type": "TestHMD"}])]}


SNAPSHOT_TEXTURE = "RT_TestRenderTexture"


def render_texture_scene():
    # The camera looks at a few shapes over a sky-blue clear; headless its picture is the clear
    # colour, a window's renderer may draw the shapes in.
    return {"objects": [
        obj("DevSceneManager", components=[{"type": "DevSceneManager"}]),
        obj("SnapshotCamera", position=[0, 1.5, -4], components=[
            {"type": "Camera", "clearFlags": 2, "backgroundColor": [0.32, 0.62, 0.88, 1.0], "depth": -5,
             "fieldOfView": 50, "targetTexture": SNAPSHOT_TEXTURE}]),
        obj("Shapes", children=[
            obj("Cube", position=[-1.2, 1.2, 0], rotation=[15, 30, 0],
                components=[bd.mesh_renderer("SM_Cube", "M_ThornBall")]),
            obj("Sphere", position=[0, 1.5, 0.5],
                components=[bd.mesh_renderer("SM_Sphere", "M_ShineBall")]),
            obj("Cylinder", position=[1.2, 1.2, 0],
                components=[bd.mesh_renderer("SM_Cylinder", "M_CourseRock")]),
        ]),
        obj("RenderTextureSnapshot", components=[{"type": "TestRenderTexture", "renderTexture": SNAPSHOT_TEXTURE}]),
    ]}


def dialogs_scene():
    return {"objects": [obj("DevSceneManager", components=[{"type": "DevSceneManager"}]),
                        obj("TestDialogActivate", components=[{"type": "TestDialogActivate"}])]}


def digit(name, x, sprite):
    return obj(name, position=[x, 0, 0], components=[bd.sprite_renderer(sprite)])


def digits_scene():
    hunt_digits = ["Num_1", "Num_10", "Num_100"]
    hunt = obj("HuntCountDisplay", position=[-0.4, 1.5, 2], children=[
        digit(n, 0.045 - 0.045 * i, "UI_HuntKillBoard_Num_0") for i, n in enumerate(hunt_digits)], components=[
        {"type": "SinglePlayHuntUINumDisplayInSprite",
         "numSpriteArray": ["UI_HuntKillBoard_Num_%d" % d for d in range(10)],
         "displayNumSpriteArray": ["HuntCountDisplay/" + n for n in hunt_digits],
         "allObjectParent": "HuntCountDisplay"}])
    # Hundredths' ones and tens, seconds' ones and tens, minutes' ones and tens, right to left.
    places = [("Num_0", 0.07), ("Num_1", 0.035), ("Num_2", -0.015), ("Num_3", -0.05), ("Num_4", -0.1), ("Num_5", -0.135)]
    time_children = [digit(n, x, "UI_LapTime_Num_0") for n, x in places] + [
        digit("Point", 0.01, "UI_LapTime_Point"), digit("Colon", -0.075, "UI_LapTime_Colon"),
        digit("Hyphen", 0.0, "UI_LapTime_Hyphen")]
    race = obj("RaceTimeDisplay", position=[0.4, 1.5, 2], children=time_children, components=[
        {"type": "SingleRaceTimeDisplayInSprite",
         "numSpriteArray": ["UI_LapTime_Num_%d" % d for d in range(10)],
         "displayNumSpriteArray": ["RaceTimeDisplay/" + n for n, _ in places],
         "colonSprite": "RaceTimeDisplay/Colon", "pointSprite": "RaceTimeDisplay/Point",
         "hyphenSprite": "RaceTimeDisplay/Hyphen"}])
    return {"objects": [
        obj("DevSceneManager", components=[{"type": "DevSceneManager"}]),
        hunt, race,
        obj("TestNumDisplayInSprite", components=[{"type": "TestNumDisplayInSprite",
                                                   "numDisplayInSprite": "HuntCountDisplay",
                                                   "timeDisplayInSprite": "RaceTimeDisplay"}]),
    ]}


def start_marker_scene():
    return {"objects": [
        obj("DevSceneManager", components=[{"type": "DevSceneManager"}]),
        # The start of a course: 2 m up, facing a little to the right.
        obj("PlayerStartPosition", position=[0, 2, -10], rotation=[0, 20, 0],
            components=[{"type": "PlayerStartPositionGizmo", "playerMesh": "SM_Broom_01_Bronze"}]),
        obj("ImpostorBake", components=[{"type": "QyxImpostorBake"}]),
    ]}


# The development scenes play no sounds of their own; the scene flow still loads a clip list.
DEV_SCENES = ["DevShortcuts", "DevPosePreview", "DevFlightViewer", "DevHeadsetEvents", "DevRenderTexture",
              "DevDialogs", "DevDigitDisplays", "DevStartMarker"]


def main():
    for scene in DEV_SCENES:
        write(os.path.join(ASSETS, "audio", scene + "_AC.json"), bd.silent_clips(scene))
    write(os.path.join(ROOT, "DevFlightViewer.json"), flight_viewer_scene())
    write(os.path.join(ROOT, "DevHeadsetEvents.json"), headset_scene())
    write(os.path.join(ROOT, "DevRenderTexture.json"), render_texture_scene())
    write(os.path.join(ROOT, "DevDialogs.json"), dialogs_scene())
    write(os.path.join(ROOT, "DevDigitDisplays.json"), digits_scene())
    write(os.path.join(ROOT, "DevStartMarker.json"), start_marker_scene())
    write(os.path.join(ROOT, "DevCameras.json"), cameras_scene())
    # The cameras scene flies with the flight test scene's sounds.
    with open(os.path.join(ASSETS, "audio", "FlightTest_AC.json"), encoding="utf-8") as f:
        clips = json.load(f)
    clips["name"] = "DevCameras_AC"
    write(os.path.join(ASSETS, "audio", "DevCameras_AC.json"), clips)
    write(os.path.join(ROOT, "release", "IS_GameInstance.json"), release_instance_scene())
    write(os.path.join(ROOT, "DevShortcuts.json"), shortcuts_scene())
    write(os.path.join(ROOT, "DevPosePreview.json"), pose_preview_scene())
    header = ["id", "MotionName"] + [b for b, _ in BONES]
    for i, c in enumerate(CHARACTERS):
        bd.write_csv(os.path.join(ASSETS, "debug", "poses", c + ".csv"), [header] + pose_rows(i))
    bd.write_csv(os.path.join(ASSETS, "debug", "faces", "MirtFaceMorphe.csv"),
                 [["id", "face_name"] + ["bs%d" % i for i in range(29)]] + face_rows())


if __name__ == "__main__":
    main()
