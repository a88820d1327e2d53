#!/usr/bin/env python3
"""Writes the title screen and avatar creation scenes in both languages:
  assets/scenes/MS_TitleScreen_ja_JP.json, MS_TitleScreen_en_US.json
  assets/scenes/MS_AvatarSelect_ja_JP.json, MS_AvatarSelect_en_US.json
Every pickable object stands on the pointer's layer (5) with a thin box collider, all of
them on planes facing the player so that no collider hides another from the wand.
Run from anywhere:  python3 tools/title_scenes.py
"""
import os

import broomdoc as bd
from broomdoc import UI_LAYER, obj

ROOT = os.path.join(bd.ASSETS, "scenes")
LOCALES = ("ja_JP", "en_US")
# Decibel values of the eleven volume steps; a new save holds 0 dB (step 10).
VOLUME_TABLE = [-80, -40, -30, -24, -18, -14, -10, -7, -4, -2, 0]


def text(name, position, string_id=None, size=0.5, extra=None):
    comps = [{"type": "TextMesh", "fontSize": size, "alignment": 1}]
    if string_id:
        comps.append({"type": "LocalizeText", "stringId": string_id})
    if extra:
        comps += extra
    return obj(name, position, comps)


def sprite(name, position, sprite_name, active=None, scale=None):
    return obj(name, position, [bd.sprite_renderer(sprite_name)], active=active, scale=scale)


def button_view(name, path, position, string_id, size=(0.5, 0.14, 0.02)):
    """A menu button: the collider on the button's own object, a label and a lock sprite."""
    return obj(name, position, [
        bd.box_collider(list(size)),
        {"type": "Animator"},
        {"type": "ButtonView", "animator": path, "labelText": path + "/Label", "lockSprite": path + "/Lock",
         "buttonCollider": path},
    ], [
        text("Label", [0, 0, -0.011], string_id, 0.4),
        sprite("Lock", [-size[0] / 2 + 0.04, 0, -0.012], "SP_Lock", active=False),
    ], layer=UI_LAYER)


def dialog_button(name, path, position, string_id):
    """A dialog button: its collider on a child named after the button."""
    return obj(name, position, [
        {"type": "Animator"},
        {"type": "DialogButtonView", "animator": path, "buttonCollider": path + "/" + name + "_Collider"},
    ], [
        obj(name + "_Collider", [0, 0, 0], [bd.box_collider([0.36, 0.12, 0.02])], layer=UI_LAYER),
        text("Label", [0, 0, -0.011], string_id, 0.4),
    ])


# ---- the title ----

PLANE = 2.5  # every title collider stands on z = 2.5


def title_panel():
    p = "Panel_Title"
    return obj(p, [0, 0, 0], children=[
        obj("Node_BtnStart", [0, 1.35, PLANE], [bd.box_collider([0.8, 0.2, 0.02]), {"type": "Animator"}],
            [text("Label", [0, 0, -0.011], "TITLE_MENU_START", 0.7)], layer=UI_LAYER),
        button_view("PF_UI_Button_Avatar", p + "/PF_UI_Button_Avatar", [-0.6, 1.0, PLANE], "TITLE_MENU_AVATAR"),
        button_view("PF_UI_Button_Option", p + "/PF_UI_Button_Option", [0, 1.0, PLANE], "TITLE_MENU_OPTION"),
        button_view("PF_UI_Button_Tutorial", p + "/PF_UI_Button_Tutorial", [0.6, 1.0, PLANE], "TITLE_MENU_TUTORIAL_MAIN"),
        text("Footer", [0, 0.55, PLANE], "TITLE_MENU_COPYRIGHT", 0.25),
    ])


