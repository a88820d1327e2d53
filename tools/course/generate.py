#!/usr/bin/env python3
"""Writes the course objects of every race map document and the tutorial race's document
from the compact descriptions in maps.py, and the maps' route-weight assets. Run the bake
(course_bake) afterwards: it names the pass points with their distances to the goal and
marks the branch points.

    python3 tools/course/generate.py [--assets DIR] [--report]
"""
import argparse
import csv
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(1, os.path.dirname(HERE))
import broomdoc as bd  # noqa: E402
import geometry as g  # noqa: E402
import ground  # noqa: E402
import maps  # noqa: E402
import openings  # noqa: E402

SPACING = 16.0           # largest distance between pass points along a section
RING_SPACING = 48.0      # distance between rings
RING_MARGIN_START = 20.0  # rings keep this far from their section's ends
RING_MARGIN_END = 14.0
FORK_LATERAL = 6.5       # where a branch's first point lies beside the fork ...
FORK_FORWARD = 14.0      # ... and ahead of it
FORK_TURN = 30.0         # and how far it turns away
START_BEHIND = 3.0       # the first pass point lies this far behind the player's start
PARK = [9999, 9999, 9999]
ROUTE_FOLDER = "routes"
LETTERS = "abcdefghijklmnopqrstuvwxyz"

# Speed marks of pass points.
NONE, SLOWLY_1, SLOWLY_2, SLOWLY_3, FAST_1, FAST_2, FAST_3 = (
    "NONE", "SLOWLY_1", "SLOWLY_2", "SLOWLY_3", "FAST_1", "FAST_2", "FAST_3")
RING_TEMPLATE = "templates/race/PF_LeyRing"
DIM_RING_TEMPLATE = "templates/race/PF_InActiveLeyRing"
UNIT_TEMPLATE = "templates/race/PF_LeyRingUnit"
ITEM_POINT_TEMPLATE = "templates/race/PF_ItemGeneratePoint"
OBSTACLE_TEMPLATE = "templates/race/PF_SinglePlayObstacle_%s"


def route_path(num):
    return "%s/NPCRouteSelectionData_Map_%02d" % (ROUTE_FOLDER, num)


# ---- Stage tables --------------------------------------------------------------------

