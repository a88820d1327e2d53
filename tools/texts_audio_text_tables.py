#!/usr/bin/env python3
"""Builds the text tables and the text-id enum from the "LocalizeText" worksheet.

Reads  assets/text/LocalizeText.csv  (columns A, int_id, string_id, description, use_scene,
ja_JP, en_US; the designers' sheet) and writes
  assets/text/TextContainer_<use scene>[_<locale>].json   one table per use scene and locale
  core/localize/StringID.h                                the text ids (name = key, value = int_id)
A use scene named after a master scene already carries its locale ("MS_AvatarSelect_en_US")
and gets one table in that locale; "Common" gets one table per locale. The tables hold what
TextContainer::UpdateStats imports from the same sheet (a test keeps the two in step).
Run from anywhere:  python3 tools/texts_audio_text_tables.py
"""
import csv
import os
import re

import broomdoc as bd

ROOT = bd.REPO
SHEET = os.path.join(bd.ASSETS, "text", "LocalizeText.csv")
LOCALES = ("ja_JP", "en_US")
LOCALE_IN_NAME = re.compile(r"_.._..")
FONTS = {"ja_JP": ("RoundGothic_ja_JP_Main", "RoundGothic_ja_JP_System"),
         "en_US": ("RoundSans_en_US_Main", "RoundSans_en_US_System")}


def main():
    with open(SHEET, encoding="utf-8") as f:
        rows = [r for r in csv.DictReader(f) if re.fullmatch(r"[+-]?\d+", r["A"].strip() or "x")]
    ids = {}
    for r in rows:
        name, value = r["string_id"], int(r["int_id"])
        if ids.setdefault(name, value) != value:
            raise SystemExit(f"{name} has two values")
        if not r["ja_JP"].strip() or not r["en_US"].strip():
            raise SystemExit(f"int_id {value}: a language cell is blank")
    values = sorted(ids.items(), key=lambda kv: kv[1])
    if len({v for _, v in values}) != len(values):
        raise SystemExit("two text ids share a value")

    tables = {}
    for r in rows:
        scene = r["use_scene"]
        locales = [m.group(0)[1:] for m in LOCALE_IN_NAME.finditer(scene)][-1:] if LOCALE_IN_NAME.search(scene) else LOCALES
        for loc in locales:
            key = scene if LOCALE_IN_NAME.search(scene) else f"{scene}_{loc}"
            t = tables.setdefault(key, {"associatedSheet": "localize-text", "associatedWorksheet": "LocalizeText",
                                        "useScene": scene, "locale": loc, "mainFont": FONTS[loc][0],
                                        "systemFont": FONTS[loc][1], "textDataList": []})
            t["textDataList"].append({"intId": int(r["int_id"]), "stringId": r["string_id"],
                                      "description": r["description"], "text": r[loc]})
    for key, t in tables.items():
        path = os.path.join(ROOT, "assets", "text", f"TextContainer_{key}.json")
        bd.write_json(path, t, indent=1)

    bd.write_file(os.path.join(ROOT, "core", "localize", "StringID.h"), bd.enum_header(
        ["// Text ids: the member name is the key of a text in the text tables. Generated from",
         "// assets/text/LocalizeText.csv by tools/texts_audio_text_tables.py."],
        "StringID", "STRING_ID_MEMBERS", values))
    print(f"{len(values)} text ids, {len(tables)} tables")


if __name__ == "__main__":
    main()
