#!/usr/bin/env python3
"""Writes the designers' master-data worksheets to assets/data/ as CSV.

Each file is one worksheet: the first row holds the column keys, the first column is the
row key ("1", "2", ... for tables stored as column arrays, the row id for keyed tables).
The game reads these files at start-up through the same readers the run-time refresh
uses. Re-run after changing a value here:

    python3 tools/generate_masterdata.py
"""
import os
import sys

import broomdoc as bd

OUT = os.path.join(bd.ASSETS, "data")

STAGES = 20
HUNT_STAGES = (4, 6, 8)
CUP_STAGE = 13
CUP_MAPS = (10, 11, 12)

# Character keys: MIRT 1, PELVA 2, ORVY 3, SELKA 4, BRISCA 5, TAMARIKA 6, GRETHOLDE 7.
CHARACTERS = (1, 2, 3, 4, 5, 6, 7)


def write(name, header, rows):
    for r in rows:
        assert len(r) == len(header), (name, r)
    bd.write_csv(os.path.join(OUT, name + ".csv"), [header] + [[fmt(v) for v in r] for r in rows])


def fmt(v):
    if isinstance(v, float):
        s = ("%.3f" % v).rstrip("0")
        return s + "0" if s.endswith(".") else s
    return str(v)


# ---------------------------------------------------------------- stage setting

def laps(stage):
    if stage in HUNT_STAGES or stage == 14:
        return 1
    if stage == CUP_STAGE:
        return 3
    return 2 if stage <= 7 else 3


def racer_count(stage):
    if stage in HUNT_STAGES:
        return 0
    if stage == 1:
        return 1
    if stage == 2:
        return 2
    return 3


def player_partner(stage):
    # The story hands the player a new partner every few stages.
    return (1, 1, 1, 2, 2, 2, 3, 3, 4, 4, 5, 5, 1, 6, 6, 7, 7, 2, 3, 1)[stage - 1]


def racers_and_partners(stage):
    """Three racers and three partners, all distinct from each other and from the player's
    partner, rotating through the seven characters from stage to stage."""
    others = [c for c in CHARACTERS if c != player_partner(stage)]
    shift = (stage - 1) % len(others)
    others = others[shift:] + others[:shift]
    return others[0:3], others[3:6]


# The strongest racer's level on normal difficulty at each stage. The campaign's broom at a
# stage (see tools/stage_sweep.py) flies about as fast as a racer of the level a little above
# this one, so a player with a good line wins on normal; hard is two levels up, where a leader
# pulled back by the place bonus still keeps pace with the player, and very hard three.
TOP_LEVEL_NORMAL = (3, 3, 4, 4, 4, 4, 5, 5, 5, 6, 7, 6, 7, 5, 7, 7, 7, 7, 7, 7)
# Every racer can lead, and a leader drops a level (see the race scene's place bonuses), so no
# base level is below 2.
LOWEST_BASE_LEVEL = 2


# The hard difficulties open after the first stages, with a better broom than the campaign's
# first: their racers start from these levels at least.
LOWEST_TOP_LEVEL_HARD = (0, 6, 7)


def level(stage, racer, difficulty):
    top = max(TOP_LEVEL_NORMAL[stage - 1] + (0, 2, 3)[difficulty], LOWEST_TOP_LEVEL_HARD[difficulty])
    return max(LOWEST_BASE_LEVEL, min(10, top - racer))  # racer 0 is the strongest


def stage_setting_rows():
    rows = []
    for s in range(1, STAGES + 1):
        racers, partners = racers_and_partners(s)
        row = [s, s, laps(s), 30, player_partner(s), racer_count(s)]
        for i in range(3):
            row += [racers[i], partners[i], 1 + (s + 5 * i) % 19,
                    level(s, i, 0), level(s, i, 1), level(s, i, 2)]
        t = (s - 1) / (STAGES - 1)
        row += [round(6.0 - 3.0 * t, 2), round(10.0 - 4.0 * t, 2),   # attack interval
                5.0, round(30.0 + 20.0 * t, 1),                       # attack distance
                round(20.0 + 15.0 * t, 1), round(0.5 + 0.3 * t, 2)]  # bullet speed, size
        row += [-2 if s in (5, 9, 17) else 0, 60.0 + 2.0 * s]
        rows.append(row)
    return rows


