"""Compact descriptions of the race courses. Each course is a closed lap flown from `start`
(x, y, z, heading of pass point 0; the player starts a few metres ahead of it). Sections
are lettered a, b, c, ... in order; each is a list of moves:

    ("S", length, climb)              straight, rising by `climb` (negative: a dive)
    ("L" | "R", angle, radius, climb) arc turning left or right by `angle` degrees

A {"branch": [route, route]} item forks after the section before it and joins before the
one after it (the first route is the left one). A section with "warp" ends in a warp gate;
the next section starts at its "from" pose, usually in another field. The last section
closes the lap back to the start. Lengths are scaled so the lap suits the stage (see
generate.py); angles and the fork layout are kept.

items: (section, fraction along it) of item points; obstacles: (kind, section, fraction
[, lateral offset]); pillars: (section, fraction, side) crash pillars beside the course;
weights: route weights per forking section, in link order.
"""

MAPS = {}


def course(num, kind="race"):
    def register(fn):
        MAPS[num] = (kind, fn())
        return fn
    return register


def sbend(first, angle, radius, climb=0.0):
    """Two opposite arcs: the line shifts sideways and keeps its heading."""
    other = "R" if first == "L" else "L"
    return [(first, angle, radius, climb / 2.0), (other, angle, radius, climb / 2.0)]


def slalom(first, angle, radius, count):
    """Arcs swinging left and right `count` times around the heading."""
    other = "R" if first == "L" else "L"
    moves = [(first, angle / 2.0, radius)]
    for i in range(count - 1):
        moves.append((other if i % 2 == 0 else first, angle, radius))
    moves.append((other if count % 2 == 1 else first, angle / 2.0, radius))
    return moves


def routes(body_left, body_right, radius=100.0):
    """The two routes of a fork: each turns back from the fork's 30-degree split, flies its
    body and turns in again, the left one mirrored by the right one."""
    return {"branch": [
        {"moves": [("R", 30, radius)] + body_left + [("R", 30, radius)]},
        {"moves": [("L", 30, radius)] + body_right + [("L", 30, radius)]},
    ]}


@course(1)
def map01():
    # Meadow loop: a long first straight, a gentle S-bend, one climb and one dive.
    return {
        "start": (0, 60, 0, 0),
        "sections": [
            {"moves": [("S", 300), ("R", 90, 150)]},
            {"moves": [("S", 150)] + sbend("L", 45, 160) + [("S", 120), ("R", 90, 150)]},
            {"moves": [("S", 420, 40), ("R", 90, 150)]},
            {"moves": [("S", 300, -40), ("S*", 0, 1500), ("R", 90, 150)]},
        ],
        "items": [("b", 0.45), ("c", 0.55), ("d", 0.5)],
        "obstacles": [("shine", "c", 0.3, 4.0), ("shine", "d", 0.3, -4.0)],
        "pillars": [("b", 0.3, 1), ("d", 0.85, -1)],
    }


@course(2)
def map02():
    # Lakeside: a slalom along the shore, a dive down to the water and the climb back.
    return {
        "start": (0, 90, 0, 0),
        "sections": [
            {"moves": [("S", 250), ("R", 90, 170)]},
            {"moves": [("S", 120)] + slalom("R", 40, 150, 3) + [("S", 120)]},
            {"moves": [("R", 90, 170), ("S", 150), ("S", 250, -60), ("S", 200)]},
            {"moves": [("S", 150, 60), ("R", 90, 170), ("S*", 0, 1500), ("R", 90, 170)]},
        ],
        "items": [("b", 0.5), ("c", 0.6), ("d", 0.35)],
        "obstacles": [("shine", "b", 0.3, 3.0), ("thorn", "c", 0.75, -3.5)],
        "pillars": [("c", 0.2, -1), ("d", 0.7, 1)],
    }


@course(3)
def map03():
    # Canyon: the first fork, a high road over the ridge or a low road through the gorge.
    return {
        "start": (0, 120, 0, 0),
        "sections": [
            {"moves": [("S", 200), ("R", 60, 140), ("S", 150)]},
            routes([("S", 220, 50), ("S", 220, -50)], [("S", 220, -40), ("S", 220, 40)]),
            {"moves": [("S", 100), ("R", 120, 130), ("S", 500, -30)]},
            {"moves": [("S", 300, 30), ("R", 90, 150), ("S*", 0, 1500), ("R", 90, 150)]},
        ],
        "weights": {"a": [1, 1]},
        "items": [("a", 0.7), ("d", 0.3), ("e", 0.5)],
        "obstacles": [("shine", "d", 0.5, 3.0), ("thorn", "e", 0.4, -3.0), ("sweep", "e", 0.8)],
        "pillars": [("d", 0.3, 1), ("e", 0.6, -1)],
    }


