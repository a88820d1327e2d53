#!/usr/bin/env python3
"""Builds the clip containers and their clip enums.

For every clip container this writes
  assets/audio/<Container>_AC.json             (containers without voice lines)
  assets/audio/<Container>_AC_<locale>.json    (voiced containers, one per voice language)
  core/audio/clips/<Container>_AC_Enum.h        (member name = clip name, value = clip index)
and core/audio/AudioClipEnums.h, which includes every enum header.

Clip lengths are seconds. No sound files are shipped yet; an entry may name one later
("file"). Voice lengths are plausible for their line and differ by voice language, because
the game's timings follow the clips. Run from anywhere:  python3 tools/texts_audio_clips.py
"""
import csv
import hashlib
import os

import broomdoc as bd

ROOT = bd.REPO
AUDIO_DIR = os.path.join(bd.ASSETS, "audio")
ENUM_DIR = os.path.join(ROOT, "core", "audio", "clips")
LOCALES = ("ja_JP", "en_US")

CHARACTERS = ["Mirt", "Pelva", "Orvy", "Selka", "Brisca", "Tamarika", "Gretholde"]
# Hunt stages are flown with one of these partners; only they record hunt lines.
HUNT_PARTNERS = ["Mirt", "Pelva", "Orvy"]


def unit(name, salt=""):
    """A stable number in [0, 1) for a name, so regenerating gives the same lengths."""
    h = hashlib.sha1((salt + name).encode("utf-8")).digest()
    return int.from_bytes(h[:4], "big") / 2**32


def between(name, lo, hi, salt=""):
    return round(lo + (hi - lo) * unit(name, salt), 3)


def load_texts():
    path = os.path.join(ROOT, "assets", "text", "LocalizeText.csv")
    texts = {}
    with open(path, encoding="utf-8") as f:
        for row in csv.DictReader(f):
            texts.setdefault(row["string_id"], (row["ja_JP"], row["en_US"]))
    return texts


TEXTS = load_texts()


def load_story_lines():
    """The talk scenes' lines by id (= the number of the clip that speaks them), as
    tools/story_script.py writes them."""
    path = os.path.join(ROOT, "assets", "data", "story", "TalkImportDataText.csv")
    lines = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8", newline="") as f:
            for row in csv.DictReader(f):
                lines[int(row["id"])] = (row["jp_text"], row["en_text"])
    return lines


STORY_LINES = load_story_lines()


def spoken_length(ja_text, en_text, locale):
    """Seconds a voice actor needs for a line: about 7 kana a second, 14 letters a second."""
    if locale == "ja_JP":
        return round(0.6 + len(ja_text) / 7.0, 3)
    return round(0.6 + len(en_text) / 14.0, 3)


def clip_length(name, locale):
    """Length of a clip by its kind, read from the name's prefix."""
    if name == "BGM_Ending":
        return 120.0  # the credits' scroll, so the supporters' music follows it at once
    if name.startswith("BGM_"):
        return between(name, 96.0, 184.0)
    if name.startswith("JINGLE_"):
        return {"JINGLE_Loading": 3.2, "JINGLE_1P_Race_Result": 48.0}.get(name, between(name, 2.5, 6.0))
    if name.startswith("SE_"):
        loops = {  # ambient loops: a seamless loop of a few seconds
            "SE_1PRace_FlyingWind_Big": 4.0, "SE_1PRace_FlyingWind_Mid": 4.0,
            "SE_1PRace_FlyingWind_Sml": 4.0, "SE_1PRace_CourseOut": 2.0,
            "SE_1PRace_Cheers1": 8.0, "SE_MPBattle_Lockon": 3.0,
        }
        return loops.get(name, between(name, 0.25, 1.6))
    if not name.startswith("VOD_"):
        raise ValueError(name)
    # Voices: different takes per language.
    salt = locale or ""
    if name.startswith("VOD_TUTORIAL"):
        stage, line = name[len("VOD_TUTORIAL"):].split("_")
        ja, en = TEXTS.get(f"TUTORIAL_STAGE{stage}_{line}", ("", ""))
        return spoken_length(ja, en, locale)
    if name.startswith("VOD_KORVEX_"):
        return between(name, 2.2, 3.0, salt)
    if name == "VOD_Tutorial_321":
        return 2.4  # "three, two, one" over a two-second hold
    if name.startswith("VOD_LumethCup_Start_Zumbeli"):
        return between(name, 4.0, 7.5, salt)
    if name.startswith("VOD_ADV_"):
        line = STORY_LINES.get(int(name[len("VOD_ADV_"):]))
        if line:
            return spoken_length(line[0], line[1], locale)
        return between(name, 2.0, 7.0, salt)
    if name.startswith("VOD_OmbraNet_"):
        return between(name, 2.0, 5.5, salt)
    if name.startswith("VOD_1PRace_Result") or name.endswith("Won") or "DrumRoll" in name:
        return between(name, 2.0, 4.0, salt)
    return between(name, 1.2, 3.2, salt)


