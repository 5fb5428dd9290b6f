#!/usr/bin/env python3
"""Draws the six pictures of the timeline's keyframe and tween buttons as PNG files with a
magenta background (the buttons leave magenta out): each at 16 x 16 and, for screens at
twice the density, 32 x 32 (name@2x.png). The shapes are computed per pixel at either
size, so both are sharp.

    python3 resources/pictures/make_timeline_pictures.py
"""
import os
import struct
import zlib

MAGENTA = (255, 0, 255)
BLACK = (0, 0, 0)
CELL = (150, 150, 150)
BLUE = (24, 72, 216)
RED = (208, 32, 24)
WHITE = (255, 255, 255)


def grey(c):
    level = int(0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2])
    level = 96 + level * 112 // 255
    return (level, level, level)


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def grown(shape, d):
    offsets = [(dx * d, dy * d) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
    return lambda x, y: any(shape(x + ox, y + oy) for ox, oy in offsets)


def plus(cx, cy, arm, half):
    return union(box(cx - arm, cy - half, cx + arm, cy + half), box(cx - half, cy - arm, cx + half, cy + arm))


def cross(cx, cy, arm, half):
    def hit(x, y):
        u, v = x - cx, y - cy
        return max(abs(u), abs(v)) <= arm and (abs(u - v) <= half * 1.42 or abs(u + v) <= half * 1.42)
    return hit


KEY = [
    (box(1, 2, 2, 14), CELL),
    (box(12, 2, 13, 14), CELL),
    (disc(6.5, 7.5, 3.6), BLACK),
]
TWEEN = [
    (disc(3, 6.5, 2.3), BLACK),
    (disc(13, 6.5, 2.3), BLACK),
    (box(5.5, 6, 7, 7), BLACK),
    (box(8, 6, 9.5, 7), BLACK),
    (box(10, 6, 10.8, 7), BLACK),
]
ADD = plus(12, 12, 3.6, 1.1)
DELETE = cross(12, 12, 3.2, 1.0)


def layers(symbol, badge, badge_colour, greyed):
    out = [(s, grey(c) if greyed else c) for s, c in symbol]
    out.append((grown(badge, 0.9), WHITE))
    out.append((badge, grey(badge_colour) if greyed else badge_colour))
    return out


PICTURES = {
    "keyframe_add": layers(KEY, ADD, BLUE, False),        # 192
    "keyframe_grey": layers(KEY, ADD, BLUE, True),        # 193
    "keyframe_delete": layers(KEY, DELETE, RED, False),   # 198
    "tween_add": layers(TWEEN, ADD, BLUE, False),         # 194
    "tween_grey": layers(TWEEN, ADD, BLUE, True),         # 195
    "tween_delete": layers(TWEEN, DELETE, RED, False),    # 196
}


def render(parts, scale):
    size = 16 * scale
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            x, y = (px + 0.5) / scale, (py + 0.5) / scale
            colour = MAGENTA
            for shape, c in parts:
                if shape(x, y):
                    colour = c
            row += bytes(colour)
        rows.append(bytes(row))
    return size, b"".join(rows)


def png(size, raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "timeline")
    os.makedirs(folder, exist_ok=True)
    for name, parts in PICTURES.items():
        for scale, suffix in ((1, ""), (2, "@2x")):
            size, raw = render(parts, scale)
            with open(os.path.join(folder, name + suffix + ".png"), "wb") as f:
                f.write(png(size, raw))


if __name__ == "__main__":
    main()
