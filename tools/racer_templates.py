#!/usr/bin/env python3
"""Writes the templates of the race's witches, their brooms and the racer objects.

  assets/templates/race/characters/PF_Character_<Name>.json   one per character key 1 to 7
  assets/templates/race/brooms/PF_Broom_<id>_<Kind>.json       one per row of assets/data/Brooms.csv
  assets/templates/race/brooms/PF_Broom_Gretholde.json         the broom key 7 always flies
  assets/templates/race/PF_SingleRaceCPU.json                  a computer-controlled racer
  assets/templates/race/PF_SingleRacePartner.json              a partner slot
  assets/templates/race/PF_RaceBroom.json                      the player's race broom changer
  assets/templates/race/PF_InGameAnimationManager.json
  assets/templates/race/PF_NPCTandrilLineManager.json
  assets/templates/race/PF_TandrilLineConnecter.json
  assets/templates/race/PF_EndRaceDirectionManager.json

The racers' tuning lives here too (drag, attack spacing before the stage's values arrive,
trail colours). Re-run after changing a value:

    python3 tools/racer_templates.py
"""
import csv
import os

import broomdoc as bd

ROOT = bd.REPO
OUT = os.path.join(bd.ASSETS, "templates", "race")

# Character keys 1 to 7, in key order.
CHARACTERS = ["Mirt", "Pelva", "Orvy", "Selka", "Brisca", "Tamarika", "Gretholde"]

HAND_BONE_PATH = ["root", "lowerbody", "waist_2", "upperbody", "upperbody01", "shoulder_R", "arm_R", "elbow_R",
                  "wrist_R", "PropPivot_R"]

# The animator parameters that the racers, partners and the animation manager set.
ANIMATOR_PARAMETERS = [
    ("Roll", "Float"), ("Pitch", "Float"),
    ("triggerLookBackLeft", "Trigger"), ("triggerLookBackRight", "Trigger"),
    ("isHoldingWand", "Bool"), ("speedUp", "Bool"), ("cheerRight", "Bool"), ("cheerLeft", "Bool"),
    ("shoot", "Bool"), ("emo_Surprise", "Bool"), ("emo_Guts", "Bool"), ("emo_Frastrating", "Bool"),
    ("emo_Disappointed", "Bool"), ("emo_Rejoice", "Bool"),
]

# One trail colour per partner id 0 to 7 (0 unused: the player's trail is the flight's own).
TRAIL_COLOURS = [
    [1, 1, 1, 1], [0.95, 0.45, 0.7, 1], [0.45, 0.75, 1, 1], [1, 0.75, 0.3, 1], [0.55, 1, 0.6, 1],
    [0.8, 0.5, 1, 1], [1, 0.4, 0.35, 1], [0.3, 0.3, 0.45, 1],
]

# Emotions the partners show in each situation.
EMOTIONS = {"buff": "REJOICE", "deBuff": "FRASTRATIONG", "rankUp": "REJOICE", "rankDown": "DISAPPOINTED",
            "useMagic": "GUTS", "lastRap": "GUTS"}


def write(relpath, doc):
    bd.write_json(os.path.join(OUT, relpath + ".json"), doc, indent=2)


def bone_chain(names):
    node = {"name": names[-1]}
    for name in reversed(names[:-1]):
        node = {"name": name, "children": [node]}
    return node


# The faces' mouth and eye shapes: the talk scenes' lip sync drives indexes up to 19.
FACE_BLEND_SHAPES = 20


def face_blend_shapes(mesh, component):
    if mesh == "Face":
        component["blendShapeCount"] = FACE_BLEND_SHAPES
    return component


