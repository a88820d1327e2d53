#!/usr/bin/env python3
"""Plays every single-player stage with the driver and tabulates how the player does.

Each run starts from a fresh save (written by the sweep_save tool) with the difficulty and the
broom a player would fly at that stage of the campaign, plays the stage with
`broom --autopilot`, and reads the developer log: the player's place and finishing time, and
the gap to the field: when the player wins, the course distance the nearest racer still had to
fly at the player's finish; when not, how many seconds after the winning racer the player
finished. Hunts
are played with each weapon (plain shots, auto-aim, homing: chosen by the fitted accessory)
and report the kills against the stage's hunt challenges.

  tools/stage_sweep.py [--build build/release] [--jobs 4] [--difficulties 0,1,2]
                       [--stages 1-20] [--seeds 1] [--hunts-only | --races-only]

At most four games run at once: the machine is shared.
"""
import argparse
import csv
import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "assets", "data")
HUNTS = {4: "04_Hunt", 6: "06_Hunt", 8: "08_Hunt"}
DIFFICULTY = {0: "normal", 1: "hard", 2: "very hard"}
# The accessories that choose the hunt weapon: none (plain), one with the auto-aim skill, one
# with the homing skill.
WEAPONS = {"plain": [], "auto-aim": [11], "homing": [13]}

LAP = re.compile(r"^\[\s*([\d.]+)\] info  SingleRaceSceneManager: lap (\d+) of (\d+) done")
CPU_GOAL = re.compile(r"^\[\s*([\d.]+)\] info  SingleRaceCPU (\d): goal after")
RESULT = re.compile(r"result: time ([\d.]+), rank (\d+), rings (\d+)%, kills (\d+) \+ (\d+)")
# Stage 14 ends in a talk scene without a result board: its place is the last one announced.
PLACE = re.compile(r"SingleRaceSceneManager: the player (?:falls|moves up) to (\d)")
LEFT = re.compile(r"SingleRaceSceneManager: racer (\d) has (\d+) m to fly")
START = re.compile(r"^\[\s*([\d.]+)\] info  SingleRaceSceneManager: the race starts")


