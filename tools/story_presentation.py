"""The talk scenes' presentation, for tools/story_script.py: the speech windows' pool, the
talk audio with each character's face, voice position and blink controller, and what the
characters carry beside their animator."""

import broomdoc as bd

WINDOWS = "AdvWindowsManager"
WINDOW_COUNT = 2
# Anchors of a popped-out window by side of the view: right, up, left, down, none.
POP_OUT_ANCHORS = [[0.45, 0, 0], [0, 0.3, 0], [-0.45, 0, 0], [0, -0.3, 0], [0, 0, 0]]
# The popped-out bubble rests this far before the view.
POP_OUT_DISTANCE = 1.2
# The window body rests above the speaker's stand point and flies up as it closes.
BODY_HEIGHT = 1.75
LEAVE_HEIGHT = 2.3
# Ids 1 to 8 move their mouths; every speaker has a voice position at head height.
LIP_SYNC_IDS = range(1, 9)
HEAD_HEIGHT = {8: 1.0, 9: 0.8, 10: 0.6}
OWN_BROOM_SEAT = {8: [0, 0.35, 0.05], 9: [0, 0.3, 0.05]}
FACE_CHILD = "Face"


def speech_window(k):
    root = "%s/Window_%d" % (WINDOWS, k)
    insight = root + "/InSight"
    return {
        "name": "Window_%d" % k,
        "components": [{
            "type": "AdvWindowController", "charaName": root + "/Body/Name", "talkText": root + "/Body/Text",
            "charaIcon": root + "/Body/Icon", "appearFrom": root + "/AppearFrom",
            "disappearTo": root + "/DisappearTo", "windowsTransform": root + "/Body",
            "inSighySightChecker": insight, "keyIcon": root + "/Body/KeyIcon",
            "keyIconRenderers": [root + "/Body/KeyIcon/Quest"], "easingDuration": 0.3}],
        "children": [
            {"name": "AppearFrom", "position": [0, BODY_HEIGHT, 0]},
            {"name": "DisappearTo", "position": [0, LEAVE_HEIGHT, 0]},
            {"name": "Body", "position": [0, BODY_HEIGHT, 0], "scale": [0, 0, 0], "children": [
                {"name": "Frame", "components": [bd.sprite_renderer("SP_AdvWindow_Frame")]},
                {"name": "Icon", "position": [-0.32, 0.05, 0], "components": [{"type": "SpriteRenderer"}]},
                {"name": "Name", "position": [-0.2, 0.1, 0], "components": [{"type": "TextMesh", "fontSize": 0.05}]},
                {"name": "Text", "position": [-0.2, 0.02, 0], "components": [
                    {"type": "TextMesh", "fontSize": 0.04, "readingSpeed": 20, "fastReadingSpeed": 120}]},
                {"name": "KeyIcon", "position": [0.3, -0.08, 0], "components": [
                    {"type": "KeyIcon", "keyIconQuest": root + "/Body/KeyIcon/Quest",
                     "keyIconGamePad": root + "/Body/KeyIcon/GamePad"}],
                 "children": [
                     {"name": "Quest", "components": [bd.sprite_renderer("SP_KeyIcon_Trigger")]},
                     {"name": "GamePad", "components": [bd.sprite_renderer("SP_KeyIcon_GamePad")]}]}]},
            {"name": "InSight", "components": [
                {"type": "Animator", "parameters": [{"name": "isOpen", "type": "Bool"}]},
                {"type": "InSightChecker", "advUIAnim": insight, "arrowRect": insight + "/PopOut/ToPopOut/Arrow",
                 "mainCamera": WINDOWS + "/ViewPanel", "target": root + "/Body", "inThreshold": 0.95,
                 "outThreshold": 0.85, "pConst": insight + "/PopOut", "_outsight": insight + "/PopOut/ToPopOut"}],
             "children": [
                 {"name": "PopOut", "components": [
                     {"type": "ParentConstraint", "sources": [WINDOWS + "/ViewPanel"], "sourceWeights": [1],
                      "translationOffsets": [[0, 0, POP_OUT_DISTANCE]], "weight": 1}],
                  "children": [
                      {"name": "ToPopOut", "components": [
                          {"type": "SwitchOutSightPositon", "positons": POP_OUT_ANCHORS, "duration": 0.33}],
                       "children": [
                           {"name": "Bubble", "components": [bd.sprite_renderer("SP_AdvWindow_PopOut")]},
                           {"name": "Arrow", "components": [bd.sprite_renderer("SP_AdvWindow_Arrow")]}]}]}]}]}