def read_csv(assets, name):
    with open(os.path.join(assets, "data", name), newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


class Stages:
    def __init__(self, assets):
        self.laps = {int(r["stage_id"]): int(r["rap"]) for r in read_csv(assets, "StageSetting.csv")}
        self.cpu = {int(r["stage_id"]): r for r in read_csv(assets, "StageSetting.csv")}
        self.clear = {int(r["stage_id"]): float(r["clear_time"]) for r in read_csv(assets, "StageClearJudge.csv")}
        brooms = read_csv(assets, "Brooms.csv")
        self.start_speed = float(brooms[0]["defaultSpeed"])
        self.cpu_speed = [float(r["moveSpeedMaxListEveryGameLevelArray"]) for r in read_csv(assets, "CPU_Status.csv")]

    def good_speed(self):
        # A good player keeps the broom near its top speed and loses a little in the turns.
        return self.start_speed * 0.97

    def target_lap(self, stage):
        """The lap length at which a good player with the starting broom needs a share of the
        stage's clear time that grows from 55 % on stage 1 to 75 % on stage 20."""
        share = 0.55 + 0.20 * (stage - 1) / 19.0
        return share * self.clear[stage] * self.good_speed() / max(1, self.laps[stage])


# ---- Course layout -------------------------------------------------------------------

class Section:
    def __init__(self, letter, desc):
        self.letter = letter
        self.desc = desc
        self.next = []
        self.samples = None
        self.include_first = False
        self.points = []      # (position, forward, arc) of the pass points
        self.line = None
        self.warp = desc.get("warp", False)
        self.field = desc.get("field", "")
        self.confluence = False


def closing_moves(pose, moves, target, scale, radius):
    """Moves (at scale 1) that carry the end of `moves` flown from `pose` to `target`: the
    shortest arc-straight-arc path, with the height change spread along it."""
    _, end = g.trace(pose, moves, scale)
    r = math.radians(end.h)
    ahead = (target.x - end.x) * math.sin(r) + (target.z - end.z) * math.cos(r)
    across = (target.x - end.x) * math.cos(r) - (target.z - end.z) * math.sin(r)
    turn = ((target.h - end.h + 180.0) % 360.0) - 180.0
    if math.hypot(ahead, across) < 0.05 and abs(turn) < 0.05:
        return []
    if ahead > 0 and abs(turn) < 60.0 and abs(across) < ahead * 0.5:
        # Nearly lined up: a smooth easing curve, where the arc-straight-arc path would loop.
        return [("TO", target, (target.y - end.y) / scale)]
    path = g.dubins(end, target, radius * scale)
    if path is None:
        raise ValueError("no closing path")
    lengths = [m[1] if m[0] == "S" else math.radians(m[1]) * m[2] for m in path]
    total = sum(lengths) or 1.0
    climb = target.y - end.y
    out = []
    for m, length in zip(path, lengths):
        dy = climb * length / total
        if m[0] == "S":
            out.append(("S", m[1] / scale, dy / scale))
        else:
            out.append((m[0], m[1], m[2] / scale, dy / scale))
    return out


def fit_stretch(pose, moves, target, scale, radius):
    """The last section's adjustable straight ("S*", shortest, longest[, climb]) takes the
    length that puts the end of the section on the start's axis, so that the closing path
    runs straight home instead of looping."""
    index = next((i for i, m in enumerate(moves) if m[0] == "S*"), None)
    if index is None:
        return moves
    lo, hi = moves[index][1], moves[index][2]
    climb = moves[index][3] if len(moves[index]) > 3 else 0.0

    def with_length(length):
        return moves[:index] + [("S", length, climb)] + moves[index + 1:]

    def lateral(length):
        _, end = g.trace(pose, with_length(length), scale)
        local = g.Pose(0, 0, 0, target.h)
        # Signed distance of the end from the line through the target along its heading.
        r = math.radians(local.h)
        return (end.x - target.x) * math.cos(r) - (end.z - target.z) * math.sin(r)

    e0, e1 = lateral(lo), lateral(hi)
    if abs(e1 - e0) < 1e-9:
        return with_length(lo)
    length = lo + (hi - lo) * (0.0 - e0) / (e1 - e0)
    return with_length(round(min(max(length, lo), hi), 3))


def layout(desc, scale):
    """Sections with their centre lines for one map at the given scale."""
    items = desc["sections"]
    sections = []
    order = []  # list of lists: each item is [section] or [branch members]
    for item in items:
        if "branch" in item:
            group = []
            for member in item["branch"]:
                s = Section(LETTERS[len(sections)], member)
                sections.append(s)
                group.append(s)
            order.append(group)
        else:
            s = Section(LETTERS[len(sections)], item)
            sections.append(s)
            order.append([s])
    # Following sections.
    for i, group in enumerate(order):
        following = order[(i + 1) % len(order)]
        for s in group:
            s.next = [f.letter for f in following]
        if len(group) > 1:
            for f in order[(i + 1) % len(order)]:
                f.confluence = True
    start = g.Pose(*desc["start"])
    pose = start
    after_jump = True
    for i, group in enumerate(order):
        last = i == len(order) - 1
        if len(group) == 1:
            s = group[0]
            moves = list(s.desc["moves"])
            if "from" in s.desc:  # a warp exit: the section starts where the gate leads
                pose = g.Pose(*s.desc["from"]).scaled(scale)
                pose.h = s.desc["from"][3]
                after_jump = True
            if last and not desc.get("open"):
                moves = fit_stretch(pose, moves, start, scale, desc.get("close_radius", 140.0))
                moves += closing_moves(pose, moves, start, scale, desc.get("close_radius", 140.0))
            pts, end = g.trace(pose, moves, scale)
            s.samples, s.include_first = pts, after_jump
            pose, after_jump = end, False
        else:
            fork = pose
            sides = [-1.0, 1.0] if len(group) == 2 else None
            if sides is None:
                raise ValueError("a branch has two routes")
            join = None
            for k, s in enumerate(group):
                side = sides[k]
                kick = fork.offset(side * FORK_LATERAL, 0.0, FORK_FORWARD, side * FORK_TURN)
                moves = list(s.desc["moves"])
                if join is None:
                    pts, end = g.trace(kick, moves, scale)
                    jh = end.h + side * FORK_TURN
                    back = g.Pose(0, 0, 0, jh).offset(side * FORK_LATERAL, 0.0, -FORK_FORWARD)
                    join = g.Pose(end.x - back.x, end.y, end.z - back.z, jh)
                else:
                    target = join.offset(side * FORK_LATERAL, 0.0, -FORK_FORWARD, -side * FORK_TURN)
                    moves += closing_moves(kick, moves, target, scale, s.desc.get("close_radius", 100.0))
                    pts, end = g.trace(kick, moves, scale)
                s.samples, s.include_first = pts, True
            pose, after_jump = join, True
    for s in sections:
        s.line = g.Polyline(s.samples)
        n = max(1, int(math.ceil(s.line.length / SPACING)))
        step = s.line.length / n
        first = 0 if s.include_first else 1
        s.points = []
        for i in range(first, n + 1):
            arc = step * i
            s.points.append((s.line.at(arc), s.line.tangent(arc), arc))
    return sections, order, start


def lap_length(sections, order):
    """The lap along the first route of every branch (the shortest is found by the bake)."""
    total = 0.0
    prev_end = None
    for group in order:
        s = group[0]
        lengths = []
        for m in group:
            d = m.line.length
            if prev_end is not None and not m.desc.get("from"):
                d += g.dist(prev_end, m.points[0][0]) if m.include_first else 0.0
            lengths.append(d)
        total += min(lengths)
        prev_end = s.points[-1][0]
    return total


def fit_scale(desc, target):
    scale = 1.0
    for _ in range(8):
        sections, order, start = layout(desc, scale)
        length = lap_length(sections, order)
        scale *= target / length
    return layout(desc, scale) + (scale,)


# ---- Documents -----------------------------------------------------------------------

def speed_marks(section, arc):
    line = section.line
    radius = min(line.radius(arc), line.radius(min(line.length, arc + 8)), line.radius(max(0.0, arc - 8)))
    horizontal = NONE
    if radius < 80:
        horizontal = SLOWLY_3
    elif radius < 120:
        horizontal = SLOWLY_2
    elif radius < 200:
        horizontal = SLOWLY_1
    slope = math.degrees(math.asin(max(-1.0, min(1.0, line.tangent(arc, 6.0)[1]))))
    vertical = NONE
    if slope > 14:
        vertical = SLOWLY_2
    elif slope > 7:
        vertical = SLOWLY_1
    elif slope < -14:
        vertical = FAST_2
    elif slope < -7:
        vertical = FAST_1
    return horizontal, vertical


def pass_point_objects(sections, field_of):
    objects = []
    total = len([p for s in sections for p in s.points])
    index = 0
    exits = set()
    for s in sections:
        if s.warp:
            exits.update(s.next)
    for si, s in enumerate(sections):
        up = s.letter.upper()
        for i, (pos, fwd, arc) in enumerate(s.points):
            first, last = i == 0, i == len(s.points) - 1
            ptype = "start" if first else "end" if last else ""
            if first:
                pid = "Section%sStart" % up
            elif last:
                pid = "Section%sEnd" % up
            else:
                pid = "Section%s_%d" % (up, i)
            if last:
                pf_type = "IdSetting"
                links = ",".join("Section%sStart" % n.upper() for n in s.next)
            elif index == 0:
                pf_type = "IdSetting"
                links = "Section%s_%d" % (up, 1) if len(s.points) > 2 else "Section%sEnd" % up
            else:
                pf_type, links = "FrontAndBack", ""
            horizontal, vertical = speed_marks(s, arc)
            if s.warp and last:
                horizontal = vertical = NONE
            section_part = "Section ID:%s Type:%s" % (s.letter, ptype)
            name = "PF_NPCRacePassPoint_[%s]_[Info:PathFinding ID:%s Type:%s LinkID:%s DistanceToGoal:0]" % (
                section_part, pid, pf_type, links)
            comp = {
                "type": "PassPoint",
                "IsGoalPassPoint": index == total - 1,
                "sectionInfoID": s.letter,
                "sectionInfoType": ptype,
                "isWarpEntrance": bool(s.warp and last),
                "isWarpExit": bool(first and s.letter in exits),
                "fieldName": field_of(s),
                "isBranch": False,
                "passFindingInfoID": pid,
                "passFindingInfoType": pf_type,
                "passFindingInfoLinkID": links,
                "passFindingInfoDistanceToGoal": 0,
                "horizontalSpeedAttributes": horizontal,
                "verticalSpeedAttributes": vertical,
            }
            objects.append({"name": name, "position": bd.vec3(pos), "rotation": bd.vec3(g.euler_of(fwd)), "components": [comp]})
            index += 1
    return objects


def ring_arcs(section):
    length = section.line.length
    usable = length - RING_MARGIN_START - RING_MARGIN_END
    if usable <= 0:
        return [length * 0.5]
    n = max(1, int(round(usable / RING_SPACING)) + 1)
    if n == 1:
        return [RING_MARGIN_START + usable * 0.5]
    return [RING_MARGIN_START + usable * i / (n - 1) for i in range(n)]


def ring_units(sections, desc, gate_paths):
    lit, dim = [], []
    scale = desc.get("ring_scale", 1.0)
    wave = desc.get("ring_wave", 2.0)
    for ui, s in enumerate(sections):
        rings, twins = [], []
        for ri, arc in enumerate(ring_arcs(s)):
            pos = s.line.at(arc)
            fwd = s.line.tangent(arc)
            # Rings sway a little across the line so the player steers through them.
            side = math.sin(arc / 37.0 + ui) * wave
            right = (fwd[2], 0.0, -fwd[0])
            n = math.hypot(right[0], right[2]) or 1.0
            pos = (pos[0] + right[0] / n * side, pos[1] + math.cos(arc / 53.0) * wave * 0.5, pos[2] + right[2] / n * side)
            rot = bd.vec3(g.euler_of((-fwd[0], -fwd[1], -fwd[2])))
            place = {"position": bd.vec3(pos), "rotation": rot, "scale": [scale, scale, scale]}
            rings.append(dict({"template": RING_TEMPLATE, "name": "LeyRing_%s_%02d" % (s.letter, ri)}, **place))
            twins.append(dict({"template": DIM_RING_TEMPLATE, "name": "InActiveLeyRing_%s_%02d" % (s.letter, ri)}, **place))
        status = {
            "type": "LeyRingUnitStatus",
            "UNIT_TYPE": "FINAL_UNIT" if ui == len(sections) - 1 else "STANDARD_UNIT",
            "isHaveExitWarp": bool(s.warp),
            "isConfluenceBranch": bool(s.confluence),
            "nextBranchUnitNum": [LETTERS.index(n) for n in s.next],
        }
        if s.warp:
            status["warpEffectController"] = gate_paths[s.letter]
        lit.append({"template": UNIT_TEMPLATE, "name": "Unit_%s" % s.letter, "components": [status], "children": rings})
        dim.append({"name": "InActiveUnit_%s" % s.letter, "children": twins})
    return lit, dim


def place_on(sections, letter, fraction):
    s = next(x for x in sections if x.letter == letter)
    arc = s.line.length * fraction
    return s, arc, s.line.at(arc), s.line.tangent(arc)


def offset_pos(pos, fwd, right_m, up_m, fwd_m=0.0):
    right = (fwd[2], 0.0, -fwd[0])
    n = math.hypot(right[0], right[2]) or 1.0
    return (pos[0] + right[0] / n * right_m + fwd[0] * fwd_m, pos[1] + up_m + fwd[1] * fwd_m,
            pos[2] + right[2] / n * right_m + fwd[2] * fwd_m)


def heading_rot(fwd):
    return [0.0, bd.r3(bd.yaw_towards(fwd[0], fwd[2])), 0.0]


def item_points(sections, desc):
    out = []
    for i, (letter, fraction) in enumerate(desc.get("items", [])):
        s, arc, pos, fwd = place_on(sections, letter, fraction)
        out.append({"template": ITEM_POINT_TEMPLATE, "name": "ItemGeneratePoint_%02d" % (i + 1), "position": bd.vec3(pos),
                    "rotation": bd.vec3(g.euler_of(fwd))})
    return out


def obstacles(sections, desc):
    out = []
    for i, o in enumerate(desc.get("obstacles", [])):
        kind, letter, fraction = o[0], o[1], o[2]
        s, arc, pos, fwd = place_on(sections, letter, fraction)
        comp = {"type": "SinglePlayObstacle"}
        lateral = 0.0
        if kind == "shine":
            template = "Fix"
            comp.update({"buffType": "SHINE_BALL"})
            lateral = o[3] if len(o) > 3 else 3.0
        elif kind == "thorn":
            template = "Fix"
            comp.update({"buffType": "THORN_BALL"})
            lateral = o[3] if len(o) > 3 else -3.0
        elif kind == "sweep":
            # A thorn ball swinging across the course.
            template = "Reciprocate"
            comp.update({"buffType": "THORN_BALL", "reciprocateRange": 16.0, "reciprocateOneWayTime": 3.0,
                         "reciprocateTimeToWaitInEdge": 0.5})
        elif kind == "orbit":
            # A thorn ball circling the course's axis.
            template = "Roll"
            comp.update({"buffType": "THORN_BALL", "rollDirection": "RIGHT", "rollWidth": 14.0, "rollHeight": 14.0,
                         "rollSpeed": 90.0})
        elif kind == "pulse":
            # A shining ball on the line that swells and shrinks.
            template = "Scaling"
            comp.update({"buffType": "SHINE_BALL", "scalingRangeMin": 1.0, "scalingRangeMax": 2.5,
                         "scalingOneWayTime": 2.0, "scalingTimeToWaitInMaximumAndMinimum": 0.5})
        else:
            raise ValueError("unknown obstacle " + kind)
        out.append({
            "template": OBSTACLE_TEMPLATE % template, "name": "PF_SinglePlayObstacle_%02d" % (i + 1),
            "position": bd.vec3(offset_pos(pos, fwd, lateral, 0.0)), "rotation": heading_rot(fwd), "components": [comp]})
    return out


def crash_rock(name, pos, radius):
    return {"name": name, "position": bd.vec3(pos), "scale": [radius, radius, radius],
            "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 1.0},
                           bd.mesh_renderer("SM_Sphere", "M_CourseRock"),
                           {"type": "SingleRacePlayer2ObjectCollision"}]}


