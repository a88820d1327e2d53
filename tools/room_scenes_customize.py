"""The broom customisation's part of the private room's documents (imported by
room_scenes.py): the board on the room's customisation object with its carousel, category
wheel, info panels, slot rings, accessory list and reset button."""

import broomdoc as bd

TAG = "MyRoom/BroomCustomization"
OBJECT = "BroomCustomizationObject"
BOARD = OBJECT + "/Board"
STATES = ["BroomScreen", "ModToBroom", "BroomChangeToMod", "BroomChangeToBroom", "BroomToMod", "BroomToBroomChange"]
SLOT_STATES = ["Empty", "Normal", "ModSet", "Select"]
CATEGORIES = ["Broom", "Accessory", "Avatar", "Gallery"]
ACCESSORIES = 15


def target(name, object_type, size, position, display=None, active=True):
    """A collider of the board that the wand's pointer sees, marked with what a press does."""
    marker = {"type": "BroomCustomizationObject", "objectType": object_type}
    if display:
        marker["displayRaycastEnterObject"] = display
    o = {"name": name, "tag": TAG, "layer": bd.UI_LAYER, "position": position,
         "components": [{"type": "BoxCollider", "size": list(size)}, marker]}
    if not active:
        o["active"] = False
    return o


def anchors(prefix, count, radius, y=0.0):
    import math
    return [{"name": f"{prefix}_{k}", "position": [round(radius * math.sin(2 * math.pi * k / count), 4), y,
                                                   round(-radius * math.cos(2 * math.pi * k / count), 4)]}
            for k in range(count)]


def name_row(rs, path, i):
    p = f"{path}/Name_{i}"
    return {"name": f"Name_{i}", "position": [0, -0.05 * i, 0], "components": [dict(
        {"type": "ModNameView", "rankView": f"{p}/Rank", "skillIconView": f"{p}/SkillIcon"},
        **rs.pair_refs("nameText", f"{p}/Name"))],
        "children": rs.text_pair("Name") + [rs.rank_view(p), rs.skill_icon(p)]}


def slot_list(rs):
    path = f"{BOARD}/ModEditRoot/ModSlotList"
    names = [name_row(rs, path, i) for i in range(5)]
    sets = {}
    for key, dy in (("Default", 0.0), ("Top", 0.03), ("Bottom", -0.03)):
        sets[key] = {"name": f"{key}Positions", "children": [
            {"name": f"{key}_{i}", "position": [0, -0.05 * i + dy, 0]} for i in range(5)]}
    return {"name": "ModSlotList", "position": [-0.35, 0.2, 0], "components": [{
        "type": "ModSlotListView", "modInfoView": f"{path}/SlotInfo",
        "modNameViews": [f"{path}/Name_{i}" for i in range(5)],
        "defaultModNamePositions": [f"{path}/DefaultPositions/Default_{i}" for i in range(5)],
        "topModNamePositions": [f"{path}/TopPositions/Top_{i}" for i in range(5)],
        "bottomModNamePositions": [f"{path}/BottomPositions/Bottom_{i}" for i in range(5)],
        "closeDuration": 0.05, "openDuration": 0.3}],
        "children": names + list(sets.values()) +
        [{"template": "templates/room/PF_ModInfoView", "name": "SlotInfo"}]}