def rows(name):
    with open(os.path.join(DATA, name + ".csv"), newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def campaign_brooms():
    """The broom a player flies at each stage: one who wins every stage once (its place reward
    and first-clear challenge points, without ring points) and buys the best broom the
    earnings so far afford, keeping what is left."""
    brooms = sorted(((int(r["ID"]), float(r["price"])) for r in rows("Brooms")), key=lambda b: b[0])
    rewards = {int(r["stageID"]): float(r["basicOmbrahavenPoint"]) * float(r["rank1"]) for r in rows("CourceReward")}
    for c in rows("StageChallenge"):
        rewards[int(c["stageID"])] = rewards.get(int(c["stageID"]), 0) + float(c["ombrapoint"])
    owned, wallet, out = 1, 0.0, {}
    for stage in range(1, 21):
        affordable = [b for b, price in brooms if b > owned and price <= wallet]
        if affordable:
            best = max(affordable)
            wallet -= dict(brooms)[best]
            owned = best
        out[stage] = owned
        wallet += rewards.get(stage, 0)
    return out


def play(bins, stage, difficulty, broom, accessories, seed, seconds):
    with tempfile.TemporaryDirectory(prefix="broom_sweep_") as data:
        save = [os.path.join(bins, "sweep_save"), "--data-dir", data,
                "--difficulty", str(difficulty), "--broom", str(broom)]
        for a in accessories:
            save += ["--accessory", str(a)]
        subprocess.run(save, check=True)
        child = "SC_SinglePlayer_Map_" + HUNTS.get(stage, "%02d" % stage)
        cmd = [os.path.join(bins, "broom"), "--data-dir", data, "--master-scene",
               "MS_SinglePlayer_Gameplay_en_US", "--child-scene", child, "--autopilot",
               "--seed", str(seed), "--seconds", str(seconds)]
        log = subprocess.run(cmd, capture_output=True, text=True).stdout.splitlines()
    goal, laps, cpu_goals, result, place, start, left = None, 0, {}, None, None, None, {}
    for line in log:
        if m := LEFT.search(line):
            left[int(m.group(1))] = int(m.group(2))
        if goal is None and (m := PLACE.search(line)):
            place = int(m.group(1))
        if start is None and (m := START.match(line)):
            start = float(m.group(1))
        if m := LAP.match(line):
            laps = int(m.group(3))
            if int(m.group(2)) == laps:
                goal = float(m.group(1))
        elif m := CPU_GOAL.match(line):
            cpu_goals.setdefault(int(m.group(2)), float(m.group(1)))
        elif m := RESULT.search(line):
            result = m
    end = seconds
    out = {"stage": stage, "difficulty": difficulty, "broom": broom, "seed": seed, "laps": laps}
    if result:
        out.update(place=int(result.group(2)), time=float(result.group(1)), rings=int(result.group(3)),
                   kills=int(result.group(4)) + int(result.group(5)))
    elif goal is not None and start is not None:
        out.update(place=place or 1, time=goal - start)
    else:
        out["place"] = None
        return out
    if stage not in HUNTS and goal is not None:
        if out["place"] == 1:
            # Ahead: how far the nearest racer still had to fly when the player finished.
            out["ahead_m"] = min(left.values()) if left else None
        elif cpu_goals:
            # Behind: how much later than the first racer the player finished.
            out["behind_s"] = goal - min(cpu_goals.values())
    return out


def stage_list(text):
    out = []
    for part in text.split(","):
        a, _, b = part.partition("-")
        out += list(range(int(a), int(b or a) + 1))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--difficulties", default="0,1,2")
    ap.add_argument("--stages", default="1-20")
    ap.add_argument("--seeds", type=int, default=1)
    ap.add_argument("--seconds", type=float, default=700)
    ap.add_argument("--hunts-only", action="store_true")
    ap.add_argument("--races-only", action="store_true")
    args = ap.parse_args()
    jobs = min(max(args.jobs, 1), 4)
    brooms = campaign_brooms()
    stages = stage_list(args.stages)
    difficulties = [int(d) for d in args.difficulties.split(",")]
    seeds = range(1, args.seeds + 1)

    race_runs = [] if args.hunts_only else [
        (s, d, brooms[s], [], seed) for d in difficulties for s in stages if s not in HUNTS for seed in seeds]
    hunt_runs = [] if args.races_only else [
        (s, 0, brooms[s], acc, seed, w) for s in stages if s in HUNTS for w, acc in WEAPONS.items() for seed in seeds]
    # Copies of the programs, so a rebuild during the sweep does not pull them away.
    with tempfile.TemporaryDirectory(prefix="broom_sweep_bin_") as bins, ThreadPoolExecutor(max_workers=jobs) as pool:
        shutil.copy2(os.path.join(args.build, "app", "broom"), bins)
        shutil.copy2(os.path.join(args.build, "tools", "sweep", "sweep_save"), bins)
        races = list(pool.map(lambda r: play(bins, *r, args.seconds), race_runs))
        hunts = list(pool.map(lambda r: (r[5], play(bins, *r[:5], args.seconds)), hunt_runs))

    if races:
        print("Races (place; ahead: the course distance the nearest racer still had to fly at the player's "
              "finish; behind: seconds after the winning racer):\n")
        print("| stage | broom | " + " | ".join(DIFFICULTY[d] for d in difficulties) + " |")
        print("|---|---|" + "---|" * len(difficulties))
        for s in stages:
            if s in HUNTS:
                continue
            cells = []
            for d in difficulties:
                runs = [r for r in races if r["stage"] == s and r["difficulty"] == d]
                parts = []
                for r in runs:
                    if r.get("place") is None:
                        parts.append("no finish")
                    elif r.get("ahead_m") is not None:
                        parts.append("%d (+%d m)" % (r["place"], r["ahead_m"]))
                    elif r.get("behind_s") is not None:
                        parts.append("%d (-%.1f s)" % (r["place"], r["behind_s"]))
                    else:
                        parts.append("%d" % r["place"])
                cells.append(", ".join(parts))
            print("| %d | %d | %s |" % (s, brooms[s], " | ".join(cells)))
    if hunts:
        goals = {}
        for c in rows("StageChallenge"):
            if float(c["object_ghost"]) > 0:
                goals.setdefault(int(c["stageID"]), []).append(int(float(c["object_ghost"])))
        print("\nHunts (kills on normal difficulty; the challenges ask for %s):\n" %
              ", ".join("%d: %s" % (s, "/".join(map(str, g))) for s, g in sorted(goals.items())))
        print("| stage | " + " | ".join(WEAPONS) + " |")
        print("|---|" + "---|" * len(WEAPONS))
        for s in stages:
            if s not in HUNTS:
                continue
            cells = [", ".join(str(r.get("kills", "-")) for w2, r in hunts if w2 == w and r["stage"] == s) for w in WEAPONS]
            print("| %d | %s |" % (s, " | ".join(cells)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
