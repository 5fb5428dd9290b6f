#!/usr/bin/env python3
"""Draws the library's 48 x 48 sound picture (a loudspeaker with sound waves) and writes
it as an uncompressed 24-bit BMP to resources/templates/BMP_140.bmp, where the build
embeds it as bitmap 140.

    python3 resources/pictures/make_sound_picture.py
"""
import math
import os
import struct

SIZE = 48
BACKGROUND = (255, 255, 255)
SPEAKER = (64, 64, 72)
WAVE = (40, 110, 210)


def inside_polygon(x, y, points):
    hit = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def pixel(x, y):
    # Sample at the pixel centre.
    px, py = x + 0.5, y + 0.5
    body = [(8, 18), (15, 18), (25, 9), (25, 39), (15, 30), (8, 30)]
    if inside_polygon(px, py, body):
        return SPEAKER
    # Three arcs centred on the speaker's mouth, opening to the right.
    dx, dy = px - 25, py - 24
    r = math.hypot(dx, dy)
    if dx > 0 and abs(math.atan2(dy, dx)) < math.radians(50):
        for radius in (7, 13, 19):
            if abs(r - radius) <= 1.3:
                return WAVE
    return BACKGROUND


def bmp_bytes():
    stride = (SIZE * 3 + 3) // 4 * 4
    rows = []
    for y in range(SIZE - 1, -1, -1):  # bottom-up
        row = bytearray()
        for x in range(SIZE):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (stride - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info))
    return header + info + data


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "templates", "BMP_140.bmp")
    with open(out, "wb") as f:
        f.write(bmp_bytes())


if __name__ == "__main__":
    main()
