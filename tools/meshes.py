#!/usr/bin/env python3
"""Generates the game's low-poly meshes (glTF 2.0, one .gltf per mesh with its buffer inline)
into assets/meshes/, and the material table (assets/render/materials.json) that says which of
the renderer's shaders and which colour each material is drawn with.

Meshes are built from a few primitives (box, sphere, cylinder, cone, torus) in the game's own
space: y up, z forward, metres. Each mesh is one part; a character is three meshes (body, face,
hair) as the character templates have three renderers.

    python3 tools/meshes.py          # writes the files
    python3 tools/meshes.py --check  # exits 1 when a committed file differs from what it would write
    python3 tools/meshes.py --out DIR  # writes the same files under DIR instead (a test compares them)
"""
import base64
import json
import math
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MESH_DIR = os.path.join(ROOT, "assets", "meshes")
MATERIALS = os.path.join(ROOT, "assets", "render", "materials.json")


class Mesh:
    def __init__(self):
        self.positions, self.normals, self.indices = [], [], []

    def add(self, positions, normals, indices):
        base = len(self.positions)
        self.positions += positions
        self.normals += normals
        self.indices += [base + i for i in indices]
        return self

    def moved(self, dx=0.0, dy=0.0, dz=0.0):
        self.positions = [(x + dx, y + dy, z + dz) for x, y, z in self.positions]
        return self

    def rotated_x(self, degrees):
        c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
        rot = lambda v: (v[0], v[1] * c - v[2] * s, v[1] * s + v[2] * c)
        self.positions = [rot(p) for p in self.positions]
        self.normals = [rot(n) for n in self.normals]
        return self

    def join(self, other):
        return self.add(other.positions, other.normals, other.indices)


def box(sx, sy, sz):
    m = Mesh()
    faces = [((1, 0, 0), (0, 0, 1), (0, 1, 0)), ((-1, 0, 0), (0, 0, -1), (0, 1, 0)),
             ((0, 1, 0), (1, 0, 0), (0, 0, 1)), ((0, -1, 0), (1, 0, 0), (0, 0, -1)),
             ((0, 0, 1), (-1, 0, 0), (0, 1, 0)), ((0, 0, -1), (1, 0, 0), (0, 1, 0))]
    half = (sx / 2, sy / 2, sz / 2)
    for n, u, v in faces:
        pts = []
        for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            pts.append(tuple(half[k] * (n[k] + u[k] * su + v[k] * sv) for k in range(3)))
        m.add(pts, [n] * 4, [0, 1, 2, 0, 2, 3])
    return m


def sphere(r, rings=8, segments=12):
    m = Mesh()
    pts, nrm, idx = [], [], []
    for i in range(rings + 1):
        phi = math.pi * i / rings
        for j in range(segments + 1):
            th = 2 * math.pi * j / segments
            n = (math.sin(phi) * math.cos(th), math.cos(phi), math.sin(phi) * math.sin(th))
            pts.append(tuple(r * c for c in n))
            nrm.append(n)
    for i in range(rings):
        for j in range(segments):
            a, b = i * (segments + 1) + j, (i + 1) * (segments + 1) + j
            idx += [a, b, a + 1, a + 1, b, b + 1]
    return m.add(pts, nrm, idx)


def cone(r0, r1, h, segments=12, caps=True):
    """A frustum along y from 0 (radius r0) to h (radius r1)."""
    m = Mesh()
    pts, nrm, idx = [], [], []
    slope = (r0 - r1) / h if h else 0
    for j in range(segments + 1):
        th = 2 * math.pi * j / segments
        c, s = math.cos(th), math.sin(th)
        ln = math.sqrt(1 + slope * slope)
        n = (c / ln, slope / ln, s / ln)
        pts += [(r0 * c, 0, r0 * s), (r1 * c, h, r1 * s)]
        nrm += [n, n]
    for j in range(segments):
        a = 2 * j
        idx += [a, a + 1, a + 2, a + 2, a + 1, a + 3]
    m.add(pts, nrm, idx)
    if caps:
        for y, r, ny in ((0, r0, -1), (h, r1, 1)):
            if r <= 0:
                continue
            ring = [(r * math.cos(2 * math.pi * j / segments), y, r * math.sin(2 * math.pi * j / segments))
                    for j in range(segments)]
            tri = []
            for j in range(1, segments - 1):
                tri += [0, j, j + 1]
            m.add(ring, [(0, ny, 0)] * segments, tri)
    return m


def cylinder(r, h, segments=12):
    return cone(r, r, h, segments).moved(dy=-h / 2)


