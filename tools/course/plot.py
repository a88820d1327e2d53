"""Top views of generated courses as PNG pictures, for looking a course over:
    python3 tools/course/plot.py OUTDIR"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(1, os.path.dirname(HERE))
import broomdoc as bd  # noqa: E402
import generate  # noqa: E402
import maps  # noqa: E402

COLOURS = [(220, 60, 60), (60, 160, 60), (60, 90, 220), (200, 140, 20), (150, 60, 200), (20, 170, 170),
           (120, 120, 120), (230, 100, 180)]


def main():
    out = sys.argv[1]
    tile = int(sys.argv[2]) if len(sys.argv) > 2 else 800
    os.makedirs(out, exist_ok=True)
    here = os.path.dirname(os.path.abspath(__file__))
    stages = generate.Stages(os.path.join(here, "..", "..", "assets"))
    for name, num, kind, desc in maps.all_maps():
        _, _, info = generate.build_document(num, desc, stages, kind)
        for field in desc.get("fields", [""]):
            draw(out, name + ("_" + field if field else ""), info, field, tile)


def draw(out, name, info, field, tile):
    if True:
        pts = [(p, i) for i, s in enumerate(info["sections"]) for p in s.samples if not field or s.field == field]
        xs = [p[0] for p, _ in pts]
        zs = [p[2] for p, _ in pts]
        ys = [p[1] for p, _ in pts]
        W, H, SIDE = tile, tile, tile // 4
        minx, maxx, minz, maxz = min(xs), max(xs), min(zs), max(zs)
        span = max(maxx - minx, maxz - minz, 1.0) * 1.1
        cx, cz = (minx + maxx) / 2, (minz + maxz) / 2
        miny, maxy = min(ys), max(ys)
        img = bytearray([255] * (W * (H + SIDE) * 3))

        def dot(x, y, c, r=1):
            for dy in range(-r, r + 1):
                for dx in range(-r, r + 1):
                    if 0 <= x + dx < W and 0 <= y + dy < H + SIDE:
                        o = ((y + dy) * W + x + dx) * 3
                        img[o:o + 3] = bytes(c)
        arc = 0
        total = len(pts)
        for k, (p, i) in enumerate(pts):
            c = COLOURS[i % len(COLOURS)]
            px = int((p[0] - cx) / span * W + W / 2)
            py = int(H / 2 - (p[2] - cz) / span * H)
            dot(px, py, c)
            sx = int(k / total * W)
            sy = H + SIDE - 10 - int((p[1] - miny) / max(maxy - miny, 1.0) * (SIDE - 20))
            dot(sx, sy, c, 0)
        for s in info["sections"]:
            if field and s.field != field:
                continue
            for pos, fwd, _ in s.points:
                px = int((pos[0] - cx) / span * W + W / 2)
                py = int(H / 2 - (pos[2] - cz) / span * H)
                dot(px, py, (0, 0, 0), 0)
        p0 = info["sections"][0].points[0][0] if not field or info["sections"][0].field == field else pts[0][0]
        dot(int((p0[0] - cx) / span * W + W / 2), int(H / 2 - (p0[2] - cz) / span * H), (0, 0, 0), 4)
        bd.write_file(os.path.join(out, name + ".png"), bd.png_bytes(W, H + SIDE, img, 3))


if __name__ == "__main__":
    main()
