#!/usr/bin/env python3
"""Writes the talk scenes that exist so far: the talk master scene in both languages, the
first tutorial's coming-home talk and the first episode's going-out talk, their script rows
(assets/data/story/*.csv) and the conversation characters' templates.

Row ids follow one rule: a line's text and voice id is its line number (101004), its control
row id is the line number x 10, and staging or choice rows between two lines take the ids
after the line before them (+1 ... +9).

    python3 tools/talk_scenes.py
"""
import csv
import io
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "assets", "data", "story")
SCENES = os.path.join(ROOT, "assets", "scenes")
TEMPLATES = os.path.join(ROOT, "assets", "templates", "story")

POINTER_LAYER = 5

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
# Each scene: (child scene, stage, part, cast with stand points, rows). A row is a dict:
#   line: (line number, speaker, Japanese, English, motion, face)
#   stage: silent staging row (speaker, position, bgm, active)
#   choice: (texts [(ja, en), ...], go-to line numbers, union line number)

TUTORIAL_RETURN = ("SC_Tutorial_00_ReturnScene", 0, 1, {"QUIB": 1, "MIRT": 2}, [
    ("line", 100101, "QUIB", "おかえり！初めての練習飛行、なかなかだったよ。", "Welcome back! Not bad for a first practice flight.", 4, 1),
    ("line", 100102, "QUIB", "ほうきが言うことを聞くって、気持ちいいでしょ？", "Feels good when the broom listens, doesn't it?", 3, 1),
    ("line", 100103, "QUIB", "最初はみんな、まっすぐ飛ぶだけで精一杯なんだ。", "Most beginners can barely fly straight at first.", 3, 0),
    ("line", 100104, "QUIB", "キミは曲がるのも止まるのも、ちゃんとできてた。", "You turned and stopped just fine.", 4, 2),
    ("line", 100105, "MIRT", "ねえ、今の飛び方、見てたよ！", "Hey, I saw you fly just now!", 9, 1),
    ("line", 100106, "QUIB", "わっ、ミルト！いつからそこにいたの？", "Whoa, Mirt! How long have you been there?", 7, 3),
    ("line", 100107, "MIRT", "時計塔の上から、ずっと。", "The whole time, from the clock tower.", 3, 7),
    ("line", 100108, "MIRT", "新しい見習いさんだよね？私はミルト。", "You're the new apprentice, right? I'm Mirt.", 3, 1),
    ("line", 100109, "MIRT", "オンブラヘイブンへようこそ！", "Welcome to Ombrahaven!", 4, 2),
    ("line", 100110, "QUIB", "この子は、本に呼ばれて来たばかりなんだ。", "The book only just brought this one here.", 3, 0),
    ("line", 100111, "MIRT", "本に？すごい、本当に選ばれたんだね。", "The book? Wow, you really were chosen.", 7, 3),
    ("line", 100112, "MIRT", "ここではね、魔女はみんなほうきで空を駆けるの。", "Here, every witch races the sky on a broom.", 3, 1),
    ("line", 100113, "MIRT", "街の上も、港も、大樹のまわりも。", "Over the town, the harbour, all around the Giant Tree.", 3, 0),
    ("line", 100114, "QUIB", "ミルトは、この街でいちばん速い見習いなんだよ。", "Mirt is the fastest apprentice in town.", 3, 1),
    ("line", 100115, "MIRT", "もう、クイブったら。まだまだだよ。", "Oh, Quib. I've a long way to go.", 5, 7),
    ("line", 100116, "MIRT", "でも、いつか一緒に飛べたらうれしいな。", "But I'd love to fly with you someday.", 3, 1),
    ("line", 100117, "QUIB", "まずは部屋で休もう。長い一日だったからね。", "Let's rest in your room first. It's been a long day.", 3, 0),
    ("line", 100118, "MIRT", "うん、また明日ね！", "Okay, see you tomorrow!", 9, 2),
    ("line", 100119, "QUIB", "部屋にはボクもいるから、困ったら呼んでね。", "I'll be in your room too. Call me if you need me.", 3, 1),
    ("line", 100120, "QUIB", "さあ、帰ろう！", "Come on, let's go home!", 4, 2),
])

