#!/usr/bin/env python3
"""Writes the program's Windows icon: one 256 x 256 image at 32 bits per pixel, stored as a
bitmap (not PNG), drawn from the brand mark (a white play triangle over a downward arrow on a
rounded tile of the brand colour), smoothed by 2 x 2 supersampling.

Usage: make_app_icon.py <output.ico>
"""
import struct
import sys

SIZE = 256
SCALE = SIZE / 96.0  # the mark is drawn on a 96-unit grid
TILE = (0x5B, 0x3F, 0xD9)  # brand violet, as red, green, blue
RADIUS = 22 * SCALE
TRIANGLE = [(30, 14), (72, 38), (30, 62)]
STROKES = [((48, 58), (48, 84)), ((36, 72), (48, 84)), ((60, 72), (48, 84))]
HALF_STROKE = 4


def inside_tile(x, y):
    # A square with rounded corners over the whole image.
    cx = min(max(x, RADIUS), SIZE - RADIUS)
    cy = min(max(y, RADIUS), SIZE - RADIUS)
    return (x - cx) ** 2 + (y - cy) ** 2 <= RADIUS ** 2


def inside_triangle(u, v):
    (ax, ay), (bx, by), (cx, cy) = TRIANGLE
    def side(px, py, qx, qy):
        return (qx - px) * (v - py) - (qy - py) * (u - px)
    d1, d2, d3 = side(ax, ay, bx, by), side(bx, by, cx, cy), side(cx, cy, ax, ay)
    return (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0)


def near_stroke(u, v):
    for (ax, ay), (bx, by) in STROKES:
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)))
        px, py = ax + t * dx, ay + t * dy
        if (u - px) ** 2 + (v - py) ** 2 <= HALF_STROKE ** 2:
            return True
    return False


def pixel(x, y):
    samples = 2
    tile = white = 0
    for sy in range(samples):
        for sx in range(samples):
            px = x + (sx + 0.5) / samples
            py = y + (sy + 0.5) / samples
            if not inside_tile(px, py):
                continue
            tile += 1
            u, v = px / SCALE, py / SCALE
            if inside_triangle(u, v) or near_stroke(u, v):
                white += 1
    if tile == 0:
        return (0, 0, 0, 0)
    w = white / tile
    rgb = [round(c * (1 - w) + 255 * w) for c in TILE]
    return (rgb[0], rgb[1], rgb[2], round(255 * tile / (samples * samples)))


def main():
    rows = []
    for y in range(SIZE - 1, -1, -1):  # bitmaps run bottom-up
        row = bytearray()
        for x in range(SIZE):
            r, g, b, a = pixel(x, y)
            row += bytes((b, g, r, a))
        rows.append(bytes(row))
    colour = b"".join(rows)
    mask = bytes((SIZE // 8) * SIZE)  # all shown: the alpha channel decides
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    image = header + colour + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 0, 0, 0, 0, 1, 32, len(image), 6 + 16)
    with open(sys.argv[1], "wb") as out:
        out.write(directory + image)


if __name__ == "__main__":
    main()
