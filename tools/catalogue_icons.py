#!/usr/bin/env python3
"""Paints the icons of the sample more-games catalogue (server/sample-data/moregame/icons).

Each icon is drawn in code from a fixed seed, with the standard library alone, so the
same PNG bytes come out on every machine. `catalogue_icons.py DIR` writes them into DIR;
`catalogue_icons.py --check DIR` fails when DIR's icons differ from a fresh painting.
These are catalogue pictures for the sample server, apart from the game's own icon.
"""
import math
import random
import struct
import sys
import zlib
from pathlib import Path

SIZE = 128


def png(pixels):
    """PNG bytes of SIZE x SIZE rows of (r, g, b) tuples."""
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def clamp(v):
    return max(0, min(255, int(round(v))))


def shade(color, k):
    return tuple(clamp(c * k) for c in color)


def maze_icon(seed):
    """A carved maze in grey-blue flagstones, lit from the middle as by a torch."""
    rng = random.Random(seed)
    cells = 8
    open_ = set()
    stack, seen = [(0, 0)], {(0, 0)}
    while stack:
        x, y = stack[-1]
        steps = [(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))
                 if 0 <= x + dx < cells and 0 <= y + dy < cells and (x + dx, y + dy) not in seen]
        if not steps:
            stack.pop()
            continue
        nxt = rng.choice(steps)
        open_.add(frozenset(((x, y), nxt)))
        seen.add(nxt)
        stack.append(nxt)
    cell = SIZE // cells
    stone, wall = (92, 104, 124), (28, 30, 38)
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            cx, cy, ix, iy = px // cell, py // cell, px % cell, py % cell
            edge = 3
            is_wall = False
            if ix < edge and (cx == 0 or frozenset(((cx, cy), (cx - 1, cy))) not in open_):
                is_wall = True
            if iy < edge and (cy == 0 or frozenset(((cx, cy), (cx, cy - 1))) not in open_):
                is_wall = True
            if ix < edge and iy < edge:
                is_wall = True
            if px >= SIZE - edge or py >= SIZE - edge:
                is_wall = True
            d = math.hypot(px - SIZE / 2, py - SIZE / 2) / (SIZE * 0.6)
            light = max(0.5, 1.35 - d)
            base = wall if is_wall else shade(stone, 0.85 + 0.15 * rng.random())
            warm = (1.0, 0.9, 0.7) if not is_wall else (1, 1, 1)
            row.append(tuple(clamp(c * light * w) for c, w in zip(base, warm)))
        rows.append(row)
    return rows


def lantern_icon(seed):
    """A green lantern glow over mossy noise."""
    rng = random.Random(seed)
    noise = [[rng.random() for _ in range(17)] for _ in range(17)]

    def smooth(x, y):
        gx, gy = x / SIZE * 16, y / SIZE * 16
        x0, y0 = int(gx), int(gy)
        fx, fy = gx - x0, gy - y0
        a = noise[y0][x0] * (1 - fx) + noise[y0][x0 + 1] * fx
        b = noise[y0 + 1][x0] * (1 - fx) + noise[y0 + 1][x0 + 1] * fx
        return a * (1 - fy) + b * fy

    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            n = smooth(px, py)
            d = math.hypot(px - 64, py - 70) / 64
            glow = max(0.0, 1 - d) ** 2
            row.append((clamp(30 + 40 * n + 200 * glow), clamp(60 + 80 * n + 190 * glow), clamp(30 + 20 * n + 80 * glow)))
        rows.append(row)
    return rows


def waves_icon(seed):
    """Sea-green bands rolling under a pale sky."""
    rng = random.Random(seed)
    phases = [rng.uniform(0, math.tau) for _ in range(6)]
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            band = sum(math.sin(px / (9 + 3 * i) + phases[i]) for i in range(3)) * 4
            if py < 44 + band:
                t = py / 64
                row.append((clamp(200 - 60 * t), clamp(220 - 40 * t), clamp(235 - 10 * t)))
            else:
                depth = (py - 44) / 84
                ripple = 0.5 + 0.5 * math.sin(py / 4 + math.sin(px / 11 + phases[3]) * 2)
                row.append((clamp(20 + 30 * ripple), clamp(110 - 60 * depth + 30 * ripple), clamp(130 - 50 * depth + 40 * ripple)))
        rows.append(row)
    return rows


def loom_icon(seed):
    """Copper and teal threads woven over and under."""
    rng = random.Random(seed)
    warp = [rng.choice([(184, 115, 51), (150, 90, 40)]) for _ in range(16)]
    weft = [rng.choice([(40, 130, 130), (30, 100, 110)]) for _ in range(16)]
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            cx, cy = px // 8, py // 8
            over = (cx + cy) % 2 == 0
            k = 0.75 + 0.25 * math.sin((py % 8 if over else px % 8) / 8 * math.pi)
            row.append(shade(warp[cx] if over else weft[cy], k))
        rows.append(row)
    return rows


ICONS = {
    "tarnwhistle-cube.png": (maze_icon, 7),
    "moss-lantern.png": (lantern_icon, 11),
    "brine-reach.png": (waves_icon, 23),
    "copper-loom.png": (loom_icon, 31),
}


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    out = Path(args[0])
    out.mkdir(parents=True, exist_ok=True)
    stale = []
    for name, (paint, seed) in ICONS.items():
        data = png(paint(seed))
        path = out / name
        if check:
            if not path.is_file() or path.read_bytes() != data:
                stale.append(name)
        else:
            path.write_bytes(data)
    if stale:
        print("icons differ from a fresh painting: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
