#!/usr/bin/env python3
"""Synthesises the game's sound effects and music beds.

Writes assets/sounds/<clip>.wav (mono, 16-bit, 22050 Hz) for the effects a player notices
most, each exactly as long as the clip list says, and assets/sounds/<clip>.ogg (Ogg Vorbis)
for every music bed the clip lists name: short loops that the game repeats for the clip's
length. Then it re-runs tools/texts_audio_clips.py so the clip lists name the files. Every
sound is made from a fixed recipe: running again gives the same bytes on the same
libraries. The Ogg files are encoded through libsndfile (the game's own decoder); their
pages carry a fixed stream serial so that a re-run does not change them.

  python3 tools/sounds.py           write the sounds and refresh the clip lists
  python3 tools/sounds.py --check   exit 1 when a sound differs from what the recipes make
                                    (a bed: when its file does not decode to its recipe)
"""
import ctypes
import ctypes.util
import glob
import io
import json
import math
import multiprocessing
import os
import struct
import subprocess
import sys
import tempfile
import wave

import broomdoc as bd

ROOT = bd.REPO
OUT = os.path.join(bd.ASSETS, "sounds")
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


def brake(buf, length):
    noise(buf, 0, length, 0.4, 31, decay=length / 3, smooth=0.9)
    tone(buf, 0, length, note(-2), 0.3, decay=length / 3, harmonics=SOFT, glide=-12)


def cheers(seed):
    def make(buf, length):
        # A crowd: broad noise that swells and settles, with claps scattered over it.
        noise(buf, 0, length, 0.35, seed, smooth=0.75)
        gen = Noise(seed + 1)
        t = 0.05
        while t < length - 0.05:
            noise(buf, t, 0.04, 0.25, seed + int(t * 1000), decay=0.01, smooth=0.2)
            t += 0.06 + 0.1 * abs(gen.next())
    return make


def course_out(buf, length):
    for i in range(3):
        tone(buf, i * 0.45, 0.35, note(7), 0.35, decay=0.2, harmonics=BRASS)
        tone(buf, i * 0.45 + 0.18, 0.3, note(2), 0.35, decay=0.2, harmonics=BRASS)


def speed(semitones):
    def make(buf, length):
        tone(buf, 0, length, note(0 if semitones > 0 else 12), 0.35, decay=length / 2, harmonics=SOFT, glide=semitones)
        noise(buf, 0, length, 0.15, 37, decay=length / 2, smooth=0.9)
    return make


def warp(buf, length):
    for i, semis in enumerate((12, 19, 24, 31)):
        tone(buf, i * 0.08, length - i * 0.08, note(semis), 0.2, decay=length / 3, harmonics=BELL, glide=5)
    noise(buf, 0, length, 0.15, 41, decay=length / 2, smooth=0.95)


def beeps(semis, count, gap):
    def make(buf, length):
        for i in range(count):
            if i * gap < length:
                tone(buf, i * gap, min(gap * 0.6, length - i * gap), note(semis + (3 if i == count - 1 else 0)), 0.3,
                     decay=gap / 2, harmonics=SOFT)
    return make


def debuff(buf, length):
    for i, semis in enumerate((12, 8, 3)):
        tone(buf, i * length / 4, length - i * length / 4, note(semis), 0.3, decay=length / 4, harmonics=SOFT)


def two_notes(a, b, harmonics=BELL):
    def make(buf, length):
        tone(buf, 0, min(length, 0.14), note(a), 0.35, decay=0.07, harmonics=harmonics)
        tone(buf, 0.09, length - 0.09, note(b), 0.35, decay=min(0.2, length / 3), harmonics=harmonics)
    return make


def tick(buf, length):
    for i in range(3):
        tone(buf, i * 0.05, 0.04, note(26), 0.25, decay=0.01, harmonics=SOFT)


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
DM, EM, E, D, A, BB = (5, 8, 12), (7, 10, 14), (7, 11, 14), (5, 9, 12), (0, 4, 7), (1, 5, 8)