@course(4, "hunt")
def map04():
    # Hunt over the plain: wide sweeping turns for chasing the ghosts.
    return {
        "start": (0, 100, 0, 0),
        "sections": [
            {"moves": [("S", 300), ("R", 45, 250), ("S", 200)]},
            {"moves": [("R", 45, 250), ("S", 300), ("R", 90, 200)]},
            {"moves": [("S", 600, -50), ("R", 90, 200)]},
            {"moves": [("S", 300, 50), ("S*", 0, 1500), ("R", 90, 220)]},
        ],
        "obstacles": [("shine", "b", 0.4, 4.0), ("shine", "d", 0.6, -4.0)],
    }


@course(5)
def map05():
    # Forest: climbs over the treetops, S-bends between the trunks and a fork round a hill.
    return {
        "start": (0, 70, 0, 0),
        "sections": [
            {"moves": [("S", 200), ("S", 200, 60), ("R", 90, 150)]},
            {"moves": sbend("L", 40, 140) + [("S", 150)] + sbend("R", 40, 140)},
            routes([("S", 100), ("L", 20, 200), ("R", 40, 200), ("L", 20, 200), ("S", 100, -30)],
                   [("S", 100), ("R", 20, 200), ("L", 40, 200), ("R", 20, 200), ("S", 100, -30)]),
            {"moves": [("S", 100), ("R", 90, 150), ("S", 600, -30), ("R", 90, 150)]},
            {"moves": [("S", 250), ("L", 30, 160), ("R", 30, 160), ("S*", 0, 1500), ("R", 90, 150)]},
        ],
        "weights": {"b": [2, 1]},
        "items": [("a", 0.4), ("b", 0.5), ("e", 0.4), ("f", 0.5)],
        "obstacles": [("shine", "b", 0.25, -3.0), ("sweep", "e", 0.5), ("thorn", "f", 0.3, 3.0)],
        "pillars": [("b", 0.5, 1), ("e", 0.2, -1), ("f", 0.7, 1)],
    }


@course(6, "hunt")
def map06():
    # Hunt in the highlands: a climbing S-bend and a long descending sweep.
    return {
        "start": (0, 80, 0, 0),
        "sections": [
            {"moves": [("S", 250, 40), ("R", 135, 180), ("S", 250)]},
            {"moves": sbend("L", 45, 160, 40) + [("S", 250)]},
            {"moves": [("R", 135, 180), ("S", 150, -50)]},
            {"moves": [("S", 200, -30), ("S*", 0, 1500), ("R", 90, 200)]},
        ],
        "obstacles": [("shine", "a", 0.6, 3.0), ("shine", "c", 0.5, -3.0)],
    }


@course(7)
def map07():
    # Mountain pass: up to a gate on the ridge, through it to the sky islands and back down
    # through a second gate to the valley.
    return {
        "start": (0, 80, 0, 0),
        "fields": ["Field_MountainPass", "Field_SkyIsland"],
        "sections": [
            {"moves": [("S", 300), ("R", 90, 160), ("S", 200, 80)], "field": "Field_MountainPass"},
            {"moves": [("S", 150, 40), ("R", 45, 160), ("S", 200)], "warp": True, "field": "Field_MountainPass"},
            {"from": (6000, 400, 0, 90), "moves": [("S", 300), ("R", 90, 150), ("S", 200, -60)],
             "field": "Field_SkyIsland"},
            {"moves": sbend("R", 45, 150) + [("S", 150), ("R", 90, 150), ("S", 250, 40)], "warp": True,
             "field": "Field_SkyIsland"},
            {"from": (900, 160, -500, 270), "moves": [("S", 300, -60), ("S*", 0, 1500), ("R", 90, 160)],
             "field": "Field_MountainPass"},
        ],
        "close_radius": 160.0,
        "items": [("a", 0.4), ("c", 0.5), ("e", 0.3)],
        "obstacles": [("shine", "b", 0.4, 3.0), ("orbit", "c", 0.8), ("thorn", "e", 0.6, 3.0)],
        "pillars": [("a", 0.8, -1), ("d", 0.5, 1)],
    }


