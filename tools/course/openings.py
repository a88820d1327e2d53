"""Opening cameras of the stage maps that open with their own shots instead of the pre-race
sequence's video: a fixed-shot director with its blend list, the shots placed around the start
grid (one of them rides a dolly track toward the grid), and the map manager's scene-start calls
that start it. The pre-race sequence waits for the director to hand over before its countdown.

generate.py puts these objects into the map documents; nothing here is edited by hand in them.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import broomdoc as bd  # noqa: E402
import geometry as g  # noqa: E402

DIRECTOR = "PF_OpeningCameras"
LIST = DIRECTOR + "/BlendList"

# Map 14, the last stage, has no pre-race video: the grid is shown from three sides before the
# countdown. Offsets are in the start's own frame (right, up, forward), in metres.
OPENINGS = {
    14: {
        "fade": 0.6,
        "shots": [
            # From high behind the grid, over the course's first straight.
            {"name": "Shot_Wide", "at": (-30.0, 18.0, -35.0), "look": (0.0, 0.0, 12.0), "hold": 4.0},
            # Down a dolly track from far ahead, onto the racers' faces.
            {"name": "Shot_Dolly", "track": [(22.0, 30.0, 170.0), (18.0, 18.0, 95.0), (9.0, 7.0, 30.0)],
             "speed": 11.0, "hold": 5.0},
            # Low beside the grid, looking back across the player and the racers. The last shot
            # is held as long as the one before it.
            {"name": "Shot_Close", "at": (-6.0, 1.5, 9.0), "look": (1.5, 0.0, 0.0), "hold": 5.0},
        ],
    },
}


def _frame(fwd):
    f = (fwd[0], 0.0, fwd[2])
    n = math.hypot(f[0], f[2]) or 1.0
    f = (f[0] / n, 0.0, f[2] / n)
    right = (f[2], 0.0, -f[0])
    return f, right


def _place(start, fwd, offset):
    f, right = _frame(fwd)
    x, y, z = offset
    return (start[0] + right[0] * x + f[0] * z, start[1] + y, start[2] + right[2] * x + f[2] * z)


def _look_rotation(src, dst):
    d = (dst[0] - src[0], dst[1] - src[1], dst[2] - src[2])
    n = math.sqrt(d[0] ** 2 + d[1] ** 2 + d[2] ** 2) or 1.0
    return bd.vec3(g.euler_of((d[0] / n, d[1] / n, d[2] / n)))


def scene_start_calls(num):
    """The map manager's fields that start the map's opening when the race scene starts."""
    opening = OPENINGS.get(num)
    if not opening:
        return {}
    calls, targets = [], []
    for shot in opening["shots"]:
        if "track" in shot:
            # The dolly's cart waits switched off until the race scene is up.
            calls.append({"component": "GameObject", "operation": "SetActive", "bool": "true"})
            targets.append("%s/%s" % (LIST, shot["name"]))
    calls.append({"component": "FixedPointCamera", "operation": "Init"})
    targets.append(DIRECTOR)
    return {"OnSceneStart": calls, "OnSceneStartTargets": targets}


def opening_objects(num, start, fwd):
    """The director object of map `num` (none for a map without an opening of its own)."""
    opening = OPENINGS.get(num)
    if not opening:
        return []
    shots, cameras, instructions = [], [], []
    for shot in opening["shots"]:
        path = "%s/%s" % (LIST, shot["name"])
        cameras.append(path)
        instructions.append({"hold": shot["hold"], "blend": 0.0})
        if "track" in shot:
            track_name = shot["name"] + "_Track"
            points = [_place(start, fwd, p) for p in shot["track"]]
            shots.append({"name": track_name, "components": [
                {"type": "SmoothPath", "waypoints": [{"position": bd.vec3(p), "roll": 0.0} for p in points]}]})
            shots.append({"name": shot["name"], "active": False, "position": bd.vec3(points[0]),
                          "rotation": _look_rotation(points[0], points[1]), "components": [
                              {"type": "DollyCart", "path": "%s/%s" % (LIST, track_name), "speed": shot["speed"]},
                              {"type": "VirtualCamera"}]})
        else:
            at = _place(start, fwd, shot["at"])
            look = _place(start, fwd, shot["look"])
            shots.append({"name": shot["name"], "position": bd.vec3(at), "rotation": _look_rotation(at, look),
                          "components": [{"type": "VirtualCamera"}]})
    blend_list = {"name": "BlendList", "components": [
        {"type": "BlendListCamera", "priority": 20, "cameras": cameras, "instructions": instructions}],
        "children": shots}
    return [{"name": DIRECTOR, "components": [{"type": "FixedPointCamera", "fadeTime": opening["fade"]}],
             "children": [blend_list]}]