def choice_row(row, y, label_id, choices, comment=None):
    """A label and two choices: each choice a collider node, its label and its check mark."""
    children = [text("STM_" + row, [-0.8, y, PLANE], label_id, 0.35)]
    for i, (node, stm, mark, string_id) in enumerate(choices):
        x = 0.0 + 0.6 * i
        children.append(obj(node, [x, y, PLANE], [bd.box_collider([0.5, 0.12, 0.02])], layer=UI_LAYER))
        children.append(text(stm, [x + 0.05, y, PLANE - 0.011], string_id, 0.35))
        children.append(sprite(mark, [x - 0.2, y, PLANE - 0.012], "SP_CheckMark"))
    if comment:
        children.append(text(comment[0], [0.3, y - 0.08, PLANE - 0.011], comment[1], 0.25))
    return obj("Row_" + row, [0, 0, 0], children=children)


VOLUME_ROWS = [("MasterVol", "TITLE_MENU_OPTION_VOLUME_MASTER", "masterVolumeText"),
               ("BGMVol", "TITLE_MENU_OPTION_VOLUME_BGM", "bgmVolumeText"),
               ("SEVol", "TITLE_MENU_OPTION_VOLUME_SE", "seVolumeText"),
               ("VoiceVol", "TITLE_MENU_OPTION_VOLUME_VOICE", "voiceVolumeText")]


def volume_row(key, label_id, y):
    return obj("Row_" + key, [0, 0, 0], children=[
        text("STM_" + key, [-0.8, y, PLANE], label_id, 0.35),
        obj("Cursor_Down_" + key, [0.0, y, PLANE], [bd.box_collider([0.14, 0.1, 0.02])], layer=UI_LAYER),
        text("STM_Value_" + key, [0.3, y, PLANE - 0.011], None, 0.35),
        obj("Cursor_Up_" + key, [0.6, y, PLANE], [bd.box_collider([0.14, 0.1, 0.02])], layer=UI_LAYER),
    ])


def option_panel():
    p = "Panel_Option"
    rows = [
        choice_row("Difficulty", 1.95, "TITLE_MENU_OPTION_DIFFICULTY",
                   [("Node_Normal", "STM_Normal", "SR_NormalCheckMark", "TITLE_MENU_OPTION_DIFFICULTY_NORMAL"),
                    ("Node_Hard", "STM_Hard", "SR_HardCheckMark", "TITLE_MENU_OPTION_DIFFICULTY_HARD")],
                   ("STM_DifficultyComment", "TITLE_MENU_OPTION_DIFFICULTY_HARD_OPEN_CONDITIONS")),
        choice_row("TextLanguage", 1.75, "TITLE_MENU_OPTION_TEXT_LANGUAGE",
                   [("Node_Japanese", "STM_Japanese", "SR_LanguageJp", "TITLE_MENU_OPTION_LANGUAGE_JAPANESE"),
                    ("Node_English", "STM_English", "SR_LanguageEn", "TITLE_MENU_OPTION_LANGUAGE_ENGLISH")]),
        choice_row("VoiceLanguage", 1.55, "TITLE_MENU_OPTION_VOICE_LANGUAGE",
                   [("Node_JapaneseVoice", "STM_JapaneseVoice", "SR_VoiceLanguageJp", "TITLE_MENU_OPTION_LANGUAGE_JAPANESE"),
                    ("Node_EnglishVoice", "STM_EnglishVoice", "SR_VoiceLanguageEn", "TITLE_MENU_OPTION_LANGUAGE_ENGLISH")]),
        choice_row("Hand", 1.35, "TITLE_MENU_OPTION_WAND_HAND",
                   [("Node_RightHand", "STM_RightHand", "SR_RightHandCheckMark", "TITLE_MENU_OPTION_HAND_RIGHT"),
                    ("Node_LeftHand", "STM_LeftHand", "SR_LeftHandCheckMark", "TITLE_MENU_OPTION_HAND_LEFT")],
                   ("STM_HandComment", "TITLE_MENU_OPTION_WAND_HAND_OPEN_CONDITIONS")),
    ]
    rows += [volume_row(key, label, 1.1 - 0.15 * i) for i, (key, label, _) in enumerate(VOLUME_ROWS)]
    rows.append(dialog_button("PF_UI_DialogBtn_OK", p + "/PF_UI_DialogBtn_OK", [-0.35, 0.4, PLANE], "MENU_LABEL_OK_CAPS"))
    rows.append(dialog_button("PF_UI_DialogBtn_Cancel", p + "/PF_UI_DialogBtn_Cancel", [0.35, 0.4, PLANE],
                              "MENU_LABEL_CANCEL"))
    return obj(p, [0, 0, 0], [{"type": "AudioSource", "spatialBlend": 1.0}], rows, active=False)