# Each bed: its chords (a bar each) and tempo, and a little wind under the race beds. A map's
# night races share its chords in a darker turn, and "_Fast" is the last lap's bed, faster.
BEDS = {
    "BGM_Title": ([C, AM, F, G], 96, 0.0),
    "BGM_Title_Tutorial": ([C, G, F, C], 96, 0.0),
    "BGM_Room_Default": ([F, C, G, C], 84, 0.0),
    "BGM_Room_Customize": ([C, AM, DM, G], 96, 0.0),
    "BGM_Room_Map": ([F, G, EM, AM], 100, 0.0),
    "BGM_Room_Shop": ([C, EM, F, G], 112, 0.0),
    "BGM_Tutorial": ([C, F, AM, G], 104, 0.0),
    "BGM_Opening": ([F, G, AM, C], 90, 0.0),
    "BGM_Ending": ([F, G, C, AM], 84, 0.0),
    "BGM_MultiBattle": ([AM, G, F, E], 150, 0.02),
    "BGM_1P_Race_Ombrahaven": ([AM, F, C, G], 132, 0.02),
    "BGM_1P_Race_Ombrahaven_Fast": ([AM, F, C, G], 156, 0.02),
    "BGM_1P_Race_Ombrahaven_Night": ([AM, DM, F, E], 116, 0.02),
    "BGM_1P_Race_Ombrahaven_Night_Fast": ([AM, DM, F, E], 140, 0.02),
    "BGM_1P_Race_Kyodaijyu": ([DM, BB, F, C], 124, 0.02),
    "BGM_1P_Race_Kyodaijyu_Fast": ([DM, BB, F, C], 148, 0.02),
    # The last stage's race: the map's chords at the fastest tempo of all.
    "BGM_1P_Race_Kyodaijyu_Final": ([DM, BB, C, A], 164, 0.02),
    "BGM_1P_Race_Kyodaijyu_Night": ([DM, AM, BB, A], 108, 0.02),
    "BGM_1P_Race_Kyodaijyu_Night_Fast": ([DM, AM, BB, A], 132, 0.02),
    "BGM_1P_Race_Orvy": ([G, EM, C, D], 128, 0.02),
    "BGM_1P_Race_Orvy_Fast": ([G, EM, C, D], 152, 0.02),
    "BGM_1P_Race_Orvy_Night": ([EM, C, G, D], 110, 0.02),
    "BGM_1P_Race_Orvy_Night_Fast": ([EM, C, G, D], 136, 0.02),
    "BGM_1P_Hunt": ([DM, A, DM, BB], 140, 0.02),
    # The talk scenes' moods.
    "BGM_ADV_Cool": ([EM, G, D, AM], 100, 0.0),
    "BGM_ADV_Enjoy": ([C, G, AM, F], 118, 0.0),
    "BGM_ADV_Inspinational": ([F, G, EM, AM], 92, 0.0),
    "BGM_ADV_Lazy": ([F, C, F, G], 72, 0.0),
    "BGM_ADV_Mystery": ([AM, DM, AM, E], 80, 0.0),
    "BGM_ADV_Nomal": ([C, F, G, C], 96, 0.0),
    "BGM_ADV_Nomal2": ([F, G, C, AM], 100, 0.0),
    "BGM_ADV_Strange": ([DM, E, BB, A], 88, 0.0),
    "BGM_ADV_Tension": ([AM, BB, AM, E], 120, 0.0),
}
MUSIC_LOOP = {name: (4 * 4 * 60 / tempo, bed(chords, tempo, wind)) for name, (chords, tempo, wind) in BEDS.items()}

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
    "SE_TitleButton2": two_notes(19, 26),
    "SE_1PRace_Brake": brake,
    "SE_1PRace_Cheers1": cheers(43),
    "SE_1PRace_Cheers2": cheers(47),
    "SE_1PRace_CourseOut": course_out,
    "SE_1PRace_FlyingWind_Mid": wind(0.12, 53),
    "SE_1PRace_FlyingWind_Big": wind(0.16, 59),
    "SE_1PRace_SpeedUp": speed(12),
    "SE_1PRace_SpeedDown": speed(-12),
    "SE_All_Gameplay_Warp": warp,
    "SE_MPBattle_Homing": beeps(17, 6, 0.25),
    "SE_MPBattle_Lockon": beeps(24, 2, 0.12),
    "SE_Race_UsingDebuff": debuff,
    "SE_Room_Cancel2": cancel,
    "SE_Room_Equip": two_notes(14, 26),
    "SE_Room_Unequip": two_notes(14, 7, SOFT),
    "SE_Room_MenuRoll": tick,
    "SE_Room_QuibOn": two_notes(9, 16, SOFT),
    "SE_Room_QuibOff": two_notes(16, 9, SOFT),
}

