#!/usr/bin/env python3
"""Draws the art of the race's named pictures (the HUD's digits, lap and rank labels, the
boards' panels and buttons, icons) as PNG files in assets/render/pictures/, with the standard
library only, and gives each its size in metres for the material table (tools/meshes.py reads
PICTURES and writes it into assets/render/materials.json).

Letters are a blocky pixel font of our own, outlined so they read over the sky and the ground.

    python3 tools/pictures.py          # writes the files
    python3 tools/pictures.py --check  # exits 1 when a committed file differs from what it would write
    python3 tools/pictures.py --out DIR  # writes the same files under DIR instead (a test compares them)
"""
import math
import os
import sys

import broomdoc as bd

OUT = os.path.join(bd.ASSETS, "render", "pictures")

# 5 x 7 letters; "#" is ink.
FONT = {
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": ["..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "J": ["..###", "...#.", "...#.", "...#.", "#..#.", "#..#.", ".##.."],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "d": ["....#", "....#", ".####", "#...#", "#...#", "#...#", ".####"],
    "h": ["#....", "#....", "####.", "#...#", "#...#", "#...#", "#...#"],
    "n": [".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#"],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "s": [".....", ".....", ".####", "#....", ".###.", "....#", "####."],
    "t": [".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##."],
    "x": [".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"],
    ":": [".....", "..#..", "..#..", ".....", "..#..", "..#..", "....."],
    ".": [".....", ".....", ".....", ".....", ".....", ".##..", ".##.."],
    "-": [".....", ".....", ".....", "#####", ".....", ".....", "....."],
    "!": ["..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."],
    "?": [".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}


class Canvas:
    """RGBA pixels, 0..1, drawn with 3 x 3 samples a pixel for soft edges."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def blend(self, x, y, color, cover):
        if cover <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        p = self.px[y * self.w + x]
        a = color[3] * min(cover, 1.0)
        out_a = a + p[3] * (1 - a)
        if out_a <= 0:
            return
        for k in range(3):
            p[k] = (color[k] * a + p[k] * p[3] * (1 - a)) / out_a
        p[3] = out_a

    def shape(self, inside, color, box=None):
        """Fills where inside(x, y) is true (pixel coordinates, y down)."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)))):
            for x in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)))):
                # Corners and middle alike: the pixel is all in or all out (shapes here are
                # larger than a pixel); otherwise 3 x 3 samples give its coverage.
                probe = [inside(x + dx, y + dy) for dx, dy in ((0.02, 0.02), (0.98, 0.02), (0.02, 0.98),
                                                               (0.98, 0.98), (0.5, 0.5))]
                if all(probe):
                    self.blend(x, y, color, 1.0)
                elif any(probe):
                    n = sum(inside(x + (i + 0.5) / 3, y + (j + 0.5) / 3) for i in range(3) for j in range(3))
                    self.blend(x, y, color, n / 9.0)

    def rounded(self, x0, y0, x1, y1, r, color):
        def inside(x, y):
            cx, cy = min(max(x, x0 + r), x1 - r), min(max(y, y0 + r), y1 - r)
            return x0 <= x <= x1 and y0 <= y <= y1 and (x - cx) ** 2 + (y - cy) ** 2 <= r * r
        self.shape(inside, color, (x0 - 1, y0 - 1, x1 + 1, y1 + 1))

    def frame(self, x0, y0, x1, y1, r, width, color):
        def inside(x, y):
            def within(a0, b0, a1, b1, rr):
                cx, cy = min(max(x, a0 + rr), a1 - rr), min(max(y, b0 + rr), b1 - rr)
                return a0 <= x <= a1 and b0 <= y <= b1 and (x - cx) ** 2 + (y - cy) ** 2 <= rr * rr
            return within(x0, y0, x1, y1, r) and not within(x0 + width, y0 + width, x1 - width, y1 - width,
                                                            max(r - width, 0.1))
        self.shape(inside, color, (x0 - 1, y0 - 1, x1 + 1, y1 + 1))

    def disc(self, cx, cy, r, color, hole=0.0):
        self.shape(lambda x, y: hole * hole <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r, color,
                   (cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1))

    def arc(self, cx, cy, r, width, a0, a1, color):
        def inside(x, y):
            d = math.hypot(x - cx, y - cy)
            a = math.degrees(math.atan2(-(y - cy), x - cx)) % 360
            return r - width <= d <= r and a0 <= a <= a1
        self.shape(inside, color, (cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1))

    def polygon(self, points, color):
        def inside(x, y):
            c = False
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                    c = not c
            return c
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.shape(inside, color, (min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1))

    def text(self, s, cx, cy, height, color, outline=(0.05, 0.05, 0.12, 0.9)):
        """A line centred on (cx, cy), `height` pixels tall, outlined a font pixel wide."""
        cell = height / 7.0
        width = len(s) * 6 * cell - cell
        left, top = cx - width / 2, cy - height / 2
        ink = set()
        for i, ch in enumerate(s):
            for ry, row in enumerate(FONT[ch]):
                for rx, mark in enumerate(row):
                    if mark == "#":
                        ink.add((i * 6 + rx, ry))

        def inside(grow):
            def test(x, y):
                gx, gy = (x - left) / cell, (y - top) / cell
                ix, iy = int(math.floor(gx)), int(math.floor(gy))
                for nx in range(ix - 1, ix + 2):
                    for ny in range(iy - 1, iy + 2):
                        if (nx, ny) in ink and nx - grow <= gx <= nx + 1 + grow and ny - grow <= gy <= ny + 1 + grow:
                            return True
                return False
            return test
        box = (left - cell, top - cell, left + width + cell, top + height + cell)
        if outline is not None:
            self.shape(inside(0.4), outline, box)
        self.shape(inside(0.0), color, box)

    def png(self):
        return bd.png_bytes(self.w, self.h, bytes(int(round(min(max(c, 0.0), 1.0) * 255)) for p in self.px for c in p), 4)


