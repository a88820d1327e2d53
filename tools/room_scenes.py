#!/usr/bin/env python3
"""Writes the private room's documents: the room master scene in both languages, the four
lighting scenes, the accessory model templates and the room's view templates (broom info
panel, accessory info panel, item icon).

    assets/scenes/MS_MyRoom_<locale>.json
    assets/scenes/SC_MyRoom_LIGHTING_0<n>_<name>.json
    assets/templates/room/mods/PF_Mod_<nn>_<name>.json
    assets/templates/room/PF_<view>.json

Later room features (mascot, stage map, shop, customisation, online menu) extend the room
through the builders below; run the tool again after changing it and commit its output."""
import csv
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import broomdoc as bd  # noqa: E402
import room_scenes_customize  # noqa: E402
import room_scenes_map  # noqa: E402
import room_scenes_online  # noqa: E402
import room_scenes_quib  # noqa: E402
import room_scenes_shop  # noqa: E402

ASSETS = bd.ASSETS

LOCALES = ("ja_JP", "en_US")
UI_LAYER = bd.UI_LAYER  # the pointers' interface layer: every button's collider
QUIB_LAYER = 13       # the mascot's parts (head pointer)
ROOM_OBJECT_LAYER = 14  # the room's selectable objects (wand pointer)

# Tutorial videos of the room dialog, by index: first visit, story, customisation, shop, online.
TUTORIAL_VIDEOS = [("MyRoom", 14.0), ("SinglePlay", 18.0), ("BroomCustomization", 20.0), ("Shop", 16.0),
                   ("MultiPlay", 15.0)]

LIGHTINGS = [("01_Morning", 0, (1.0, 0.95, 0.85), 1.1, 0.2), ("02_Noon", 1, (1.0, 1.0, 1.0), 1.3, 0.0),
             ("03_Sunset", 2, (1.0, 0.7, 0.45), 0.9, 0.6), ("04_Night", 3, (0.55, 0.6, 0.9), 0.4, 1.0)]

# The room's selectable objects: name, component (None: its feature fills it in), title and
# description text ids, position.
ROOM_OBJECTS = [
    ("SinglePlayObject", "SinglePlayObject", "MENU_MYROOM_SINGLE_PLAY_TITLE", "MENU_MYROOM_SINGLE_PLAY_DESCRIPTION", [0, 1.2, 2.5]),
    ("ShopObject", None, "MENU_MYROOM_SHOP_TITLE", "MENU_MYROOM_SHOP_DESCRIPTION", [2.2, 1.2, 1.2]),
    ("BroomCustomizationObject", None, "MENU_MYROOM_BROOM_CUSTOMIZATION_TITLE",
     "MENU_MYROOM_BROOM_CUSTOMIZATION_DESCRIPTION", [-2.2, 1.2, 1.2]),
    ("MultiPlayObject", "MultiPlayObject", "MENU_MYROOM_MULTI_PLAY_TITLE", "MENU_MYROOM_MULTI_PLAY_DESCRIPTION",
     [2.2, 1.2, -1.2]),
    ("AvatarObject", "AvatarObject", "MENU_MYROOM_AVATAR_TITLE", "MENU_MYROOM_AVATAR_DESCRIPTION", [-2.2, 1.2, -1.2]),
    ("GalleryObject", "GalleryObject", "MENU_MYROOM_GALLERY_TITLE", "MENU_MYROOM_GALLERY_DESCRIPTION", [0, 1.2, -2.5]),
]
OPEN_SECONDS = 0.6
CLOSE_SECONDS = 0.4

MENU_OBJECTS = ["Bookshelf", "Lamp", "Plant", "Clock"]
ROOM_MODEL_PARTS = [("Floor", "M_MyRoom_Floor"), ("Wall", "M_MyRoom_Wall"), ("Ceiling", "M_MyRoom_Ceiling"),
                    ("Window", "M_MyRoom_Window")]

BROOM_COUNT = 19
ACCESSORY_COUNT = 15
SKILL_ICON_COUNT = 9   # 0: no skill, then the battle skills' ids
GAUGE_SEGMENTS = 6
SLOT_ICONS = 3         # 3, 4 and 5 slots
RANKS = 5