# Long effects are kept small as Ogg, as the beds are (a crowd's noise stays WAV: its lossy
# coding is too far from the recipe to check).
OGG_EFFECTS = {"SE_1PRace_CourseOut", "SE_1PRace_FlyingWind_Mid", "SE_1PRace_FlyingWind_Big",
               "SE_MPBattle_Lockon"}

QUIET = {"SE_1PRace_FlyingWind_Sml": 0.25, "SE_1PRace_FlyingWind_Mid": 0.3, "SE_1PRace_FlyingWind_Big": 0.35,
         "SE_1PRace_Cheers1": 0.5, "SE_1PRace_Cheers2": 0.5}


def samples(make, length, loudest=0.9):
    """The recipe's 16-bit samples, scaled so the loudest is at `loudest` of full scale."""
    buf = [0.0] * max(1, int(round(length * RATE)))
    make(buf, length)
    peak = max(1e-9, max(abs(v) for v in buf))
    gain = loudest / peak  # never clips
    return [int(round(v * gain * 32767)) for v in buf]


def wav_bytes(pcm):
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack(f"<{len(pcm)}h", *pcm))
    return out.getvalue()


# ---- Ogg Vorbis through libsndfile ----------------------------------------------------------
SFM_READ, SFM_WRITE = 0x10, 0x20
SF_FORMAT_OGG, SF_FORMAT_VORBIS = 0x200000, 0x0060
SFC_SET_VBR_ENCODING_QUALITY = 0x1300
OGG_QUALITY = 0.3  # small files; a bed under the effects needs no more
OGG_SERIAL = 0x62726F6F  # any fixed number: libsndfile picks a random one


class SfInfo(ctypes.Structure):
    _fields_ = [("frames", ctypes.c_int64), ("samplerate", ctypes.c_int), ("channels", ctypes.c_int),
                ("format", ctypes.c_int), ("sections", ctypes.c_int), ("seekable", ctypes.c_int)]


_SNDFILE = None


def sndfile():
    global _SNDFILE
    if _SNDFILE is None:
        name = ctypes.util.find_library("sndfile") or "libsndfile.so.1"
        try:
            lib = ctypes.CDLL(name)
        except OSError:
            sys.exit("sounds.py: libsndfile is missing (install libsndfile1-dev, see scripts/setup.sh)")
        lib.sf_open.restype = ctypes.c_void_p
        lib.sf_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(SfInfo)]
        lib.sf_write_short.restype = ctypes.c_int64
        lib.sf_write_short.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_short), ctypes.c_int64]
        lib.sf_read_short.restype = ctypes.c_int64
        lib.sf_read_short.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_short), ctypes.c_int64]
        lib.sf_command.restype = ctypes.c_int
        lib.sf_command.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
        lib.sf_close.argtypes = [ctypes.c_void_p]
        lib.sf_strerror.restype = ctypes.c_char_p
        lib.sf_strerror.argtypes = [ctypes.c_void_p]
        _SNDFILE = lib
    return _SNDFILE


def _ogg_crc_table():
    table = []
    for i in range(256):
        r = i << 24
        for _ in range(8):
            r = ((r << 1) ^ 0x04C11DB7) if r & 0x80000000 else (r << 1)
        table.append(r & 0xFFFFFFFF)
    return table


_CRC = _ogg_crc_table()


def with_fixed_serial(data):
    """The same Ogg stream with every page's serial set to OGG_SERIAL and its checksum redone."""
    out = bytearray(data)
    at = 0
    while at + 27 <= len(out):
        if out[at:at + 4] != b"OggS":
            raise ValueError("not an Ogg page at byte %d" % at)
        segments = out[at + 26]
        size = 27 + segments + sum(out[at + 27:at + 27 + segments])
        struct.pack_into("<I", out, at + 14, OGG_SERIAL)
        struct.pack_into("<I", out, at + 22, 0)
        crc = 0
        for b in out[at:at + size]:
            crc = ((crc << 8) & 0xFFFFFFFF) ^ _CRC[((crc >> 24) ^ b) & 0xFF]
        struct.pack_into("<I", out, at + 22, crc)
        at += size
    return bytes(out)


