"""The pieces every generator under tools/ builds its documents with: the scene object and its
common components, the game's small rounding and angle rules, and writing the files (JSON, CSV,
PNG) so that a run that changes nothing touches nothing.

Import it from a tool in this folder with `import broomdoc as bd` (a tool in a subfolder puts
this folder on sys.path first)."""
import csv
import io
import json
import math
import os
import struct
import zlib

TOOLS = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(TOOLS, ".."))
ASSETS = os.path.join(REPO, "assets")
# The layer the wand's pointer picks on.
UI_LAYER = 5


# ---- objects and components -----------------------------------------------------------------

def obj(name, position=None, components=None, children=None, *, template=None, tag=None, layer=None,
        active=None, rotation=None, scale=None):
    """One scene or template object. Only what is given is written, always in the same key order,
    so that the documents read alike and diff quietly."""
    o = {}
    if template is not None:
        o["template"] = template
    o["name"] = name
    if tag is not None:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = position
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh_renderer(mesh, material, kind="MeshRenderer", material_first=False):
    """A renderer drawing `mesh` in `material` (`kind` "SkinnedMeshRenderer" for a rigged mesh).
    Some documents name the material first; `material_first` keeps them as they are."""
    if material_first:
        return {"type": kind, "material": material, "mesh": mesh}
    return {"type": kind, "mesh": mesh, "material": material}


def sprite_renderer(sprite):
    return {"type": "SpriteRenderer", "sprite": sprite}


def box_collider(size, center=None):
    c = {"type": "BoxCollider", "size": size}
    if center is not None:
        c["center"] = center
    return c


def particles(name, active=None):
    """An effect that waits to be played."""
    return obj(name, components=[{"type": "ParticleSystem", "playOnAwake": False}], active=active)


def flying_player():
    """The templates a scene the player flies in starts: the magic effects, the flight status,
    the rider and the wand."""
    return [{"template": t} for t in ("templates/PF_DealMagicEffectManager", "templates/race/PF_FlightStatusManager",
                                      "templates/race/PF_RacePlayer", "templates/race/PF_RaceWand")]


def silent_clips(scene):
    """The clip list of a scene that plays no sounds of its own: the scene flow still loads one."""
    return {"name": scene + "_AC", "audioDataList": []}


# ---- numbers and angles ---------------------------------------------------------------------

def r3(v):
    """A coordinate to the millimetre, always a float and never -0.0."""
    return round(v + 0.0, 3) + 0.0


def vec3(p):
    return [r3(p[0]), r3(p[1]), r3(p[2])]


def yaw_towards(dx, dz):
    """The yaw in degrees of the direction (dx, dz) on the ground: 0 looks along +z, 90 along +x."""
    return math.degrees(math.atan2(dx, dz))


# ---- files ----------------------------------------------------------------------------------

def json_text(doc, indent):
    return json.dumps(doc, indent=indent, ensure_ascii=False) + "\n"


def csv_text(rows):
    buf = io.StringIO()
    writer = csv.writer(buf, lineterminator="\n")
    for row in rows:
        writer.writerow(row)
    return buf.getvalue()


def enum_header(comment, enum, macro, members):
    """A C++ header declaring the game's enum `enum` (through ENGINE_ENUM) of `members`
    ((name, value) pairs), under `comment` (its "// " lines)."""
    lines = ["#pragma once"] + comment + ['#include "engine/Enum.h"', "", f"#define {macro}(X) \\"]
    lines += [f"  X({name}, {value}) \\" for name, value in members]
    lines[-1] = lines[-1][:-2]
    lines += ["", f"ENGINE_ENUM({enum}, int, {macro})", ""]
    return "\n".join(lines)


def png_bytes(width, height, pixels, channels):
    """A PNG of 8-bit pixels (`channels` 3: RGB, 4: RGBA), rows from the top."""
    stride = width * channels
    raw = b"".join(b"\x00" + bytes(pixels[y * stride:(y + 1) * stride]) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    colour_type = {3: 2, 4: 6}[channels]
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def _bytes(content):
    return content.encode("utf-8") if isinstance(content, str) else content


def differs(path, content):
    """True when the file at `path` does not hold exactly `content` (text or bytes)."""
    try:
        with open(path, "rb") as f:
            return f.read() != _bytes(content)
    except OSError:
        return True


def write_file(path, content):
    """Writes `content` (text as UTF-8 with "\\n" line ends, or bytes) unless the file already holds
    it, making the folders on the way; True when it wrote."""
    if not differs(path, content):
        return False
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as f:
        f.write(_bytes(content))
    return True


def write_json(path, doc, indent):
    return write_file(path, json_text(doc, indent))


def write_csv(path, rows):
    return write_file(path, csv_text(rows))


def sync(files, tool, args, prune=None):
    """The command line of a generator that makes `files` (absolute path under assets/ -> text or
    bytes):
        (no option)  writes the files that differ
        --check      writes nothing; exits 1 naming the files that differ
        --out DIR    writes every file under DIR instead of assets/ (a test compares them)
    `prune` is a (folder, ending) whose files the tool alone makes: one it no longer makes is
    removed (or, with --check, named). Returns the exit status."""
    check = "--check" in args
    out = args[args.index("--out") + 1] if "--out" in args[:-1] else None
    if out:
        for path, content in files.items():
            write_file(os.path.join(out, os.path.relpath(path, ASSETS)), content)
        return 0
    stale = []
    for path, content in files.items():
        if differs(path, content):
            stale.append(path)
            if not check:
                write_file(path, content)
    if prune and os.path.isdir(prune[0]):
        folder, ending = prune
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if name.endswith(ending) and path not in files:
                stale.append(path)
                if not check:
                    os.remove(path)
    if check and stale:
        print("out of date (run python3 tools/%s):" % tool, *[os.path.relpath(p, REPO) for p in stale], sep="\n  ")
        return 1
    return 0