# Colours.
WHITE = (1.0, 1.0, 1.0, 1.0)
GOLD = (1.0, 0.82, 0.25, 1.0)
SILVER = (0.82, 0.86, 0.92, 1.0)
BRONZE = (0.86, 0.55, 0.3, 1.0)
BLUE = (0.45, 0.7, 1.0, 1.0)
ORANGE = (1.0, 0.6, 0.2, 1.0)
CYAN = (0.35, 0.95, 1.0, 1.0)
PANEL = (0.06, 0.09, 0.22, 0.72)
EDGE = (0.55, 0.75, 1.0, 0.9)
DIM = (0.55, 0.58, 0.68, 1.0)
RANK_COLOURS = [GOLD, SILVER, BRONZE, BLUE]
ROBES = {"PLAYER": CYAN, "MIRT": (0.6, 0.3, 0.6, 1), "PELVA": (0.35, 0.6, 0.35, 1), "ORVY": (0.85, 0.6, 0.2, 1),
         "SELKA": (0.25, 0.45, 0.7, 1), "BRISCA": (0.75, 0.3, 0.25, 1), "TAMARIKA": (0.2, 0.55, 0.55, 1),
         "GRETHOLDE": (0.3, 0.2, 0.45, 1)}


def label(text, w, h, color=WHITE, bg=None, edge=None, size=0.7):
    def draw(c):
        if bg:
            c.rounded(1, 1, w - 1, h - 1, min(w, h) * 0.2, bg)
        if edge:
            c.frame(1, 1, w - 1, h - 1, min(w, h) * 0.2, max(2, min(w, h) * 0.06), edge)
        if text:
            c.text(text, w / 2, h / 2, min(h * size, w * size * 7 / max(1, len(text) * 6 - 1)), color)
    return draw


def panel(w, h, bg=PANEL, edge=EDGE):
    return label("", w, h, bg=bg, edge=edge)


