"""The private room's online menu, added to the room's scene by tools/room_scenes.py: the
nickname picker (six first words, six second words and the confirm slot, each the parent of
the collider the wand's pointer hits), its highlights, word texts and the two previews, the
texts' filler and the room's network wrapper; the room's online object opens it."""

import broomdoc as bd

ROOT = "MultiPlaySystem"
SLOT_SIZE = [0.34, 0.12, 0.02]


def slot_names():
    return [f"NameSlot_A_{i:02d}" for i in range(1, 7)] + [f"NameSlot_B_{i:02d}" for i in range(1, 7)] + ["NameSlot_OK"]


def _slot(name, position, with_text=True, active=True):
    children = [{"name": "Hit", "layer": bd.UI_LAYER,
                 "components": [{"type": "BoxCollider", "size": SLOT_SIZE, "isTrigger": True}]},
                {"name": "OnImage", "active": False,
                 "components": [bd.sprite_renderer("UI_Button_On")]}]
    if with_text:
        children.append({"name": "Text", "position": [0, 0, -0.01], "components": [{"type": "TextMesh", "fontSize": 0.05}]})
    return {"name": name, "position": position, "active": active,
            "components": [bd.sprite_renderer("UI_Button_Bg")], "children": children}


def picker():
    names = slot_names()
    ui = f"{ROOT}/NameSelectUI"
    slots = []
    for i in range(6):
        slots.append(_slot(names[i], [-0.4, 0.35 - 0.14 * i, 0]))
    for i in range(6):
        slots.append(_slot(names[6 + i], [0.4, 0.35 - 0.14 * i, 0]))
    ok = _slot("NameSlot_OK", [0, -0.55, 0], with_text=False, active=False)
    ok["children"][0]["name"] = "Hit"
    ok["children"].append({"name": "Label", "position": [0, 0, -0.01], "components": [{"type": "TextMesh", "text": "OK"}]})
    ok["components"] += [{"type": "Animator", "updateMode": 2, "stateLengths": {"Open": 0.3, "Close": 0.3}},
                         {"type": "DialogButtonView", "animator": f"{ui}/NameSlot_OK", "buttonCollider": f"{ui}/NameSlot_OK/Hit"}]
    slots.append(ok)
    previews = [{"name": "PreviewFirst", "position": [-0.2, 0.55, 0], "components": [{"type": "TextMesh", "fontSize": 0.07}]},
                {"name": "PreviewSecond", "position": [0.2, 0.55, 0], "components": [{"type": "TextMesh", "fontSize": 0.07}]}]
    explanation = {"name": "Explanation", "position": [0, 0.7, 0], "components": [{"type": "TextMesh", "fontSize": 0.05}]}
    word_texts = [f"{ui}/{n}/Text" for n in names[:12]]
    return {
        "name": ROOT, "position": [0.9, 1.35, 0.9], "rotation": [0, 30, 0],
        "components": [
            {"type": "MultiPlaySystem", "isTestMode": False, "bOnStartConnect": False,
             "objConnecting": f"{ROOT}/Connecting", "nameSelectUI": ui,
             "nameCandidates": [f"{ui}/{n}" for n in names],
             "onImages": [f"{ui}/{n}/OnImage" for n in names[:12]],
             "nameTexts": word_texts + [f"{ui}/PreviewFirst", f"{ui}/PreviewSecond"],
             "okButton": f"{ui}/NameSlot_OK"},
            {"type": "NickNameTextManager", "nickNameSelect": f"{ui}/Explanation",
             "nickNameList_A": word_texts[:6], "nickNameList_B": word_texts[6:]},
        ],
        "children": [
            {"name": "NameSelectUI", "active": False, "children": slots + previews + [explanation]},
            {"name": "Connecting", "active": False, "components": [bd.sprite_renderer("UI_Connecting")]},
        ],
    }


def extend_room(objects, locale, rs):
    """Adds the picker and the wrapper and lets the room's online object open the picker."""
    online = next(o for o in objects if o["name"] == "MultiPlayObject")
    for c in online["components"]:
        if c["type"] == "MultiPlayObject":
            c["multiPlaySystem"] = ROOT
    objects.append(picker())
    objects.append({"name": "NetworkRoomManager",
                    "components": [{"type": "NetworkRoomManager", "gameVersion": "1.12", "maxPlayersPerRoomNum": 10}]})
