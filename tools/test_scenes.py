#!/usr/bin/env python3
"""Writes the development test scenes: small stages for trying geometry, motion, effects and
course drawing by hand, each started with `broom --master-scene NAME`:
  assets/scenes/DevTestGeometry.json  angle to a target, positions in two frames, the
      perpendicular's foot, the direction words, points around a centre, a rigid body, an item
  assets/scenes/DevTestWarpAndTurn.json  a falling body warped out of a gate; a cube turning
  assets/scenes/DevTestPull.json  a cube homing on a sphere; the pull beyond a race's goal
  assets/scenes/DevTestEffects.json  the chasing ghost's death effect; a sampled effect
  assets/scenes/DevTestCourse.json  a course's pass points drawn by pressing a button
  assets/scenes/DevTestPathFinding.json  the cheapest way over linked course nodes
  assets/audio/<scene>_AC.json  their (empty) clip lists: the scene flow loads one
  assets/CurveDebugMaterial/MAT_CurveDebugRed.json, MAT_CurveDebugBlue.json  the stored
      materials of the course drawing
Run from anywhere:
  python3 tools/test_scenes.py          # writes the files
  python3 tools/test_scenes.py --check  # exits 1 when a committed file differs from what it would write
"""
import math
import os
import sys

import broomdoc as bd
from broomdoc import UI_LAYER, obj

ASSETS = bd.ASSETS
SCENES = os.path.join(ASSETS, "scenes")


def shape(name, kind, position, material, rotation=None, scale=None, components=None, children=None):
    """A prop drawn with one of the shipped primitive meshes."""
    return obj(name, position=position, rotation=rotation, scale=scale,
               components=[bd.mesh_renderer(kind, material)] + (components or []), children=children)


def trial(name, component):
    """The object that carries a trial component."""
    return obj(name, components=[component])


def manager():
    return obj("DevSceneManager", components=[{"type": "DevSceneManager"}])


def ground():
    return shape("Ground", "SM_Plane", [0, 0, 10], "M_DevTest_Ground", scale=[4, 1, 4])


def geometry_scene():
    return {"objects": [
        manager(),
        ground(),
        # The cube faces 30 degrees right of +z and the sphere lies 45 degrees right: 15 apart.
        trial("AngleOfTarget", {"type": "TestAngleOfTarget"}),
        shape("PlayerCube", "SM_Cube", [-6, 1, 4], "M_DevTest_Player", rotation=[0, 30, 0], scale=[0.6, 0.6, 0.6]),
        shape("TargetSphere", "SM_Sphere", [-3, 1, 7], "M_DevTest_Target"),
        # The cylinder hangs off the sphere, so its local and world positions differ, and the
        # cube is turned a quarter, so its frame differs from the world's.
        trial("Position", {"type": "TestPosition"}),
        shape("Cube1", "SM_Cube", [3, 1, 6], "M_DevTest_Player", rotation=[0, 90, 0]),
        shape("Sphere1", "SM_Sphere", [4, 1, 8], "M_DevTest_Target", children=[
            shape("Cylinder1", "SM_Cylinder", [1, 0, 0], "M_DevTest_Marker", scale=[0.3, 0.3, 0.3])]),
        # The sphere stands on the foot of the perpendicular from the cylinder to the cubes' line.
        trial("Perpendicular", {"type": "TestIntersectionWithThePerpendicular"}),
        shape("CubeA", "SM_Cube", [-4, 0.5, 12], "M_DevTest_Player", scale=[0.5, 0.5, 0.5]),
        shape("CubeB", "SM_Cube", [4, 2.5, 14], "M_DevTest_Player", scale=[0.5, 0.5, 0.5]),
        shape("CylinderP", "SM_Cylinder", [0, 3, 10], "M_DevTest_Marker", scale=[0.3, 0.3, 0.3]),
        shape("SphereH", "SM_Sphere", [0, 0.5, 0], "M_DevTest_Target", scale=[0.4, 0.4, 0.4]),
        # The player looks along +z; the enemy is ahead, to the right and a little above.
        shape("Player", "SM_Cube", [0, 1, 0], "M_DevTest_Player", scale=[0.5, 0.5, 0.5],
              components=[{"type": "TestObjectSearch"}]),
        shape("Enemy", "SM_Sphere", [4, 3, 2], "M_DevTest_Enemy", scale=[0.5, 0.5, 0.5]),
        # Points are scattered in front of a centre turned 45 degrees, one more a frame.
        trial("SphericalPoint", {"type": "TestSphericalPoint"}),
        shape("CenterCube", "SM_Cube", [0, 3, 22], "M_DevTest_Player", rotation=[0, 45, 0]),
        shape("PointSphere", "SM_Sphere", [0, 3, 28], "M_DevTest_Marker", scale=[0.25, 0.25, 0.25]),
        shape("RigidbodyPlayer", "SM_Cube", [-6, 1, 10], "M_DevTest_Player", scale=[0.5, 0.5, 0.5], components=[
            {"type": "Rigidbody", "useGravity": False, "isKinematic": True}, {"type": "TestRigidbodyPlayer"}]),
        shape("Item", "SM_ItemCube", [6, 1, 10], "M_DevTest_Marker", components=[{"type": "TestItem"}]),
    ]}