def icon_disc(letter, colour, w):
    def draw(c):
        c.disc(w / 2, w / 2, w * 0.46, colour)
        c.disc(w / 2, w / 2, w * 0.46, (1, 1, 1, 0.9), hole=w * 0.40)
        c.text(letter, w / 2, w / 2, w * 0.45, WHITE)
    return draw


def ring(w, colour, width=0.12):
    return lambda c: c.disc(w / 2, w / 2, w * 0.46, colour, hole=w * (0.46 - width))


def arrow(w, h, colour):
    return lambda c: c.polygon([(w * 0.05, h * 0.3), (w * 0.55, h * 0.3), (w * 0.55, h * 0.05), (w * 0.95, h * 0.5),
                                (w * 0.55, h * 0.95), (w * 0.55, h * 0.7), (w * 0.05, h * 0.7)], colour)


def lock_on(w):
    def draw(c):
        c.disc(w / 2, w / 2, w * 0.4, (1.0, 0.3, 0.3, 0.95), hole=w * 0.34)
        for k in range(4):
            a = math.radians(45 + 90 * k)
            px, py = w / 2 + math.cos(a) * w * 0.37, w / 2 + math.sin(a) * w * 0.37
            c.disc(px, py, w * 0.06, (1.0, 0.3, 0.3, 0.95))
    return draw


def ghost(w, colour):
    def draw(c):
        c.disc(w / 2, w * 0.42, w * 0.3, colour)
        c.polygon([(w * 0.2, w * 0.42), (w * 0.8, w * 0.42), (w * 0.75, w * 0.9), (w * 0.6, w * 0.78),
                   (w * 0.5, w * 0.92), (w * 0.4, w * 0.78), (w * 0.25, w * 0.9)], colour)
        for ex in (0.4, 0.6):
            c.disc(w * ex, w * 0.4, w * 0.05, (0.1, 0.1, 0.2, 1))
    return draw


def item(kind, w):
    def draw(c):
        c.disc(w / 2, w / 2, w * 0.47, (0.1, 0.12, 0.28, 0.8))
        if kind == "MagicStone":
            c.polygon([(w * 0.5, w * 0.12), (w * 0.78, w * 0.45), (w * 0.5, w * 0.88), (w * 0.22, w * 0.45)],
                      (0.55, 0.8, 1.0, 1))
        elif kind == "OmbraPoint":
            c.disc(w / 2, w / 2, w * 0.32, GOLD)
            c.text("P", w / 2, w / 2, w * 0.36, (0.5, 0.35, 0.05, 1), outline=None)
        elif kind == "LongDash":
            arrow(w, w, ORANGE)(c)
        elif kind == "MushroomDash":
            c.arc(w / 2, w * 0.55, w * 0.34, w * 0.34, 0, 180, (0.95, 0.3, 0.3, 1))
            c.rounded(w * 0.42, w * 0.5, w * 0.58, w * 0.85, w * 0.05, (0.95, 0.9, 0.8, 1))
        else:  # CurseOfWitch
            c.disc(w / 2, w / 2, w * 0.3, (0.6, 0.3, 0.8, 1))
            c.text("X", w / 2, w / 2, w * 0.3, WHITE)
    return draw


def face(mood, w):
    def draw(c):
        c.disc(w / 2, w / 2, w * 0.45, GOLD)
        for ex in (0.36, 0.64):
            c.disc(w * ex, w * 0.4, w * 0.05, (0.2, 0.15, 0.1, 1))
        if mood == 0:
            c.arc(w / 2, w * 0.5, w * 0.22, w * 0.05, 200, 340, (0.2, 0.15, 0.1, 1))
        elif mood == 1:
            c.arc(w / 2, w * 0.78, w * 0.18, w * 0.05, 20, 160, (0.2, 0.15, 0.1, 1))
        elif mood == 2:
            c.disc(w / 2, w * 0.68, w * 0.08, (0.2, 0.15, 0.1, 1))
        else:
            c.rounded(w * 0.35, w * 0.64, w * 0.65, w * 0.7, 1, (0.2, 0.15, 0.1, 1))
    return draw