def course_collisions(sections, order, desc):
    """Rocks that end a run on contact: one in the crotch of every fork, and pillars outside
    the course at the authored places (beside the line, beyond the course-out radius)."""
    out = []
    n = 0
    for i, group in enumerate(order):
        if len(group) < 2:
            continue
        prev = order[i - 1][0]
        pos, fwd, _ = prev.points[-1]
        n += 1
        out.append(crash_rock("Rock_%02d" % n, offset_pos(pos, fwd, 0.0, 0.0, 34.0), 5.0))
    for letter, fraction, side in desc.get("pillars", []):
        s, arc, pos, fwd = place_on(sections, letter, fraction)
        n += 1
        out.append(crash_rock("Rock_%02d" % n, offset_pos(pos, fwd, side * 24.0, 0.0), 4.0))
    return out


CUP_MAPS = (10, 11, 12)


def build_document(num, desc, stages, kind):
    stage = num
    target = desc.get("lap") or stages.target_lap(stage)
    sections, order, start, scale = fit_scale(desc, target)
    fields = desc.get("fields", [])

    def field_of(s):
        return s.field if fields else ""

    gate_paths = {}
    gates = []
    for s in sections:
        if s.warp:
            pos, fwd, _ = s.points[-1]
            name = "WarpGate_%s" % s.letter
            gate_paths[s.letter] = "WarpGates/%s" % name
            gates.append({"name": name, "position": bd.vec3(pos), "rotation": bd.vec3(g.euler_of(fwd)),
                          "components": [{"type": "Animator"},
                                         {"type": "WarpEffectController", "warpEffectAnimator": "WarpGates/%s" % name}]})
    lit, dim = ring_units(sections, desc, gate_paths)
    course = {
        "name": "RaceCourceObject", "tag": "RaceCourceObject",
        "children": [
            {"name": "StandardLeyRing", "children": lit},
            {"name": "InActiveLeyRing", "children": dim},
            {"name": "CPUPassPointGenerator", "children": pass_point_objects(sections, field_of)},
        ],
    }
    first_fwd = sections[0].points[0][1]
    start_pos = offset_pos(start.pos(), first_fwd, 0.0, 0.0, START_BEHIND)
    # Every stage map, hunts included, is run by the race's own map manager.
    objects = [{"name": "SingleRaceMapManager",
                "components": [{"type": "SingleRaceMapManager", **openings.scene_start_calls(num)}]}]
    manager = {"type": "PassPointManager"}
    if kind != "tutorial":
        manager["routeSelectionDataArray"] = [route_path(i) for i in range(1, 21)]
    objects.append({"name": "PassPointManager", "components": [manager]})
    objects.append({"name": "PF_PlayerStartPosition", "position": bd.vec3(start_pos), "rotation": heading_rot(first_fwd)})
    objects.append(course)
    objects += openings.opening_objects(num, start_pos, first_fwd)
    if kind == "race":
        objects.append({"name": "ItemGeneratePoint", "children": item_points(sections, desc)})
        objects.append({"name": "**** ITEMS ****"})
    if kind != "tutorial":
        objects.append({"name": "Obstacles", "children": obstacles(sections, desc)})
    objects.append({"name": "CourseCollision", "children": course_collisions(sections, order, desc)})
    if gates:
        objects.append({"name": "WarpGates", "children": gates})
        objects.append({"name": "PT_WarpRenderCamera", "position": PARK})
        objects.append({"name": "PT_WarpRenderTexture", "position": PARK, "components": [{"type": "MeshRenderer"}]})
    for f in fields:
        objects.append({"name": f, "children": [{"name": "Scenery"}]})
    objects.append(ground.ground_object(num, sections))
    # The cup race is flown on these maps; its fireworks burst around the player before it.
    if num in CUP_MAPS:
        objects.append({"template": "templates/race/PF_LumethCupFireFlower"})
    doc = {"objects": objects}

    weights = desc.get("weights", {})
    branches = []
    for i, group in enumerate(order):
        if len(group) < 2:
            continue
        fork = order[i - 1][0]
        rates = weights.get(fork.letter, [1] * len(group))
        branches.append({"sectionInfoID": fork.letter,
                         "sectionRateList": [{"sectionInfoID": m.letter, "rate": r} for m, r in zip(group, rates)]})
    route = {"branchPointList": branches}
    info = {"sections": sections, "order": order, "scale": scale, "target": target}
    return doc, route, info


