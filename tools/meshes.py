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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import broomdoc as bd  # noqa: E402
import pictures  # noqa: E402

MESH_DIR = os.path.join(bd.ASSETS, "meshes")
MATERIALS = os.path.join(bd.ASSETS, "render", "materials.json")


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


# ---- The ground and its landmarks -----------------------------------------------------
# Unit shapes the course tool scales: x and z across [-0.5, 0.5], y from 0 (the foot) to 1.

TERRAIN_CELLS = 32


def _wave_height(u, v, waves):
    h = 0.0
    for fu, fv, phase, weight in waves:
        h += weight * (0.5 + 0.5 * math.sin(2 * math.pi * (fu * u + fv * v) + phase))
    return h / sum(w for _, _, _, w in waves)


HILL_WAVES = [(1.3, 0.7, 0.4, 1.0), (-0.8, 1.9, 2.1, 0.8), (2.7, 2.3, 4.0, 0.5), (4.1, -3.3, 1.3, 0.3),
              (6.5, 5.2, 5.5, 0.15)]
CLOUD_WAVES = [(2.1, 1.3, 0.9, 1.0), (-3.7, 2.9, 2.6, 0.7), (5.3, -4.1, 4.4, 0.4)]


def terrain_height(u, v, waves=HILL_WAVES):
    """The ground's height (0..1) at (u, v) in [-0.5, 0.5]: what SM_Ground_Hills shows between
    its grid points (sampled on the grid, linear across each cell's two triangles)."""
    n = TERRAIN_CELLS
    fx = min(max((u + 0.5) * n, 0.0), n - 1e-9)
    fz = min(max((v + 0.5) * n, 0.0), n - 1e-9)
    i, j = int(fx), int(fz)
    a, b = fx - i, fz - j
    g = lambda ii, jj: _wave_height(ii / n - 0.5, jj / n - 0.5, waves)
    # Each cell is split along its (i, j)-(i+1, j+1) diagonal.
    if a >= b:
        return g(i, j) + a * (g(i + 1, j) - g(i, j)) + b * (g(i + 1, j + 1) - g(i + 1, j))
    return g(i, j) + b * (g(i, j + 1) - g(i, j)) + a * (g(i + 1, j + 1) - g(i, j + 1))


def flat_shaded(triangles, up_is_out=False, centre=(0.0, 0.5, 0.0)):
    """Faceted low-poly look: each triangle its own three corners and face normal, turned to
    point up (ground) or away from the shape's axis (solids)."""
    m = Mesh()
    for a, b, c in triangles:
        e1 = [b[k] - a[k] for k in range(3)]
        e2 = [c[k] - a[k] for k in range(3)]
        n = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]]
        ln = math.sqrt(sum(x * x for x in n)) or 1.0
        n = [x / ln for x in n]
        mid = [(a[k] + b[k] + c[k]) / 3 for k in range(3)]
        out = n[1] if up_is_out else sum(n[k] * (mid[k] - centre[k]) for k in range(3))
        if out < 0:
            n = [-x for x in n]
        m.add([a, b, c], [tuple(n)] * 3, [0, 1, 2])
    return m


def heightfield(waves, cells=TERRAIN_CELLS):
    n = cells
    g = lambda i, j: (i / n - 0.5, _wave_height(i / n - 0.5, j / n - 0.5, waves), j / n - 0.5)
    tris = []
    for i in range(n):
        for j in range(n):
            tris.append((g(i, j), g(i + 1, j), g(i + 1, j + 1)))
            tris.append((g(i, j), g(i + 1, j + 1), g(i, j + 1)))
    return flat_shaded(tris, up_is_out=True)


def rings_solid(profile, segments, wobble=0.0, seed=1):
    """A solid of revolution from (radius, height) pairs, bottom to top, faceted; `wobble`
    roughens the radii so rocks do not look turned."""
    rnd = [1.0 + wobble * math.sin(seed * 12.9898 + k * 78.233) for k in range(len(profile) * segments)]
    ring = lambda r, y, idx: [((r * rnd[(idx * segments + j) % len(rnd)]) * math.cos(2 * math.pi * j / segments), y,
                               (r * rnd[(idx * segments + j) % len(rnd)]) * math.sin(2 * math.pi * j / segments))
                              for j in range(segments)]
    rings = [ring(r, y, i) for i, (r, y) in enumerate(profile)]
    tris = []
    for lo, hi in zip(rings, rings[1:]):
        for j in range(segments):
            k = (j + 1) % segments
            tris.append((lo[j], lo[k], hi[k]))
            tris.append((lo[j], hi[k], hi[j]))
    for r, idx in ((rings[0], 0), (rings[-1], len(rings) - 1)):
        y = profile[idx][1]
        if profile[idx][0] > 0:
            for j in range(segments):
                tris.append(((0.0, y, 0.0), r[j], r[(j + 1) % segments]))
    return flat_shaded(tris)