STAGE_SETTING_HEADER = [
    "ID", "stage_id", "rap", "courseout_range", "player_partner_id", "cpu_num",
    "cpu1_id", "cpu1_partner_id", "cpu1_partner_broom_id", "cpu1_level", "cpu1_level_hard", "cpu1_level_very_hard",
    "cpu2_id", "cpu2_partner_id", "cpu2_partner_broom_id", "cpu2_level", "cpu2_level_hard", "cpu2_level_very_hard",
    "cpu3_id", "cpu3_partner_id", "cpu3_partner_broom_id", "cpu3_level", "cpu3_level_hard", "cpu3_level_very_hard",
    "cpu_attack_interval_min", "cpu_attack_interval_max", "cpu_attack_distance_min", "cpu_attack_distance_max",
    "cpu_attack_bullet_speed", "cpu_attack_bullet_size", "adjust_total_num_of_rings", "distance_of_run_after_goal_max",
]

# ---------------------------------------------------------------- challenges, clear, rewards

LAP_SECONDS = 75.0  # a designer's estimate of one lap at a good pace


def challenge_rows():
    rows = []
    key = 1
    for s in range(1, STAGES + 1):
        hard = (s - 1) / (STAGES - 1)
        if s in HUNT_STAGES:
            # A lap pops some 180-240 ghosts: the plain shots of a good player meet the first
            # two, the lock-on weapons of the accessories the third.
            ghosts = (30 + s * 3, 52 + s * 3, 75 + s * 9 // 2)
            tasks = [
                (100 + 10 * s, 0, -1.0, -1, -1.0, float(ghosts[0]), "MENU_LABEL_CHALLENGE_GHOST_HUNT_COUNT"),
                (150 + 10 * s, 0, -1.0, -1, -1.0, float(ghosts[1]), "MENU_LABEL_CHALLENGE_GHOST_HUNT_COUNT"),
                (0, 2, -1.0, -1, -1.0, float(ghosts[2]), "MENU_LABEL_CHALLENGE_GHOST_HUNT_COUNT"),
            ]
        else:
            place = 1 if s >= 10 else (2 if s >= 3 else 3)
            if racer_count(s) < place:
                place = racer_count(s) + 1 if racer_count(s) else 1
            seconds = round(laps(s) * LAP_SECONDS * (1.25 - 0.15 * hard))
            ring = round(70.0 + 20.0 * hard, 1)
            tasks = [
                (100 + 10 * s, 0, -1.0, place, -1.0, -1.0, "MENU_LABEL_CHALLENGE_RACE_PLACE"),
                (150 + 10 * s, 0, float(seconds), -1, -1.0, -1.0, "MENU_LABEL_CHALLENGE_RACE_SECONDS"),
                (0, 1 if s < 10 else 2, -1.0, -1, ring, -1.0, "MENU_LABEL_CHALLENGE_RACE_RING_PASSING_RATE"),
            ]
        for no, (omb, stone, t, rank, ring, ghost, msg) in enumerate(tasks):
            rows.append([key, s, no, omb, stone, t, rank, ring, ghost, msg])
            key += 1
    return rows


CHALLENGE_HEADER = ["ID", "stageID", "challengeNo", "ombrapoint", "magicStone", "object_Time", "object_Rank",
                    "object_RingSecureRatio", "object_ghost", "object_message"]


def clear_judge_rows():
    rows = []
    for s in range(1, STAGES + 1):
        # A race is cleared in the top three or inside a generous time; a hunt always.
        rank = 1 if s in HUNT_STAGES else 3
        seconds = round(laps(s) * LAP_SECONDS * 2.0)
        rows.append([s, s, rank, float(seconds)])
    return rows


def reward_rows():
    rows = []
    for s in range(1, STAGES + 1):
        rows.append([s, s, 300 + 50 * s, 5 if s == CUP_STAGE else 3, 2, 5, 10, 50, 1.0, 0.7, 0.5, 0.3])
    return rows


REWARD_HEADER = ["ID", "stageID", "basicOmbrahavenPoint", "firstTimeMagicStone", "ringBaseOmbrapoint",
                 "ringBonusOmbrapoint", "normalGhostBonus", "rareGhostBonus", "rank1", "rank2", "rank3", "rank4"]

# ---------------------------------------------------------------- racers, partners, speech, items

# Levels 1 to 10: even steps of about 7 %, a little wider at the top, where only the hard
# difficulties go.
CPU_SPEED = [30.0, 33.0, 36.0, 39.0, 42.0, 45.0, 48.0, 52.0, 56.0, 60.0]
CPU_ACCEL = [55.0, 58.0, 61.0, 65.0, 70.0, 76.0, 84.0, 95.0, 110.0, 125.0]


def cpu_rows():
    return [[i + 1, CPU_SPEED[i], CPU_ACCEL[i]] for i in range(10)]


def emotion_rows():
    # Emotion ids of the partners' face animations, one row per character key.
    base = [(1, 4, 2, 5, 3, 6), (1, 5, 2, 4, 3, 6), (2, 4, 1, 5, 3, 6), (1, 4, 3, 5, 2, 6),
            (2, 5, 1, 4, 3, 6), (1, 4, 2, 5, 3, 1), (3, 4, 2, 5, 1, 6)]
    return [[i + 1, *e] for i, e in enumerate(base)]


# Speech ids: NONE 0, START 1, SECONDRAP 2, LASTRAP 3, MAGICFULL 4, MAGICLOW 5, WARN_CURSE 6,
# USED_CURSE 7, NOTICE_1ST 8, NOTICE_2ND 9, NOTICE_3RD 10, NOTICE_4TH 11, SPECIAL_READY 12.
# Columns in the order Mirt, Pelva, Orvy, Selka, Brisca, Gretholde, Tamarika.
SPEECH = [
    ["", "", "", "", "", "", ""],
    ["いくよ、レース開始！", "レース開始です。がんばりましょう。", "よっしゃ、いくぜ！", "始まったわね。落ち着いていきましょう。",
     "さあ、わたくしの華麗な飛行をご覧なさい！", "ふむ、始まりじゃな。", "はじまったよー！"],
    ["あと2周だよ！", "残りは2周です。", "あと2周だ、飛ばせ！", "あと2周。まだ挽回できるわ。",
     "あと2周ですわ！", "あと2周じゃ。気を抜くでないぞ。", "あと2しゅうだって！"],
    ["ラストラップ！全力でいこう！", "最終ラップです！", "ラストだ、ぶっちぎれ！", "最後の1周よ。",
     "最終ラップ、決めますわよ！", "最後の1周じゃ、心してかかれ。", "さいごの1しゅうだよ！"],
    ["魔力が満タンだよ！", "魔力が満ちました。", "魔力満タンだ！", "魔力は十分よ。",
     "魔力が満ちあふれていますわ！", "魔力が満ちたようじゃな。", "まりょく、いっぱい！"],
    ["魔力が少なくなってきたよ…", "魔力が残りわずかです。", "魔力が足りねえ！", "魔力が減ってきたわ。",
     "魔力が心もとないですわね。", "魔力が尽きかけておるぞ。", "まりょく、へってきちゃった…"],
    ["呪いの魔法に気をつけて！", "呪いが来ます、注意してください！", "呪いが来るぞ、避けろ！", "呪いの気配…気をつけて。",
     "呪いなんて、かわしてみせますわ！", "呪いの気配じゃ、用心せい。", "のろいがくるよ、にげて！"],
    ["呪いをかけられちゃった！", "呪いを受けてしまいました…", "くそっ、呪いかよ！", "呪われたわ…すぐに立て直して。",
     "わたくしに呪いを！？許しませんわ！", "呪いか…小癪な。", "のろわれちゃったー！"],
    ["今1位だよ！このままいこう！", "ただいま1位です。", "1位だ、誰にも渡すな！", "1位よ。油断しないで。",
     "1位こそわたくしにふさわしいですわ！", "1位じゃ。見事なものよ。", "いま1ばんだよ！"],
    ["今2位！もう少しで1位だよ！", "ただいま2位です。", "2位か、まだいける！", "2位ね。前を狙いましょう。",
     "2位なんて納得できませんわ！", "2位じゃ。あと一息よ。", "いま2ばん！"],
    ["今3位…巻き返そう！", "ただいま3位です。", "3位かよ、追い上げるぞ！", "3位。ここからよ。",
     "3位だなんて、屈辱ですわ！", "3位じゃ。まだ勝負はこれからぞ。", "いま3ばんだよ。"],
    ["今4位…でもまだまだこれから！", "ただいま4位です。", "最下位だと！？冗談じゃねえ！", "4位…焦らずにいきましょう。",
     "最下位なんてありえませんわ！", "4位か。ここからが腕の見せどころじゃ。", "いま4ばん…がんばろ！"],
    ["必殺技の準備ができたよ！", "必殺技の準備が整いました。", "必殺技いけるぜ！", "必殺技、いつでもいけるわ。",
     "必殺技の準備は万端ですわ！", "必殺技の支度ができたぞ。", "ひっさつわざ、つかえるよ！"],
]


def speech_rows():
    return [[i, *texts] for i, texts in enumerate(SPEECH)]


def item_lot_rows():
    # Situations the item boxes point to; weights of StarDash, CurseOfWitch, LongDash.
    return [["1st", 40, 20, 40], ["1st_Hard", 40, 30, 30], ["1st_VeryHard", 30, 40, 30]]

# ---------------------------------------------------------------- equipment

BROOM_FAMILIES = ["BRONZE", "SILVER", "GOLD", "RED", "BLUE", "GREEN", "NOVA"]


def broom_rows():
    rows = []
    for b in range(1, 20):
        t = (b - 1) / 18
        family = BROOM_FAMILIES[min(6, (b - 1) // 3)]
        rank = 1 + (b - 1) * 5 // 19  # 1 to 5
        slot = 3 if b <= 6 else (4 if b <= 13 else 5)
        # Each family leans a little: the second of a family turns better, the third accelerates.
        lean = (b - 1) % 3
        speed = round(36.0 + 24.0 * t - (1.0 if lean else 0.0), 1)
        accel = round(3.0 - 1.2 * t - (0.15 if lean == 2 else 0.0), 2)
        control = round(0.06 + 0.06 * t + (0.01 if lean == 1 else 0.0), 3)
        key = "GAME_ITEM_BROOM_" + family
        rows.append([b, "Broom_%02d_%s" % (b, family.capitalize()), speed, accel, control, 1.0, 1.0,
                     rank, slot, float(500 * b), key, key + "_DESCRIPTION", key + "_DESCRIPTION_SHORT"])
    return rows


BROOM_HEADER = ["ID", "broomName", "defaultSpeed", "defaultAcceleration", "defaultControll",
                "accelerationMagnification", "controllMagnification", "rank", "slot", "price",
                "displayName", "description", "descriptionShort"]

# id: (gem, rank, type, skillId, speed %, acceleration %, handling %)
ACCESSORIES = [
    ("ALTAIR", 1, 1, 1, 5.0, 0.0, 0.0),
    ("VEGA", 1, 2, 2, 0.0, 8.0, 0.0),
    ("DENEV", 1, 3, 0, 0.0, 0.0, 10.0),
    ("SIRIUS", 2, 1, 3, 8.0, 0.0, 0.0),
    ("SUN", 2, 2, 4, 0.0, 12.0, 0.0),
    ("MOON", 2, 3, 0, 0.0, 0.0, 15.0),
    ("AQUARIUS", 2, 1, 7, 4.0, 4.0, 4.0),
    ("KAVERI", 3, 4, 0, 0.0, 0.0, 0.0),     # long dash drawn twice as often
    ("PICKLE", 3, 4, 0, 0.0, 0.0, 0.0),     # debuffs last half as long
    ("LILAC", 3, 3, 2, 0.0, 5.0, 12.0),
    ("FALCON", 4, 1, 5, 10.0, 0.0, 0.0),
    ("HUYOHUYO", 4, 3, 8, 0.0, 0.0, 20.0),
    ("ULTRA", 4, 2, 6, 6.0, 10.0, 0.0),
    ("NO1_ONLY1", 5, 1, 5, 12.0, 8.0, 8.0),
    ("COMET", 5, 1, 6, 15.0, 0.0, 0.0),
]


def accessory_rows():
    rows = []
    for i, (gem, rank, kind, skill, sp, ac, co) in enumerate(ACCESSORIES, start=1):
        key = "GAME_ITEM_GEM_" + gem
        rows.append([i, "Gem_%02d_%s" % (i, gem.capitalize()), rank, kind, skill, sp, ac, co, 1.0, 1.0,
                     key, key + "_DESCRIPTION", key + "_DESCRIPTION_SHORT"])
    return rows


ACCESSORY_HEADER = ["ID", "accessoryName", "rank", "type", "skillId", "defaultSpeed", "defaultAcceleration",
                    "defaultControll", "accelerationMagnification", "controllMagnification",
                    "displayName", "description", "descriptionShort"]

# Rows by magic kind (ItemLot.ITEM); kind 4 (NORMAL_DASH) has no effect and no row.
# (name, maxSpeed, acceleration, controll, magicRegeneration, magicCost, duration,
#  canAvoidDebuff, isDebuff, stopUsingMagic, canBashEnemy)
BUFFS = {
    1: ("MushroomDash", 1.3, 2.0, 1.0, 1.0, 30.0, 3.0, 0, 0, 0, 0),
    2: ("CurseOfWitch", 0.6, 0.5, 0.7, 0.5, 40.0, 4.0, 0, 1, 1, 0),
    3: ("LongDash", 1.25, 1.5, 1.0, 1.0, 60.0, 6.0, 1, 0, 0, 1),
    5: ("Bullet", 0.8, 0.8, 0.9, 1.0, 4.0, 1.5, 0, 1, 0, 0),
    6: ("ThornBall", 0.5, 0.5, 0.8, 1.0, 0.0, 2.0, 0, 1, 0, 0),
    7: ("ShineBall", 1.2, 1.5, 1.0, 1.0, 0.0, 2.0, 0, 0, 0, 0),
    8: ("NpcBullet", 0.7, 0.7, 0.9, 1.0, 0.0, 1.5, 0, 1, 0, 0),
    9: ("StartDash", 1.3, 2.0, 1.0, 1.0, 0.0, 2.0, 0, 0, 0, 0),
}


def buff_rows():
    return [[k, *v] for k, v in BUFFS.items()]


BUFF_HEADER = ["ID", "buffName", "maxSpeed", "acceleration", "controll", "magicRegeneration", "magicCost",
               "duration", "canAvoidDebuff", "isDebuff", "stopUsingMagic", "canBashEnemy"]

# (skill_id, bulletType, bulletSpeed, bulletSize, bulletFireInterval, numOfBulletFire, bulletFireAngle);
# -1 leaves a value unchanged. Types: 0 plain bullets, 1 auto-aim, 2 homing.
SKILLS = [
    (1, -1, 5.0, -1.0, -1.0, -1, -1.0),    # faster bullets
    (2, -1, -1.0, 0.2, -1.0, -1, -1.0),    # bigger bullets
    (3, -1, -1.0, -1.0, 0.05, -1, -1.0),   # quicker fire
    (4, -1, -1.0, -1.0, -1.0, 1, 10.0),    # one more bullet, wider fan
    (5, 1, -1.0, -1.0, -1.0, -1, -1.0),    # lock-on with auto-aim
    (6, 2, 3.0, -1.0, -1.0, -1, -1.0),     # lock-on with homing bullets
    (7, -1, 3.0, 0.1, -1.0, -1, -1.0),     # a little of both
    (8, -1, -1.0, -1.0, -1.0, 2, 15.0),    # two more bullets
]


def skill_rows():
    return [[i, i, *s] for i, s in enumerate(SKILLS, start=1)]


SKILL_HEADER = ["ID", "id", "skill_id", "bulletType", "bulletSpeed", "bulletSize", "bulletFireInterval",
                "numOfBulletFire", "bulletFireAngle"]


# ---------------------------------------------------------------- shop

# Priced against what a stage pays: a winner who ignores the rings earns some 460 for stage 1
# and about 17,000 over stages 1-12, seven cup races and stage 14, enough for the second bronze
# broom at once and each family's first broom as it unlocks. No unlock lies above 13.
SHOP_BROOM_FAMILY_STAGES = [  # (first broom, last broom, visible, unlock)
    (2, 3, 0, 1), (4, 6, 1, 3), (7, 9, 3, 5), (10, 12, 5, 7), (13, 15, 7, 9), (16, 18, 9, 11), (19, 19, 11, 13)]
SHOP_ACCESSORY_RANKS = {1: (250, 0, 1), 2: (500, 2, 4), 3: (800, 4, 6), 4: (1200, 6, 8), 5: (1600, 8, 10)}
SHOP_ACCESSORY_STONES = {3: 5, 4: 8, 5: 12}
SHOP_BROOM_STONES = {19: 20}
SHOP_HEADER = ["shopId", "shopCategory", "itemId", "priceOmbrahavenPoint", "priceMagicStone", "visibleStageId",
               "unlockStageId"]
# Categories: Broom 1, Mod 2, Broom_MagicStone 11, Mod_MagicStone 12 (no avatar rows).


def shop_rows():
    rows = []
    thresholds = {}
    for first, last, visible, unlock in SHOP_BROOM_FAMILY_STAGES:
        for b in range(first, last + 1):
            rows.append([b - 1, 1, b, 125 * b, 0, visible, unlock])
            thresholds[("broom", b)] = (visible, unlock)
    for i, (_, rank, *_rest) in enumerate(ACCESSORIES, start=1):
        price, visible, unlock = SHOP_ACCESSORY_RANKS[rank]
        rows.append([100 + i, 2, i, price, 0, visible, unlock])
        thresholds[("mod", i)] = (visible, unlock)
    shop_id = 201
    for i, (_, rank, *_rest) in enumerate(ACCESSORIES, start=1):
        if rank in SHOP_ACCESSORY_STONES:
            rows.append([shop_id, 12, i, 0, SHOP_ACCESSORY_STONES[rank], *thresholds[("mod", i)]])
            shop_id += 1
    for b, stones in SHOP_BROOM_STONES.items():
        rows.append([shop_id, 11, b, 0, stones, *thresholds[("broom", b)]])
        shop_id += 1
    return rows


def main():
    write("StageSetting", STAGE_SETTING_HEADER, stage_setting_rows())
    write("StageChallenge", CHALLENGE_HEADER, challenge_rows())
    write("StageClearJudge", ["ID", "stage_id", "clear_rank", "clear_time"], clear_judge_rows())
    write("CourceReward", REWARD_HEADER, reward_rows())
    write("CPU_Status", ["ID", "moveSpeedMaxListEveryGameLevelArray",
                         "moveSpeedAccelerationListEveryGameLevelArray"], cpu_rows())
    write("PartnerEmotion", ["ID", "Buff", "Debuff", "RankUp", "RankDown", "UseMagic", "LastRap"], emotion_rows())
    write("SingleRaceSpeech", ["ID", "Mirt", "Pelva", "Orvy", "Selka", "Brisca", "Gretholde", "Tamarika"],
          speech_rows())
    write("ItemLot", ["ID", "StarDash", "CurseOfWitch", "LongDash"], item_lot_rows())
    write("Brooms", BROOM_HEADER, broom_rows())
    write("Accessories", ACCESSORY_HEADER, accessory_rows())
    write("Buff", BUFF_HEADER, buff_rows())
    write("BattleSkill", SKILL_HEADER, skill_rows())
    write("Shop", SHOP_HEADER, shop_rows())
    return 0


if __name__ == "__main__":
    sys.exit(main())
