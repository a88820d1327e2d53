#!/usr/bin/env python3
"""Writes the input timeline of the timed hunt's headless demo.

    python3 tools/timed_hunt_timeline.py > assets/input/timed_hunt_demo.txt

A right-handed player stands at the start, holds the wand trigger for the plain bullets and,
every few seconds, grips, swings the wand forward and lets go for the lock-on weapon, while
the head and the wand sweep slowly from side to side over the ghost lines ahead.
"""
import math

HAND = (0.2, 1.05, 0.3)   # the wand hand at rest, tracking space
SWING = 0.3               # a forward thrust of the hand: well over the swing threshold
FIRST_LOCK_ON = 9.0       # after the scene change (about 4.5 s) and the 2 s countdown
LOCK_ON_EVERY = 4.0
LAST_LOCK_ON = 62.0
SWEEP_DEGREES = 15.0      # the view turns this far to each side
SWEEP_PERIOD = 16.0


def line(t, text):
    return f"{t:6.2f}  {text}"


def yaw_at(t):
    return SWEEP_DEGREES * math.sin(2 * math.pi * t / SWEEP_PERIOD)


def hand(t, dz=0.0):
    yaw = yaw_at(t)
    x, y, z = HAND
    return line(t, f"pose right {x:.2f} {y:.2f} {z + dz:.2f}  0 {yaw:.1f} 0")


def main():
    out = [
        "# The timed hunt played headless (written by tools/timed_hunt_timeline.py):",
        "#   broom --master-scene MS_TimedHunt --input assets/input/timed_hunt_demo.txt --seconds 70",
        "# The right hand holds the wand. Its trigger fires the plain bullets; holding its grip locks",
        "# on to the ghosts in view and a forward swing of the hand fires the lock-on weapon at them.",
        "",
        line(0, "head 0 1.55 0  0 0 0"),
        line(0, "pose left -0.15 1.05 0.35  0 0 0"),
        hand(0),
        line(7.0, "press right trigger"),
    ]
    # The slow sweep of head and wand, twice a second.
    t = 0.5
    while t < 66:
        out.append(line(t, f"head 0 1.55 0  0 {yaw_at(t):.1f} 0"))
        out.append(hand(t))
        t += 0.5
    # Grip, swing, back, let go.
    t = FIRST_LOCK_ON
    while t <= LAST_LOCK_ON:
        out.append(line(t, "press right grip"))
        out.append(hand(t + 0.4, SWING))
        out.append(hand(t + 0.6))
        out.append(line(t + 0.8, "release right grip"))
        t += LOCK_ON_EVERY
    out.append(line(66.0, "release right trigger"))
    header, body = out[:5], out[5:]
    body.sort(key=lambda s: float(s.split()[0]))
    print("\n".join(header + body))


if __name__ == "__main__":
    main()