def warp_and_turn_scene():
    return {"objects": [
        manager(),
        ground(),
        # The sphere is put 10 units from the cube along their direction (0, 0.6, 0.8).
        trial("Rotation", {"type": "TestRotation"}),
        shape("Cube1", "SM_Cube", [-4, 1, 6], "M_DevTest_Player"),
        shape("Sphere1", "SM_Sphere", [-4, 4, 10], "M_DevTest_Target"),
        # The player drops for half a second, hangs in the warp, and leaves the gate along +x
        # at the speed it had gathered.
        trial("WarpTrial", {"type": "TestRigidbodyManager"}),
        shape("Player", "SM_Cube", [4, 12, 6], "M_DevTest_Player", scale=[0.5, 0.5, 0.5],
              components=[{"type": "Rigidbody", "useGravity": True}]),
        shape("WarpExit", "SM_Disc", [10, 8, 14], "M_DevTest_Gate", rotation=[0, 90, 0]),
    ]}


def pull_scene():
    return {"objects": [
        manager(),
        ground(),
        trial("SuckToTarget", {"type": "TestSuckToTargetPosition"}),
        shape("Cube1", "SM_Cube", [-4, 1, 4], "M_DevTest_Player"),
        shape("Sphere1", "SM_Sphere", [-4, 1, 14], "M_DevTest_Target"),
        # The pull beyond the goal carries the player 60 units on to the target point.
        trial("RunningAfterTheGoal", {"type": "TestRunningAfterTheGoalOfPlayer"}),
        shape("Player", "SM_Cube", [4, 1, 0], "M_DevTest_Player", scale=[0.5, 0.5, 0.5]),
        shape("TargetPoint", "SM_Sphere", [4, 6, 60], "M_DevTest_Target"),
    ]}


def effects_scene():
    skull = {"type": "ParticleSystem", "playOnAwake": False, "loop": False, "duration": 1.0,
             "startLifetime": 0.9, "startSpeed": 1.5, "startSize": 0.4,
             "startColor": [0.85, 0.8, 1.0, 1.0], "rateOverTime": 0,
             "bursts": [{"time": 0, "count": 40}], "shapeType": 0, "shapeRadius": 0.6}
    sample = {"type": "ParticleSystem", "playOnAwake": False, "loop": True, "duration": 2.0,
              "startLifetime": 1.2, "startSpeed": 2.0, "startSize": 0.2,
              "startColor": [1.0, 0.7, 0.3, 1.0], "rateOverTime": 30, "shapeType": 4, "shapeAngle": 20}
    return {"objects": [
        manager(),
        ground(),
        trial("ParticleTrial", {"type": "TestParticle"}),
        # The ghost is a prop here: its chase needs the battle's manager, so it stays switched off.
        obj("PF_SinglePlayBattleGhostTypeFollow", template="templates/battle/PF_SinglePlayBattleGhostTypeFollow",
            position=[0, 2, 8], rotation=[0, 180, 0],
            components=[{"type": "SinglePlayBattleGhostTypeFollow", "enabled": False}]),
        obj("FX_1PBattle_GhostDie_Skull", position=[0, 2, 8], components=[skull]),
        trial("ParticleSample", {"type": "TestParticlePart2", "effect": "SampleEffect"}),
        obj("SampleEffect", position=[4, 1, 8], rotation=[-90, 0, 0], components=[sample]),
    ]}