@course(8, "hunt")
def map08():
    # Hunt in the valley of dives: the ghosts flee down two long dives and up again.
    return {
        "start": (0, 180, 0, 0),
        "sections": [
            {"moves": [("S", 200), ("S", 300, -100), ("R", 90, 200)]},
            {"moves": [("S", 200, 100), ("R", 45, 200), ("S", 200), ("R", 45, 200)]},
            {"moves": [("L", 30, 200), ("S", 300, -80), ("R", 30, 200), ("S", 200), ("R", 90, 180)]},
            {"moves": [("S", 300, 80), ("S*", 0, 1500), ("R", 90, 200)]},
        ],
        "close_radius": 180.0,
        "obstacles": [("shine", "b", 0.5, 3.0), ("shine", "d", 0.3, -3.0)],
    }


@course(9)
def map09():
    # Spiral tower: a climbing spiral, a long dive and a fork through the ruins.
    return {
        "start": (0, 60, 0, 0),
        "sections": [
            {"moves": [("S", 250), ("R", 90, 150)]},
            {"moves": [("S", 100), ("L", 360, 140, 120), ("S", 100)]},
            {"moves": [("S", 150), ("S", 300, -120), ("R", 90, 150)]},
            routes([("S", 200), ("S", 100, 30), ("S", 100, -30)], [("S", 200), ("S", 100, -20), ("S", 100, 20)]),
            {"moves": [("S", 100), ("R", 90, 150), ("S*", 0, 1500), ("R", 90, 150)]},
        ],
        "weights": {"c": [1, 1]},
        "items": [("a", 0.6), ("c", 0.3), ("f", 0.5)],
        "obstacles": [("shine", "b", 0.2, 3.0), ("sweep", "c", 0.6), ("thorn", "f", 0.4, -3.0), ("pulse", "f", 0.8)],
        "pillars": [("a", 0.3, -1), ("f", 0.7, 1)],
        "ring_scale": 0.9,
    }


@course(10)
def map10():
    # Slalom valley: chicanes one after another, then a fast straight.
    return {
        "start": (0, 70, 0, 0),
        "sections": [
            {"moves": [("S", 200)] + slalom("L", 50, 120, 4) + [("S", 100)]},
            {"moves": [("R", 90, 140), ("S", 150)] + sbend("R", 50, 130) + [("S", 100)]},
            {"moves": [("R", 90, 140), ("S", 200, 40)] + slalom("R", 50, 120, 3) + [("S", 200, -40)]},
            {"moves": [("R", 90, 140), ("S*", 0, 1500), ("R", 90, 140)]},
        ],
        "items": [("a", 0.2), ("b", 0.6), ("d", 0.4)],
        "obstacles": [("sweep", "a", 0.8), ("thorn", "b", 0.4, 3.0), ("shine", "c", 0.3, -3.0), ("orbit", "d", 0.6)],
        "pillars": [("a", 0.5, 1), ("c", 0.55, -1)],
        "ring_scale": 0.9,
    }


@course(11)
def map11():
    # Crystal canyon: deep in the gorge a gate opens to the cloud sea, another leads back.
    return {
        "start": (0, 90, 0, 0),
        "fields": ["Field_CrystalCanyon", "Field_CloudSea"],
        "sections": [
            {"moves": [("S", 250), ("S", 200, -50), ("R", 90, 150)], "field": "Field_CrystalCanyon"},
            {"moves": sbend("L", 40, 140) + [("S", 200)], "warp": True, "field": "Field_CrystalCanyon"},
            {"from": (-7000, 500, 0, 0), "moves": [("S", 250), ("R", 120, 150), ("S", 200, 50)], "field": "Field_CloudSea"},
            {"moves": [("L", 60, 150), ("S", 300, -50), ("R", 90, 150), ("S", 150)], "warp": True,
             "field": "Field_CloudSea"},
            {"from": (800, 120, -350, 270), "moves": [("S", 250), ("S*", 0, 1500), ("R", 90, 160)],
             "field": "Field_CrystalCanyon"},
        ],
        "close_radius": 150.0,
        "items": [("a", 0.3), ("c", 0.6), ("e", 0.4)],
        "obstacles": [("thorn", "a", 0.7, 3.0), ("orbit", "c", 0.3), ("sweep", "d", 0.6), ("shine", "e", 0.7, -3.0)],
        "pillars": [("b", 0.6, -1), ("e", 0.5, 1)],
        "ring_scale": 0.9,
    }


