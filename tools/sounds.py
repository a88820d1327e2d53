#!/usr/bin/env python3
"""Synthesises the game's sound effects and music beds.

Writes assets/sounds/<clip>.wav (mono, 16-bit, 22050 Hz) for the clips a player notices
most, each exactly as long as the clip list says (music beds are short loops: the game
repeats a file shorter than its clip), then re-runs tools/texts_audio_clips.py so the clip
lists name the files. Every sound is made from a fixed recipe: running again gives the
same bytes.

  python3 tools/sounds.py           write the sounds and refresh the clip lists
  python3 tools/sounds.py --check   exit 1 when a sound differs from what the recipes make
  python3 tools/sounds.py --out DIR write the sounds under DIR/sounds instead (a test compares
                                    them); the clip lists are left alone
"""
import glob
import io
import json
import math
import os
import struct
import subprocess
import sys
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "sounds")
RATE = 22050


def clip_lengths():
    lengths = {}
    for path in glob.glob(os.path.join(ROOT, "assets", "audio", "*_AC*.json")):
        with open(path, encoding="utf-8") as f:
            for e in json.load(f).get("audioDataList", []):
                n = e["audioName"]
                lengths[n] = max(lengths.get(n, 0.0), float(e.get("length", 0.0)))
    return lengths


def note(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12.0)