def map_image(n, w, h):
    grounds = [(0.42, 0.62, 0.3, 1), (0.22, 0.48, 0.72, 1), (0.78, 0.55, 0.36, 1), (0.6, 0.64, 0.36, 1),
               (0.24, 0.45, 0.24, 1), (0.5, 0.55, 0.42, 1)]

    def draw(c):
        c.rounded(1, 1, w - 1, h - 1, h * 0.1, grounds[n % len(grounds)])
        pts = [(w * (0.2 + 0.6 * (0.5 + 0.5 * math.cos(t / 12 * 2 * math.pi))),
                h * (0.2 + 0.6 * (0.5 + 0.5 * math.sin(t / 12 * 2 * math.pi) * (1 + 0.3 * math.cos(n + t)))))
               for t in range(13)]
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            steps = 8
            for s in range(steps):
                t = s / steps
                c.disc(ax + (bx - ax) * t, ay + (by - ay) * t, h * 0.03, WHITE)
    return draw


def countdown(text, w):
    return label(text, w, w, GOLD if text != "GO!" else (0.4, 1.0, 0.5, 1), size=0.6)


# name -> (width m, height m, pixels wide, pixels high, drawing)
def pictures():
    out = {}

    def add(name, w_m, h_m, w_px, h_px, draw):
        out[name] = (w_m, h_m, w_px, h_px, draw)

    for d in range(10):
        s = str(d)
        add("UI_LapTime_Num_%d" % d, 0.07, 0.11, 28, 44, label(s, 28, 44, size=0.8))
        add("UI_HuntKillBoard_Num_%d" % d, 0.09, 0.14, 28, 44, label(s, 28, 44, size=0.8))
        add("UI_RingCombo_Num_%d" % d, 0.12, 0.18, 28, 44, label(s, 28, 44, CYAN, size=0.8))
        add("UI_RankNumber_%d" % d, 0.12, 0.18, 28, 44, label(s, 28, 44, GOLD, size=0.8))
    add("UI_LapTime_Colon", 0.04, 0.11, 16, 44, label(":", 16, 44, size=0.8))
    add("UI_LapTime_Point", 0.04, 0.11, 16, 44, label(".", 16, 44, size=0.8))
    add("UI_LapTime_Hyphen", 0.07, 0.11, 28, 44, label("-", 28, 44, DIM, size=0.8))
    # Nearly opaque: the lap rows waiting their turn stand behind it.
    add("UI_LapBoard_Border", 1.05, 0.78, 168, 124, panel(168, 124, (0.06, 0.09, 0.22, 0.92)))
    for lap in (1, 2, 3):
        add("UI_LapNum_%d_On" % lap, 0.3, 0.14, 96, 44, label("LAP%d" % lap, 96, 44, WHITE, bg=(0.95, 0.55, 0.2, 0.95)))
        add("UI_LapNum_%d_Off" % lap, 0.3, 0.14, 96, 44, label("LAP%d" % lap, 96, 44, DIM, bg=(0.2, 0.22, 0.3, 0.7)))
    for rank, text in ((1, "1st"), (2, "2nd"), (3, "3rd"), (4, "4th")):
        colour = RANK_COLOURS[rank - 1]
        add("UI_Rank_%d" % rank, 0.7, 0.42, 120, 72, label(text, 120, 72, colour, bg=PANEL, edge=colour))
        add("UI_Result_Rank_%d" % rank, 0.36, 0.22, 120, 72, label(text, 120, 72, colour))
        add("UI_Result_RankDecoration_%d" % rank, 0.44, 0.28, 96, 64, (lambda col: lambda c: (
            c.rounded(2, 2, 94, 62, 20, (col[0], col[1], col[2], 0.25)),
            c.frame(2, 2, 94, 62, 20, 4, col)))(colour))
    for n in (1, 2, 3):
        add("UI_Countdown_%d" % n, 0.5, 0.5, 96, 96, countdown(str(n), 96))
    add("UI_Countdown_Go", 0.8, 0.5, 128, 80, label("GO!", 128, 80, (0.4, 1.0, 0.5, 1), size=0.6))
    add("UI_Finish", 1.2, 0.36, 200, 60, label("FINISH!", 200, 60, GOLD, size=0.7))
    add("UI_RingCombo_Times", 0.08, 0.1, 28, 36, label("x", 28, 36, CYAN, size=0.8))
    add("UI_RingCombo_Ring", 0.16, 0.16, 48, 48, ring(48, CYAN))
    add("UI_HuntKillBoard_Background", 0.6, 0.36, 120, 72, panel(120, 72))
    add("UI_HuntKillBoard_IconNormal", 0.12, 0.12, 48, 48, ghost(48, (0.85, 0.9, 1.0, 1)))
    add("UI_HuntKillBoard_IconRare", 0.12, 0.12, 48, 48, ghost(48, GOLD))
    add("UI_CharaIcon_Frame", 0.14, 0.14, 48, 48, ring(48, (1, 1, 1, 0.9), 0.08))
    for who, colour in ROBES.items():
        add("UI_CharaIcon_" + who, 0.12, 0.12, 48, 48, icon_disc(who[0], colour, 48))
    add("UI_CourseOut_Arrow", 0.4, 0.2, 96, 48, arrow(96, 48, (1.0, 0.3, 0.2, 0.95)))
    add("UI_LockOnMarker", 0.3, 0.3, 64, 64, lock_on(64))
    add("UI_MiniMap_Arc", 1.9, 1.9, 160, 160, lambda c: c.arc(80, 80, 78, 4, 0, 180, (0.6, 0.85, 1.0, 0.6)))
    add("UI_Pause_Bg", 1.4, 0.9, 140, 90, panel(140, 90, (0.03, 0.04, 0.1, 0.8)))
    add("UI_Result_Title", 0.7, 0.14, 150, 30, label("RESULT", 150, 30, GOLD, size=0.8))
    add("UI_Cup_Result_Title", 0.9, 0.14, 200, 30, label("CUP RESULT", 200, 30, GOLD, size=0.8))
    add("UI_Cup_Plate_Bg", 0.36, 0.2, 90, 50, panel(90, 50))
    add("UI_Reward_Bg", 0.6, 0.9, 90, 135, panel(90, 135))
    add("UI_StageScore_Bg", 0.6, 0.45, 90, 68, panel(90, 68))
    add("UI_TaskList_Bg", 0.8, 0.55, 120, 82, panel(120, 82))
    add("UI_Button_Bg", 0.36, 0.12, 96, 32, panel(96, 32, (0.1, 0.16, 0.36, 0.9), None))
    add("UI_Button_Fr", 0.37, 0.13, 96, 34, lambda c: c.frame(1, 1, 95, 33, 8, 3, EDGE))
    add("UI_Button_On", 0.38, 0.14, 96, 36, lambda c: c.rounded(1, 1, 95, 35, 10, (1.0, 0.8, 0.3, 0.4)))
    add("UI_Button_OK", 0.36, 0.12, 96, 32, label("OK", 96, 32, WHITE, bg=(0.15, 0.4, 0.3, 0.95), size=0.6))
    add("UI_Button_Cancel", 0.12, 0.12, 32, 32, label("X", 32, 32, WHITE, bg=(0.5, 0.15, 0.15, 0.95), size=0.5))
    add("UI_NewMark", 0.12, 0.06, 48, 24, label("NEW", 48, 24, WHITE, bg=(0.9, 0.2, 0.3, 1), size=0.6))
    add("UI_Swap_Icon", 0.12, 0.12, 48, 48, lambda c: (arrow(48, 24, WHITE)(c),))
    add("UI_TiltHead", 0.3, 0.3, 64, 64, lambda c: (c.disc(32, 30, 18, (1, 1, 1, 0.9)),
                                                    c.arc(32, 32, 30, 4, 20, 160, ORANGE)))
    add("UI_Connecting", 0.5, 0.12, 120, 28, label("...", 120, 28, WHITE, size=0.6))
    for k in range(4):
        add("UI_Emote_%d" % k, 0.2, 0.2, 48, 48, face(k, 48))
    for kind in ("CurseOfWitch", "LongDash", "MushroomDash", "MagicStone", "OmbraPoint"):
        add("UI_Item_" + kind, 0.14, 0.14, 48, 48, item(kind, 48))
    for k in range(4):
        add("UI_LumethCupIcon_Bg_%d" % k, 0.2, 0.2, 48, 48, ring(48, RANK_COLOURS[k], 0.2))
    for k in range(1, 8):
        who = list(ROBES)[k]
        add("UI_LumethCupIcon_Chara_%d" % k, 0.16, 0.16, 48, 48, icon_disc(who[0], ROBES[who], 48))
    add("UI_LumethCupIcon_Level_0", 0.1, 0.05, 48, 24, label("LV", 48, 24, DIM, size=0.6))
    add("UI_LumethCupIcon_Level_Max", 0.1, 0.05, 48, 24, label("MAX", 48, 24, GOLD, size=0.6))
    add("UI_LumethCupIcon_Mod_0", 0.06, 0.06, 24, 24, ring(24, DIM, 0.2))
    add("UI_LumethCupIcon_Mod_1", 0.06, 0.06, 24, 24, lambda c: c.disc(12, 12, 11, GOLD))
    add("UI_LumethCup_Deco", 0.8, 0.2, 160, 40, lambda c: c.arc(80, 40, 38, 5, 0, 180, GOLD))
    add("UI_LumethCup_Fill", 0.6, 0.08, 120, 16, lambda c: c.rounded(1, 1, 119, 15, 7, ORANGE))
    add("UI_LumethCup_Locked", 0.16, 0.16, 48, 48, label("?", 48, 48, DIM, bg=PANEL, size=0.6))
    add("UI_LumethCup_Unlocked", 0.16, 0.16, 48, 48, label("!", 48, 48, GOLD, bg=PANEL, size=0.6))
    add("UI_Manual_Bg", 1.2, 0.8, 120, 80, panel(120, 80, (0.03, 0.04, 0.1, 0.85)))
    add("UI_Manual_Frame", 1.22, 0.82, 122, 82, lambda c: c.frame(1, 1, 121, 81, 10, 3, EDGE))
    for pad in ("PsOrSteam", "QuestOrRift"):
        for lang in ("en", "ja"):
            add("UI_Manual_%s_%s" % (pad, lang), 1.0, 0.6, 150, 90, (lambda t: lambda c: (
                c.rounded(30, 20, 120, 70, 25, (0.3, 0.32, 0.4, 1)),
                c.disc(55, 45, 10, DIM), c.disc(95, 45, 10, DIM),
                c.text(t, 75, 82, 10, WHITE)))("CONTROLS" if lang == "en" else ""))
    for k in range(6):
        add("UI_MapImage_%d" % k, 0.5, 0.3, 100, 60, map_image(k, 100, 60))
    add("UI_MapInfo_Frame", 0.52, 0.32, 104, 64, lambda c: c.frame(1, 1, 103, 63, 8, 3, EDGE))
    add("UI_MapInfo_FrameLock", 0.52, 0.32, 104, 64, label("LOCKED", 104, 64, DIM, bg=(0.05, 0.05, 0.1, 0.7),
                                                            edge=DIM, size=0.3))
    return dict(sorted(out.items()))


def table():
    """Name -> {"size": [w, h], "picture": file} for the material table's sprites."""
    return {name: {"size": [w, h], "picture": "pictures/%s.png" % name}
            for name, (w, h, _, _, _) in pictures().items()}


def outputs():
    files = {}
    for name, (_, _, w, h, draw) in pictures().items():
        c = Canvas(w, h)
        draw(c)
        files[os.path.join(OUT, name + ".png")] = c.png()
    return files


def main():
    # A picture no longer drawn is no longer shipped.
    return bd.sync(outputs(), "pictures.py", sys.argv[1:], prune=(OUT, ".png"))


if __name__ == "__main__":
    sys.exit(main())
