#!/usr/bin/env python3
"""Draws the images of the "Standard" gobo library (data/glyphs/gobo/Standard).

Each gobo is a 128x128 8-bit grey bitmap: white where light passes, black
where the metal blocks it, with a grey ring marking the aperture. Shapes are
sampled 4x4 per pixel, so their edges are smooth. Run from the repository
root; the images are committed, so this only runs when a gobo changes.
"""
import math
import os
import struct
import sys

SIZE = 128
SAMPLES = 4
APERTURE = 0.94
RING = 80


def point_in_polygon(x, y, points):
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def star_points(count, outer, inner, turn):
    points = []
    for k in range(count * 2):
        radius = outer if k % 2 == 0 else inner
        angle = turn + k * math.pi / count
        points.append((radius * math.cos(angle), radius * math.sin(angle)))
    return points


STAR = star_points(5, 0.86, 0.36, -math.pi / 2)
TRIANGLE = [(0.82 * math.cos(a), 0.82 * math.sin(a)) for a in (-math.pi / 2, math.pi / 6, 5 * math.pi / 6)]


def leaves(x, y):
    for k in range(5):
        angle = k * 2 * math.pi / 5 - math.pi / 2
        cx, cy = 0.42 * math.cos(angle), 0.42 * math.sin(angle)
        u = (x - cx) * math.cos(angle) + (y - cy) * math.sin(angle)
        v = -(x - cx) * math.sin(angle) + (y - cy) * math.cos(angle)
        if (u / 0.40) ** 2 + (v / 0.17) ** 2 < 1.0:
            return abs(v) > 0.018
    return False


SHAPES = {
    "OPEN": lambda x, y: True,
    "closed": lambda x, y: False,
    "Bars": lambda x, y: int(math.floor((x + 1.0) * 4.5)) % 2 == 0,
    "Breakup": lambda x, y: math.sin(5.3 * x + 1.3) * math.cos(4.1 * y - 0.7)
    + 0.6 * math.sin(9.0 * x * y + 2.0)
    + 0.3 * math.cos(11.0 * y + 3.0 * x)
    > 0.15,
    "Circles": lambda x, y: int(math.floor(math.hypot(x, y) * 7.0)) % 2 == 0,
    "Dots": lambda x, y: math.hypot(x - 0.36 * round(x / 0.36), y - 0.36 * round(y / 0.36)) < 0.11,
    "Flame": lambda x, y: math.hypot(x, y) < 0.42 + 0.34 * math.sin(7.0 * math.atan2(y, x) + 5.0 * math.hypot(x, y)),
    "Leaves": leaves,
    "Spiral": lambda x, y: (math.atan2(y, x) / (2 * math.pi) + 2.5 * math.hypot(x, y)) % 1.0 < 0.5,
    "Star": lambda x, y: point_in_polygon(x, y, STAR),
    "Triangle": lambda x, y: point_in_polygon(x, y, TRIANGLE),
    "Water": lambda x, y: math.sin(9.0 * y + 1.6 * math.sin(5.0 * x)) > 0.0,
}


def render(shape):
    pixels = bytearray(SIZE * SIZE)
    for row in range(SIZE):
        for column in range(SIZE):
            light = 0
            ring = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = ((column + (sx + 0.5) / SAMPLES) / SIZE) * 2.0 - 1.0
                    y = ((row + (sy + 0.5) / SAMPLES) / SIZE) * 2.0 - 1.0
                    r = math.hypot(x, y)
                    if r < APERTURE:
                        light += 1 if shape(x, y) else 0
                    elif r < APERTURE + 0.04:
                        ring += 1
            samples = SAMPLES * SAMPLES
            pixels[row * SIZE + column] = min(255, (light * 255 + ring * RING) // samples)
    return pixels


def write_bmp(path, pixels):
    palette = b"".join(struct.pack("<BBBB", g, g, g, 0) for g in range(256))
    offset = 14 + 40 + len(palette)
    rows = b"".join(bytes(pixels[row * SIZE:(row + 1) * SIZE]) for row in reversed(range(SIZE)))
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 8, 0, len(rows), 2835, 2835, 256, 0)
    with open(path, "wb") as out:
        out.write(header + info + palette + rows)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join("data", "glyphs", "gobo", "Standard")
    os.makedirs(folder, exist_ok=True)
    for name, shape in SHAPES.items():
        write_bmp(os.path.join(folder, name + ".bmp"), render(shape))
    with open(os.path.join(folder, "library.txt"), "w", newline="\n") as out:
        out.write('"Standard_"\n"The gobos of the factory personalities"\n')


if __name__ == "__main__":
    main()