def list_slots():
    path = f"{BOARD}/ModEditRoot/ModList"
    slots = []
    for i in range(ACCESSORIES):
        p = f"{path}/ModListSlot_{i + 1:02d}"
        o = target(f"ModListSlot_{i + 1:02d}", "ModListSlot", (0.07, 0.07, 0.02),
                   [0.08 * (i % 5), -0.08 * (i // 5), 0])
        o["components"] += [{"type": "Animator", "stateLengths": {s: 0.2 for s in SLOT_STATES}},
                            {"type": "ModListSlot", "modId": i + 1, "animator": p}]
        o["children"] = [{"name": "Icon", "components": [bd.sprite_renderer(f"SP_Mod_{i + 1:02d}")]}]
        slots.append(o)
    reset = target("ResetButton", "ModListSlotReset", (0.2, 0.07, 0.02), [0.16, -0.26, 0])
    reset["components"] += [{"type": "Animator", "stateLengths": {s: 0.2 for s in SLOT_STATES}},
                            {"type": "ModListSlot", "modId": 0, "animator": f"{path}/ResetButton"}]
    return {"name": "ModList", "position": [0.25, 0.2, 0], "children": slots + [reset]}


def category_wheel():
    path = f"{BOARD}/CategoryButton"
    icons = [{"name": f"Icon_{c}", "components": [bd.sprite_renderer(f"SP_Category_{c}")]}
             for c in CATEGORIES]
    pages = []
    for c in CATEGORIES:
        pages.append({"name": f"PageOff_{c}", "components": [bd.sprite_renderer("SP_Page_Off")]})
        pages.append({"name": f"PageOn_{c}", "active": False,
                      "components": [bd.sprite_renderer("SP_Page_On")]})
    hit = target("Hit", "ChangeCategory", (0.16, 0.16, 0.04), [0, 0, 0])
    return {"name": "CategoryButton", "position": [0, 0.5, 0], "components": [{
        "type": "CategoryButton", "rotate180Duration": 1.0,
        "categoryTextures": [f"T_Category_{c}" for c in CATEGORIES], "categoryIconRoot": f"{path}/IconRoot",
        "categoryIcons": [f"{path}/IconRoot/Icon_{c}" for c in CATEGORIES],
        "pageOffs": [f"{path}/Pages/PageOff_{c}" for c in CATEGORIES],
        "pageOns": [f"{path}/Pages/PageOn_{c}" for c in CATEGORIES]}],
        "children": [{"name": "IconRoot", "children": icons}, {"name": "Pages", "position": [0, -0.1, 0], "children": pages},
                     hit]}


def board(rs):
    path = BOARD
    ring = {"name": "ModSlotRoot", "children": [
        {"name": "Slots3", "children": anchors("Slot", 3, 0.12)},
        {"name": "Slots4", "children": anchors("Slot", 4, 0.12)},
        {"name": "Slots5", "children": anchors("Slot", 5, 0.12)}]}
    broom_edit = {"name": "BroomEditRoot", "children": [
        {"name": "Brooms", "position": [0, -0.1, 0.3], "scale": [0.2, 0.2, 0.2]},
        {"name": "BroomListArrow", "active": False, "position": [0, -0.3, 0],
         "components": [bd.sprite_renderer("SP_Customize_Arrow")]},
        {"name": "BroomCustomizeOnly", "active": False},
        target("SubmitButton", "CustomizeBroomSubmit", (0.25, 0.08, 0.02), [0, -0.42, 0]),
        {"template": "templates/room/PF_BroomInfoView", "name": "BroomInfo", "position": [-0.35, 0.3, 0]}]}
    mod_edit = {"name": "ModEditRoot", "children": [slot_list(rs), list_slots(),
                                                    {"template": "templates/room/PF_ModInfoView", "name": "ModListInfo",
                                                     "active": False}]}
    equipped = {"name": "EquipedBroomParent", "position": [0, 0.05, 0], "scale": [0.3, 0.3, 0.3],
                "children": [ring]}
    choose = target("SelectBroom", "CustomizeBroom", (0.4, 0.2, 0.1), [0, 0.05, 0],
                    display=f"{path}/SelectBroomHover")
    view = {"type": "BroomCustomizationUIView", "broomAnimationDuration": 0.5, "modsAnimationDuration": 0.3,
            "broomInstantiateHelper": "BroomInstantiateHelper", "modInstantiateHelper": "ModInstantiateHelper",
            "animationPlayer": path, "saveSlotRoot": f"{path}/SaveSlotRoot", "broomEditRoot": f"{path}/BroomEditRoot",
            "modEditRoot": f"{path}/ModEditRoot", "passiveSkillRoot": f"{path}/PassiveSkillRoot",
            "animationTransforms": [f"{path}/AnimationStart", f"{path}/AnimationRest"],
            "categoryButton": f"{path}/CategoryButton", "broomInfoView": f"{path}/BroomEditRoot/BroomInfo",
            "modListInfoView": f"{path}/ModEditRoot/ModListInfo",
            "modSlotListView": f"{path}/ModEditRoot/ModSlotList",
            "modListSlots": [f"{path}/ModEditRoot/ModList/ModListSlot_{i + 1:02d}" for i in range(ACCESSORIES)],
            "modListResetButton": f"{path}/ModEditRoot/ModList/ResetButton",
            "broomMod3slot": [f"{path}/EquipedBroomParent/ModSlotRoot/Slots3/Slot_{k}" for k in range(3)],
            "broomMod4slot": [f"{path}/EquipedBroomParent/ModSlotRoot/Slots4/Slot_{k}" for k in range(4)],
            "broomMod5slot": [f"{path}/EquipedBroomParent/ModSlotRoot/Slots5/Slot_{k}" for k in range(5)],
            "broomCustomizeOnly": f"{path}/BroomEditRoot/BroomCustomizeOnly",
            "broomsRoot": f"{path}/BroomEditRoot/Brooms", "broomListArrowIcon": f"{path}/BroomEditRoot/BroomListArrow",
            "modSlotRoot": f"{path}/EquipedBroomParent/ModSlotRoot", "modSlotArrowIcon": f"{path}/ModSlotArrow",
            "equipedBroomParent": f"{path}/EquipedBroomParent", "selectBroomCostomizesCollider": f"{path}/SelectBroom",
            "editedRoot": f"{path}/EditedRoot",
            "tutorialFocuses": [f"{path}/Focus_CategoryButton", f"{path}/Focus_ModList"]}
    return {"name": "Board", "components": [
        {"type": "Animator", "stateLengths": {s: 0.5 for s in STATES}},
        {"type": "AnimationPlayer", "animator": path}, view],
        "children": [{"name": "SaveSlotRoot"}, broom_edit, mod_edit, {"name": "PassiveSkillRoot"},
                     {"name": "AnimationStart", "position": [0, -0.4, -0.2], "rotation": [90, 0, 0]},
                     {"name": "AnimationRest", "position": [0, 0.05, 0]},
                     category_wheel(), equipped, choose,
                     {"name": "SelectBroomHover", "active": False,
                      "components": [bd.sprite_renderer("SP_Customize_Hover")]},
                     {"name": "ModSlotArrow", "active": False, "position": [0, -0.2, 0],
                      "components": [bd.sprite_renderer("SP_Customize_Arrow")]},
                     {"name": "EditedRoot"},
                     rs.tutorial_focus("Focus_CategoryButton", f"{path}/Focus_CategoryButton", [0, 0.5, -0.02]),
                     rs.tutorial_focus("Focus_ModList", f"{path}/Focus_ModList", [0.25, 0.2, -0.02])]}


def extend_room(objects, locale, rs):
    """Fills in the room's customisation object."""
    obj = next(o for o in objects if o["name"] == OBJECT)
    obj["components"].append({"type": "BroomCustomizationUIController", "animationPlayer": OBJECT,
                              "titleRootObject": f"{OBJECT}/Title", "uxRootObject": f"{OBJECT}/UX",
                              "menuVFX": f"{OBJECT}/MenuVFX", "closeButton": f"{OBJECT}/CloseButton", "view": BOARD})
    obj["children"].append(board(rs))