def torus(major, minor, segments=24, sides=8):
    """A ring in the xy plane: what flies through it moves along z."""
    m = Mesh()
    pts, nrm, idx = [], [], []
    for i in range(segments + 1):
        a = 2 * math.pi * i / segments
        ca, sa = math.cos(a), math.sin(a)
        for j in range(sides + 1):
            b = 2 * math.pi * j / sides
            cb, sb = math.cos(b), math.sin(b)
            n = (ca * cb, sa * cb, sb)
            pts.append(((major + minor * cb) * ca, (major + minor * cb) * sa, minor * sb))
            nrm.append(n)
    for i in range(segments):
        for j in range(sides):
            a, b = i * (sides + 1) + j, (i + 1) * (sides + 1) + j
            idx += [a, b, a + 1, a + 1, b, b + 1]
    return m.add(pts, nrm, idx)


def broom():
    handle = cylinder(0.025, 1.6).rotated_x(90)
    bristles = cone(0.02, 0.16, 0.45).rotated_x(-90).moved(dz=-0.8)
    return handle.join(bristles)


def witch_body():
    robe = cone(0.32, 0.12, 0.9).moved(dy=-0.45)
    shoulders = sphere(0.14, 6, 10).moved(dy=0.45)
    return robe.join(shoulders)


def witch_face():
    return sphere(0.14, 8, 12).moved(dy=0.68)


def witch_hat():
    brim = cone(0.26, 0.26, 0.02, 16).moved(dy=0.76)
    tip = cone(0.13, 0.0, 0.36, 12).moved(dy=0.78)
    return brim.join(tip)


def hand():
    palm = box(0.08, 0.03, 0.1)
    fingers = box(0.08, 0.025, 0.07).moved(dy=-0.01, dz=0.08)
    return palm.join(fingers)


def wand():
    return cylinder(0.008, 0.34).rotated_x(90).moved(dz=0.12).join(sphere(0.015, 4, 6).moved(dz=0.29))


def ghost():
    return sphere(0.5, 8, 12).join(cone(0.45, 0.0, 0.6, 12).rotated_x(180).moved(dy=-0.1))


def arrow():
    shaft = box(0.12, 0.04, 0.4).moved(dz=-0.15)
    head = cone(0.16, 0.0, 0.25, 4).rotated_x(90).moved(dz=0.05)
    return shaft.join(head)


CHARACTERS = ["Gretholde", "Brisca", "Selka", "Pelva", "Orvy", "Mirt", "Tamarika"]
BROOMS = ["01_Bronze", "02_Bronze", "03_Bronze", "04_Silver", "05_Silver", "06_Silver", "07_Gold", "08_Gold",
          "09_Gold", "10_Red", "11_Red", "12_Red", "13_Blue", "14_Blue", "15_Blue", "16_Green", "17_Green",
          "18_Green", "19_Nova", "Gretholde"]


def meshes():
    out = {
        "SM_Sphere": sphere(0.5),
        "SM_Cube": box(1, 1, 1),
        "SM_Plane": box(10, 0.001, 10),
        "SM_Cylinder": cylinder(0.5, 2),
        "SM_Disc": cylinder(0.5, 0.05, 16),
        "SM_ItemCube": box(0.8, 0.8, 0.8),
        "SM_ThornBall": sphere(0.5, 6, 8),
        "SM_ShineBall": sphere(0.5, 8, 12),
        "SM_BattleBullet": sphere(0.15, 5, 8),
        "SM_HuntGhost": ghost(),
        # Lines between brooms are scaled by 0.1 across and by 0.1 x their length along z from
        # where they start: 10 m of mesh along +z, 3 cm thick once scaled.
        "SM_Leyline": cylinder(0.3, 10, 8).rotated_x(90).moved(dz=5),
        # The pointer's laser points backwards from the hand, 0.6 m long (its length and width
        # are scaled as it aims); the marker is a dot where it hits.
        "SM_PointerLaser": cylinder(0.03, 0.6, 8).rotated_x(90).moved(dz=-0.3),
        "SM_PointerMarker": sphere(0.01, 4, 8),
        "SM_QuibStand": cylinder(0.12, 0.05, 12),
        "SM_QuibWatch": torus(0.035, 0.008, 12, 6),
        "SM_QuibBracelet": torus(0.04, 0.006, 12, 6),
        "SM_PlayerWand": wand(),
        "SM_PartnerWand": wand(),
        "SK_PlayerHand_R": hand(),
        "SK_PlayerHand_GripBroom_R": hand(),
        "SK_PlayerHand_GripWand_R": hand(),
        "LeyRing": torus(1.5, 0.12),
        "CourseOutArrow": arrow(),
    }
    for name in BROOMS:
        out["SM_Broom_" + name] = broom()
    for name in CHARACTERS:
        out["SK_%s_Body" % name] = witch_body()
        out["SK_%s_Face" % name] = witch_face()
        out["SK_%s_Hair" % name] = witch_hat()
    return out