EPISODE_01_GO = ("SC_Episode_01_GoScene", 1, 0, {"MIRT": 1, "QUIB": 2}, [
    ("stage", 101001, "MIRT", 1, "BGM_ADV_Enjoy", ""),
    ("stage", 101002, "QUIB", 2, "", "SeriousMode_Off"),
    ("stage", 101003, "PLAYER", 0, "", ""),
    ("line", 101004, "MIRT", "来てくれたんだね！", "You came!", 9, 2),
    ("line", 101005, "MIRT", "今日は、お願いがあって呼んだの。", "I asked you here because I need a favour.", 3, 0),
    ("line", 101006, "QUIB", "お願い？ミルトが？", "A favour? From Mirt?", 7, 3),
    ("line", 101007, "MIRT", "もうすぐ、ルメスカップっていう大きなレースがあるの。", "The Lumeth Cup is coming. It's a big race.", 3, 0),
    ("line", 101008, "MIRT", "カップでは、魔女はふたり一組で飛ぶんだ。", "In the cup, witches fly in pairs.", 3, 1),
    ("line", 101009, "MIRT", "でも私、まだパートナーがいなくて……。", "But I still don't have a partner...", 6, 4),
    ("line", 101010, "MIRT", "ねえ、私のパートナーになってくれない？", "Will you be my partner?", 3, 7),
    ("choice", [("もちろん！", "Of course!"), ("わたしでいいの？", "Are you sure it's me?")], [101011, 101012], 101013),
    ("line", 101011, "MIRT", "やったあ！ありがとう！", "Yay! Thank you!", 4, 2),
    ("line", 101012, "MIRT", "あなたがいいの。さっきの飛び方、すてきだったもん。", "It has to be you. The way you flew was lovely.", 3, 7),
    ("line", 101013, "QUIB", "よし、決まりだね！", "Right, it's settled!", 4, 1),
    ("line", 101014, "MIRT", "まずは最初のレースで、腕ならしをしよう。", "Let's warm up with a first race.", 3, 1),
    ("line", 101015, "QUIB", "コースは街の上だよ。", "The course runs over the town.", 3, 0),
    ("line", 101016, "QUIB", "光の輪をくぐると、ほうきが速くなるからね。", "Fly through the rings of light and your broom speeds up.", 3, 1),
    ("line", 101017, "MIRT", "相手は手強いよ。でも、ふたりなら大丈夫！", "The others are tough. But together we'll be fine!", 4, 1),
    ("line", 101018, "MIRT", "さあ、行こう、相棒！", "Come on, let's go, partner!", 9, 2),
])

TALKS = [TUTORIAL_RETURN, EPISODE_01_GO]


def control_row(**kw):
    row = {"id": 0, "stage_id": 0, "adv_part": 0, "name_id": 0, "face_id": 0, "motion_id": 0, "position": 0,
           "look_target": "", "text_id": 0, "voice_id": 0, "choice1_text_id": 0, "choice1_go_to_id": -1,
           "choice2_text_id": 0, "choice2_go_to_id": -1, "choice3_text_id": 0, "choice3_go_to_id": -1,
           "union_id": 0, "active_object": "", "bgm_play": ""}
    row.update(kw)
    return row


def build_rows():
    control, texts, voices = [], [], []
    for scene, stage, part, cast, rows in TALKS:
        last_line = None
        for row in rows:
            kind = row[0]
            if kind == "line":
                _, line, who, ja, en, motion, face = row
                control.append(control_row(id=line * 10, stage_id=stage, adv_part=part, name_id=SPEAKERS[who],
                                           face_id=face, motion_id=motion, position=cast.get(who, 0),
                                           text_id=line, voice_id=line))
                texts.append((line, ja, en))
                voices.append((line, "VOD_ADV_%d" % line))
                last_line = line
            elif kind == "stage":
                _, line, who, position, bgm, active = row
                control.append(control_row(id=line * 10, stage_id=stage, adv_part=part, name_id=SPEAKERS[who],
                                           motion_id=1, position=position, bgm_play=bgm, active_object=active))
                last_line = line
            elif kind == "choice":
                _, choices, go_to, union = row
                cid = last_line * 10 + 1
                fields = dict(id=cid, stage_id=stage, adv_part=part, union_id=union * 10)
                for k, (ja, en) in enumerate(choices, start=1):
                    tid = cid * 10 + k
                    texts.append((tid, ja, en))
                    fields["choice%d_text_id" % k] = tid
                    fields["choice%d_go_to_id" % k] = go_to[k - 1] * 10
                control.append(control_row(**fields))
    return control, texts, voices


def write_csv(name, header, rows):
    buf = io.StringIO()
    w = csv.writer(buf, lineterminator="\n")
    w.writerow(["ID"] + header)
    for i, r in enumerate(rows, start=1):
        w.writerow([i] + [r[h] if isinstance(r, dict) else r[k] for k, h in enumerate(header)])
    with open(os.path.join(DATA, name + ".csv"), "w", encoding="utf-8", newline="") as f:
        f.write(buf.getvalue())


CONTROL_HEADER = ["id", "stage_id", "adv_part", "name_id", "face_id", "motion_id", "position", "look_target",
                  "text_id", "voice_id", "choice1_text_id", "choice1_go_to_id", "choice2_text_id",
                  "choice2_go_to_id", "choice3_text_id", "choice3_go_to_id", "union_id", "active_object",
                  "bgm_play"]