def report_line(name, num, info, stages, kind):
    sections, order = info["sections"], info["order"]
    length = lap_length(sections, order)
    radii = []
    for s in sections:
        arc = 10.0
        while arc < s.line.length - 10.0:
            radii.append(s.line.radius(arc))
            arc += 4.0
    heights = [p[0][1] for s in sections for p in s.points]
    laps = 1 if kind == "tutorial" else stages.laps[num]
    good = length / stages.good_speed()
    line = "%-28s lap %6.0f m  laps %d  scale %.3f  min radius %5.0f m  height %4.0f..%4.0f m  good lap %5.1f s" % (
        name, length, laps, info["scale"], min(radii) if radii else 0, min(heights), max(heights), good)
    if kind == "race":
        row = stages.cpu[num]
        levels = [int(row["cpu%d_level" % i]) for i in range(1, int(row["cpu_num"]) + 1)]
        cpu = ["%.1f" % (length / (stages.cpu_speed[l - 1] * 0.98)) for l in levels]
        line += "  cpu laps %s  total %.0f of %.0f s" % ("/".join(cpu), good * laps, stages.clear[num])
    elif kind == "hunt":
        line += "  total %.0f of %.0f s" % (good, stages.clear[num])
    return line


def crossings(info, min_gap=36.0, min_height=30.0):
    """Places where two parts of the course pass closer than `min_gap` across and
    `min_height` in height (forks and joins aside)."""
    group_of = {}
    for i, group in enumerate(info["order"]):
        for m in group:
            group_of[m.letter] = i if len(group) > 1 else None
    samples = []
    base = 0.0
    for s in info["sections"]:
        arc = 0.0
        while arc <= s.line.length:
            samples.append((group_of[s.letter], base + arc, s.line.at(arc)))
            arc += 6.0
        base += s.line.length
    keep_out = []
    for i, group in enumerate(info["order"]):
        if len(group) > 1:
            keep_out.append(info["order"][i - 1][0].points[-1][0])
            keep_out.append(info["order"][(i + 1) % len(info["order"])][0].points[0][0])
    found = []
    for i in range(len(samples)):
        li, ai, pi = samples[i]
        for j in range(i + 1, len(samples)):
            lj, aj, pj = samples[j]
            if abs(ai - aj) < 200 or abs(ai - aj) > base - 200 or (li is not None and li == lj):
                continue
            if abs(pi[0] - pj[0]) > min_gap or abs(pi[2] - pj[2]) > min_gap:
                continue
            if math.hypot(pi[0] - pj[0], pi[2] - pj[2]) < min_gap and abs(pi[1] - pj[1]) < min_height:
                if any(g.dist(pi, k) < 120 or g.dist(pj, k) < 120 for k in keep_out):
                    continue
                if not found or g.dist(found[-1], pi) > 100:
                    found.append(pi)
    return found


def write_json(path, data):
    bd.write_json(path, data, indent=2)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--assets", default=os.path.normpath(os.path.join(here, "..", "..", "assets")),
                        help="the assets folder to write into")
    parser.add_argument("--data", default=None, help="the folder holding data/*.csv (default: --assets)")
    parser.add_argument("--report", action="store_true", help="print each map's lap and timings")
    args = parser.parse_args()
    stages = Stages(args.data or args.assets)
    for name, num, kind, desc in maps.all_maps():
        doc, route, info = build_document(num, desc, stages, kind)
        write_json(os.path.join(args.assets, "scenes", name + ".json"), doc)
        if kind != "tutorial":
            write_json(os.path.join(args.assets, route_path(num) + ".json"), route)
        if args.report:
            print(report_line(name, num, info, stages, kind))
            for c in crossings(info):
                print("    crossing near (%.0f, %.0f, %.0f)" % c)


if __name__ == "__main__":
    main()
