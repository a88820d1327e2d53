"""Scripted scene objects of the talk scenes, for tools/story_script.py.

A scene's header declares each object on an `object` line:

    object BookGlow timeline 4 bind Quib        a 4 s timeline that holds its row, animating Quib
    object QuibRide timeline 3 broom Quib at 1.5 a timeline whose signal at 1.5 s hangs a broom on Quib
    object GhostWisps particle 3               a 3 s particle burst that holds its row
    object Lightning autonext 2.5              advances the talk by itself after 2.5 s
    object CupPoster show                      a prop shown while its row is on

and a row `play <object>` starts it with the next row (a line, or a `wait` row that holds
without a line)."""

import broomdoc as bd

KINDS = ("timeline", "particle", "autonext", "show")
# Objects that hold their row until they have finished.
HOLDING = ("timeline", "particle")


class ObjectError(Exception):
    pass


def parse_object(value, names, where):
    """`value`: the text after `object`; `names`: speaker name -> character id."""
    words = value.split()
    if len(words) < 2 or words[1] not in KINDS:
        raise ObjectError("%s: an object needs a name and one of %s" % (where, ", ".join(KINDS)))
    obj = {"name": words[0], "kind": words[1], "where": where}
    rest = words[2:]
    try:
        if obj["kind"] in ("timeline", "particle", "autonext"):
            obj["seconds"] = float(rest.pop(0))
        while rest:
            word = rest.pop(0)
            if word == "bind" and obj["kind"] == "timeline":
                obj["bind"] = names[rest.pop(0)]
            elif word == "broom" and obj["kind"] == "timeline":
                obj["broom"] = names[rest.pop(0)]
                if rest.pop(0) != "at":
                    raise ValueError
                obj["broom_at"] = float(rest.pop(0))
            else:
                raise ValueError
    except (ValueError, IndexError, KeyError):
        raise ObjectError("%s: cannot read the object %r" % (where, value))
    if obj.get("bind") is not None and not 1 <= obj["bind"] <= 10:
        raise ObjectError("%s: only a character can be bound" % where)
    if "broom_at" in obj and not 0 <= obj["broom_at"] <= obj["seconds"]:
        raise ObjectError("%s: the broom's signal lies outside the timeline" % where)
    return obj


def holds(obj):
    return obj["kind"] in HOLDING


def _events(key, calls):
    """An event list under `key`: calls of (target, component, operation, argument) where the
    argument is None, ("int", "3") or ("object", path)."""
    rows, targets, objects = [], [], []
    for target, component, operation, argument in calls:
        row = {"component": component, "operation": operation}
        if argument is not None:
            kind, value = argument
            if kind == "object":
                row["argument"] = "object"
                objects.append(value)
            else:
                row[kind] = value
        rows.append(row)
        targets.append(target)
    out = {key: rows, key + "Targets": targets}
    if objects:
        out[key + "Objects"] = objects
    return out


def scene_object(obj):
    name, kind = obj["name"], obj["kind"]
    event = {"type": "TalkActiveObjectOneshotEvent"}
    children = []
    if kind in ("timeline", "autonext"):
        timeline = name + "/Timeline"
        seconds = obj["seconds"]
        director = {"type": "PlayableDirector", "duration": seconds, "extrapolationMode": 2,  # stops at its end
                   
                    "trackNames": [], "trackKinds": [], "clipStarts": [], "clipEnds": [], "clipStates": [],
                    "signalTimes": []}
        on_play = []
        timeline_components = [director]
        if obj.get("bind") is not None:
            director["trackNames"].append(str(obj["bind"]))
            director["trackKinds"].append("Animation")
            director["clipStarts"].append(0)
            director["clipEnds"].append(seconds)
            director["clipStates"].append("Timeline_" + name)
            timeline_components.append({"type": "TalkTimelineCharaBinder", "_director": timeline})
            on_play.append((timeline, "TalkTimelineCharaBinder", "SetBind", ("int", str(obj["bind"]))))
        signals = []
        if "broom" in obj:
            broom = name + "/Broom"
            signals.append((obj["broom_at"], [(broom, "BroomAttacher", "AttachBroom", ("int", str(obj["broom"])))]))
            children.append({"name": "Broom", "components": [
                {"type": "ParentConstraint", "weight": 1},
                {"type": "BroomAttacher", "pConst": broom},
                bd.mesh_renderer("SK_Broom_Talk", "M_Broom_Talk")]})
        if kind == "autonext":
            signals.append((seconds, [(name, "TalkActiveObjectOneshotEvent", "AutoNextEvent", None)]))
        if signals:
            director["trackNames"].append("Signals")
            director["trackKinds"].append("Signal")
            director["clipStarts"].append(0)
            director["clipEnds"].append(seconds)
            director["clipStates"].append("")
        for i, (at, calls) in enumerate(signals):
            director["signalTimes"].append(at)
            director.update(_events("signal%d" % i, calls))
        on_play.append((timeline, "PlayableDirector", "Play", None))
        if kind == "timeline":
            on_play.append((name, "TalkActiveObjectOneshotEvent", "SetBlockerTimeline", ("object", timeline)))
        event.update(_events("OnPlay", on_play))
        event.update(_events("EventOnDisabled", [(timeline, "PlayableDirector", "Stop", None)]))
        children.insert(0, {"name": "Timeline", "components": timeline_components})
    elif kind == "particle":
        burst = name + "/Burst"
        event.update(_events("OnPlay", [(burst, "ParticleSystem", "Play", None),
                                        (name, "TalkActiveObjectOneshotEvent", "SetBlockerParticle", ("object", burst))]))
        event.update(_events("EventOnDisabled", [(burst, "ParticleSystem", "Stop", None)]))
        children.append({"name": "Burst", "components": [
            {"type": "ParticleSystem", "duration": obj["seconds"], "loop": False, "playOnAwake": False,
             "startLifetime": 0.5}]})
    else:
        prop = name + "/Prop"
        event.update(_events("OnPlay", [(prop, "GameObject", "SetActive", ("bool", "true"))]))
        event.update(_events("EventOnDisabled", [(prop, "GameObject", "SetActive", ("bool", "false"))]))
        children.append({"name": "Prop", "active": False, "components": [
            {"type": "MeshRenderer", "mesh": "SK_Prop_" + name, "material": "M_Prop_" + name}]})
    # Before the player, above the stand points, where staged effects are seen.
    return {"name": name, "position": [0, 1.6, 0.8], "components": [event], "children": children}