@course(12)
def map12():
    # Twin forks: two places to choose a line, a quick inside one and a wide outside one.
    return {
        "start": (0, 80, 0, 0),
        "sections": [
            {"moves": [("S", 200), ("R", 60, 150), ("S", 100)]},
            routes([("S", 250, 30), ("S", 100, -30)], [("S", 250, -30), ("S", 100, 30)]),
            {"moves": [("S", 100), ("R", 120, 140), ("S", 200)]},
            routes([("S", 100), ("L", 20, 180), ("R", 40, 180), ("L", 20, 180), ("S", 100)],
                   [("S", 100), ("R", 20, 180), ("L", 40, 180), ("R", 20, 180), ("S", 100)]),
            {"moves": [("S", 100), ("R", 90, 150), ("S", 300, 40), ("S*", 0, 1500), ("R", 90, 150, -40)]},
        ],
        "weights": {"a": [3, 1], "d": [1, 2]},
        "items": [("a", 0.6), ("d", 0.5), ("g", 0.4)],
        "obstacles": [("sweep", "d", 0.4), ("shine", "b", 0.5, 2.0), ("thorn", "g", 0.6, 3.0), ("pulse", "c", 0.5)],
        "pillars": [("d", 0.8, 1), ("g", 0.2, -1)],
        "ring_scale": 0.9,
    }


@course(13)
def map13():
    # Hairpin heights: tight turns stacked on a steep hillside.
    return {
        "start": (0, 60, 0, 0),
        "sections": [
            {"moves": [("S", 250, 30), ("R", 180, 110), ("S", 250, 40)]},
            {"moves": [("L", 180, 110), ("S", 250, 40), ("R", 90, 130)]},
            {"moves": [("S", 400, -60), ("R", 90, 130)]},
            {"moves": [("S", 300, -50), ("R", 90, 130), ("S*", 0, 1500), ("R", 90, 130)]},
        ],
        "close_radius": 130.0,
        "items": [("a", 0.2), ("c", 0.5), ("d", 0.5)],
        "obstacles": [("thorn", "a", 0.8, 3.0), ("sweep", "c", 0.4), ("orbit", "d", 0.3), ("shine", "b", 0.8, -3.0)],
        "pillars": [("a", 0.5, 1), ("b", 0.3, -1)],
        "ring_scale": 0.85,
    }


@course(14)
def map14():
    # Grand tour, one lap: along the coast, through a gate to the aurora field and home.
    return {
        "start": (0, 80, 0, 0),
        "fields": ["Field_Coast", "Field_Aurora"],
        "sections": [
            {"moves": [("S", 300), ("R", 90, 160), ("S", 200)], "field": "Field_Coast"},
            {"moves": sbend("L", 40, 150) + [("S", 250, 40), ("R", 45, 160), ("S", 100)], "field": "Field_Coast"},
            {"moves": [("S", 200), ("R", 45, 160), ("S", 150)], "warp": True, "field": "Field_Coast"},
            {"from": (0, 300, 8000, 0), "moves": [("S", 300), ("L", 90, 150), ("S", 200, -50)], "field": "Field_Aurora"},
            {"moves": [("L", 90, 150), ("S", 300), ("L", 90, 150, 50), ("S", 150)], "warp": True, "field": "Field_Aurora"},
            {"from": (700, 100, -450, 270), "moves": [("S", 300), ("S*", 0, 1500), ("R", 90, 160)],
             "field": "Field_Coast"},
        ],
        "close_radius": 150.0,
        "items": [("a", 0.5), ("b", 0.5), ("d", 0.5), ("f", 0.3)],
        "obstacles": [("shine", "a", 0.3, 3.0), ("thorn", "c", 0.5, -3.0), ("orbit", "e", 0.6)],
        "pillars": [("b", 0.3, 1), ("f", 0.6, -1)],
    }


