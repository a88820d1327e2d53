"""Centre lines of the race courses: a turtle that flies straights and arcs with smooth
height changes, and cubic joins to a given pose. Left-handed axes as in the game: x right,
y up, z forward; a heading of 0 degrees looks along +z, 90 along +x."""
import math

STEP = 0.5  # metres between dense samples


class Pose:
    def __init__(self, x, y, z, h):
        self.x, self.y, self.z, self.h = float(x), float(y), float(z), float(h)

    def pos(self):
        return (self.x, self.y, self.z)

    def offset(self, right, up, forward, turn=0.0):
        """The pose moved in its own frame (right, up, forward) and turned by `turn` degrees."""
        r = math.radians(self.h)
        fx, fz = math.sin(r), math.cos(r)
        rx, rz = fz, -fx
        return Pose(self.x + rx * right + fx * forward, self.y + up, self.z + rz * right + fz * forward, self.h + turn)

    def scaled(self, s):
        return Pose(self.x * s, self.y * s, self.z * s, self.h)


def smoothstep(t):
    return t * t * (3.0 - 2.0 * t)


def trace(pose, moves, scale):
    """Dense samples from `pose` along the moves; returns (samples, end pose). The first
    sample is the start pose's position."""
    pts = [pose.pos()]
    x, y, z, h = pose.x, pose.y, pose.z, pose.h
    for move in moves:
        kind = move[0]
        if kind == "S":
            length, dy = move[1] * scale, (move[2] if len(move) > 2 else 0.0) * scale
            n = max(1, int(math.ceil(length / STEP)))
            r = math.radians(h)
            y0 = y
            for i in range(1, n + 1):
                t = i / n
                pts.append((x + math.sin(r) * length * t, y0 + dy * smoothstep(t), z + math.cos(r) * length * t))
            x, y, z = pts[-1]
        elif kind in ("L", "R"):
            angle, radius = move[1], move[2] * scale
            dy = (move[3] if len(move) > 3 else 0.0) * scale
            sign = 1.0 if kind == "R" else -1.0
            length = math.radians(angle) * radius
            n = max(1, int(math.ceil(length / STEP)))
            # Centre of the arc, to the turning side.
            r0 = math.radians(h)
            cx = x + math.cos(r0) * radius * sign
            cz = z - math.sin(r0) * radius * sign
            y0 = y
            for i in range(1, n + 1):
                t = i / n
                hh = math.radians(h + sign * angle * t)
                px = cx - math.cos(hh) * radius * sign
                pz = cz + math.sin(hh) * radius * sign
                pts.append((px, y0 + dy * smoothstep(t), pz))
            x, y, z = pts[-1]
            h = h + sign * angle
        elif kind == "TO":
            target = move[1]
            seg = hermite(Pose(x, y, z, h), target)
            pts.extend(seg[1:])
            x, y, z, h = target.x, target.y, target.z, target.h
        else:
            raise ValueError("unknown move " + repr(move))
    return pts, Pose(x, y, z, h)


def hermite(a, b):
    """A cubic from pose a to pose b leaving and arriving along their headings, heights eased."""
    dx, dz = b.x - a.x, b.z - a.z
    chord = math.hypot(dx, dz)
    k = chord * 1.1
    ta = (math.sin(math.radians(a.h)) * k, math.cos(math.radians(a.h)) * k)
    tb = (math.sin(math.radians(b.h)) * k, math.cos(math.radians(b.h)) * k)
    n = max(2, int(math.ceil(chord * 1.5 / STEP)))
    out = []
    for i in range(n + 1):
        t = i / n
        h00 = 2 * t ** 3 - 3 * t ** 2 + 1
        h10 = t ** 3 - 2 * t ** 2 + t
        h01 = -2 * t ** 3 + 3 * t ** 2
        h11 = t ** 3 - t ** 2
        px = h00 * a.x + h10 * ta[0] + h01 * b.x + h11 * tb[0]
        pz = h00 * a.z + h10 * ta[1] + h01 * b.z + h11 * tb[1]
        py = a.y + (b.y - a.y) * smoothstep(t)
        out.append((px, py, pz))
    return out