def gltf(mesh):
    pos = b"".join(struct.pack("<3f", *p) for p in mesh.positions)
    nrm = b"".join(struct.pack("<3f", *n) for n in mesh.normals)
    idx = b"".join(struct.pack("<I", i) for i in mesh.indices)
    data = pos + nrm + idx
    lo = [round(min(p[k] for p in mesh.positions), 5) for k in range(3)]
    hi = [round(max(p[k] for p in mesh.positions), 5) for k in range(3)]
    return {
        "asset": {"version": "2.0", "generator": "tools/meshes.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"mesh": 0}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 2}]}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": [
            {"buffer": 0, "byteOffset": 0, "byteLength": len(pos), "target": 34962},
            {"buffer": 0, "byteOffset": len(pos), "byteLength": len(nrm), "target": 34962},
            {"buffer": 0, "byteOffset": len(pos) + len(nrm), "byteLength": len(idx), "target": 34963},
        ],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": len(mesh.positions), "type": "VEC3", "min": lo, "max": hi},
            {"bufferView": 1, "componentType": 5126, "count": len(mesh.normals), "type": "VEC3"},
            {"bufferView": 2, "componentType": 5125, "count": len(mesh.indices), "type": "SCALAR"},
        ],
    }


# Material name -> (shader, colour). Materials not listed get a soft colour from their name.
def materials():
    table = {
        "M_CourseRock": ("lit", [0.52, 0.47, 0.42]),
        "LeyRing_Active": ("additive", [0.35, 0.95, 1.0, 0.9]),
        "LeyRing_InActive": ("transparent", [0.6, 0.7, 0.8, 0.35]),
        "M_LineEdge": ("unlit", [0.95, 0.85, 0.4]),
        "M_Leyline": ("additive", [0.4, 0.9, 1.0, 0.8]),
        "M_ObstacleBase": ("lit", [0.45, 0.38, 0.5]),
        "M_ThornBall": ("lit", [0.35, 0.2, 0.4]),
        "M_ShineBall": ("additive", [1.0, 0.95, 0.6, 0.9]),
        "M_BattleBullet": ("additive", [1.0, 0.6, 0.9, 0.9]),
        "M_NPCBattleBullet": ("additive", [1.0, 0.45, 0.3, 0.9]),
        "M_HuntGhostNormal": ("transparent", [0.85, 0.9, 1.0, 0.8]),
        "M_PlayerWand": ("lit", [0.45, 0.3, 0.2]),
        "M_PartnerWand": ("lit", [0.5, 0.35, 0.25]),
        "M_PlayerHand": ("lit", [0.95, 0.8, 0.7]),
        "M_AvatarSkin_Medium": ("lit", [0.93, 0.78, 0.66]),
        "M_BlackBody": ("lit", [0.12, 0.1, 0.16]),
        "M_PointerLaser": ("additive", [0.5, 0.8, 1.0, 0.7]),
        "M_PointerHit": ("additive", [0.7, 0.9, 1.0, 0.9]),
        "M_WandLaser": ("additive", [1.0, 0.7, 0.9, 0.7]),
        "M_WandEnergyBall": ("additive", [1.0, 0.6, 0.9, 0.45]),
        "M_QuibStand": ("lit", [0.6, 0.5, 0.4]),
        "M_QuibWatch": ("lit", [0.85, 0.75, 0.35]),
        "M_QuibBracelet": ("lit", [0.8, 0.7, 0.4]),
        "M_ScreenWipe": ("transparent", [0, 0, 0, 0]),
    }
    # The witches: robes, faces and hats in each one's colours.
    robes = {"Gretholde": [0.3, 0.2, 0.45], "Brisca": [0.75, 0.3, 0.25], "Selka": [0.25, 0.45, 0.7],
             "Pelva": [0.35, 0.6, 0.35], "Orvy": [0.85, 0.6, 0.2], "Mirt": [0.6, 0.3, 0.6],
             "Tamarika": [0.2, 0.55, 0.55]}
    for name, colour in robes.items():
        table["M_%s_Body" % name] = ("lit", colour)
        table["M_%s_Face" % name] = ("lit", [0.96, 0.82, 0.72])
        table["M_%s_Hair" % name] = ("lit", [c * 0.6 for c in colour])
    out = {k: {"shader": s, "color": [round(c, 3) for c in col]} for k, (s, col) in sorted(table.items())}
    out["sprites"] = sprites()
    return out