@course(15)
def map15():
    # Whirlpool: a diving spiral into the bay and S-bends out along the cliffs.
    return {
        "start": (0, 200, 0, 0),
        "sections": [
            {"moves": [("S", 250), ("R", 90, 140)]},
            {"moves": [("S", 100), ("R", 360, 130, -120), ("S", 150)]},
            {"moves": sbend("L", 45, 130) + [("S", 100)] + sbend("R", 45, 130) + [("R", 90, 140)]},
            {"moves": [("S", 300, 60), ("R", 90, 140), ("S", 200, 60), ("S*", 0, 1500), ("R", 90, 140)]},
        ],
        "close_radius": 140.0,
        "items": [("a", 0.5), ("c", 0.4), ("d", 0.3)],
        "obstacles": [("thorn", "a", 0.3, -3.0), ("orbit", "b", 0.85), ("sweep", "c", 0.6), ("pulse", "d", 0.7)],
        "pillars": [("c", 0.25, 1), ("d", 0.5, -1)],
        "ring_scale": 0.85,
    }


@course(16)
def map16():
    # Old forest: a slalom through the giants and a fork over or under the fallen trunk.
    return {
        "start": (0, 80, 0, 0),
        "sections": [
            {"moves": [("S", 200)] + slalom("R", 50, 120, 3) + [("S", 100), ("R", 90, 140)]},
            {"moves": [("S", 150), ("S", 150, 40)]},
            routes([("S", 200, 50), ("S", 200, -50)], [("S", 200, -40), ("S", 200, 40)]),
            {"moves": [("S", 100), ("R", 90, 140), ("S", 550, -40)] + sbend("L", 40, 130) + [("R", 90, 140)]},
            {"moves": [("S", 300), ("S*", 0, 1500), ("R", 90, 140)]},
        ],
        "weights": {"b": [1, 1]},
        "close_radius": 140.0,
        "items": [("a", 0.5), ("b", 0.5), ("e", 0.4), ("f", 0.5)],
        "obstacles": [("sweep", "a", 0.8), ("thorn", "e", 0.3, 3.0), ("orbit", "e", 0.7), ("shine", "f", 0.4, -3.0)],
        "pillars": [("a", 0.3, -1), ("e", 0.5, 1)],
        "ring_scale": 0.85,
    }


@course(17)
def map17():
    # Storm ridge: hairpins up the ridge and a fast dive along its back.
    return {
        "start": (0, 100, 0, 0),
        "sections": [
            {"moves": [("S", 200), ("R", 120, 120, 30), ("S", 150, 30)]},
            {"moves": [("L", 150, 110, 30), ("S", 200, 30)]},
            {"moves": [("R", 120, 120), ("S", 300, -60)] + sbend("L", 35, 130) + [("S", 150, -50)]},
            {"moves": [("R", 90, 130), ("S", 700), ("R", 90, 130), ("S*", 0, 1500), ("R", 90, 130)]},
        ],
        "close_radius": 130.0,
        "items": [("a", 0.2), ("c", 0.4), ("d", 0.5)],
        "obstacles": [("thorn", "b", 0.6, -3.0), ("sweep", "c", 0.7), ("orbit", "d", 0.4), ("pulse", "a", 0.8)],
        "pillars": [("a", 0.6, 1), ("c", 0.2, -1), ("d", 0.8, 1)],
        "ring_scale": 0.8,
    }


@course(18)
def map18():
    # Starlit lake: from the lake through a gate to the star field and back through another.
    return {
        "start": (0, 60, 0, 0),
        "fields": ["Field_StarlitLake", "Field_StarField"],
        "sections": [
            {"moves": [("S", 250)] + slalom("L", 40, 130, 3) + [("R", 90, 140)], "field": "Field_StarlitLake"},
            {"moves": [("S", 200, 80), ("R", 45, 140), ("S", 150)], "warp": True, "field": "Field_StarlitLake"},
            {"from": (0, 600, -9000, 180), "moves": [("S", 200), ("L", 360, 130, -100), ("S", 200)],
             "field": "Field_StarField"},
            {"moves": [("R", 90, 140), ("S", 250, 40)] + sbend("R", 40, 130) + [("S", 100)], "warp": True,
             "field": "Field_StarField"},
            {"from": (850, 120, -350, 270), "moves": [("S", 300, -40), ("S*", 0, 1500), ("R", 90, 150)],
             "field": "Field_StarlitLake"},
        ],
        "close_radius": 140.0,
        "items": [("a", 0.3), ("c", 0.2), ("d", 0.5), ("e", 0.5)],
        "obstacles": [("sweep", "a", 0.8), ("orbit", "c", 0.8), ("thorn", "d", 0.6, 3.0), ("pulse", "e", 0.3)],
        "pillars": [("a", 0.5, -1), ("e", 0.7, 1)],
        "ring_scale": 0.8,
    }


