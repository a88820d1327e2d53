"""The room's mascot for tools/room_scenes.py: the controller on the mascot's root with its two
animation players (the big mascot and the one on the bracelet), the rest anchors the parts fan
out from, the six stars of the star menu, the close hint and the appear effect."""

import broomdoc as bd

QUIB_LAYER = 13

# Seconds of the mascot's animation states (both mascots play the same names).
QUIB_ANIMATIONS = {"On": 0.6, "Off": 0.6, "Cursor": 0.4, "PickObj": 0.5, "SleepOn": 0.6, "SleepOff": 0.8}
RING_STATES = {"Open": 0.4, "Close": 0.4, "Open_Sleep": 0.4, "Close_Sleep": 0.4, "Force_Close": 0.2}
STARS = ["Option", "Shop", "SinglePlay", "Avatar", "Broom", "MultiPlay"]
REST_ANCHORS = [("QuibOrgPos", [0, 0, 0]), ("SiderealMenuTextsOrgPos", [0, 0.32, 0]),
                ("BroomStatusOrgPos", [-0.25, 0.1, 0]), ("BroomModelOrgPos", [-0.25, 0.02, 0])]
ROOM_OBJECT_REFS = {"shopUIController": "ShopObject", "broomCustomizationUIController": "BroomCustomizationObject",
                    "avatarObject": "AvatarObject", "singlePlayObject": "SinglePlayObject",
                    "galleryObject": "GalleryObject", "multiPlayObject": "MultiPlayObject"}


def _animation(path, states):
    return [{"type": "Animator", "stateLengths": dict(states)}, {"type": "AnimationPlayer", "animator": path}]


def _child(root, name):
    return next(c for c in root["children"] if c["name"] == name)


ROOM_OBJECT_TYPES = {"SinglePlayObject", "ShopUIController", "BroomCustomizationUIController", "MultiPlayObject",
                     "AvatarObject", "GalleryObject"}


def link_room_objects(objects):
    """Points the mascot at every room object that carries its component (call once the room's
    objects are all filled in)."""
    controller = next(c for o in objects if o["name"] == "Quib" for c in o["components"]
                      if c["type"] == "QuibController")
    carried = {o["name"] for o in objects
               if any(c["type"] in ROOM_OBJECT_TYPES for c in o.get("components", []))}
    controller.update({k: v for k, v in ROOM_OBJECT_REFS.items() if v in carried})


def mascot(parts):
    """Completes the mascot root of the room's parts (`parts`, changed in place) and returns the
    bracelet mascot, a root object of its own: the controller moves it onto the rig's bracelet."""
    root = parts["name"]
    sidereal = _child(parts, "SiderealMenu")
    # The star menu's texts hang under one holder, which the spread step moves.
    texts = [c for c in sidereal["children"] if c["name"] in ("TextTitle", "TextBody")]
    for t in texts:
        t["components"].append({"type": "TextMesh"})
    sidereal["children"] = [c for c in sidereal["children"] if c not in texts] + [
        {"name": "Texts", "position": [0, 0.07, 0], "children": texts}]
    for c in sidereal["components"]:
        if c["type"] == "SiderealMenuQuibPart":
            c["textTitleRenderer"] = f"{root}/SiderealMenu/Texts/TextTitle"
            c["textBodyRenderer"] = f"{root}/SiderealMenu/Texts/TextBody"
    # The controller takes the light from its own object.
    light = _child(parts, "QuibLight")
    light_component = light.pop("components")[0]
    light_component["innerLight"] = f"{root}/QuibLight/InnerLight"
    light_component["outerLight"] = f"{root}/QuibLight/OuterLight"

    parts["children"] += [
        {"name": "QuibBody", "layer": QUIB_LAYER, "components": _animation(f"{root}/QuibBody", QUIB_ANIMATIONS),
         "children": [{"name": "Mesh", "components": [bd.mesh_renderer("SM_Quib", "M_Quib", material_first=True)]}]},
        {"name": "Stars", "position": [0, 0.25, 0], "children": [
            {"name": f"Star_{s}", "position": [0.06 * (i - 2.5), 0.05, 0], "scale": [0.1, 0.1, 0.1],
             "components": [bd.sprite_renderer(f"SP_Quib_Star_{s}")]} for i, s in enumerate(STARS)]},
        {"name": "NotFollowObject"},
        {"name": "ReturnIcon", "active": False, "position": [0, 0, -0.05],
         "components": [bd.sprite_renderer("SP_MyRoom_ReturnIcon")]},
        {"name": "AppearVFX", "active": False,
         "components": [{"type": "Animator", "stateLengths": {"Appear": 0.5}},
                        {"type": "AnimationPlayer", "animator": f"{root}/AppearVFX", "playOnEnable": "Appear"},
                        {"type": "ParticleSystem"}]},
    ] + [{"name": n, "position": p} for n, p in REST_ANCHORS]

    controller = {
        "type": "QuibController", "myRoomSceneManager": "MyRoomSceneManager",
        "myRoomScaleEffectController": "MyRoomScaleEffectController",
        "quibAnimation": f"{root}/QuibBody", "quibDecoLing": f"{root}/QuibDecoLing",
        "watchQuibAnimation": "WatchQuib", "watchQuibDecoLing": "WatchQuib/WatchQuibDecoLing",
        "quib": f"{root}/QuibBody", "siderealMenu": f"{root}/SiderealMenu",
        "siderealMenuTexts": f"{root}/SiderealMenu/Texts", "broomStatus": f"{root}/BroomStatus",
        "broomModel": f"{root}/BroomStatus/BroomParent",
        "quibOrgPos": f"{root}/QuibOrgPos", "siderealMenuTextsOrgPos": f"{root}/SiderealMenuTextsOrgPos",
        "broomStatusOrgPos": f"{root}/BroomStatusOrgPos", "broomModelOrgPos": f"{root}/BroomModelOrgPos",
        "siderealMenuTextTitle": f"{root}/SiderealMenu/Texts/TextTitle",
        "siderealMenuTextBody": f"{root}/SiderealMenu/Texts/TextBody",
        "playerInfo": f"{root}/PlayerInfo", "notFollowObject": f"{root}/NotFollowObject",
        "returnIconSprite": f"{root}/ReturnIcon", "uiAppearVFX": f"{root}/AppearVFX",
    }
    for s in STARS:
        key = s[0].lower() + s[1:] + "SiderealStar"
        controller[key] = f"{root}/Stars/Star_{s}"
    parts["components"] = parts.get("components", []) + [light_component, controller]

    return {"name": "WatchQuib", "scale": [0.3, 0.3, 0.3],
            "components": _animation("WatchQuib", QUIB_ANIMATIONS),
            "children": [
                {"name": "Mesh", "components": [bd.mesh_renderer("SM_Quib", "M_Quib", material_first=True)]},
                {"name": "WatchQuibDecoLing", "components": [
                    {"type": "Animator", "stateLengths": dict(RING_STATES)},
                    {"type": "QuibDecoLing", "animator": "WatchQuib/WatchQuibDecoLing"}]}]}