# Named pictures the art would fill: the size they are drawn at (metres), a panel colour and
# a label, so that the boards read in a screenshot. Pictures not listed keep their sprite's size.
def sprites():
    panel = [0.08, 0.1, 0.22, 0.55]
    bright = [0.95, 0.55, 0.2, 0.9]
    dim = [0.3, 0.3, 0.35, 0.5]
    table = {}

    def add(name, w, h, label="", color=panel):
        table[name] = {"size": [w, h], "color": color, **({"label": label} if label else {})}

    for d in range(10):
        add("UI_LapTime_Num_%d" % d, 0.03, 0.045, str(d))
        add("UI_HuntKillBoard_Num_%d" % d, 0.04, 0.06, str(d))
        add("UI_RingCombo_Num_%d" % d, 0.05, 0.07, str(d), bright)
        add("UI_RankNumber_%d" % d, 0.05, 0.07, str(d))
    add("UI_LapTime_Colon", 0.015, 0.045, ":")
    add("UI_LapTime_Point", 0.015, 0.045, ".")
    add("UI_LapTime_Hyphen", 0.02, 0.045, "-")
    add("UI_LapBoard_Border", 0.34, 0.16, color=[0.05, 0.07, 0.18, 0.45])
    for lap in (1, 2, 3):
        add("UI_LapNum_%d_On" % lap, 0.06, 0.045, "LAP%d" % lap, bright)
        add("UI_LapNum_%d_Off" % lap, 0.06, 0.045, "LAP%d" % lap, dim)
    for rank, text in ((1, "1st"), (2, "2nd"), (3, "3rd"), (4, "4th")):
        add("UI_Rank_%d" % rank, 0.16, 0.1, text, bright)
        add("UI_Result_Rank_%d" % rank, 0.3, 0.18, text, bright)
        add("UI_Result_RankDecoration_%d" % rank, 0.36, 0.22, color=[1.0, 0.85, 0.3, 0.35])
    for n in (1, 2, 3):
        add("UI_Countdown_%d" % n, 0.3, 0.3, str(n), bright)
    add("UI_Countdown_Go", 0.5, 0.3, "GO!", bright)
    add("UI_Finish", 0.8, 0.25, "FINISH", bright)
    add("UI_RingCombo_Times", 0.04, 0.05, "x", bright)
    add("UI_RingCombo_Ring", 0.07, 0.07, color=[0.35, 0.95, 1.0, 0.6])
    add("UI_HuntKillBoard_Background", 0.3, 0.12)
    add("UI_CharaIcon_Frame", 0.07, 0.07, color=[1, 1, 1, 0.4])
    add("UI_CharaIcon_PLAYER", 0.06, 0.06, "P", bright)
    add("UI_CourseOut_Arrow", 0.2, 0.1, ">>", [1.0, 0.3, 0.2, 0.8])
    add("UI_LockOnMarker", 0.12, 0.12, color=[1.0, 0.3, 0.3, 0.4])
    add("UI_MiniMap_Arc", 0.2, 0.2, color=[0.4, 0.8, 1.0, 0.25])
    add("UI_Pause_Bg", 1.2, 0.8, color=[0, 0, 0, 0.5])
    add("UI_Result_Title", 0.6, 0.12, "RESULT", bright)
    add("UI_Reward_Bg", 0.6, 0.2)
    add("UI_StageScore_Bg", 0.6, 0.2)
    add("UI_TaskList_Bg", 0.6, 0.3)
    add("UI_Button_Bg", 0.24, 0.08)
    add("UI_Button_Fr", 0.25, 0.09, color=[1, 1, 1, 0.5])
    add("UI_Button_OK", 0.08, 0.06, "OK")
    add("UI_Button_Cancel", 0.08, 0.06, "x")
    add("UI_Button_On", 0.25, 0.09, color=[1.0, 0.8, 0.3, 0.35])
    return dict(sorted(table.items()))


def outputs():
    files = {}
    for name, mesh in sorted(meshes().items()):
        files[os.path.join(MESH_DIR, name + ".gltf")] = json.dumps(gltf(mesh), indent=1) + "\n"
    files[MATERIALS] = json.dumps(materials(), indent=2, ensure_ascii=False) + "\n"
    return files


def main():
    args = sys.argv[1:]
    check = "--check" in args
    out = args[args.index("--out") + 1] if "--out" in args[:-1] else None
    stale = []
    for path, text in outputs().items():
        if out:
            path = os.path.join(out, os.path.relpath(path, os.path.join(ROOT, "assets")))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
            continue
        old = open(path).read() if os.path.exists(path) else None
        if old != text:
            stale.append(path)
            if not check:
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w") as f:
                    f.write(text)
    if check and stale:
        print("out of date (run tools/meshes.py):", *[os.path.relpath(p, ROOT) for p in stale], sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