def write_data():
    os.makedirs(DATA, exist_ok=True)
    control, texts, voices = build_rows()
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
    {"name": "Fire", "type": "Trigger"}, {"name": "isSerious", "type": "Bool"}]}


def write_json(path, doc):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=2)
        f.write("\n")


def mesh_child(name, character):
    return {"name": name, "components": [{"type": "SkinnedMeshRenderer", "material": "M_Adv_%s_%s" % (character, name),
                                          "mesh": "SK_%s_%s" % (character, name)}]}


def write_templates():
    os.makedirs(TEMPLATES, exist_ok=True)
    for cid, key, tag, ja, en, race in CAST:
        if cid == 0:
            continue
        name = "PF_AdvCharacter_" + tag
        if race:
            doc = {"template": "templates/race/characters/" + race, "name": name,
                   "tag": "AdventureCharacter/" + tag, "components": [TALK_ANIMATOR]}
        else:
            parts = ["Body"] if cid == 10 else ["Body", "Face"]
            doc = {"name": name, "tag": "AdventureCharacter/" + tag, "components": [TALK_ANIMATOR],
                   "children": [mesh_child(p, tag) for p in parts]}
        write_json(os.path.join(TEMPLATES, name + ".json"), doc)


def menu_button(name, y, label):
    return {"name": name, "position": [0, y, 0], "components": [
        {"type": "MenuButton", "onImageSprite": "{root}/%s/OnImage" % name,
         "buttonCollider": "{root}/%s/Collider" % name, "text": "{root}/%s/Label" % name}],
        "children": [
            {"name": "OnImage", "active": False, "components": [{"type": "SpriteRenderer", "sprite": "SP_MenuButton_On"}]},
            {"name": "Label", "components": [{"type": "TextMesh", "text": label}]},
            {"name": "Collider", "layer": POINTER_LAYER,
             "components": [{"type": "BoxCollider", "size": [0.3, 0.08, 0.02]}]}]}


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
            {"name": "Frame", "components": [{"type": "SpriteRenderer", "sprite": "SP_Manual_Frame"}]},
            {"name": "Bg", "components": [{"type": "SpriteRenderer", "sprite": "SP_Manual_Bg"}]},
            {"name": "CancelButton", "position": [0, -0.35, 0], "components": [
                {"type": "MenuButton", "onImageSprite": "%s/Manual/CancelButton/OnImage" % root,
                 "buttonCollider": "%s/Manual/CancelButton/Collider" % root},
                {"type": "DialogButtonView", "buttonCollider": "%s/Manual/CancelButton/Collider" % root}],
             "children": [
                 {"name": "OnImage", "active": False, "components": [{"type": "SpriteRenderer", "sprite": "SP_MenuButton_On"}]},
                 {"name": "Collider", "layer": POINTER_LAYER,
                  "components": [{"type": "BoxCollider", "size": [0.2, 0.08, 0.02]}]}]}]}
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
        doc = {"objects": [
            {"name": "TalkManager", "components": [
                {"type": "TalkManager", "blockerTime": 1.5, "defaultSkipTimer": 3.0, "playerHight": 1.6,
                 "charaFadeInTime": 1.3, "charaFadeOutTime": 0.4},
                {"type": "RuntimeAdventurePartUpdateService", "updateOnPlay": False}]},
            hand_menu()]}
        write_json(os.path.join(SCENES, "MS_Adventure_%s.json" % suffix), doc)


def write_child_scene(scene, stage, part, cast):
    points = sorted(set(cast.values()) | {0})
    objects = [
        {"name": "AdventurePartManager", "components": [{"type": "AdventurePartManager"},
                                                       {"type": "EpisodeInfo", "stageID": stage, "advPart": part}]},
        {"name": "PF_CharacterDontTouchManager"},
        {"name": "TalkAudioManager"},
        {"name": "AdvWindowsManager"},
        {"name": "AdvChoicesManager"},
    ]
    # Stand points in an arc in front of the player's place (0, 0, 2.5), which faces -z.
    for n in range(max(points) + 1):
        x = 0.0 if n == 0 else (-0.9 if n % 2 else 0.9) * ((n + 1) // 2)
        z = 2.5 if n == 0 else 0.6
        objects.append({"name": "PF_CharacterPosition_%d" % n, "position": [x, 0, z]})
    for cid, key, tag, *_ in CAST:
        if cid == 0:
            continue
        entry = {"template": "templates/story/PF_AdvCharacter_" + tag, "position": [0, -30, 0]}
        if cid == 10:
            entry["position"] = [0.9, 0.6, 0.6]
        objects.append(entry)
    write_json(os.path.join(SCENES, scene + ".json"), {"objects": objects})


def main():
    write_data()
    write_templates()
    write_master_scenes()
    for scene, stage, part, cast, rows in TALKS:
        write_child_scene(scene, stage, part, cast)


if __name__ == "__main__":
    main()