def windows_template(cast):
    icons = ["SP_AdvIcon_" + tag for cid, key, tag, *_ in cast if cid > 0]
    return {
        "name": WINDOWS,
        "components": [{"type": "AdvWindowsManager",
                        "controllers": ["%s/Window_%d" % (WINDOWS, k) for k in range(1, WINDOW_COUNT + 1)],
                        "_checkers": ["%s/Window_%d/InSight" % (WINDOWS, k) for k in range(1, WINDOW_COUNT + 1)],
                        "icons": icons}],
        "children": [{"name": "ViewPanel", "components": [{"type": "CameraConstraint"}]}] +
                    [speech_window(k) for k in range(1, WINDOW_COUNT + 1)]}


# The point at a character's eyes that others turn to ("look Quib" in the script).
LOOK_POINT = "LookAt_"


def character_name(tag):
    return "PF_AdvCharacter_" + tag


def audio_object(cast):
    """The scene's TalkAudioManager: tables by character id - 1 over the characters the scene
    instances from their templates."""
    speakers = [(cid, tag) for cid, key, tag, *_ in cast if cid > 0]
    return {"name": "TalkAudioManager", "components": [{
        "type": "TalkAudioManager",
        "faceMeshArray": ["%s/%s" % (character_name(tag), FACE_CHILD) for cid, tag in speakers if cid in LIP_SYNC_IDS],
        "voicePositionArray": ["%s/VoicePosition" % character_name(tag) for cid, tag in speakers],
        "blinkControllerArray": [character_name(tag) for cid, tag in speakers if cid in LIP_SYNC_IDS]}]}


# Ids 1 to 7 turn their heads to whom they listen to, twisting the chest a little.
LOOK_AT_IDS = range(1, 8)
# The race witches' rig: the bones the talk's look-at twists.
CHEST_BONES = {"Chest": (8, "root/lowerbody/waist_2/upperbody"),
               "UpperChest": (54, "root/lowerbody/waist_2/upperbody/upperbody01")}
# The states a character idles in, where it takes a break now and then.
IDLE_STATES = ["Idle"]


def character_parts(cid, name):
    """What a talk character carries beside its animator and meshes: (components, children,
    animator additions)."""
    components = []
    animator = {"playOnEnable": IDLE_STATES[0], "stateLengths": {state: 4.0 for state in IDLE_STATES}}
    if cid in LIP_SYNC_IDS:
        components.append({"type": "BlinkController", "blinkInterval": 6.0, "probability": 0.1,
                           "talkingCheckInterval": 0.1})
        components.append({"type": "RandomBreakMotion", "states": IDLE_STATES, "interval": 6.0, "probability": 0.1})
    if cid in LOOK_AT_IDS:
        animator["humanBoneIds"] = [bone_id for bone_id, path in CHEST_BONES.values()]
        animator["humanBones"] = ["%s/%s" % (name, path) for bone_id, path in CHEST_BONES.values()]
        components.append({"type": "HeadLookIKController", "lowerChestWeight": 0.3, "upperChestWeight": 0.5,
                           "chestUpperVector": [-1, 0, 0]})
    children = [{"name": "VoicePosition", "position": [0, HEAD_HEIGHT.get(cid, 1.5), 0]},
                {"name": LOOK_POINT + name[len("PF_AdvCharacter_"):], "position": [0, HEAD_HEIGHT.get(cid, 1.5), 0]}]
    if cid in OWN_BROOM_SEAT:
        # Where a timeline hangs a broom on the small ones (the witches' rig has its own).
        children.append({"name": "BroomPosition", "position": OWN_BROOM_SEAT[cid]})
    return components, children, animator


ANIMATOR_PARAMETERS = [{"name": "Blink", "type": "Trigger"}, {"name": "Talking", "type": "Bool"},
                       {"name": "RandomTrigger", "type": "Trigger"}]

DONT_TOUCH = "PF_CharacterDontTouchManager"


def dont_touch_template():
    # The lowest eye height a seated player still sees the scene from.
    return {"name": DONT_TOUCH, "components": [
        {"type": "CharacterDontTouchManager", "touchDistance": 0.1, "ngHightOffset": 0.6}]}

# Quib's vowels drive blend shapes up to 19.
FACE_BLEND_SHAPES = 20