class Container:
    def __init__(self, name, clips, voiced=False, extra=()):
        self.name = name          # container name without "_AC"
        self.clips = list(clips)  # enum members, in index order
        self.extra = list(extra)  # entries after the enum's members, found by name only
        self.voiced = voiced
        assert len(set(self.clips + self.extra)) == len(self.clips) + len(self.extra), name

    @property
    def enum(self):
        return self.name + "_AC_Enum"


def variations(base, n):
    """The names a variation count n can pick: no suffix, then "_02" ... "_0n"."""
    return [base] + [f"{base}_0{k}" for k in range(2, n + 1)]


def ingame_clips():
    fixed = {
        0: "SE_1PRace_SpeedUp", 1: "SE_1PRace_SpeedDown",
        2: "SE_1PRace_FlyingWind_Big", 3: "SE_1PRace_FlyingWind_Mid", 4: "SE_1PRace_FlyingWind_Sml",
        5: "SE_1PRace_ItemGet", 6: "SE_1PRace_ItemUsing",
        7: "SE_1PRace_PassLeyRing_A", 8: "SE_1PRace_PassLeyRing_B", 9: "SE_1PRace_PassLeyRing_C",
        10: "SE_1PRace_PassLeyRing_C2", 11: "SE_1PRace_PassLeyRing_D", 12: "SE_1PRace_PassLeyRing_E",
        13: "SE_1PRace_PassLeyRing_F", 14: "SE_1PRace_PassLeyRing_G",
        15: "SE_1PRace_Brake", 16: "SE_1PRace_Dash",
        17: "SE_MPBattle_Homing", 18: "SE_MPBattle_Item_Laser", 19: "SE_MPBattle_Lockon",
        20: "SE_MPBattle_Stun", 21: "SE_All_Gameplay_Start", 22: "SE_All_Gameplay_StartGo",
        23: "SE_1PRace_CourseOut", 24: "SE_1PBattle_Hit", 25: "JINGLE_1P_Race_Start",
        26: "VOD_1PRace_ComingBehind_Quib", 27: "VOD_1PRace_CourseOut1_Quib",
        28: "VOD_1PRace_CourseOut2_Quib", 29: "VOD_1PRace_TiltHead_Quib",
        30: "VOD_1PRace_Rank1_Quib", 31: "VOD_1PRace_Rank2_Quib", 32: "VOD_1PRace_Rank3_Quib",
        33: "VOD_1PRace_Rank4_Quib", 34: "VOD_1PRace_RapLast_Quib",
        35: "VOD_1PRace_SpeedDown2NPC_Quib", 36: "VOD_1PRace_SpeedDown_Quib",
        37: "VOD_1PRace_SpeedUp_Quib", 38: "VOD_1PRace_Start_Quib",
        39: "SE_1PBattle_Attack", 271: "SE_All_Gameplay_Warp", 352: "SE_1PRace_Crash",
    }
    effects = ["SE_1PRace_Cheers1", "SE_1PRace_Cheers2", "SE_1PRace_LapCount",
               "SE_All_Gameplay_Finish", "SE_Race_UsingDebuff", "JINGLE_1P_Race_End",
               "JINGLE_1P_Race_Result", "JINGLE_1P_LumethCup_Start"]
    race = []
    for c in CHARACTERS:
        # Lines of the player's partner.
        race += variations(f"VOD_1PRace_RapLast_{c}", 2)
        race += variations(f"VOD_1PRace_ComingBehind_{c}", 2)
        race += variations(f"VOD_1PRace_Rank1_{c}", 2)
        race += variations(f"VOD_1PRace_RankUp_{c}", 2)
        race += variations(f"VOD_1PRace_RankDown_{c}", 2)
        race += variations(f"VOD_1PRace_Rank4_{c}", 2)
        race += variations(f"VOD_1PRace_SpeedUp_{c}", 3)
        race += variations(f"VOD_1PRace_SpeedDown_{c}", 3)
        race += variations(f"VOD_1PRace_SpeedDown2NPC_{c}", 3)
        race += [f"VOD_1PRace_CourseOut1_{c}", f"VOD_1PRace_CourseOut2_{c}",
                 f"VOD_1PRace_Start_{c}_01", f"VOD_1PRace_Start_{c}_02",
                 f"VOD_1PRace_Tandril_{c}",
                 f"VOD_1PRace_Result_1st_{c}", f"VOD_1PRace_Result_2nd3rd_{c}",
                 f"VOD_1PRace_Result_4th_{c}"]
        # Lines of a computer-controlled racer's partner.
        race += variations(f"VOD_1PRace_RankDown_NPC_{c}", 2)
        race += [f"VOD_1PRace_ComingBehind_NPC_{c}", f"VOD_1PRace_RankUp_NPC_{c}",
                 f"VOD_1PRace_SpeedDown2PC_{c}"]
        race += variations(f"VOD_1PRace_SpeedDown2NPC_NPC_{c}", 3)
        # Recorded but not yet scripted.
        race += [f"VOD_1PRace_RapLast_NPC_{c}", f"VOD_1PRace_Rank4_NPC_{c}",
                 f"VOD_1PRace_CourseOut1_NPC_{c}"]
        race += [f"VOD_1PRace_{c}Won"]
    race += ["VOD_1PRace_Result_1st", "VOD_1PRace_Result_2nd", "VOD_1PRace_Result_3rd",
             "VOD_1PRace_Result_4th", "VOD_1PRace_DrumRoll", "VOD_1PRace_AfterDrumRoll",
             "VOD_1PRace_PlayerWon", "VOD_1PRace_Finish_Quib"]
    hunt = []
    for c in HUNT_PARTNERS:
        hunt += variations(f"VOD_1PHunt_Attack_{c}", 3) + variations(f"VOD_1PHunt_Praise_{c}", 3)
    cup = []
    for c in CHARACTERS:
        cup += [f"VOD_LumethCup_Start_{c}_01", f"VOD_LumethCup_Start_{c}_02"]
    cup += [f"VOD_LumethCup_Start_Zumbeli_0{k}" for k in range(1, 10)]
    cup += ["VOD_LumethCup_Rap2_Zumbeli", "VOD_LumethCup_Rap_1st_Zumbeli",
            "VOD_LumethCup_Rap_2nd3th_Zumbeli", "VOD_LumethCup_Rap_4th_Zumbeli",
            "VOD_LumethCup_Rank1_Zumbeli", "VOD_LumethCup_Rank2_Zumbeli",
            "VOD_LumethCup_Rank3_Zumbeli", "VOD_LumethCup_Rank4_Zumbeli",
            "VOD_LumethCup_ComingBehind_Zumbeli", "VOD_LumethCup_Goal_Zumbeli"]
    voices = sorted(race + hunt + cup)
    assert len([n for n in fixed.values() if n.startswith("VOD_")]) + len(race) == 308
    assert len(hunt) == 18 and len(cup) == 33
    rest = effects + voices
    total = 396
    clips = []
    it = iter(rest)
    for i in range(total):
        clips.append(fixed[i] if i in fixed else next(it))
    assert next(it, None) is None
    assert sum(1 for n in clips if n.startswith(("SE_", "JINGLE_"))) == 37
    return clips


