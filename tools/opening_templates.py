#!/usr/bin/env python3
"""Writes the pre-race templates: the sequence manager with its dialog and the course videos
(one per race map 01-12, then the cup maps 10-12), and the racers' approach paths."""
import os

import broomdoc as bd

ROOT = os.path.join(bd.ASSETS, "templates", "race")

# Course videos: a fly-through of each map, long enough for the racers to fly in at 5 m/s.
VIDEO_SECONDS = 12.0
CUP_VIDEO_SECONDS = 14.0


def videos(locale):
    out = [{"name": f"Movie_Course_Map_{m:02d}_{locale}", "length": VIDEO_SECONDS} for m in range(1, 13)]
    out += [{"name": f"Movie_LumethCup_Map_{m:02d}_{locale}", "length": CUP_VIDEO_SECONDS} for m in (10, 11, 12)]
    return out


manager = {
    "name": "PF_PreRaceDirectionManager",
    "components": [
        {
            "type": "PreRaceDirectionManager",
            "masterSceneDM": "PF_PreRaceDirectionManager",
            "levitateEffect": "templates/race/PF_LevitateEffect",
            "partnerPositionOffset": [1, 0, 2],
            "levitateHight": 3.0,
            "timeWhileDirection": 1.0,
            "cpuMoveSpeed": 5.0,
            "playerHight": 1.6,
            "fireFlowerTime": 10.0,
        },
        {
            "type": "MasterSceneDialogManager",
            "PF_Dialog": "templates/PF_Dialog",
            "videoClip_ja_JP_List": videos("ja_JP"),
            "videoClip_en_US_List": videos("en_US"),
        },
    ],
    # The first child anchors the video dialog.
    "children": [{"name": "DialogAnchor"}],
}

paths = []
for i in (1, 2, 3):
    paths.append({
        "name": f"SmoothPath_CPU{i}",
        "components": [{"type": "SmoothPath"}],
        "children": [{"name": "DollyCart", "components": [
            {"type": "DollyCart", "path": f"PF_CPUPreRaceDirection/SmoothPath_CPU{i}", "speed": 0}]}],
    })
selector = {
    "name": "PF_CPUPreRaceDirection",
    "components": [{
        "type": "PreRaceDirectionSelector",
        "smoothPathArray": [f"PF_CPUPreRaceDirection/SmoothPath_CPU{i}" for i in (1, 2, 3)],
        "cartArray": [f"PF_CPUPreRaceDirection/SmoothPath_CPU{i}/DollyCart" for i in (1, 2, 3)],
    }],
    "children": paths,
}

levitate = {
    "name": "PF_LevitateEffect",
    "components": [{"type": "ParticleSystem"}],
}

for name, doc in (("PF_PreRaceDirectionManager", manager), ("PF_CPUPreRaceDirection", selector),
                  ("PF_LevitateEffect", levitate)):
    bd.write_json(os.path.join(ROOT, name + ".json"), doc, indent=2)