def ogg_bytes(pcm):
    lib = sndfile()
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "bed.ogg")
        info = SfInfo(0, RATE, 1, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0, 0)
        f = lib.sf_open(path.encode(), SFM_WRITE, ctypes.byref(info))
        if not f:
            sys.exit("sounds.py: libsndfile cannot write Ogg Vorbis: " + lib.sf_strerror(None).decode())
        quality = ctypes.c_double(OGG_QUALITY)
        lib.sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, ctypes.byref(quality), ctypes.sizeof(quality))
        data = (ctypes.c_short * len(pcm))(*pcm)
        lib.sf_write_short(f, data, len(pcm))
        lib.sf_close(f)
        with open(path, "rb") as fh:
            return with_fixed_serial(fh.read())


def decode(path):
    """A sound file's samples (mono), or None when it cannot be read."""
    lib = sndfile()
    info = SfInfo()
    f = lib.sf_open(path.encode(), SFM_READ, ctypes.byref(info))
    if not f:
        return None
    out = []
    block = (ctypes.c_short * (4096 * max(1, info.channels)))()
    while True:
        n = lib.sf_read_short(f, block, len(block))
        if n <= 0:
            break
        out.extend(block[0:n:max(1, info.channels)])
    lib.sf_close(f)
    return out


def likeness_db(recipe, heard):
    """How close a decoded bed is to its recipe: signal over difference, in dB."""
    if len(recipe) != len(heard):
        return float("-inf")
    signal = sum(v * v for v in recipe) or 1
    diff = sum((a - b) * (a - b) for a, b in zip(recipe, heard)) or 1
    return 10 * math.log10(signal / diff)


# A bed whose file decodes this close to its recipe is the recipe's (lossy coding leaves
# about 20 dB and more; a changed chord or tempo leaves a few).
SAME_BED_DB = 12.0


def _make(job):
    kind, name, length = job
    if kind == "effect":
        pcm = samples(EFFECTS[name], length, QUIET.get(name, 0.9))
        return name, pcm if name in OGG_EFFECTS else wav_bytes(pcm)
    loop, make = MUSIC_LOOP[name]
    # Music and wind are beds under the effects, which must stand out of them.
    return name, samples(make, min(loop, length), 0.3)


def sounds():
    """(WAV files: name -> bytes, Ogg files (beds and long effects): name -> samples)."""
    lengths = clip_lengths()
    jobs = []
    for name in list(EFFECTS) + list(MUSIC_LOOP):
        if name not in lengths:
            sys.exit(f"sounds.py: no clip list names {name}")
        jobs.append(("effect" if name in EFFECTS else "bed", name, lengths[name]))
    unmade = sorted(n for n in lengths if n.startswith("BGM_") and n not in MUSIC_LOOP)
    if unmade:
        sys.exit("sounds.py: these music beds have no recipe: " + ", ".join(unmade))
    # Pure Python synthesis is slow; a few processes share it (the machine is shared too).
    with multiprocessing.get_context("fork").Pool(min(4, os.cpu_count() or 1)) as pool:
        made = dict(pool.map(_make, jobs))
    return ({n: made[n] for n in EFFECTS if n not in OGG_EFFECTS},
            {n: made[n] for n in list(MUSIC_LOOP) + sorted(OGG_EFFECTS)})


def main():
    check = "--check" in sys.argv[1:]
    effects, beds = sounds()
    stale = []
    for name, data in effects.items():
        path = os.path.join(OUT, name + ".wav")
        if bd.differs(path, data):
            stale.append(name)
            if not check:
                bd.write_file(path, data)
    for name, pcm in beds.items():
        path = os.path.join(OUT, name + ".ogg")
        if check:
            heard = decode(path) if os.path.exists(path) else None
            if heard is None or likeness_db(pcm, heard) < SAME_BED_DB:
                stale.append(name)
            continue
        if bd.write_file(path, ogg_bytes(pcm)):
            stale.append(name)
        # A bed is an Ogg file; an older WAV of it would be named instead.
        if os.path.exists(os.path.join(OUT, name + ".wav")):
            os.remove(os.path.join(OUT, name + ".wav"))
    if check:
        leftover = [n for n in beds if os.path.exists(os.path.join(OUT, n + ".wav"))]
        if stale or leftover:
            print("sounds.py: these sounds differ from their recipes (run tools/sounds.py): " + ", ".join(stale + leftover))
            return 1
        return 0
    subprocess.run([sys.executable, os.path.join(ROOT, "tools", "texts_audio_clips.py")], check=True)
    print(f"sounds.py: {len(effects) + len(beds)} sounds, {len(stale)} written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