def other_hunt_lines():
    """Hunt cheers and attacks of the partners no hunt stage flies with: the race voice lines
    build them for whoever is the player's partner, so they follow the enum's members in the
    container and are found by name."""
    out = []
    for c in CHARACTERS:
        if c not in HUNT_PARTNERS:
            out += variations(f"VOD_1PHunt_Attack_{c}", 3) + variations(f"VOD_1PHunt_Praise_{c}", 3)
    return out


def story_scenes():
    """(scene name, episode, is return scene) of every talk scene with a clip container."""
    out = []
    for ep in list(range(1, 13)) + [14]:
        out.append((f"SC_Episode_{ep:02d}_GoScene", ep, False))
        out.append((f"SC_Episode_{ep:02d}_ReturnScene", ep, True))
    for ep in range(15, 22):
        out.append((f"SC_Episode_{ep:02d}_ReturnScene", ep, True))
    return out


def story_line_count(scene):
    return 14 + int(unit(scene, "lines") * 14)  # 14 to 27 voiced lines


def story_voices(scene, ep, is_return):
    first = 101 if is_return else (4 if ep == 1 else 1)  # episode 1 opens with three silent rows
    return [f"VOD_ADV_1{ep:02d}{first + i:03d}" for i in range(story_line_count(scene))]