def dist(a, b):
    return math.sqrt((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2 + (a[2] - b[2]) ** 2)


class Polyline:
    """Dense samples with their arc lengths, for sampling by distance along the line."""

    def __init__(self, pts):
        self.pts = [pts[0]]
        for p in pts[1:]:
            if dist(p, self.pts[-1]) > 1e-6:
                self.pts.append(p)
        self.arc = [0.0]
        for i in range(1, len(self.pts)):
            self.arc.append(self.arc[-1] + dist(self.pts[i - 1], self.pts[i]))
        self.length = self.arc[-1]

    def _index(self, s):
        lo, hi = 0, len(self.arc) - 1
        while hi - lo > 1:
            mid = (lo + hi) // 2
            if self.arc[mid] <= s:
                lo = mid
            else:
                hi = mid
        return lo

    def at(self, s):
        s = min(max(s, 0.0), self.length)
        i = self._index(s)
        if i >= len(self.pts) - 1:
            return self.pts[-1]
        a, b = self.pts[i], self.pts[i + 1]
        seg = self.arc[i + 1] - self.arc[i]
        t = 0.0 if seg <= 0 else (s - self.arc[i]) / seg
        return tuple(a[k] + (b[k] - a[k]) * t for k in range(3))

    def tangent(self, s, span=2.0):
        a = self.at(max(0.0, s - span))
        b = self.at(min(self.length, s + span))
        d = (b[0] - a[0], b[1] - a[1], b[2] - a[2])
        n = math.sqrt(d[0] ** 2 + d[1] ** 2 + d[2] ** 2) or 1.0
        return (d[0] / n, d[1] / n, d[2] / n)

    def radius(self, s, span=12.0):
        """Horizontal turning radius around s (inf on a straight)."""
        a, b, c = self.at(s - span), self.at(s), self.at(s + span)
        ax, az, bx, bz, cx, cz = a[0], a[2], b[0], b[2], c[0], c[2]
        cross = (bx - ax) * (cz - bz) - (bz - az) * (cx - bx)
        la = math.hypot(bx - ax, bz - az)
        lb = math.hypot(cx - bx, cz - bz)
        lc = math.hypot(cx - ax, cz - az)
        if abs(cross) < 1e-9 or la < 1e-6 or lb < 1e-6:
            return float("inf")
        return la * lb * lc / (2.0 * abs(cross))


def euler_of(forward):
    """Euler angles (x, y, z) in degrees of a rotation looking along `forward` with world up."""
    fx, fy, fz = forward
    yaw = math.degrees(math.atan2(fx, fz))
    pitch = -math.degrees(math.asin(max(-1.0, min(1.0, fy))))
    return (pitch, yaw, 0.0)


def _mod2pi(a):
    return a - 2.0 * math.pi * math.floor(a / (2.0 * math.pi))


def dubins(a, b, radius):
    """The shortest arc-straight-arc path from pose a to pose b with turns of `radius`, as
    moves ("L"/"R" angle radius, "S" length), without height change. None when the poses
    are too close for any such path."""
    # Headings to mathematical angles: counter-clockwise from +x in the x-z plane.
    th0 = math.radians(90.0 - a.h)
    th1 = math.radians(90.0 - b.h)
    dx, dz = b.x - a.x, b.z - a.z
    d = math.hypot(dx, dz) / radius
    phi = math.atan2(dz, dx)
    al = _mod2pi(th0 - phi)
    be = _mod2pi(th1 - phi)
    sa, sb, ca, cb = math.sin(al), math.sin(be), math.cos(al), math.cos(be)
    cab = math.cos(al - be)
    candidates = []
    # LSL
    p2 = 2 + d * d - 2 * cab + 2 * d * (sa - sb)
    if p2 >= 0:
        tmp = math.atan2(cb - ca, d + sa - sb)
        candidates.append(("LSL", _mod2pi(-al + tmp), math.sqrt(p2), _mod2pi(be - tmp)))
    # RSR
    p2 = 2 + d * d - 2 * cab + 2 * d * (sb - sa)
    if p2 >= 0:
        tmp = math.atan2(ca - cb, d - sa + sb)
        candidates.append(("RSR", _mod2pi(al - tmp), math.sqrt(p2), _mod2pi(-be + tmp)))
    # LSR
    p2 = -2 + d * d + 2 * cab + 2 * d * (sa + sb)
    if p2 >= 0:
        p = math.sqrt(p2)
        tmp = math.atan2(-ca - cb, d + sa + sb) - math.atan2(-2.0, p)
        candidates.append(("LSR", _mod2pi(-al + tmp), p, _mod2pi(-_mod2pi(be) + tmp)))
    # RSL
    p2 = d * d - 2 + 2 * cab - 2 * d * (sa + sb)
    if p2 >= 0:
        p = math.sqrt(p2)
        tmp = math.atan2(ca + cb, d - sa - sb) - math.atan2(2.0, p)
        candidates.append(("RSL", _mod2pi(al - tmp), p, _mod2pi(be - tmp)))
    best = None
    for kind, t, p, q in sorted(candidates, key=lambda c: c[1] + c[2] + c[3]):
        moves = []
        if t > 1e-9:
            moves.append((kind[0], math.degrees(t), radius))
        if p > 1e-9:
            moves.append(("S", p * radius))
        if q > 1e-9:
            moves.append((kind[2], math.degrees(q), radius))
        # Keep only a path that really ends at b (guards the closed forms).
        _, end = trace(a, moves, 1.0)
        if math.hypot(end.x - b.x, end.z - b.z) < 1e-3 and abs(((end.h - b.h + 180.0) % 360.0) - 180.0) < 1e-3:
            best = moves
            break
    return best