TUTORIAL_BUTTONS = [("PF_UI_Button_Opening", "TITLE_MENU_TUTORIAL_OPENING", "openingBtn")] + [
    (f"PF_UI_Button_Tutorial0{i}", f"TITLE_MENU_TUTORIAL_TUTORIAL0{i}", f"tutorial0{i}Btn") for i in range(1, 7)]


def tutorial_position(i):
    return [-0.4 + 0.8 * (i % 2), 1.8 - 0.25 * (i // 2), PLANE]


def tutorial_panel():
    p = "Panel_Tutorial"
    children = [text("STM_TutorialTitle", [0, 2.05, PLANE], "TITLE_MENU_TUTORIAL_MAIN", 0.5)]
    children += [button_view(n, p + "/" + n, tutorial_position(i), sid, (0.7, 0.18, 0.02))
                 for i, (n, sid, _) in enumerate(TUTORIAL_BUTTONS)]
    children.append(dialog_button("PF_UI_DialogBtn_Cancel", p + "/PF_UI_DialogBtn_Cancel", [0, 0.45, PLANE],
                                  "MENU_LABEL_CANCEL"))
    return obj(p, [0, 0, 0], children=children, active=False)


def title_logo():
    return obj("PF_TitleLogo", [0, 2.35, 3.0], [{
        "type": "LogoChanger", "isTitle": True, "TX_Logo_JP": "TX_Logo_JP", "title": "PF_TitleLogo/Title",
        "titleEf": "PF_TitleLogo/TitleEf", "titlePT": "PF_TitleLogo/TitlePT",
        "positionOffset": [0, -0.5, 0], "scaleOffset": [0.35, 0.35, 0.35]}], [
        sprite("Title", [0, 0, 0], "TX_Logo_EN"),
        obj("TitleEf", [0, 0, 0], [{"type": "SpriteMask", "sprite": "TX_Logo_EN"}]),
        obj("TitlePT", [0, 0, 0], [{"type": "SpriteMask", "sprite": "TX_Logo_EN"}]),
    ], layer=0)


def title_manager():
    o = "Panel_Option/"
    m = {
        "type": "TitleScreenManager",
        "objTitle": "Panel_Title", "objOption": "Panel_Option", "objTutorial": "Panel_Tutorial",
        "optionOKButton": o + "PF_UI_DialogBtn_OK", "optionCancelButton": o + "PF_UI_DialogBtn_Cancel",
        "tutorialCancelButton": "Panel_Tutorial/PF_UI_DialogBtn_Cancel",
        "avatarBtn": "Panel_Title/PF_UI_Button_Avatar", "optionBtn": "Panel_Title/PF_UI_Button_Option",
        "tutorialBtn": "Panel_Title/PF_UI_Button_Tutorial",
        "animatorStartBtn": "Panel_Title/Node_BtnStart", "footerText": "Panel_Title/Footer",
        "masterVolumeSetList": VOLUME_TABLE,
        "srNormalCheckMark": o + "Row_Difficulty/SR_NormalCheckMark",
        "srHardCheckMark": o + "Row_Difficulty/SR_HardCheckMark",
        "srLanguageJp": o + "Row_TextLanguage/SR_LanguageJp", "srLanguageEn": o + "Row_TextLanguage/SR_LanguageEn",
        "srVoiceLanguageJp": o + "Row_VoiceLanguage/SR_VoiceLanguageJp",
        "srVoiceLanguageEn": o + "Row_VoiceLanguage/SR_VoiceLanguageEn",
        "srRightHandCheckMark": o + "Row_Hand/SR_RightHandCheckMark",
        "srLeftHandCheckMark": o + "Row_Hand/SR_LeftHandCheckMark",
        "stmDifficulty": o + "Row_Difficulty/STM_Difficulty", "stmNormal": o + "Row_Difficulty/STM_Normal",
        "stmHard": o + "Row_Difficulty/STM_Hard", "colliderNormal": o + "Row_Difficulty/Node_Normal",
        "colliderHard": o + "Row_Difficulty/Node_Hard", "stmDifficultyComment": o + "Row_Difficulty/STM_DifficultyComment",
        "stmHand": o + "Row_Hand/STM_Hand", "stmLeftHand": o + "Row_Hand/STM_LeftHand",
        "stmRightHand": o + "Row_Hand/STM_RightHand", "colliderLeftHand": o + "Row_Hand/Node_LeftHand",
        "colliderRightHand": o + "Row_Hand/Node_RightHand", "stmHandComment": o + "Row_Hand/STM_HandComment",
    }
    for key, _, field in VOLUME_ROWS:
        m[field] = o + "Row_" + key + "/STM_Value_" + key
    for n, _, field in TUTORIAL_BUTTONS:
        m[field] = "Panel_Tutorial/" + n
    return obj("TitleScreenManager", [0, 0, 0], [m])


def title_scene():
    return {"objects": [title_manager(), title_logo(), title_panel(), option_panel(), tutorial_panel(),
                        obj("Backdrop", [0, 0, 6], [{"type": "MeshRenderer", "material": "M_TitleBackdrop"}], layer=2)]}


# ---- avatar creation ----

BODIES = ["gretholde", "pelva", "tamarika"]
HAIRS = ["Dreads", "SidePony", "Medium", "Wavy"]
SKINS = ["M_AvatarSkin_Light", "M_AvatarSkin_Medium", "M_AvatarSkin_Dark"]
PM = "AvatarSelectPhaseManager"
UI_Z = 1.6


def body_model(i):
    path = f"{PM}/PF_AvatarBody_{i}"
    return obj(f"PF_AvatarBody_{i}", [0, 0, 0], [
        {"type": "SkinnedMeshRenderer", "material": f"M_AvatarBody_{i}"},
        {"type": "AvatarBodyManager", "skinnedMeshRenderer": path, "skinMaterialArray": SKINS},
    ], active=False)


def hair_model(i):
    path = f"{PM}/PF_AvatarHair_{i}"
    return obj(f"PF_AvatarHair_{i}", [0, 0, 0], [
        {"type": "SkinnedMeshRenderer", "material": "M_AvatarSkin_Medium"},
        {"type": "AvatarHairManager", "skinRenderer": path, "hairMaterial": [f"M_AvatarHair_{HAIRS[i]}"],
         "skinMaterialArray": SKINS},
    ])


def phase_manager():
    comp = {
        "type": "AvatarSelectPhaseManager",
        "phaseRootObjectArray": ["Phase_Body", "Phase_Hair", "Phase_Color", "Phase_Confirm", "Phase_Original"],
        "buttonView_Next": "AvatarUI/Button_Next", "animator_NEXT": "AvatarUI/Button_Next",
        "animator_CANCEL": "AvatarUI/Parent", "STM_PhaseText": "AvatarUI/STM_PhaseText",
        "selectEffectTr": f"{PM}/SelectEffect",
        "avatarBodyArray": [f"{PM}/PF_AvatarBody_{i}" for i in range(3)],
        "avatarHairArray": [f"{PM}/PF_AvatarHair_{i}" for i in range(4)],
        "AvatarPreviewPointTr": "AvatarPreviewPoint", "backerOriginalAvatar": "BackerOriginalAvatar",
        "backerOriginalAvatarButton": "AvatarUI/BackerOriginalButton",
    }
    children = [body_model(i) for i in range(3)] + [hair_model(i) for i in range(4)]
    children.append(sprite("SelectEffect", [0, 0, 0], "SP_SelectCircle", active=False))
    return obj(PM, [0, 0, 0], [comp], children)


def ui_button(name, position, string_id, with_view):
    path = "AvatarUI/" + name
    comps = [{"type": "Animator"}]
    if with_view:
        comps.append({"type": "ButtonView", "animator": path, "labelText": path + "/Label",
                      "lockSprite": path + "/Lock", "buttonCollider": path + "/Collider"})
    children = [obj("Collider", [0, 0, 0], [bd.box_collider([0.4, 0.14, 0.02])], layer=UI_LAYER),
                text("Label", [0, 0, -0.011], string_id, 0.4)]
    if with_view:
        children.append(sprite("Lock", [-0.16, 0, -0.012], "SP_Lock", active=False))
    return obj(name, position, comps, children)


def avatar_ui():
    return obj("AvatarUI", [0, 0, 0], children=[
        text("STM_PhaseText", [0, 2.1, 2.6], "AVATAR_EXPLANATION_BODY", 0.5),
        ui_button("Button_Next", [0.6, 0.3, UI_Z], "AVATAR_UI_NEXT", True),
        ui_button("Parent", [-0.6, 0.3, UI_Z], "AVATAR_UI_PREVIOUS", False),
        ui_button("BackerOriginalButton", [0, 0.3, UI_Z], "AVATAR_UI_BACKER_ORIGINAL", False),
    ])


def body_phase():
    figures = [obj(f"AvatarSelectBlackBody_{b}", [-0.8 + 0.8 * i, 0.95, 2.6],
                   [bd.box_collider([0.4, 1.1, 0.05]), {"type": "MeshRenderer", "material": "M_BlackBody"}], layer=UI_LAYER)
               for i, b in enumerate(BODIES)]
    return obj("Phase_Body", [0, 0, 0], [{
        "type": "AvatarBodySelectPhase", "avatarSelectPhaseManager": PM,
        "blackBosyObjectArray": [f"Phase_Body/AvatarSelectBlackBody_{b}" for b in BODIES]}], figures, active=False)


def hair_phase():
    # The phase object is moved to (-0.75, 0, 3) when entered; its children are placed
    # around that point, the four styles at x -1.5, 0, 1.5 and 3.
    roots = []
    for b in range(3):
        copies = [obj(f"BaseBody_{b}_{h}", [-1.5 + 1.5 * h, 0, 0],
                      [{"type": "SkinnedMeshRenderer", "material": f"M_AvatarBody_{b}"}]) for h in range(4)]
        roots.append(obj(f"BaseBodies_{b}", [0, 0, 0], children=copies, active=False))
    pickables = [obj(f"PF_AvatarSelectHair_{h}", [-1.5 + 1.5 * i, 1.45, -0.3], [bd.box_collider([0.5, 0.45, 0.05])],
                     layer=UI_LAYER) for i, h in enumerate(HAIRS)]
    return obj("Phase_Hair", [-0.75, 0, 3], [{
        "type": "AvatarHairSelectPhase", "avatarSelectPhaseManager": PM,
        "hairBaseBodyRootArray": [f"Phase_Hair/BaseBodies_{b}" for b in range(3)],
        "headBaseRoot": "Phase_Hair/HeadBaseRoot",
        "hairObjectArray": [f"Phase_Hair/PF_AvatarSelectHair_{h}" for h in HAIRS]}],
        roots + [obj("HeadBaseRoot", [0, 0, 0])] + pickables, active=False)


def color_phase():
    skins = [obj(f"Selecter_Color_{s}", [-1.0 + 0.3 * i, 0.65, 2.0],
                 [bd.box_collider([0.22, 0.22, 0.02]), bd.sprite_renderer(f"SP_Skin_{s}")], layer=UI_LAYER)
             for i, s in enumerate(["Light", "Medium", "Dark"])]
    picker = obj("ColorPicker", [0.1, 1.9, 2.4], [{
        "type": "HueColorPickerManager", "colorPickerTr": "Phase_Color/ColorPicker/ColorPickerScreen",
        "selectorTr": "Phase_Color/ColorPicker/ColorPickerScreen/Selector",
        "pickerRenderer": "Phase_Color/ColorPicker/ColorPickerScreen",
        "colorPickerSlider": "Phase_Color/SpectrumBar"}], [
        obj("ColorPickerScreen", [0, 0, 0], [bd.box_collider([1, 1, 0.01], [0.5, -0.5, 0]),
                                             {"type": "MeshRenderer", "material": "M_HueColorPicker"}],
            [sprite("Selector", [0, -1, -0.0001], "SP_ColorSelector")], layer=UI_LAYER),
    ])
    bar = obj("SpectrumBar", [1.35, 1.4, 2.4], [{
        "type": "ColorPickerSlider", "spectramColorTr": "Phase_Color/SpectrumBar/SpectrumColor",
        "spectramHandlerTr": "Phase_Color/SpectrumBar/SpectrumHandle",
        "hueColorPickerManager": "Phase_Color/ColorPicker"}], [
        # The collider reaches a little past the bar's ends, so the handle can be dragged beyond them.
        obj("SpectrumColor", [0, 0, 0], [bd.box_collider([1, 1.1, 0.01]), bd.sprite_renderer("SP_HueBar")],
            layer=UI_LAYER, scale=[0.08, 0.92, 1]),
        sprite("SpectrumHandle", [0, -0.46, -0.001], "SP_HueHandle"),
    ])
    return obj("Phase_Color", [0, 0, 0], [{
        "type": "AvatarColorSelectPhase", "avatarSelectPhaseManager": PM,
        "avatarPosition": "Phase_Color/AvatarPosition", "colorPickerManager": "Phase_Color/ColorPicker"}],
        [obj("AvatarPosition", [-0.7, 0, 2.6])] + skins + [
            text("STM_SkinLabel", [-0.7, 0.85, 2.0], "AVATAR_LABEL_COLOR_SKIN", 0.35),
            text("STM_HairLabel", [0.6, 2.0, 2.4], "AVATAR_LABEL_COLOR_HAIR", 0.35), picker, bar], active=False)


def avatar_scene():
    return {"objects": [
        obj("AvatarSelectSceneManager", [0, 0, 0], [{"type": "AvatarSelectSceneManager", "avatarSPM": PM}]),
        phase_manager(),
        avatar_ui(),
        body_phase(), hair_phase(), color_phase(),
        obj("Phase_Confirm", [0, 0, 0], [{"type": "AvatarConfirmationPhase", "avatarSelectPhaseManager": PM}],
            active=False),
        obj("Phase_Original", [0, 0, 0], [{"type": "AvatarOriginalSelectPhase", "avatarSelectPhaseManager": PM}],
            active=False),
        obj("AvatarPreviewPoint", [0, 0, 2.4]),
        obj("BackerOriginalAvatar", [0, 0, 2.4], [{"type": "SkinnedMeshRenderer", "material": "M_BackerOriginal"}],
            active=False),
    ]}


def write(name, doc):
    bd.write_json(os.path.join(ROOT, name + ".json"), doc, indent=1)


def main():
    for loc in LOCALES:
        write("MS_TitleScreen_" + loc, title_scene())
        write("MS_AvatarSelect_" + loc, avatar_scene())


if __name__ == "__main__":
    main()
