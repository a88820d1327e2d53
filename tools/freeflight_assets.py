#!/usr/bin/env python3
"""Writes the online free-flight room's data: the name plate, the avatar, the wand bullet and
the practice target templates, the room's master scene in both languages and the map scene
with its play-area walls and targets.

    tools/freeflight_assets.py        (rewrites the files under assets/)
"""
import csv
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")
TEMPLATES = os.path.join(ASSETS, "templates", "online")

FIRST_IDS = ["MULTI_NICKNAME_A_%02d" % i for i in range(1, 7)]
SECOND_IDS = ["MULTI_NICKNAME_B_%02d" % i for i in range(1, 7)]


def texts():
    """StringID name -> (Japanese, English) from the text worksheet."""
    out = {}
    with open(os.path.join(ASSETS, "text", "LocalizeText.csv"), encoding="utf-8") as f:
        rows = list(csv.reader(f))
    head = rows[0]
    name_col = head.index("stringId") if "stringId" in head else 2
    for row in rows[1:]:
        if len(row) > name_col + 4:
            out[row[name_col]] = (row[-2], row[-1])
    return out


def text_object(name, text, position=(0, 0, 0), active=True):
    return {"name": name, "position": list(position), "active": active,
            "components": [{"type": "TextMesh", "text": text}]}


def word_list(prefix, lang, words):
    """A NAME list: six first words and six second words; the second-word group moves to
    stand right of the first word shown (longer first words push it further)."""
    first, second = words
    offsets = [[0.25 + 0.12 * len(w) if lang == 1 else 0.2 + 0.2 * len(w), 0, 0] for w in first]
    root = f"{prefix}/Words_{'EN' if lang == 1 else 'JP'}"
    return {
        "name": f"Words_{'EN' if lang == 1 else 'JP'}",
        "components": [{
            "type": "NameCandidateList", "listType": 1,
            "canditateList0": [f"{root}/First/A_{i:02d}" for i in range(1, 7)],
            "canditateList1": [f"{root}/Second/B_{i:02d}" for i in range(1, 7)],
            "offsetPosition_List1": offsets,
        }],
        "children": [
            {"name": "First", "position": [0, 0, 0],
             "children": [text_object(f"A_{i + 1:02d}", w) for i, w in enumerate(first)]},
            {"name": "Second", "position": offsets[0],
             "children": [text_object(f"B_{i + 1:02d}", w) for i, w in enumerate(second)]},
        ],
    }


def digit_column(name, position=(0, 0, 0), active=True):
    return {"name": name, "position": list(position), "active": active,
            "children": [text_object(f"Digit_{d}", str(d)) for d in range(10)]}


def plate_body(prefix, name="Plate"):
    """The plate object that carries NameCandidateManager; `prefix` is its path from the
    document's top."""
    t = texts()
    ja = ([t[i][0] for i in FIRST_IDS], [t[i][0] for i in SECOND_IDS])
    en = ([t[i][1] for i in FIRST_IDS], [t[i][1] for i in SECOND_IDS])
    return {
        "name": name,
        "components": [{
            "type": "NameCandidateManager",
            "nameList_EN": f"{prefix}/Words_EN", "nameList_JP": f"{prefix}/Words_JP",
            "playerNumberList": f"{prefix}/Number",
            "nomalFrame": f"{prefix}/NomalFrame", "backerFrame": f"{prefix}/BackerFrame",
        }],
        "children": [
            {"name": "NomalFrame"},
            {"name": "BackerFrame", "active": False},
            {"name": "Number", "position": [-1.6, 0, 0],
             "components": [{"type": "NameCandidateList", "listType": 0,
                             "canditateList1": [f"{prefix}/Number/Tens/Digit_{d}" for d in range(10)],
                             "zeroToTen": f"{prefix}/Number/ZeroToTen"}],
             "children": [digit_column("Tens"), digit_column("ZeroToTen", active=False)]},
            dict(word_list(prefix, 0, ja), position=[-0.9, 0, 0]),
            dict(word_list(prefix, 1, en), position=[-0.9, 0, 0]),
        ],
    }


def name_plate():
    # Pooled plates hang over avatars: the plate's manager sits on its first child.
    return {"name": "PF_NamePlate", "children": [plate_body("PF_NamePlate/Plate")]}


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    write(os.path.join(TEMPLATES, "PF_NamePlate.json"), name_plate())


if __name__ == "__main__":
    main()