def character(key, name):
    root = "PF_Character_" + name
    meshes = ["Body", "Hair", "Face"]
    return {
        "name": root,
        "components": [
            {"type": "Animator", "speed": 1,
             "parameters": [{"name": n, "type": t} for n, t in ANIMATOR_PARAMETERS]},
            {"type": "RaceCharacterLayerChanger", "bodyMeshArray": [root + "/" + m for m in meshes]},
        ],
        "children": [
            *[{"name": m, "components": [face_blend_shapes(m, bd.mesh_renderer(
                "SK_%s_%s" % (name, m), "M_%s_%s" % (name, m), "SkinnedMeshRenderer", material_first=True))]}
              for m in meshes],
            bone_chain(HAND_BONE_PATH),
            # The broom hangs under the seat, level with the hips.
            {"name": "BroomPosition", "position": [0, 0.55, 0.05]},
        ],
    }


def broom(template_name, mesh_name):
    root = template_name
    return {
        "name": root,
        "components": [{
            "type": "IngameBroomObject",
            "renderer": root + "/Mesh",
            "quibStand": root + "/QuibPosition",
            "gripPositionR": root + "/GripPosition_R",
            "gripPositionL": root + "/GripPosition_L",
        }],
        "children": [
            {"name": "Mesh", "components": [bd.mesh_renderer("SM_" + mesh_name, "M_" + mesh_name, material_first=True)]},
            # The mascot's stand: hidden until the broom is the player's.
            {"name": "QuibPosition", "active": False, "position": [0, 0.12, 0.45],
             "children": [{"name": "QuibStand", "components": [bd.mesh_renderer("SM_QuibStand", "M_QuibStand", material_first=True)]}]},
            {"name": "GripPosition_R", "position": [0.04, 0.02, 0.3]},
            {"name": "GripPosition_L", "position": [-0.04, 0.02, 0.05]},
            # The end of the partner line: the tail of the broom.
            {"name": "TandrilLineTerminal", "position": [0, 0, -0.75]},
        ],
    }


def broom_rows():
    with open(os.path.join(ROOT, "assets", "data", "Brooms.csv"), encoding="utf-8") as f:
        return [(int(r["ID"]), r["broomName"]) for r in csv.DictReader(f)]


def broom_template_name(broom_id, broom_name):
    # "Broom_03_Bronze" -> "PF_Broom_03_Bronze"
    return "PF_" + broom_name if broom_name else "PF_Broom_%02d" % broom_id


def racer():
    root = "PF_SingleRaceCPU"
    return {
        "name": root,
        "tag": "SinglePlay/CPU",
        "components": [
            {"type": "Rigidbody", "mass": 1, "useGravity": False, "isKinematic": True},
            {"type": "SphereCollider", "isTrigger": True, "radius": 0.9},
            {"type": "SingleRaceCPU",
             "coefficientMoveSpeedDeceleration": 1,
             # The first pause before the stage's attack spacing is written in.
             "timeIntervalForAttackToPlayerMin": 6,
             "timeIntervalForAttackToPlayerMax": 10,
             "cpuTailController": root + "/PF_BroomTrail"},
        ],
        "children": [{
            "name": "PF_BroomTrail",
            "position": [0, 0.5, -0.8],
            "components": [
                {"type": "TrailRenderer", "material": "M_BroomTrail"},
                {"type": "ParticleSystem"},
                {"type": "BroomTrailController", "emissionUpdateTime": 0.3,
                 "mainParticleSystem": root + "/PF_BroomTrail", "lineRenderer": root + "/PF_BroomTrail",
                 "lineColorArray": TRAIL_COLOURS},
            ],
        }],
    }


def partner():
    root = "PF_SingleRacePartner"
    return {
        "name": root,
        "components": [{
            "type": "SingleRacePartner",
            "wandModel": root + "/PartnerWand",
            "gretholdeBroomTemplate": "templates/race/brooms/PF_Broom_Gretholde",
            "moveSpeedDeceleration": 5,
            "moveSpeedAccelerationAtResult": 20,
            "moveSpeedDecelerationAtResult": 5,
        }],
        "children": [{"name": "PartnerWand", "components": [bd.mesh_renderer("SM_PartnerWand", "M_PartnerWand", material_first=True)]}],
    }