def landmark_tree():
    trunk = rings_solid([(0.08, 0.0), (0.07, 0.3)], 6)
    crown = rings_solid([(0.5, 0.25), (0.32, 0.55), (0.42, 0.55), (0.0, 1.0)], 7, 0.08, 3)
    return trunk.join(crown)


def landmark_arch():
    left = box(0.2, 0.85, 0.3).moved(dx=-0.4, dy=0.425)
    right = box(0.2, 0.85, 0.3).moved(dx=0.4, dy=0.425)
    top = box(1.0, 0.15, 0.34).moved(dy=0.925)
    return left.join(right).join(top)


def landmark_island():
    # A flat grassy top and a rocky root hanging under it.
    return rings_solid([(0.0, 0.0), (0.22, 0.3), (0.42, 0.7), (0.5, 0.92), (0.46, 1.0), (0.0, 1.0)], 9, 0.1, 5)


def ground_meshes():
    return {
        "SM_Ground_Hills": heightfield(HILL_WAVES),
        "SM_Ground_Clouds": heightfield(CLOUD_WAVES, 24),
        "SM_Ground_Water": box(1, 0.0001, 1).moved(dy=0.00005),
        "SM_Landmark_Tree": landmark_tree(),
        "SM_Landmark_Rock": rings_solid([(0.42, 0.0), (0.5, 0.3), (0.36, 0.75), (0.12, 1.0)], 7, 0.18, 2),
        "SM_Landmark_Tower": rings_solid([(0.5, 0.0), (0.45, 0.8), (0.55, 0.82), (0.55, 0.86), (0.0, 1.0)], 8),
        "SM_Landmark_Spire": rings_solid([(0.5, 0.0), (0.34, 0.45), (0.2, 0.8), (0.0, 1.0)], 6, 0.15, 4),
        "SM_Landmark_Peak": rings_solid([(0.5, 0.0), (0.33, 0.4), (0.16, 0.78), (0.0, 1.0)], 9, 0.12, 6),
        "SM_Landmark_Arch": landmark_arch(),
        "SM_Landmark_Island": landmark_island(),
    }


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
        # The wand's beam is scaled to its length along z about its middle: a unit rod along z.
        "SM_Beam": cylinder(0.5, 1, 8).rotated_x(90),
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
    out.update(ground_meshes())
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
        # Held close to the eye: faint, so it stays pink over a bright sky instead of white.
        "M_WandEnergyBall": ("additive", [1.0, 0.45, 0.85, 0.22]),
        "M_QuibStand": ("lit", [0.6, 0.5, 0.4]),
        "M_QuibWatch": ("lit", [0.85, 0.75, 0.35]),
        "M_QuibBracelet": ("lit", [0.8, 0.7, 0.4]),
        "M_ScreenWipe": ("transparent", [0, 0, 0, 0]),
        # The ground under the courses and what stands on it.
        "M_Ground_Meadow": ("lit", [0.42, 0.62, 0.3]),
        "M_Ground_Plain": ("lit", [0.6, 0.64, 0.36]),
        "M_Ground_Forest": ("lit", [0.24, 0.45, 0.24]),
        "M_Ground_Highland": ("lit", [0.5, 0.55, 0.42]),
        "M_Ground_Sandstone": ("lit", [0.78, 0.55, 0.36]),
        "M_Ground_Sand": ("lit", [0.86, 0.78, 0.55]),
        "M_Ground_CloudSea": ("lit", [0.93, 0.94, 0.98]),
        "M_Ground_NightClouds": ("lit", [0.3, 0.32, 0.52]),
        "M_Ground_Water": ("lit", [0.22, 0.48, 0.72]),
        "M_Landmark_Tree": ("lit", [0.2, 0.5, 0.22]),
        "M_Landmark_Tower": ("lit", [0.72, 0.68, 0.6]),
        "M_Landmark_Spire": ("lit", [0.68, 0.42, 0.3]),
        "M_Landmark_Peak": ("lit", [0.56, 0.56, 0.6]),
        "M_Landmark_Island": ("lit", [0.45, 0.6, 0.35]),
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


# Named pictures: the size they are drawn at (metres) and their art, from tools/pictures.py.
def sprites():
    return pictures.table()


def outputs():
    files = {}
    for name, mesh in sorted(meshes().items()):
        files[os.path.join(MESH_DIR, name + ".gltf")] = json.dumps(gltf(mesh), indent=1) + "\n"
    files[MATERIALS] = bd.json_text(materials(), indent=2)
    return files


def main():
    return bd.sync(outputs(), "meshes.py", sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