class Noise:
    """A small linear congruential generator: the same noise on every machine."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF

    def next(self):
        self.s = (1664525 * self.s + 1013904223) & 0xFFFFFFFF
        return self.s / 2**31 - 1.0


def tone(buf, start, dur, freq, level, attack=0.005, decay=None, harmonics=(1.0,), glide=0.0):
    """Adds a tone to buf from `start` seconds for `dur` seconds; `glide` bends the pitch by
    that many semitones over the tone; `decay` is an exponential fall time (None: flat)."""
    i0 = int(start * RATE)
    n = min(int(dur * RATE), len(buf) - i0)
    phase = 0.0
    sin, exp = math.sin, math.exp
    partials = list(enumerate(harmonics))
    step = 2 * math.pi / RATE
    for k in range(max(n, 0)):
        t = k / RATE
        f = freq * 2 ** (glide * (t / dur) / 12.0) if glide else freq
        phase += step * f
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay:
            env *= exp(-t / decay)
        # A short fade at the end so no tone clicks.
        env *= min(1.0, (dur - t) / 0.01)
        s = 0
        for j, h in partials:
            s += h * sin(phase * (j + 1))
        buf[i0 + k] += level * env * s


def noise(buf, start, dur, level, seed, decay=None, smooth=0.0):
    """Adds noise; `smooth` (0..1) low-passes it for wind and whooshes."""
    gen = Noise(seed)
    i0 = int(start * RATE)
    n = int(dur * RATE)
    prev = 0.0
    for k in range(n):
        i = i0 + k
        if i >= len(buf):
            break
        t = k / RATE
        v = gen.next()
        prev = smooth * prev + (1 - smooth) * v
        env = min(1.0, t / 0.01) * min(1.0, (dur - t) / 0.02)
        if decay:
            env *= math.exp(-t / decay)
        buf[i] += level * env * prev


BELL = (1.0, 0.35, 0.15)
SOFT = (1.0, 0.2)
BRASS = (1.0, 0.6, 0.4, 0.25, 0.1)


def countdown(buf, length):
    tone(buf, 0, length, note(12), 0.5, decay=0.15, harmonics=BELL)


def go(buf, length):
    tone(buf, 0, length, note(24), 0.45, decay=0.25, harmonics=BELL)
    tone(buf, 0, length, note(19), 0.25, decay=0.25, harmonics=SOFT)


def lap(buf, length):
    for i, semis in enumerate((15, 19)):
        tone(buf, i * 0.14, length - i * 0.14, note(semis), 0.4, decay=0.3, harmonics=BELL)


def finish(buf, length):
    for i, semis in enumerate((12, 16, 19, 24)):
        tone(buf, i * 0.09, length - i * 0.09, note(semis), 0.3, decay=0.35, harmonics=BELL)


def fanfare(notes):
    def make(buf, length):
        step = length / (len(notes) + 2)
        for i, semis in enumerate(notes):
            last = i == len(notes) - 1
            dur = length - i * step if last else step * 1.1
            tone(buf, i * step, dur, note(semis), 0.3, decay=step * (3 if last else 1.5), harmonics=BRASS)
            tone(buf, i * step, dur, note(semis - 12), 0.15, decay=step * 2, harmonics=SOFT)
    return make


def ring(semis):
    def make(buf, length):
        tone(buf, 0, length, note(semis), 0.4, decay=length / 3, harmonics=BELL, glide=2)
        tone(buf, 0.04, length - 0.04, note(semis + 7), 0.2, decay=length / 3, harmonics=SOFT)
    return make


def item_get(buf, length):
    tone(buf, 0, length, note(10), 0.4, decay=0.12, harmonics=SOFT, glide=12)


def item_use(buf, length):
    noise(buf, 0, length, 0.3, 7, decay=length / 2, smooth=0.8)
    tone(buf, 0, length, note(-5), 0.3, decay=length / 2, harmonics=SOFT, glide=17)


def shot(buf, length):
    tone(buf, 0, length, note(17), 0.4, decay=0.12, harmonics=SOFT, glide=-24)
    noise(buf, 0, min(length, 0.15), 0.2, 11, decay=0.05)


def hit(buf, length):
    noise(buf, 0, length, 0.5, 13, decay=0.1, smooth=0.5)
    tone(buf, 0, length, note(-24), 0.4, decay=0.15, harmonics=SOFT, glide=-5)


def pop(buf, length):
    tone(buf, 0, length, note(5), 0.45, attack=0.002, decay=0.05, harmonics=SOFT, glide=7)


def laser(buf, length):
    tone(buf, 0, length, note(29), 0.3, decay=length / 2, harmonics=(1.0, 0.5), glide=-19)


def stun(buf, length):
    for i in range(4):
        tone(buf, i * length / 5, length / 4, note(20 - i * 3), 0.3, decay=0.06, harmonics=BELL)


def dash(buf, length):
    noise(buf, 0, length, 0.5, 17, decay=length / 2.5, smooth=0.93)


def crash(buf, length):
    noise(buf, 0, length, 0.6, 19, decay=0.25, smooth=0.6)
    tone(buf, 0, length, note(-33), 0.4, decay=0.2, harmonics=SOFT)


def wind(level, seed):
    def make(buf, length):
        noise(buf, 0, length, level, seed, smooth=0.97)
    return make


def hover(buf, length):
    tone(buf, 0, min(length, 0.08), note(19), 0.2, decay=0.03, harmonics=SOFT)


def ok(buf, length):
    tone(buf, 0, min(length, 0.12), note(14), 0.35, decay=0.06, harmonics=BELL)
    tone(buf, 0.07, length - 0.07, note(21), 0.35, decay=0.08, harmonics=BELL)


def cancel(buf, length):
    tone(buf, 0, min(length, 0.15), note(9), 0.35, decay=0.07, harmonics=SOFT)
    tone(buf, 0.1, length - 0.1, note(2), 0.35, decay=0.1, harmonics=SOFT)


def title_button(buf, length):
    tone(buf, 0, length, note(16), 0.35, decay=0.12, harmonics=BELL)
    tone(buf, 0.06, length - 0.06, note(23), 0.25, decay=0.15, harmonics=BELL)


# Music beds: four bars of chords and a plucked arpeggio, as a loop.
def bed(chords, tempo, seed_level=0.0):
    def make(buf, length):
        beat = 60.0 / tempo
        bar = beat * 4
        for b, chord in enumerate(chords):
            t0 = b * bar
            for semis in chord:
                tone(buf, t0, bar, note(semis - 12), 0.07, attack=0.05, harmonics=SOFT)
            for k in range(8):
                semis = chord[k % len(chord)] + (12 if k >= 4 else 0)
                tone(buf, t0 + k * beat / 2, beat / 2, note(semis), 0.12, decay=beat / 3, harmonics=BELL)
            tone(buf, t0, bar, note(chord[0] - 24), 0.15, decay=bar / 2, harmonics=SOFT)
        if seed_level:
            noise(buf, 0, length, seed_level, 23, smooth=0.98)
    return make


# Chords as semitones from A4.
C, F, G, AM = (3, 7, 10), (8, 12, 15), (10, 14, 17), (0, 3, 7)
MUSIC_LOOP = {"BGM_Title": (4 * 4 * 60 / 96, bed([C, AM, F, G], 96)),
              "BGM_Room_Default": (4 * 4 * 60 / 84, bed([F, C, G, C], 84)),
              "BGM_1P_Race_Ombrahaven": (4 * 4 * 60 / 132, bed([AM, F, C, G], 132, 0.02)),
              # The last lap's bed: the same chords, faster.
              "BGM_1P_Race_Ombrahaven_Fast": (4 * 4 * 60 / 156, bed([AM, F, C, G], 156, 0.02))}

EFFECTS = {
    "SE_All_Gameplay_Start": countdown,
    "SE_All_Gameplay_StartGo": go,
    "JINGLE_1P_Race_Start": fanfare([3, 7, 10, 15]),
    "SE_1PRace_LapCount": lap,
    "SE_All_Gameplay_Finish": finish,
    "JINGLE_1P_Race_End": fanfare([10, 15, 19, 22, 27]),
    "SE_1PRace_PassLeyRing_A": ring(12),
    "SE_1PRace_PassLeyRing_B": ring(14),
    "SE_1PRace_PassLeyRing_C": ring(16),
    "SE_1PRace_PassLeyRing_C2": ring(17),
    "SE_1PRace_PassLeyRing_D": ring(19),
    "SE_1PRace_PassLeyRing_E": ring(21),
    "SE_1PRace_PassLeyRing_F": ring(23),
    "SE_1PRace_PassLeyRing_G": ring(24),
    "SE_1PRace_ItemGet": item_get,
    "SE_1PRace_ItemUsing": item_use,
    "SE_1PBattle_Attack": shot,
    "SE_1PBattle_Hit": hit,
    "SE_MPBattle_Item_Laser": laser,
    "SE_MPBattle_Stun": stun,
    "SE_Room_UIpop": pop,
    "SE_1PRace_Dash": dash,
    "SE_1PRace_Crash": crash,
    "SE_1PRace_FlyingWind_Sml": wind(0.08, 29),
    "SE_Room_Hover": hover,
    "SE_Room_OK": ok,
    "SE_Room_OK2": ok,
    "SE_Room_Cancel": cancel,
    "SE_TitleButton": title_button,
}

QUIET = {"SE_1PRace_FlyingWind_Sml": 0.25}


def render(make, length, loudest=0.9):
    buf = [0.0] * max(1, int(round(length * RATE)))
    make(buf, length)
    peak = max(1e-9, max(abs(v) for v in buf))
    gain = loudest / peak  # never clips
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(v * gain * 32767))) for v in buf))
    return out.getvalue()


def sounds():
    lengths = clip_lengths()
    made = {}
    for name, make in EFFECTS.items():
        if name not in lengths:
            sys.exit(f"sounds.py: no clip list names {name}")
        made[name] = render(make, lengths[name], QUIET.get(name, 0.9))
    for name, (loop, make) in MUSIC_LOOP.items():
        if name not in lengths:
            sys.exit(f"sounds.py: no clip list names {name}")
        # Music and wind are beds under the effects, which must stand out of them.
        made[name] = render(make, min(loop, lengths[name]), 0.3)
    return made


def main():
    args = sys.argv[1:]
    check = "--check" in args
    out = args[args.index("--out") + 1] if "--out" in args[:-1] else None
    made = sounds()
    if out:
        folder = os.path.join(out, os.path.relpath(OUT, os.path.join(ROOT, "assets")))
        os.makedirs(folder, exist_ok=True)
        for name, data in made.items():
            with open(os.path.join(folder, name + ".wav"), "wb") as f:
                f.write(data)
        return 0
    stale = []
    for name, data in made.items():
        path = os.path.join(OUT, name + ".wav")
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old != data:
            stale.append(name)
            if not check:
                os.makedirs(OUT, exist_ok=True)
                with open(path, "wb") as f:
                    f.write(data)
    if check:
        if stale:
            print("sounds.py: these sounds differ from their recipes (run tools/sounds.py): " + ", ".join(stale))
            return 1
        return 0
    subprocess.run([sys.executable, os.path.join(ROOT, "tools", "texts_audio_clips.py")], check=True)
    print(f"sounds.py: {len(made)} sounds, {len(stale)} written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