def race_broom(brooms):
    root = "PF_RaceBroom"
    return {
        "name": root,
        "components": [{
            "type": "RaceBroomChanger",
            "broomArray": ["templates/race/brooms/" + broom_template_name(i, n) for i, n in brooms],
            "broomInstanceTr": root,
            "translucentBroomTr": root + "/TranslucentBroom",
            "translucentMaterial": "M_Broom_Translucent",
            # The mascot rides here; the changer moves it onto the equipped broom's seat.
            "quibOnBroomTr": root + "/QuibOnBroom",
        }],
        "children": [{"name": "TranslucentBroom", "tag": "Broom/TranslucentBroom"},
                     {"name": "QuibOnBroom"}],
    }


def animation_manager():
    return {"name": "PF_InGameAnimationManager",
            "components": [dict({"type": "InGameAnimationManager"}, **EMOTIONS)]}


def npc_lines():
    root = "PF_NPCTandrilLineManager"
    kids = []
    for i in range(1, 4):
        kids.append({"name": "Leyline_%d" % i, "scale": [0.1, 0.1, 0],
                     "components": [bd.mesh_renderer("SM_Leyline", "M_Leyline", material_first=True)]})
        kids.append({"name": "LineEdge_Start_%d" % i, "scale": [0.5, 0.5, 0.5],
                     "components": [bd.mesh_renderer("SM_Sphere", "M_LineEdge", material_first=True)]})
        kids.append({"name": "LineEdge_Terminal_%d" % i, "scale": [0.5, 0.5, 0.5],
                     "components": [bd.mesh_renderer("SM_Sphere", "M_LineEdge", material_first=True)]})
    return {
        "name": root,
        "components": [{
            "type": "NPCTandrilLineManager",
            "LineArray": [root + "/Leyline_%d" % i for i in range(1, 4)],
            "StartSphereArray": [root + "/LineEdge_Start_%d" % i for i in range(1, 4)],
            "TerminalSphereArray": [root + "/LineEdge_Terminal_%d" % i for i in range(1, 4)],
        }],
        "children": kids,
    }


def player_line():
    root = "PF_TandrilLineConnecter"
    names = ["Leyline", "LineEdge_Start", "LineEdge_Terminal"]
    return {
        "name": root,
        "components": [{
            "type": "TandrilLineConnecter",
            "leylineFX": root + "/Leyline",
            "lineEdgeFX_Start": root + "/LineEdge_Start",
            "lineEdgeFX_Terminal": root + "/LineEdge_Terminal",
            "layerChangeObjects": [root + "/" + n for n in names],
            "connectTime": 2,
        }],
        "children": [
            {"name": "Leyline", "components": [bd.mesh_renderer("SM_Leyline", "M_Leyline", material_first=True)]},
            {"name": "LineEdge_Start", "components": [bd.mesh_renderer("SM_Sphere", "M_LineEdge", material_first=True)]},
            {"name": "LineEdge_Terminal", "components": [bd.mesh_renderer("SM_Sphere", "M_LineEdge", material_first=True)]},
        ],
    }


def end_race_direction():
    return {"name": "PF_EndRaceDirectionManager", "components": [{"type": "EndRaceDirectionManager"}]}


def main():
    for key, name in enumerate(CHARACTERS, start=1):
        write("characters/PF_Character_" + name, character(key, name))
    brooms = broom_rows()
    for broom_id, broom_name in brooms:
        t = broom_template_name(broom_id, broom_name)
        write("brooms/" + t, broom(t, broom_name))
    write("brooms/PF_Broom_Gretholde", broom("PF_Broom_Gretholde", "Broom_Gretholde"))
    write("PF_SingleRaceCPU", racer())
    write("PF_SingleRacePartner", partner())
    write("PF_RaceBroom", race_broom(brooms))
    write("PF_InGameAnimationManager", animation_manager())
    write("PF_NPCTandrilLineManager", npc_lines())
    write("PF_TandrilLineConnecter", player_line())
    write("PF_EndRaceDirectionManager", end_race_direction())


if __name__ == "__main__":
    main()