# The course drawn by the button: pass points along a gentle rising curve.
COURSE_POINTS = 6


def course_point(i):
    a = i / (COURSE_POINTS - 1)
    return [round(6 * math.sin(a * math.pi), 3), round(2 + 3 * a, 3), round(6 + 24 * a, 3)]


def course_scene():
    points = [obj("PassPoint_%02d" % (i + 1), position=course_point(i),
                  components=[{"type": "PassPoint"}, bd.mesh_renderer("SM_Disc", "M_DevTest_Gate")])
              for i in range(COURSE_POINTS)]
    button = obj("CurveButton", position=[0, 1.3, 2], layer=UI_LAYER, components=[
        {"type": "BoxCollider", "size": [0.6, 0.15, 0.02]},
        {"type": "Button", "onClick": [{"component": "TestCurveDebug", "operation": "OnPressTheButton"}],
         "onClickTargets": ["CurveDebug"]},
    ], children=[obj("Plate", scale=[0.6, 0.15, 0.02], components=[bd.mesh_renderer("SM_Cube", "M_DevTest_Button")]),
                 # Dark letters centred on the light plate, a little in front of it.
                 obj("Label", position=[0, -0.015, -0.02],
                     components=[{"type": "TextMesh", "text": "Draw the course", "fontSize": 0.05, "alignment": 1,
                                  "color": [0.1, 0.08, 0.15, 1.0]}])])
    return {"objects": [
        manager(),
        ground(),
        obj("TestScenePointer", components=[{"type": "TestScenePointer"}]),
        trial("CurveDebug", {"type": "TestCurveDebug"}),
        obj("CPUPassPointGenerator", children=points),
        button,
    ]}


# name, position, links as (node, cost): the cheapest way is Start, B, A, C, Goal (7), cheaper
# than the direct-looking Start, A, C, Goal (8) and the short-cut through D (9).
PATH_NODES = [
    ("Start", [-6, 1, 0], [("A", 4), ("B", 1)]),
    ("A", [-3, 1, 6], [("C", 1)]),
    ("B", [-2, 1, 1], [("A", 2), ("D", 7)]),
    ("C", [1, 1, 8], [("Goal", 3)]),
    ("D", [3, 1, 2], [("Goal", 1)]),
    ("Goal", [6, 1, 6], []),
]


def path_finding_scene():
    nodes = [obj(name, position=position, components=[
        {"type": "PassPoint", "edgesTo": ["PassPointGroup/" + to for to, _ in links],
         "edgesCost": [cost for _, cost in links]},
        bd.mesh_renderer("SM_Disc", "M_DevTest_Gate")]) for name, position, links in PATH_NODES]
    return {"objects": [
        manager(),
        ground(),
        trial("PathFinding", {"type": "PathFindingTest"}),
        obj("PassPointGroup", children=nodes),
    ]}


MATERIALS = {
    "CurveDebugMaterial/MAT_CurveDebugRed": {"name": "MAT_CurveDebugRed", "color": [0.95, 0.15, 0.12, 1.0]},
    "CurveDebugMaterial/MAT_CurveDebugBlue": {"name": "MAT_CurveDebugBlue", "color": [0.15, 0.35, 0.95, 1.0]},
}

SCENES_BY_NAME = {
    "DevTestGeometry": geometry_scene,
    "DevTestWarpAndTurn": warp_and_turn_scene,
    "DevTestPull": pull_scene,
    "DevTestEffects": effects_scene,
    "DevTestCourse": course_scene,
    "DevTestPathFinding": path_finding_scene,
}


def outputs():
    files = {}
    for name, make in SCENES_BY_NAME.items():
        files[os.path.join(SCENES, name + ".json")] = bd.json_text(make(), indent=2)
        files[os.path.join(ASSETS, "audio", name + "_AC.json")] = bd.json_text(bd.silent_clips(name), indent=2)
    for path, doc in MATERIALS.items():
        files[os.path.join(ASSETS, path + ".json")] = bd.json_text(doc, indent=2)
    return files


def main():
    return bd.sync(outputs(), "test_scenes.py", sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