TUTORIAL_STEPS = {0: 36, 1: 19, 2: 3, 3: 4, 4: 2}

RACE_MAP_MUSIC = {  # map number -> place and night flag of its race music
    1: ("Ombrahaven", False), 2: ("Ombrahaven", True), 3: ("Ombrahaven", False),
    5: ("Orvy", False), 7: ("Orvy", True), 9: ("Kyodaijyu", False),
    10: ("Ombrahaven", False), 11: ("Orvy", False), 12: ("Kyodaijyu", False),
    13: ("Kyodaijyu", True), 15: ("Ombrahaven", True), 16: ("Orvy", False),
    17: ("Orvy", True), 18: ("Kyodaijyu", False), 19: ("Kyodaijyu", True),
    20: ("Ombrahaven", False),
}


def containers():
    out = [
        Container("IS_GameInstance", [
            "SE_Room_OK", "SE_Room_Hover", "SE_Room_Cancel", "JINGLE_Loading",
            "VOD_KORVEX_Mirt", "VOD_KORVEX_Brisca", "VOD_KORVEX_Selka", "VOD_KORVEX_Tamarika",
            "VOD_KORVEX_Pelva", "VOD_KORVEX_Gretbot", "VOD_KORVEX_Orvy",
            "SE_Room_Cancel2", "SE_Room_OK2"], voiced=True),
        Container("MS_OutGame", [
            "BGM_Room_Default", "SE_Room_OK", "SE_Room_Cancel", "SE_Room_QuibOn", "SE_Room_QuibOff",
            "SE_Room_MenuRoll", "SE_Room_Hover", "BGM_Room_Map", "BGM_Title", "BGM_Room_Shop",
            "BGM_Room_Customize", "SE_TitleButton", "SE_Room_UIpop",
            "VOD_OmbraNet_FirstOpen_Tradlo", "VOD_OmbraNet_FirstOpenBroom_Tradlo",
            "VOD_OmbraNet_FirstOpenMod_Tradlo", "VOD_OmbraNet_FirstOpenTicketExchange_Tradlo",
            "VOD_OmbraNet_FirstGuide_Tradlo", "VOD_OmbraNet_GuideNewProduct_Tradlo",
            "VOD_OmbraNet_OpenOmbraNet_Tradlo", "VOD_OmbraNet_ProductListBroom_Tradlo",
            "VOD_OmbraNet_ProductListMod_Tradlo", "VOD_OmbraNet_ProductListTicket_Tradlo",
            "VOD_OmbraNet_PurchaseConfirmation_Tradlo", "VOD_OmbraNet_PurchaseFailedPoints_Tradlo",
            "VOD_OmbraNet_PurchaseFailedTicket_Tradlo", "VOD_OmbraNet_PurchaseSuccess_Tradlo",
            "VOD_TitleCall_Mirt", "SE_Room_OK2", "SE_Room_Equip", "SE_Room_Cancel2",
            "SE_Room_Unequip", "VOD_StageSelect_Quib"], voiced=True),
        Container("MS_Adventure", [
            "SE_Room_Hover", "SE_Room_OK", "BGM_ADV_Cool", "BGM_ADV_Enjoy", "BGM_ADV_Inspinational",
            "BGM_ADV_Lazy", "BGM_ADV_Mystery", "BGM_ADV_Nomal", "BGM_ADV_Nomal2", "BGM_ADV_Strange",
            "BGM_ADV_Tension"]),
        Container("MS_AvatarSelect", ["SE_Room_OK", "SE_Room_Hover", "SE_Room_Cancel", "SE_Room_OK2"]),
        Container("MS_Ending_SinglePlayer", ["BGM_Ending", "BGM_Opening"]),
        Container("MS_Tutorial", [
            "SE_1PRace_SpeedUp", "SE_1PRace_Brake", "SE_All_Gameplay_Start", "SE_All_Gameplay_StartGo",
            "SE_1PRace_PassLeyRing_A", "SE_1PRace_PassLeyRing_B", "SE_1PRace_PassLeyRing_C2",
            "SE_1PRace_PassLeyRing_D", "SE_1PRace_PassLeyRing_E", "SE_1PRace_PassLeyRing_F",
            "SE_1PRace_PassLeyRing_G", "SE_1PRace_FlyingWind_Mid", "VOD_Tutorial_321",
            "VOD_1PRace_CourseOut1_Quib", "VOD_1PRace_CourseOut2_Quib", "SE_All_Gameplay_Warp",
            "SE_1PRace_CourseOut", "SE_1PRace_ItemUsing", "SE_TitleButton2"], voiced=True),
        Container("MS_NetTestInGame", ["SE_1PRace_CourseOut"]),
        # The online battle announces a ghost's direction by clip name; those clips follow
        # the enum's members in the container.
        Container("MS_InGame", ingame_clips(), voiced=True, extra=[
            "VOD_Partner_MP_Front", "VOD_Partner_MP_Back", "VOD_Partner_MP_Right",
            "VOD_Partner_MP_Left", "VOD_Partner_MP_Up", "VOD_Partner_MP_Down"] + other_hunt_lines()),
        Container("SC_FreeFlight_01_Ombrahaven", ["BGM_Tutorial", "BGM_Title"]),
        Container("SC_Tutorial_00_GamePlay", ["BGM_1P_Race_Ombrahaven", "BGM_Title_Tutorial"]),
    ]
    for n in range(1, 21):
        hunt = n in (4, 6, 8)
        scene = f"SC_SinglePlayer_Map_{n:02d}" + ("_Hunt" if hunt else "")
        if hunt:
            clips = ["BGM_1P_Hunt"]
        elif n == 14:
            clips = ["BGM_1P_Race_Kyodaijyu_Final", "BGM_1P_Race_Kyodaijyu_Night_Fast"]
        else:
            place, night = RACE_MAP_MUSIC[n]
            base = "BGM_1P_Race_" + place + ("_Night" if night else "")
            clips = [base, base + "_Fast"]
        out.append(Container(scene, clips))
    out.append(Container("SC_SinglePlayer_Map_09_Hunt", ["BGM_1P_Hunt"]))
    for scene, ep, is_return in story_scenes():
        out.append(Container(scene, story_voices(scene, ep, is_return), voiced=True))
    for stage, steps in TUTORIAL_STEPS.items():
        out.append(Container(f"SC_Tutorial_{stage:02d}",
                             [f"VOD_TUTORIAL{stage:02d}_{i:02d}" for i in range(1, steps + 1)]
                             + ["BGM_Tutorial"], voiced=True))
    out.append(Container("SC_Tutorial_00_GoScene",
                         [f"VOD_ADV_100{i:03d}" for i in range(1, 1 + story_line_count("SC_Tutorial_00_GoScene"))],
                         voiced=True))
    out.append(Container("SC_Tutorial_00_ReturnScene",
                         [f"VOD_ADV_100{i:03d}" for i in range(101, 101 + story_line_count("SC_Tutorial_00_ReturnScene"))],
                         voiced=True))
    return out