BROOM_INFO_FORMAT = {
    "ja_JP": "スピード　　：{0}\nかそく　　　：{1}\nハンドリング：{2}",
    "en_US": "Speed       : {0}\nAcceleration: {1}\nHandling    : {2}",
}


def broom_templates():
    folder = os.path.join(ASSETS, "templates", "race", "brooms")
    names = sorted(f[:-5] for f in os.listdir(folder) if f.startswith("PF_Broom_") and f[9:11].isdigit())
    assert len(names) == BROOM_COUNT, names
    return [f"templates/race/brooms/{n}" for n in names]


def accessories():
    with open(os.path.join(ASSETS, "data", "Accessories.csv"), encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    assert len(rows) == ACCESSORY_COUNT
    # "Gem_01_Altair" -> "PF_Mod_01_Altair"
    return [(int(r["ID"]), "PF_Mod_" + r["accessoryName"].split("_", 1)[1]) for r in rows]


def text_pair(name, position=None, text=""):
    """A plain and a rich-text mesh of one text; returns the two objects."""
    plain = {"name": name, "components": [{"type": "TextMesh", "richText": False}]}
    rich = {"name": name + "Rich", "components": [{"type": "TextMesh"}]}
    if position:
        plain["position"] = position
        rich["position"] = position
    return [plain, rich]


def pair_refs(key, path):
    return {key: path, key + "Rich": path + "Rich"}


def sprites(prefix, count, start=0):
    return [f"{prefix}_{i:02d}" for i in range(start, start + count)]


def localised_label(name, string_id, position):
    return {"name": name, "position": position,
            "components": [{"type": "TextMesh"}, {"type": "LocalizeText", "stringId": string_id}]}


def button(name, position, with_highlight=True, size=(0.2, 0.08, 0.02)):
    """A pressable plate: the collider on the interface layer two levels below the button."""
    frame = {"name": "Frame", "children": [
        {"name": "Hit", "layer": UI_LAYER,
         "components": [{"type": "BoxCollider", "size": list(size)}, {"type": "SpriteRenderer"}]}]}
    children = [frame]
    if with_highlight:
        children.append({"name": "OnImage", "active": False, "components": [{"type": "SpriteRenderer"}]})
    return {"name": name, "position": position, "children": children}


def tutorial_focus(name, path, position):
    """The marker a room tutorial opens over the part it points at."""
    return {"name": name, "position": position, "active": False, "components": [
        {"type": "Animator", "stateLengths": {"Open": 0.3, "Loop": 1.0, "Close": 0.3}},
        {"type": "TutorialFocus", "animator": path}]}


def room_object(name, component, title, description, position):
    path = name
    close = button("CloseButton", [0, -0.6, -0.3], with_highlight=False)
    close["components"] = [
        {"type": "Animator", "stateLengths": {"Open": 0.3, "Close": 0.3}},
        {"type": "DialogButtonView", "animator": f"{path}/CloseButton", "buttonCollider": f"{path}/CloseButton/Frame/Hit"},
    ]
    comps = [
        {"type": "BoxCollider", "size": [1.2, 1.2, 1.2]},
        {"type": "Animator", "stateLengths": {"MyRoomContentOpen": OPEN_SECONDS, "MyRoomContentClose": CLOSE_SECONDS}},
        {"type": "AnimationPlayer", "animator": path},
    ]
    if component:
        c = {"type": component, "animationPlayer": path, "titleRootObject": f"{path}/Title",
             "uxRootObject": f"{path}/UX", "menuVFX": f"{path}/MenuVFX", "closeButton": f"{path}/CloseButton"}
        if component == "SinglePlayObject":
            c["selectMapSceneManager"] = room_scenes_map.ROOT
        if component == "MultiPlayObject":
            c.update({"multiIconSpriteRenderer": f"{path}/Icon", "comingSoonSprite": "SP_MyRoom_MultiPlay_ComingSoon"})
            c.update(pair_refs("overviewText", f"{path}/Title/Overview"))
        comps.append(c)
    children = [
        {"name": "Title", "position": [0, 0.9, 0], "children": [
            localised_label("TitleText", title, [0, 0, 0])] +
            [dict(o, components=o["components"] + [{"type": "LocalizeText", "stringId": description}])
             for o in text_pair("Overview", [0, -0.15, 0])]},
        {"name": "UX", "active": False},
        {"name": "MenuVFX", "components": [{"type": "ParticleSystem"}]},
        {"name": "Icon", "components": [bd.sprite_renderer(f"SP_MyRoom_{name}_Icon")]},
        close,
    ]
    return {"name": name, "layer": ROOM_OBJECT_LAYER, "position": position, "components": comps, "children": children}


def quib_parts(locale):
    """The mascot's three parts, its light and its ring (the mascot's controller comes later)."""
    root = "Quib"
    sidereal = {"name": "SiderealMenu", "layer": QUIB_LAYER, "position": [0, 0.25, 0],
                "components": [{"type": "SphereCollider", "radius": 0.08},
                               {"type": "SiderealMenuQuibPart", "textTitleRenderer": f"{root}/SiderealMenu/TextTitle",
                                "textBodyRenderer": f"{root}/SiderealMenu/TextBody"}],
                "children": [{"name": "TextTitle", "components": [{"type": "MeshRenderer"}]},
                             {"name": "TextBody", "components": [{"type": "MeshRenderer"}]}]}
    info_path = f"{root}/PlayerInfo"
    info = {"name": "PlayerInfo", "layer": QUIB_LAYER, "position": [0.25, 0.1, 0],
            "components": [{"type": "SphereCollider", "radius": 0.08},
                           dict({"type": "PlayerInfoQuibPart", "tutorialFocus": f"{info_path}/TutorialFocus"},
                                **pair_refs("moneyText", f"{info_path}/Money"),
                                **pair_refs("magicStoneText", f"{info_path}/MagicStone"),
                                **pair_refs("timeText", f"{info_path}/Clock"))],
            "children": text_pair("Money", [0, 0.04, 0]) + text_pair("MagicStone", [0, 0, 0]) +
            text_pair("Clock", [0, -0.04, 0]) +
            [{"name": "TutorialFocus", "active": False,
              "components": [{"type": "Animator"}, {"type": "TutorialFocus", "animator": f"{info_path}/TutorialFocus"}]}]}
    status_path = f"{root}/BroomStatus"
    status = {"name": "BroomStatus", "layer": QUIB_LAYER, "position": [-0.25, 0.1, 0],
              "components": [{"type": "SphereCollider", "radius": 0.08},
                             dict({"type": "BroomStatusQuibPart", "InfoTextFormat": BROOM_INFO_FORMAT[locale],
                                   "broomParent": f"{status_path}/BroomParent"},
                                  **pair_refs("infoText", f"{status_path}/Info"))],
              "children": text_pair("Info", [0, -0.08, 0]) + [{"name": "BroomParent", "scale": [0.1, 0.1, 0.1]}]}
    light = {"name": "QuibLight", "components": [
        {"type": "QuibLightController", "innerLight": f"{root}/QuibLight/InnerLight",
         "outerLight": f"{root}/QuibLight/OuterLight"}],
        "children": [{"name": "InnerLight", "components": [{"type": "SkinnedMeshRenderer", "material": "M_QuibLight_Inner"}]},
                     {"name": "OuterLight", "components": [{"type": "SkinnedMeshRenderer", "material": "M_QuibLight_Outer"}]}]}
    ring = {"name": "QuibDecoLing", "components": [
        {"type": "Animator", "stateLengths": {"Open": 0.4, "Close": 0.4}},
        {"type": "QuibDecoLing", "animator": f"{root}/QuibDecoLing"}]}
    return {"name": root, "position": [0.3, 1.2, 0.5], "children": [sidereal, info, status, light, ring]}


def master_scene(locale):
    manager = "MyRoomSceneManager"
    model = {"name": "PF_MyRoomModel", "children": [
        {"name": part, "components": [{"type": "MeshRenderer", "material": material}]}
        for part, material in ROOM_MODEL_PARTS]}
    menu = {"name": "MenuObjects", "children": [
        {"name": m, "position": [-1.5 + i, 0.8, 2.8], "components": [{"type": "MeshRenderer", "material": f"M_MyRoom_{m}"}]}
        for i, m in enumerate(MENU_OBJECTS)]}
    videos = {loc: [{"name": f"Movie_MyRoom_Tutorial_{i:02d}_{n}_{loc}", "length": length}
                    for i, (n, length) in enumerate(TUTORIAL_VIDEOS)] for loc in LOCALES}
    parts = quib_parts(locale)
    bracelet_mascot = room_scenes_quib.mascot(parts)
    hand_menu_path = "MyRoomGlobalMenu"
    # Within arm's reach but far enough from the wand's tip to be aimed at comfortably.
    title_button = button("GoTitleButton", [0, 0, 0], size=(0.36, 0.12, 0.02))
    title_button["components"] = [{"type": "MenuButton", "onImageSprite": f"{hand_menu_path}/Root/GoTitleButton/OnImage",
                                   "buttonCollider": f"{hand_menu_path}/Root/GoTitleButton/Frame/Hit",
                                   "text": f"{hand_menu_path}/Root/GoTitleButton/Label"}]
    title_button["children"].append(localised_label("Label", "LABEL_GO_TO_TITLE", [0, 0, -0.01]))
    hand_menu = {"name": hand_menu_path, "components": [
        {"type": "MyRoomGlobalMenuController", "rootTransform": f"{hand_menu_path}/Root",
         "goTitleMenuButton": f"{hand_menu_path}/Root/GoTitleButton", "distanceCameraToUI": 1.2}],
        "children": [{"name": "Root", "active": False, "children": [title_button]}]}
    objects = [
        {"name": manager, "components": [{
            "type": "MyRoomSceneManager", "playerStartPosition": "PlayerStartPosition",
            "myRoomScaleEffectController": "MyRoomScaleEffectController", "myRoomDialogManager": "MyRoomDialogManager",
            "dialogTransform": "DialogTransform", "quibController": "Quib",
            "selectMapSceneManager": room_scenes_map.ROOT,
            "richTextMeshes": [f"{o[0]}/Title/OverviewRich" for o in ROOM_OBJECTS]}]},
        # The dialog anchor's placement assumes the player stands at the origin.
        {"name": "PlayerStartPosition", "position": [0, 0, 0]},
        {"name": "DialogTransform", "position": [0, 1.1, 1]},
        {"name": "MyRoomDialogManager", "components": [{
            "type": "MasterSceneDialogManager", "PF_Dialog": "templates/PF_Dialog",
            "videoClip_ja_JP_List": videos["ja_JP"], "videoClip_en_US_List": videos["en_US"]}]},
        {"name": "MyRoomScaleEffectController", "components": [{
            "type": "MyRoomScaleEffectController", "effectTexture": "T_MyRoomEffect_Stars",
            "effectColor": [0.55, 0.75, 1.0, 1.0],
            "menuObjectArray": [f"MenuObjects/{m}" for m in MENU_OBJECTS]}]},
        model,
        menu,
        {"name": "PostProcessVolume", "components": [{"type": "PostProcessVolume"}]},
        hand_menu,
        {"name": "BroomInstantiateHelper", "components": [
            {"type": "BroomInstantiateHelper", "broomTemplates": broom_templates()}]},
        {"name": "ModInstantiateHelper", "components": [
            {"type": "ModInstantiateHelper",
             "modTemplates": [f"templates/room/mods/{name}" for _, name in accessories()]}]},
        parts,
        bracelet_mascot,
        room_scenes_map.stage_map(),
    ] + [room_object(*o) for o in ROOM_OBJECTS]
    room_scenes_shop.extend_room(objects, locale, sys.modules[__name__])
    room_scenes_customize.extend_room(objects, locale, sys.modules[__name__])
    room_scenes_online.extend_room(objects, locale, sys.modules[__name__])
    room_scenes_quib.link_room_objects(objects)
    # The room always loads with one of its four lighting scenes.
    return {"childScenes": {"required": True, "accepts": ["SC_MyRoom_LIGHTING_*"]}, "objects": objects}


def lighting_scene(suffix, type_value, colour, intensity, lamp):
    directional, point = 1, 2
    lights = [("Sun", directional, intensity), ("Fill", point, intensity * 0.5), ("Lamp_Light", point, lamp)]
    name = "MyRoomChildSceneManager"
    return {"objects": [
        {"name": name, "components": [
            {"type": "MyRoomChildSceneManager", "lightingType": type_value},
            {"type": "MyRoomLightingManager", "lights": [f"Lights/{n}" for n, _, _ in lights], "lampLight": "Lamp"}]},
        {"name": "Lights", "children": [
            {"name": n, "components": [{"type": "Light", "lightType": kind, "color": list(colour) + [1.0], "intensity": i}]}
            for n, kind, i in lights]},
        {"name": "Lamp", "position": [1.5, 1.0, 2.5],
         "components": [{"type": "MeshRenderer", "material": f"M_MyRoom_Lamp_{suffix}"}]},
    ]}


def accessory_template(accessory_id, name):
    return {"name": name, "children": [
        {"name": "Mesh", "components": [bd.mesh_renderer(f"SM_{name[3:]}", f"M_{name[3:]}", material_first=True)]}]}


def gauge(name, position):
    segs = [{"name": f"Segment_{i}", "position": [0.03 * i, 0, 0],
             "components": [bd.sprite_renderer(f"SP_Gauge_Segment_{i}")]} for i in range(GAUGE_SEGMENTS)]
    return {"name": name, "position": position, "children": text_pair("StatusName") + segs}


def gauge_refs(root, name):
    return [f"{root}/{name}/Segment_{i}" for i in range(GAUGE_SEGMENTS)]


def rank_view(path):
    return {"name": "Rank", "components": [
        {"type": "SpriteRenderer"},
        {"type": "RankIconView", "spriteRenderer": f"{path}/Rank", "rankSprites": sprites("SP_Rank", RANKS, 1)}]}


def skill_icon(path):
    return {"name": "SkillIcon", "components": [
        {"type": "SpriteRenderer"},
        {"type": "SkillIconView", "skillSpriteRenderer": f"{path}/SkillIcon", "skillSprites": sprites("SP_Skill", SKILL_ICON_COUNT)}]}


def mod_icon(path):
    return {"name": "ModIcon", "components": [
        {"type": "SpriteRenderer"},
        {"type": "ModIconView", "modSpriteRenderer": f"{path}/ModIcon", "modSprites": sprites("SP_Mod", ACCESSORY_COUNT + 1)}]}


def broom_info_view():
    root = "PF_BroomInfoView"
    name_path = f"{root}/NameLine"
    name_line = {"name": "NameLine", "components": [dict(
        {"type": "BroomNameView", "rankView": f"{name_path}/Rank",
         "slotIcons": [f"{name_path}/Slots_{n}" for n in range(3, 3 + SLOT_ICONS)]},
        **pair_refs("broomNameText", f"{name_path}/Name"), **pair_refs("pageText", f"{name_path}/Page"))],
        "children": text_pair("Name") + text_pair("Page") + [rank_view(name_path)] +
        [{"name": f"Slots_{n}", "components": [bd.sprite_renderer(f"SP_Slot_{n}")]}
         for n in range(3, 3 + SLOT_ICONS)]}
    gauges = [gauge("Speed", [0, -0.1, 0]), gauge("Acceleration", [0, -0.15, 0]), gauge("Handling", [0, -0.2, 0])]
    faders = []
    for i in range(5):
        path = f"{root}/Skills/Fader_{i}"
        faders.append({"name": f"Fader_{i}", "position": [0.06 * i, 0, 0], "components": [
            {"type": "ModSkillIconFader", "modIconView": f"{path}/ModIcon", "skillIconView": f"{path}/SkillIcon"}],
            "children": [mod_icon(path), skill_icon(path)]})
    components = [{"type": "BroomInfoView", "broomNameView": name_path,
                   "modSkillIcons": [f"{root}/Skills/Fader_{i}" for i in range(5)]}]
    for g in ("Speed", "Acceleration", "Handling"):
        components[0][f"statusView{g}"] = f"{root}/{g}"
    views = [dict(g, components=[dict({"type": "BroomStatusView", "gaugeSprites": gauge_refs(root, g["name"])},
                                      **pair_refs("statusName", f"{root}/{g['name']}/StatusName"))]) for g in gauges]
    return {"name": root, "components": components,
            "children": [name_line] + views + [{"name": "Skills", "position": [0, -0.3, 0], "children": faders}]}


def mod_info_view():
    root = "PF_ModInfoView"
    name_path = f"{root}/NameLine"
    name_line = {"name": "NameLine", "components": [dict(
        {"type": "ModNameView", "rankView": f"{name_path}/Rank", "skillIconView": f"{name_path}/SkillIcon"},
        **pair_refs("nameText", f"{name_path}/Name"))],
        "children": text_pair("Name") + [rank_view(name_path), skill_icon(name_path)]}
    anchors = [("Top", [0, 0.1, 0]), ("Bottom", [0, -0.1, 0]), ("Left", [-0.15, 0, 0]), ("Right", [0.15, 0, 0])]
    return {"name": root, "components": [dict(
        {"type": "ModInfoView", "modNameView": name_path,
         "lineIconPositions": [f"{root}/Anchors/{a}" for a, _ in anchors],
         "lineIconSprite": f"{root}/LineIcon", "lineRenderer": f"{root}/Line"},
        **pair_refs("modOverview", f"{root}/Overview"))],
        "children": [name_line] + text_pair("Overview", [0, -0.05, 0]) +
        [{"name": "Anchors", "children": [{"name": a, "position": p} for a, p in anchors]},
         {"name": "LineIcon", "active": False, "components": [bd.sprite_renderer("SP_ModLineIcon")]},
         {"name": "Line", "active": False, "components": [{"type": "LineRenderer"}]}]}


def item_icon_view():
    root = "PF_ItemIconView"
    return {"name": root, "components": [
        {"type": "SpriteRenderer"},
        {"type": "ItemIconView", "iconSpriteRenderer": root, "broomSprites": sprites("SP_Item_Broom", BROOM_COUNT, 1),
         "modSprites": sprites("SP_Item_Mod", ACCESSORY_COUNT, 1)}]}


def passive_skill_view():
    root = "PF_PassiveSkillView"
    return {"name": root, "components": [
        {"type": "PassiveSkillView", "bg": f"{root}/BG", "decoRings": [f"{root}/Ring_0", f"{root}/Ring_1"]}],
        "children": [{"name": "BG", "components": [{"type": "SpriteRenderer"}]},
                     {"name": "Ring_0", "components": [bd.sprite_renderer("SP_PassiveRing_0")]},
                     {"name": "Ring_1", "components": [bd.sprite_renderer("SP_PassiveRing_1")]}]}


def write(path, doc):
    bd.write_json(path, doc, indent=1)


def main():
    scenes = os.path.join(ASSETS, "scenes")
    for locale in LOCALES:
        write(os.path.join(scenes, f"MS_MyRoom_{locale}.json"), master_scene(locale))
    for light in LIGHTINGS:
        write(os.path.join(scenes, f"SC_MyRoom_LIGHTING_{light[0]}.json"), lighting_scene(*light))
    for accessory_id, name in accessories():
        write(os.path.join(ASSETS, "templates", "room", "mods", name + ".json"), accessory_template(accessory_id, name))
    for doc in [broom_info_view(), mod_info_view(), item_icon_view(), passive_skill_view(),
                room_scenes_map.cup_icon_template()] + room_scenes_shop.templates(sys.modules[__name__]):
        write(os.path.join(ASSETS, "templates", "room", doc["name"] + ".json"), doc)


if __name__ == "__main__":
    main()