@course(19)
def map19():
    # Labyrinth: two forks in a row of ruined arches, each with a climb or a dive.
    return {
        "start": (0, 90, 0, 0),
        "sections": [
            {"moves": [("S", 200), ("R", 90, 130), ("S", 100)]},
            routes([("S", 200, 40), ("S", 150, -40)], [("S", 200, -40), ("S", 150, 40)]),
            {"moves": [("S", 100), ("R", 90, 130)] + sbend("L", 40, 120) + [("S", 100)]},
            routes([("S", 80), ("L", 25, 150), ("R", 50, 150), ("L", 25, 150), ("S", 80)],
                   [("S", 80), ("R", 25, 150), ("L", 50, 150), ("R", 25, 150), ("S", 80)]),
            {"moves": [("S", 100), ("R", 90, 130), ("S", 350, 50), ("S*", 0, 1500), ("R", 90, 130, -50)]},
        ],
        "weights": {"a": [1, 1], "d": [2, 1]},
        "close_radius": 130.0,
        "items": [("a", 0.6), ("d", 0.4), ("g", 0.3)],
        "obstacles": [("sweep", "d", 0.7), ("orbit", "g", 0.5), ("thorn", "b", 0.5, 2.0), ("pulse", "e", 0.6)],
        "pillars": [("d", 0.3, 1), ("g", 0.8, -1)],
        "ring_scale": 0.8,
    }


@course(20)
def map20():
    # Sky citadel: the last race, with a climbing spiral, a slalom, a fork and a long dive.
    return {
        "start": (0, 120, 0, 0),
        "sections": [
            {"moves": [("S", 200)] + slalom("L", 50, 120, 3) + [("S", 100)]},
            {"moves": [("R", 90, 130), ("S", 100), ("R", 360, 130, 140), ("S", 100)]},
            routes([("S", 200), ("S", 150, 30), ("S", 100, -30)], [("S", 200), ("S", 150, -30), ("S", 100, 30)]),
            {"moves": [("S", 100), ("R", 90, 130), ("S", 700, -140)]},
            {"moves": [("R", 90, 130)] + sbend("L", 40, 120) + [("S", 200), ("S*", 0, 1500), ("R", 90, 130)]},
        ],
        "weights": {"b": [2, 1]},
        "close_radius": 130.0,
        "items": [("a", 0.6), ("b", 0.2), ("e", 0.3), ("f", 0.4)],
        "obstacles": [("sweep", "a", 0.4), ("orbit", "b", 0.85), ("thorn", "e", 0.6, 3.0), ("pulse", "f", 0.6),
                      ("sweep", "f", 0.2)],
        "pillars": [("a", 0.8, -1), ("e", 0.2, 1), ("f", 0.7, -1)],
        "ring_scale": 0.8,
    }


@course(0, "tutorial")
def tutorial():
    # The tutorial race: a gentle loop over the academy grounds; its gate leads into the
    # open sky, where the race part ends and the player flies freely.
    return {
        "start": (0, 50, 0, 0),
        "lap": 1600.0,
        "open": True,
        "fields": ["Field_AcademyGrounds", "Field_OpenSky"],
        "sections": [
            {"moves": [("S", 250), ("R", 90, 160), ("S", 150)], "field": "Field_AcademyGrounds"},
            {"moves": sbend("L", 30, 180) + [("S", 150), ("R", 90, 160), ("S", 200)], "warp": True,
             "field": "Field_AcademyGrounds"},
            {"from": (0, 300, 5000, 0), "moves": [("S", 200), ("R", 30, 200), ("S", 150)], "field": "Field_OpenSky"},
        ],
    }



def all_maps():
    for num in sorted(MAPS):
        kind, desc = MAPS[num]
        if kind == "tutorial":
            yield "SC_Tutorial_00_GamePlay", 0, kind, desc
        elif kind == "hunt":
            yield "SC_SinglePlayer_Map_%02d_Hunt" % num, num, kind, desc
        else:
            yield "SC_SinglePlayer_Map_%02d" % num, num, kind, desc