def container_json(c, locale):
    entries = []
    for i, name in enumerate(c.clips + c.extra):
        entry = {"audioName": name, "audioID": i, "length": clip_length(name, locale)}
        # tools/sounds.py synthesises some clips' sounds: effects as WAV, music beds as Ogg.
        for ext in (".ogg", ".wav"):
            if os.path.exists(os.path.join(ROOT, "assets", "sounds", name + ext)):
                entry["file"] = "sounds/" + name + ext
                break
        entries.append(entry)
    return bd.json_text({"name": c.name + "_AC", "audioDataList": entries}, indent=1)


def enum_header(c):
    return bd.enum_header([f"// Clip ids of the clip container \"{c.name}_AC\": member name = clip name,",
                           "// value = the clip's index in the container. Generated by tools/texts_audio_clips.py."],
                          c.enum, c.enum.upper() + "_MEMBERS", [(name, i) for i, name in enumerate(c.clips)])


def main():
    all_containers = containers()
    for c in all_containers:
        if c.voiced:
            for loc in LOCALES:
                bd.write_file(os.path.join(AUDIO_DIR, f"{c.name}_AC_{loc}.json"), container_json(c, loc))
        else:
            bd.write_file(os.path.join(AUDIO_DIR, f"{c.name}_AC.json"), container_json(c, None))
        bd.write_file(os.path.join(ENUM_DIR, c.enum + ".h"), enum_header(c))
    agg = ["#pragma once", "// Every clip enum of the game. Generated by tools/texts_audio_clips.py.", ""]
    agg += [f'#include "core/audio/clips/{c.enum}.h"' for c in all_containers]
    bd.write_file(os.path.join(ROOT, "core", "audio", "AudioClipEnums.h"), "\n".join(agg) + "\n")
    print(f"{len(all_containers)} containers written")


if __name__ == "__main__":
    main()
