#!/usr/bin/env python3
"""Writes every talk scene from the story's script (story/script/*.txt, one file a scene): the
six talk tables (assets/data/story/*.csv), the 35 talk child scenes and the two talk master
scenes (assets/scenes/), the conversation characters' and the speech windows' templates.

A script file is a header, "---", then a row a line:

    scene SC_Episode_01_GoScene          the talk child scene
    stage 1 / part 0                     its stage and part (0 going out, 1 coming home)
    setting ...                          where and when (for the writers)
    cast Mirt 1, Quib 2                  who stands at which stand point
    object CupPoster show                a scripted object (tools/story_objects.py)
    ---
    Mirt [motion 9, face 2] @3 look Quib: 日本語 | English      a line (stand point and look optional)
    stage Quib [motion 2] look Mirt      a character placed or turned without a line
    move @3                              the player walks to stand point 3
    music BGM_ADV_Enjoy / music stop     music from the next row on
    serious on / serious off             serious mode from the next row on
    play CupPoster                       starts the object with the next row (a line or wait)
    wait                                 a silent row that holds while an object plays
    choice / - 日本語 | English / end     two or three branches, each a few indented rows

Row ids follow one rule: a line's text and voice id is its line number (101004), its control
row id is the line number x 10, and staging or choice rows between two lines take the ids
after the line before them (+1 ... +9). Each line takes the next clip of its scene's clip
enum (core/audio/clips/), so every clip is spoken once. A fault in a script stops the tool
with its file and line.

    python3 tools/story_script.py [--out DIR] [--script DIR]
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import broomdoc as bd  # noqa: E402
import story_objects  # noqa: E402
import story_presentation as presentation  # noqa: E402

# Rows that give the next row something to do rather than being rows themselves.
PENDING = ("music", "serious", "play")

ROOT = bd.REPO
DATA = os.path.join(bd.ASSETS, "data", "story")
SCENES = os.path.join(bd.ASSETS, "scenes")
TEMPLATES = os.path.join(bd.ASSETS, "templates", "story")

POINTER_LAYER = bd.UI_LAYER

# Character ids: the speaker ids of the script and the index of every per-character table.
CAST = [
    # id, key, tag suffix, Japanese name, English name, race template (ids 1-7) or None
    (0, "PLAYER", None, "見習い", "Apprentice", None),
    (1, "MIRT", "Mirt", "ミルト", "Mirt", "PF_Character_Mirt"),
    (2, "PELVA", "Pelva", "ペルヴァ", "Pelva", "PF_Character_Pelva"),
    (3, "ORVY", "Orvy", "オーヴィ", "Orvy", "PF_Character_Orvy"),
    (4, "SELKA", "Selka", "セルカ", "Selka", "PF_Character_Selka"),
    (5, "BRISCA", "Brisca", "ブリスカ", "Brisca", "PF_Character_Brisca"),
    (6, "TAMARIKA", "Tamarika", "タマリカ", "Tamarika", "PF_Character_Tamarika"),
    (7, "GRETHOLDE", "Gretholde", "グレトホルデ", "Gretholde", "PF_Character_Gretholde"),
    (8, "QUIB", "Quib", "クイブ", "Quib", None),
    (9, "GRETBOT", "Gretbot", "グレトボット", "Gretbot", None),
    (10, "QUIBBROOM", "QuibBroom", "クイブのほうき", "Quib's broom", None),
]
SPEAKERS = {key: cid for cid, key, *_ in CAST}

MOTIONS = ["Idle", "Stand", "Listen", "Talk", "Happy", "TurnAway", "LookDown", "Surprise", "Think", "Wave",
           "TurnBack"]
FACES = ["Normal", "Smile", "Laugh", "Surprise", "Sad", "Angry", "Serious", "Shy", "QuibFace"]

# ---------------------------------------------------------------------------- the script

SCRIPT = os.path.join(ROOT, "story", "script")
CLIPS = os.path.join(ROOT, "core", "audio", "clips")
NAMES = {tag: cid for cid, key, tag, *_ in CAST if tag}
NAMES["You"] = 0
# The talk music of the talk master scene's clip container.
BGM = {"BGM_ADV_Cool", "BGM_ADV_Enjoy", "BGM_ADV_Inspinational", "BGM_ADV_Lazy", "BGM_ADV_Mystery",
       "BGM_ADV_Nomal", "BGM_ADV_Nomal2", "BGM_ADV_Strange", "BGM_ADV_Tension"}


class ScriptError(Exception):
    pass


def clip_names(scene):
    path = os.path.join(CLIPS, scene + "_AC_Enum.h")
    names = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("X(VOD_ADV_"):
                names.append(line[2:line.index(",")])
    return names


def parse_options(text, where):
    """'[motion 3, face 1] @2 look Quib' -> dict."""
    opts = {}
    text = text.strip()
    if text.startswith("["):
        close = text.index("]")
        for part in text[1:close].split(","):
            key, _, value = part.strip().partition(" ")
            if key not in ("motion", "face"):
                raise ScriptError("%s: unknown option %r" % (where, key))
            opts[key] = int(value)
        text = text[close + 1:].strip()
    words = text.split()
    while words:
        word = words.pop(0)
        if word.startswith("@") and "position" not in opts:
            try:
                opts["position"] = int(word[1:])
            except ValueError:
                raise ScriptError("%s: cannot read the stand point %r" % (where, word))
        elif word == "look" and words and "look" not in opts:
            opts["look"] = words.pop(0)
        else:
            raise ScriptError("%s: cannot read %r" % (where, text))
    return opts


def look_target(talk, opts, where):
    """The scene object a row's speaker turns to: a cast member's look point, a scripted
    object, "OFF" for nobody, or "" (the player's head) when the row names none."""
    who = opts.get("look")
    if who is None or who == "You":
        return ""
    if who == "off":
        return "OFF"
    if who in NAMES and who in talk["cast"]:
        return presentation.LOOK_POINT + who
    if who in talk["objects"]:
        return who
    raise ScriptError("%s: unknown look target %r (not in the cast or the objects)" % (where, who))


def parse_script(path):
    """A scene's script: a header, '---', then one row a line."""
    name = os.path.basename(path)
    header, rows = {}, []
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    body_at = None
    for n, raw in enumerate(lines, start=1):
        line = raw.split("#", 1)[0].rstrip() if not raw.lstrip().startswith("#") else ""
        if not line.strip():
            continue
        if line.strip() == "---":
            body_at = n
            break
        key, _, value = line.partition(" ")
        if key == "object":
            header.setdefault("objects", []).append((value.strip(), "%s line %d" % (name, n)))
            continue
        header[key] = value.strip()
    if body_at is None:
        raise ScriptError("%s: no '---' after the header" % name)
    for key in ("scene", "stage", "part", "cast"):
        if key not in header:
            raise ScriptError("%s: the header has no %s" % (name, key))
    cast = {}
    for entry in header["cast"].split(","):
        who, point = entry.split()
        if who not in NAMES:
            raise ScriptError("%s: unknown cast member %r" % (name, who))
        cast[who] = int(point)
    objects = {}
    for value, where in header.get("objects", []):
        try:
            obj = story_objects.parse_object(value, NAMES, where)
        except story_objects.ObjectError as e:
            raise ScriptError(str(e))
        if obj["name"] in objects:
            raise ScriptError("%s: a second object %r" % (where, obj["name"]))
        objects[obj["name"]] = obj
    scene = {"file": name, "scene": header["scene"], "stage": int(header["stage"]), "part": int(header["part"]),
             "setting": header.get("setting", ""), "cast": cast, "rows": rows, "objects": objects}
    stack = [rows]   # the list rows are added to (a choice branch while inside one)
    choice = None
    for n in range(body_at + 1, len(lines) + 1):
        raw = lines[n - 1]
        if not raw.strip() or raw.lstrip().startswith("#"):
            continue
        where = "%s line %d" % (name, n)
        text = raw.strip()
        if text == "choice":
            if choice is not None:
                raise ScriptError("%s: a choice inside a choice" % where)
            choice = {"kind": "choice", "branches": [], "where": where}
            rows.append(choice)
            continue
        if text == "end":
            if choice is None:
                raise ScriptError("%s: 'end' without a choice" % where)
            if not 2 <= len(choice["branches"]) <= 3:
                raise ScriptError("%s: a choice needs two or three branches" % choice["where"])
            choice = None
            stack = [rows]
            continue
        if text.startswith("- "):
            if choice is None:
                raise ScriptError("%s: a branch outside a choice" % where)
            ja, _, en = text[2:].partition("|")
            if not ja.strip() or not en.strip():
                raise ScriptError("%s: a choice text needs both languages" % where)
            branch = {"text": (ja.strip(), en.strip()), "rows": []}
            choice["branches"].append(branch)
            stack = [branch["rows"]]
            continue
        target = stack[-1]
        word = text.split()[0]
        if word in ("music", "serious"):
            value = text.split()[1]
            target.append({"kind": word, "value": value, "where": where})
            if word == "music" and value != "stop" and value not in BGM:
                raise ScriptError("%s: unknown music %r" % (where, value))
            continue
        if word == "play":
            if len(text.split()) != 2 or text.split()[1] not in objects:
                raise ScriptError("%s: play names no object of this scene" % where)
            target.append({"kind": "play", "value": text.split()[1], "where": where})
            continue
        if text == "wait":
            target.append({"kind": "wait", "where": where})
            continue
        if word == "move":
            if ":" in text:
                raise ScriptError("%s: a move row has no text" % where)
            opts = parse_options(text[4:], where)
            if set(opts) - {"position", "look"}:
                raise ScriptError("%s: a move row takes only a stand point and whom to face" % where)
            target.append({"kind": "move", "position": opts.get("position"), "opts": opts, "where": where})
            continue
        if word == "stage":
            who = text.split()[1]
            if who not in NAMES:
                raise ScriptError("%s: unknown speaker %r" % (where, who))
            opts = parse_options(text[len("stage " + who):], where)
            target.append({"kind": "stage", "who": who, "opts": opts, "where": where})
            continue
        head, sep, speech = text.partition(":")
        if not sep:
            raise ScriptError("%s: cannot read the row" % where)
        who = head.split()[0]
        if who not in NAMES or who == "You":
            raise ScriptError("%s: unknown speaker %r" % (where, who))
        ja, bar, en = speech.partition("|")
        if not bar or not ja.strip() or not en.strip():
            raise ScriptError("%s: a line needs 'Japanese | English'" % where)
        target.append({"kind": "line", "who": who, "opts": parse_options(head[len(who):], where),
                       "text": (ja.strip(), en.strip()), "where": where})
    if choice is not None:
        raise ScriptError("%s: a choice is not closed with 'end'" % choice["where"])
    return scene


def load_talks():
    talks = []
    for file in sorted(os.listdir(SCRIPT)):
        if file.endswith(".txt"):
            talks.append(parse_script(os.path.join(SCRIPT, file)))
    return talks


def control_row(**kw):
    row = {"id": 0, "stage_id": 0, "adv_part": 0, "name_id": 0, "face_id": 0, "motion_id": 0, "position": 0,
           "look_target": "", "text_id": 0, "voice_id": 0, "choice1_text_id": 0, "choice1_go_to_id": -1,
           "choice2_text_id": 0, "choice2_go_to_id": -1, "choice3_text_id": 0, "choice3_go_to_id": -1,
           "union_id": 0, "active_object": "", "bgm_play": ""}
    row.update(kw)
    return row


def number_rows(talk):
    """Gives every row its control id and every line its clip; raises on a script fault."""
    clips = clip_names(talk["scene"])
    flat = []   # (row, depth) in stored order; a choice's branches follow it

    def walk(rows):
        for row in rows:
            flat.append(row)
            if row["kind"] == "choice":
                for branch in row["branches"]:
                    if not branch["rows"]:
                        raise ScriptError("%s: an empty branch" % row["where"])
                    walk(branch["rows"])

    walk(talk["rows"])
    lines = [r for r in flat if r["kind"] == "line"]
    if len(lines) != len(clips):
        raise ScriptError("%s: %d lines for the %d clips of %s" % (talk["file"], len(lines), len(clips), talk["scene"]))
    for row, clip in zip(lines, clips):
        row["clip"] = clip
        row["line"] = int(clip[len("VOD_ADV_"):])
    # Control ids: a line's is its number x 10; other rows count on from the row before
    # (before the first line, from just below it).
    last = lines[0]["line"] * 10 - 10 if lines else 0
    for row in flat:
        if row["kind"] in PENDING:
            continue
        if row["kind"] == "line":
            row["id"] = row["line"] * 10
        else:
            row["id"] = last + 1
            if row["id"] % 10 == 0:
                raise ScriptError("%s: more than nine rows between two lines" % row["where"])
        if row["id"] <= last and last:
            raise ScriptError("%s: row ids do not increase" % row["where"])
        last = row["id"]
    return flat


def build_rows(talks):
    control, texts, voices = [], [], []
    for talk in talks:
        flat = number_rows(talk)
        stage, part, cast = talk["stage"], talk["part"], talk["cast"]
        pending = {}
        emitted = []
        player_at = 0
        for i, row in enumerate(flat):
            kind = row["kind"]
            if kind == "music":
                pending["bgm_play"] = "STOP" if row["value"] == "stop" else row["value"]
                continue
            if kind in ("serious", "play"):
                if "active_object" in pending:
                    raise ScriptError("%s: a row starts one object or serious mode, not two" % row["where"])
                if kind == "serious":
                    pending["active_object"] = "SeriousMode_On" if row["value"] == "on" else "SeriousMode_Off"
                else:
                    pending["active_object"] = row["value"]
                continue
            started = talk["objects"].get(pending.get("active_object"))
            if started and story_objects.holds(started) and kind not in ("line", "wait"):
                # A silent row advances at once and the next row would stop the object.
                raise ScriptError("%s: %s holds its row: start it with a line or a wait row" %
                                  (row["where"], started["name"]))
            base = dict(id=row["id"], stage_id=stage, adv_part=part)
            if kind == "line":
                who = row["who"]
                opts = row["opts"]
                position = opts.get("position", cast.get(who))
                if position is None:
                    raise ScriptError("%s: %s has no stand point in this scene" % (row["where"], who))
                base.update(name_id=NAMES[who], face_id=opts.get("face", 0), motion_id=opts.get("motion", 3),
                            position=position, text_id=row["line"], voice_id=row["line"],
                            look_target=look_target(talk, opts, row["where"]))
                texts.append((row["line"],) + row["text"])
                voices.append((row["line"], row["clip"]))
            elif kind == "stage":
                who = row["who"]
                position = row["opts"].get("position", 0 if who == "You" else cast.get(who))
                if position is None:
                    raise ScriptError("%s: %s has no stand point in this scene" % (row["where"], who))
                base.update(name_id=NAMES[who], motion_id=row["opts"].get("motion", 1), face_id=row["opts"].get("face", 0),
                            position=position, look_target=look_target(talk, row["opts"], row["where"]))
            elif kind == "move":
                if "active_object" in pending:
                    raise ScriptError("%s: a move row starts no object or serious mode" % row["where"])
                if row["position"] is None:
                    raise ScriptError("%s: a move needs a stand point" % row["where"])
                base.update(name_id=0, position=row["position"], look_target=look_target(talk, row["opts"], row["where"]))
                player_at = row["position"]
            elif kind == "wait":
                # The player where they stand, no line and the voice row "-1": the row holds.
                base.update(name_id=0, position=player_at, voice_id=-1)
            elif kind == "choice":
                after = [r for r in flat[i + 1:] if r["kind"] not in PENDING]
                firsts = [b["rows"][0] for b in row["branches"]]
                for b in row["branches"]:
                    while b["rows"][0]["kind"] in PENDING:
                        raise ScriptError("%s: a branch starts with %s" % (row["where"], b["rows"][0]["kind"]))
                last_branch_row = row["branches"][-1]["rows"][-1]
                union = next((r for r in after if r["id"] > last_branch_row["id"]), None)
                if union is None:
                    raise ScriptError("%s: no row after the choice to join at" % row["where"])
                base["union_id"] = union["id"]
                goes = [first["id"] for first in firsts] + [union["id"]]
                if any(a >= b for a, b in zip(goes, goes[1:])) or goes[0] <= row["id"]:
                    # The runner skips from a branch's end to the union by these ids.
                    raise ScriptError("%s: go-to ids %s do not rise from the choice to its union" % (row["where"], goes))
                for k, (branch, first) in enumerate(zip(row["branches"], firsts), start=1):
                    tid = row["id"] * 10 + k
                    texts.append((tid,) + branch["text"])
                    base["choice%d_text_id" % k] = tid
                    base["choice%d_go_to_id" % k] = first["id"]
            base.update(pending)
            pending = {}
            emitted.append(control_row(**base))
        if pending:
            raise ScriptError("%s: music, serious mode or an object at the end of the scene" % talk["file"])
        control.extend(emitted)
    return control, texts, voices


def write_csv(name, header, rows):
    table = [["ID"] + header]
    table += [[i] + [r[h] if isinstance(r, dict) else r[k] for k, h in enumerate(header)] for i, r in enumerate(rows, start=1)]
    bd.write_csv(os.path.join(DATA, name + ".csv"), table)


CONTROL_HEADER = ["id", "stage_id", "adv_part", "name_id", "face_id", "motion_id", "position", "look_target",
                  "text_id", "voice_id", "choice1_text_id", "choice1_go_to_id", "choice2_text_id",
                  "choice2_go_to_id", "choice3_text_id", "choice3_go_to_id", "union_id", "active_object",
                  "bgm_play"]


def write_data(talks):
    control, texts, voices = build_rows(talks)
    write_csv("talkDataControlList", CONTROL_HEADER, control)
    write_csv("TalkImportDataText", ["id", "jp_text", "en_text"], texts)
    write_csv("Voice", ["id", "file_name"], [(-1, "-1")] + voices)
    write_csv("TalkDataName", ["id", "name", "en_name"], [(c[0], c[3], c[4]) for c in CAST])
    write_csv("TalkDataMotion", ["id", "motion_name"], list(enumerate(MOTIONS)))
    write_csv("TalkDataFace", ["id", "face_name"], list(enumerate(FACES)))


# ---------------------------------------------------------------------------- documents

# The talk animator's parameters: "Motion" and "Facial" (ints), "Fire" (trigger), "isSerious".
TALK_ANIMATOR = {"type": "Animator", "speed": 1, "parameters": [
    {"name": "Motion", "type": "Int"}, {"name": "Facial", "type": "Int"},
    {"name": "Fire", "type": "Trigger"}, {"name": "isSerious", "type": "Bool"}] +
    presentation.ANIMATOR_PARAMETERS}


def write_json(path, doc):
    bd.write_json(path, doc, indent=2)


def mesh_child(name, character):
    mesh = {"type": "SkinnedMeshRenderer", "material": "M_Adv_%s_%s" % (character, name),
            "mesh": "SK_%s_%s" % (character, name)}
    if name == "Face":
        mesh["blendShapeCount"] = presentation.FACE_BLEND_SHAPES
    return {"name": name, "components": [mesh]}


def write_templates():
    for cid, key, tag, ja, en, race in CAST:
        if cid == 0:
            continue
        name = "PF_AdvCharacter_" + tag
        extra_components, extra_children, animator = presentation.character_parts(cid, name)
        animator = dict(TALK_ANIMATOR, **animator)
        if race:
            doc = {"template": "templates/race/characters/" + race, "name": name,
                   "tag": "AdventureCharacter/" + tag, "components": [animator] + extra_components,
                   "children": extra_children}
        else:
            parts = ["Body"] if cid == 10 else ["Body", "Face"]
            doc = {"name": name, "tag": "AdventureCharacter/" + tag, "components": [animator] + extra_components,
                   "children": [mesh_child(p, tag) for p in parts] + extra_children}
        write_json(os.path.join(TEMPLATES, name + ".json"), doc)
    write_json(os.path.join(TEMPLATES, presentation.WINDOWS + ".json"), presentation.windows_template(CAST))
    write_json(os.path.join(TEMPLATES, presentation.DONT_TOUCH + ".json"), presentation.dont_touch_template())
    write_json(os.path.join(TEMPLATES, "AdvChoicesManager.json"), choice_panel())


def menu_button(name, y, label):
    return {"name": name, "position": [0, y, 0], "components": [
        {"type": "MenuButton", "onImageSprite": "{root}/%s/OnImage" % name,
         "buttonCollider": "{root}/%s/Collider" % name, "text": "{root}/%s/Label" % name}],
        "children": [
            {"name": "OnImage", "active": False, "components": [bd.sprite_renderer("SP_MenuButton_On")]},
            {"name": "Label", "components": [{"type": "TextMesh", "text": label}]},
            {"name": "Collider", "layer": POINTER_LAYER,
             "components": [bd.box_collider([0.3, 0.08, 0.02])]}]}


def resolve(doc, root):
    text = json.dumps(doc, ensure_ascii=False).replace("{root}", root)
    return json.loads(text)


def hand_menu():
    root = "AdventureGlobalMenu"
    manual = {"name": "Manual", "active": False, "position": [0, 0, -0.05], "components": [
        {"type": "Manual", "adventureGlobalMenuController": root,
         "manualImage": "%s/Manual/Image" % root, "manualFrame": "%s/Manual/Frame" % root,
         "manualBg": "%s/Manual/Bg" % root, "cancelButtonInManual": "%s/Manual/CancelButton" % root,
         "spritePsOrSteamEn": "SP_Manual_Controller_en", "spritePsOrSteamJp": "SP_Manual_Controller_ja",
         "spriteQuestOrRiftEn": "SP_Manual_Hands_en", "spriteQuestOrRiftJp": "SP_Manual_Hands_ja"}],
        "children": [
            {"name": "Image", "components": [{"type": "SpriteRenderer"}]},
            {"name": "Frame", "components": [bd.sprite_renderer("SP_Manual_Frame")]},
            {"name": "Bg", "components": [bd.sprite_renderer("SP_Manual_Bg")]},
            {"name": "CancelButton", "position": [0, -0.35, 0], "components": [
                {"type": "MenuButton", "onImageSprite": "%s/Manual/CancelButton/OnImage" % root,
                 "buttonCollider": "%s/Manual/CancelButton/Collider" % root},
                {"type": "DialogButtonView", "buttonCollider": "%s/Manual/CancelButton/Collider" % root}],
             "children": [
                 {"name": "OnImage", "active": False, "components": [bd.sprite_renderer("SP_MenuButton_On")]},
                 {"name": "Collider", "layer": POINTER_LAYER,
                  "components": [bd.box_collider([0.2, 0.08, 0.02])]}]}]}
    buttons = [menu_button("SkipButton", 0.12, "SKIP"), menu_button("GoMyRoomButton", 0.0, "ROOM"),
               menu_button("ToManualButton", -0.12, "MANUAL")]
    buttons[2]["children"] += [{"name": "TextOff", "components": [{"type": "TextMesh", "text": "MANUAL"}]},
                               {"name": "TextOn", "active": False, "components": [{"type": "TextMesh", "text": "MANUAL"}]}]
    buttons[0]["children"].append({"name": "Note", "position": [0, -0.05, 0], "components": [{"type": "TextMesh"}]})
    menu = {"name": root, "components": [
        {"type": "AdventureGlobalMenuController", "rootTransform": root + "/Root", "distanceCameraToUI": 1.0,
         "skipButton": root + "/Root/SkipButton", "skipButtonNote": root + "/Root/SkipButton/Note",
         "goMyRoomButton": root + "/Root/GoMyRoomButton", "toManualButton": root + "/Root/ToManualButton",
         "toManualButtonTextOff": root + "/Root/ToManualButton/TextOff",
         "toManualButtonTextOn": root + "/Root/ToManualButton/TextOn",
         "cancelManualButton": root + "/Manual/CancelButton", "talkManager": "TalkManager",
         "manual": root + "/Manual"}],
        "children": [{"name": "Root", "active": False, "children": buttons}, manual]}
    return resolve(menu, root + "/Root")


def write_master_scenes():
    for suffix in ("ja_JP", "en_US"):
        doc = {"childScenes": {"required": True, "accepts": ["SC_Episode_*", "SC_Tutorial_00_GoScene",
                                                              "SC_Tutorial_00_ReturnScene"]},
               "objects": [
            {"name": "TalkManager", "components": [
                {"type": "TalkManager", "blockerTime": 1.5, "defaultSkipTimer": 3.0, "playerHight": 1.6,
                 "charaFadeInTime": 1.3, "charaFadeOutTime": 0.4},
                {"type": "RuntimeAdventurePartUpdateService", "updateOnPlay": False}]},
            hand_menu()]}
        write_json(os.path.join(SCENES, "MS_Adventure_%s.json" % suffix), doc)


def choice_panel():
    """Three answer buttons side by side at hand height before the player (who stands at
    (0, 0, 2.5) facing -z), on the pointer's layer; a click on button k chooses k."""
    root = "AdvChoicesManager"
    buttons = []
    for k in range(1, 4):
        path = "%s/Pivot/AdvChoice_%d" % (root, k)
        buttons.append({
            "name": "AdvChoice_%d" % k, "layer": POINTER_LAYER, "active": False,
            "position": [-0.5 + 0.5 * (k - 1), 0, 0],
            "components": [{"type": "Button", "interactable": False,
                            "onClick": [{"component": "AdvChoicesManager", "operation": "Choose", "int": str(k - 1)}],
                            "onClickTargets": [root]},
                           bd.box_collider([0.45, 0.2, 0.02]),
                           {"type": "AdvChoiceSound", "decos": [path + "/Deco"], "selectedScale": 1.2}],
            "children": [{"name": "Plate", "components": [bd.sprite_renderer("SP_AdvChoice_Plate")]},
                         {"name": "Deco", "active": False,
                          "components": [bd.sprite_renderer("SP_AdvChoice_Deco")]},
                         {"name": "Text", "components": [{"type": "TextMesh"}]}]})
    return {"name": root, "position": [0, 1.15, 1.6], "components": [
        {"type": "AdvChoicePointer"},
        {"type": "AdvChoicesManager", "choices": ["%s/Pivot/AdvChoice_%d" % (root, k) for k in range(1, 4)],
         "pivot": root + "/Pivot", "advChoicePointer": root}],
        "children": [{"name": "Pivot", "children": buttons}]}


def used_points(talk):
    points = set(talk["cast"].values()) | {0}

    def walk(rows):
        for row in rows:
            position = row.get("position") if row["kind"] == "move" else row.get("opts", {}).get("position")
            if position is not None:
                points.add(position)
            for branch in row.get("branches", []):
                walk(branch["rows"])

    walk(talk["rows"])
    return points


def write_child_scene(scene, stage, part, points, scripted=()):
    objects = [
        {"name": "AdventurePartManager", "components": [{"type": "AdventurePartManager"},
                                                       {"type": "EpisodeInfo", "stageID": stage, "advPart": part}]},
        {"template": "templates/story/" + presentation.DONT_TOUCH},
        # Its tables point at the scene's characters, outside any one template.
        presentation.audio_object(CAST),
        {"template": "templates/story/" + presentation.WINDOWS},
        {"template": "templates/story/AdvChoicesManager"},
    ]
    # Stand points in an arc in front of the player's place (0, 0, 2.5), which faces -z.
    for n in range(max(points) + 1):
        x = 0.0 if n == 0 else (-0.9 if n % 2 else 0.9) * ((n + 1) // 2)
        z = 2.5 if n == 0 else 0.6
        objects.append({"name": "PF_CharacterPosition_%d" % n, "position": [x, 0, z]})
    for cid, key, tag, *_ in CAST:
        if cid == 0:
            continue
        # Off stage until a row places them.
        objects.append({"template": "templates/story/PF_AdvCharacter_" + tag, "position": [0, -30, 0]})
    objects.extend(story_objects.scene_object(obj) for obj in scripted)
    write_json(os.path.join(SCENES, scene + ".json"), {"objects": objects})


def main():
    global DATA, SCENES, TEMPLATES, SCRIPT
    import argparse
    parser = argparse.ArgumentParser(description="Writes the talk scenes from story/script.")
    parser.add_argument("--out", help="write under this folder instead of the checkout (a test compares)")
    parser.add_argument("--script", help="read the scripts from this folder instead of story/script")
    args = parser.parse_args()
    if args.script:
        SCRIPT = args.script
    if args.out:
        DATA = os.path.join(args.out, "data", "story")
        SCENES = os.path.join(args.out, "scenes")
        TEMPLATES = os.path.join(args.out, "templates", "story")
    try:
        talks = load_talks()
        write_data(talks)
    except ScriptError as e:
        raise SystemExit("story_script: " + str(e))
    write_templates()
    write_master_scenes()
    for talk in talks:
        write_child_scene(talk["scene"], talk["stage"], talk["part"], used_points(talk), talk["objects"].values())


if __name__ == "__main__":
    main()
