"""The ground under each course: a terrain (or a cloud floor in the sky fields), water where the
map has a shore, and landmarks beside the line (trees, rocks, towers, ruins, islands), so that
a rider sees the land move past and reads speed and turns. Nothing here collides: the objects
carry renderers only, and every landmark keeps well clear of the line it stands beside.

The meshes are unit shapes from tools/meshes.py (SM_Ground_*, SM_Landmark_*), scaled here.
generate.py appends `ground_object(...)` to each map document.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import broomdoc as bd  # noqa: E402
import meshes  # noqa: E402  (the terrain's heights, to stand landmarks on it)

# Ground lies this far below the lowest point of its field's line; the terrain's hills rise at
# most HILL_SHARE of it, so the line always passes above them.
CLEARANCE = 60.0
HILL_SHARE = 0.6
MARGIN = 900.0          # the ground reaches this far beyond the line on every side
KEEP_CLEAR = 75.0       # tall landmarks stand at least this far across from the line ...
LOW_CLEAR = 25.0        # ... and low ones (their tops far under the line) this far
NEAR_ENOUGH = 420.0     # ... and within this, where they are seen
SAMPLE_EVERY = 4        # of the line's dense samples, the ones checked against

# Theme: ground mesh and material, water level (share of the hills, None: no water), and the
# landmarks' kinds with their counts.
THEMES = {
    "meadow": ("SM_Ground_Hills", "M_Ground_Meadow", None, [("tree", 70), ("rock", 12), ("tower", 3)]),
    "lake": ("SM_Ground_Hills", "M_Ground_Meadow", 0.45, [("tree", 45), ("rock", 10)]),
    "canyon": ("SM_Ground_Hills", "M_Ground_Sandstone", None, [("spire", 26), ("rock", 10)]),
    "plain": ("SM_Ground_Hills", "M_Ground_Plain", None, [("rock", 24), ("tree", 30)]),
    "forest": ("SM_Ground_Hills", "M_Ground_Forest", None, [("tree", 140)]),
    "highland": ("SM_Ground_Hills", "M_Ground_Highland", 0.25, [("spire", 14), ("rock", 14), ("tree", 10)]),
    "mountain": ("SM_Ground_Hills", "M_Ground_Highland", None, [("peak", 12), ("spire", 10), ("rock", 8)]),
    "valley": ("SM_Ground_Hills", "M_Ground_Meadow", 0.3, [("peak", 8), ("tree", 50), ("rock", 12)]),
    "ruins": ("SM_Ground_Hills", "M_Ground_Plain", None, [("arch", 10), ("tower", 8), ("rock", 10)]),
    "coast": ("SM_Ground_Hills", "M_Ground_Sand", 0.6, [("rock", 14), ("tower", 3), ("tree", 10)]),
    "citadel": ("SM_Ground_Hills", "M_Ground_Highland", None, [("tower", 18), ("arch", 6), ("peak", 6)]),
    "sky": ("SM_Ground_Clouds", "M_Ground_CloudSea", None, [("island", 16)]),
    "night": ("SM_Ground_Clouds", "M_Ground_NightClouds", None, [("island", 10), ("spire", 6)]),
}

MAP_THEMES = {
    0: "meadow", 1: "meadow", 2: "lake", 3: "canyon", 4: "plain", 5: "forest", 6: "highland", 7: "mountain",
    8: "valley", 9: "ruins", 10: "valley", 11: "canyon", 12: "meadow", 13: "highland", 14: "coast", 15: "coast",
    16: "forest", 17: "mountain", 18: "lake", 19: "ruins", 20: "citadel",
}
FIELD_THEMES = {
    "Field_SkyIsland": "sky", "Field_CloudSea": "sky", "Field_Aurora": "night", "Field_StarField": "night",
    "Field_OpenSky": "sky", "Field_CrystalCanyon": "canyon", "Field_Coast": "coast",
    "Field_StarlitLake": "lake", "Field_MountainPass": "mountain", "Field_AcademyGrounds": "meadow",
}

# Landmarks as tall as these stay LOW_CLEAR from the line, taller ones KEEP_CLEAR.
LOW = ("tree", "rock")
# Landmark kind: mesh, material, (smallest, largest) height in metres, width per height.
LANDMARKS = {
    "tree": ("SM_Landmark_Tree", "M_Landmark_Tree", (12.0, 26.0), 0.45),
    "rock": ("SM_Landmark_Rock", "M_CourseRock", (8.0, 22.0), 1.3),
    "tower": ("SM_Landmark_Tower", "M_Landmark_Tower", (40.0, 80.0), 0.22),
    "spire": ("SM_Landmark_Spire", "M_Landmark_Spire", (35.0, 90.0), 0.35),
    "peak": ("SM_Landmark_Peak", "M_Landmark_Peak", (120.0, 260.0), 1.6),
    "arch": ("SM_Landmark_Arch", "M_Landmark_Tower", (25.0, 45.0), 1.0),
    "island": ("SM_Landmark_Island", "M_Landmark_Island", (30.0, 60.0), 2.2),
}


def theme_of(num, field):
    return FIELD_THEMES.get(field) or MAP_THEMES.get(num, "meadow")


def _field_lines(sections):
    fields = {}
    for s in sections:
        fields.setdefault(s.field, []).extend(s.samples)
    return fields


def _clear_of(points, x, z, keep):
    return all((px - x) ** 2 + (pz - z) ** 2 >= keep * keep for px, _, pz in points)


def _near(points, x, z, near):
    return any((px - x) ** 2 + (pz - z) ** 2 <= near * near for px, _, pz in points)


def _field_ground(num, field, index, points):
    theme = theme_of(num, field)
    mesh, material, water, kinds = THEMES[theme]
    waves = meshes.CLOUD_WAVES if mesh == "SM_Ground_Clouds" else meshes.HILL_WAVES
    xs, ys, zs = [p[0] for p in points], [p[1] for p in points], [p[2] for p in points]
    lo_x, hi_x, lo_z, hi_z = min(xs) - MARGIN, max(xs) + MARGIN, min(zs) - MARGIN, max(zs) + MARGIN
    base = min(ys) - CLEARANCE
    hills = CLEARANCE * HILL_SHARE
    cx, cz = (lo_x + hi_x) / 2, (lo_z + hi_z) / 2
    name = "Ground" + (field[len("Field"):] if field.startswith("Field_") else "")
    children = [{
        "name": "Terrain", "position": [bd.r3(cx), bd.r3(base), bd.r3(cz)], "scale": [bd.r3(hi_x - lo_x), bd.r3(hills), bd.r3(hi_z - lo_z)],
        "components": [bd.mesh_renderer(mesh, material)],
    }]
    if water is not None:
        children.append({
            "name": "Water", "position": [bd.r3(cx), bd.r3(base + hills * water), bd.r3(cz)],
            "scale": [bd.r3(hi_x - lo_x), 1.0, bd.r3(hi_z - lo_z)],
            "components": [bd.mesh_renderer("SM_Ground_Water", "M_Ground_Water")],
        })
    checked = points[::SAMPLE_EVERY] or points
    rng = random.Random(num * 1009 + index * 101 + 7)
    marks = []
    for kind, count in kinds:
        mark_mesh, mark_material, (small, large), width = LANDMARKS[kind]
        placed, tries = 0, 0
        while placed < count and tries < count * 60:
            tries += 1
            # Near the line, on either side of it: pick a point of the line and step across.
            px, py, pz = checked[rng.randrange(len(checked))]
            angle = rng.uniform(0.0, 2.0 * math.pi)
            clear = LOW_CLEAR if kind in LOW else KEEP_CLEAR
            reach = rng.uniform(clear, NEAR_ENOUGH) * (2.2 if kind == "peak" else 1.0)
            x, z = px + math.cos(angle) * reach, pz + math.sin(angle) * reach
            height = rng.uniform(small, large)
            keep = clear + height * width * 0.5
            if not _clear_of(checked, x, z, keep):
                continue
            if any((m[0] - x) ** 2 + (m[1] - z) ** 2 < (m[2] + height * width * 0.5) ** 2 for m in marks):
                continue
            # Islands float beside the line, the rest stand on the ground (a little sunk into
            # its slope), and only rocks stand in water.
            ground_y = meshes.terrain_height((x - cx) / (hi_x - lo_x), (z - cz) / (hi_z - lo_z), waves)
            if water is not None and kind != "rock" and ground_y < water + 0.05:
                continue
            placed += 1
            marks.append((x, z, height * width * 0.5))
            y = py - rng.uniform(20.0, 60.0) if kind == "island" else base + hills * ground_y - 1.5
            children.append({
                "name": "%s_%02d" % (kind.capitalize(), placed),
                "position": [bd.r3(x), bd.r3(y), bd.r3(z)],
                "rotation": [0.0, bd.r3(rng.uniform(0.0, 360.0)), 0.0],
                "scale": [bd.r3(height * width), bd.r3(height), bd.r3(height * width)],
                "components": [bd.mesh_renderer(mark_mesh, mark_material)],
            })
    if not mesh.endswith("Clouds"):
        # Mountains round the edge of the ground, so the horizon has a shape.
        half = math.hypot(hi_x - lo_x, hi_z - lo_z) / 2
        for k in range(12):
            angle = 2 * math.pi * (k + rng.uniform(-0.3, 0.3)) / 12
            reach = half * rng.uniform(0.62, 0.72)
            height = rng.uniform(250.0, 450.0)
            # A long course reaches near the edge: shrink the mountain until it stands clear.
            x, z = cx + math.cos(angle) * reach, cz + math.sin(angle) * reach
            while height > 60.0 and not _clear_of(checked, x, z, KEEP_CLEAR + height * 0.9):
                height *= 0.8
            if not _clear_of(checked, x, z, KEEP_CLEAR + height * 0.9):
                continue
            children.append({
                "name": "Mountain_%02d" % (k + 1),
                "position": [bd.r3(x), bd.r3(base - 5.0), bd.r3(z)],
                "rotation": [0.0, bd.r3(rng.uniform(0.0, 360.0)), 0.0],
                "scale": [bd.r3(height * 1.8), bd.r3(height), bd.r3(height * 1.8)],
                "components": [bd.mesh_renderer("SM_Landmark_Peak", "M_Landmark_Peak")],
            })
    return {"name": name, "children": children}


def ground_object(num, sections):
    """The map's "Ground" object: one ground per field of the course (the field's line above it)."""
    fields = _field_lines(sections)
    grounds = [_field_ground(num, field, i, points) for i, (field, points) in enumerate(sorted(fields.items()))]
    return {"name": "Ground", "children": grounds}
