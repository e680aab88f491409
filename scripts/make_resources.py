#!/usr/bin/env python3
"""Draws the program's small pictures (pointers, arrow buttons, icon) as PNG files.

The pictures are described pixel by pixel, so they are written by this script rather than by
hand; run it again after changing one. It needs nothing beyond the standard library.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "resources")


def write_png(path, width, height, pixels):
    """pixels: list of rows of (r, g, b, a)."""
    raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def canvas(w, h, fill):
    return [[fill for _ in range(w)] for _ in range(h)]


BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
GREY = (192, 192, 192, 255)
CLEAR = (0, 0, 0, 0)


def arrows():
    """57 x 21: two 26-pixel buttons with a 5-pixel white gap, triangles up and down."""
    img = canvas(57, 21, WHITE)
    for left in (0, 31):
        for y in range(21):
            for x in range(left, left + 26):
                edge = x in (left, left + 25) or y in (0, 20)
                img[y][x] = BLACK if edge else GREY
    # Up: apex (12, 7), base 13 wide on row 13 (columns 6..18).
    for row in range(7, 14):
        half = row - 7
        for x in range(12 - half, 12 + half + 1):
            img[row][x] = BLACK
    # Down: top edge 13 wide on row 7 (columns 37..49), apex (43, 13).
    for row in range(7, 14):
        half = 13 - row
        for x in range(43 - half, 43 + half + 1):
            img[row][x] = BLACK
    write_png(os.path.join(OUT, "images", "arrows.png"), 57, 21, img)


def outlined(points, scale=1):
    """A 32 x 32 pointer (times `scale`): the black figure with a one-pixel white halo (`scale`
    pixels wide), the rest transparent. `points` are pixels of the scaled picture."""
    size = 32 * scale
    img = canvas(size, size, CLEAR)
    for x, y in points:
        for dx in range(-scale, scale + 1):
            for dy in range(-scale, scale + 1):
                if 0 <= x + dx < size and 0 <= y + dy < size and img[y + dy][x + dx] == CLEAR:
                    img[y + dy][x + dx] = WHITE
    for x, y in points:
        img[y][x] = BLACK
    return img


def thick(points, scale):
    """Each pixel as a scale x scale square with the pixel's top-left corner."""
    return {(x + dx, y + dy) for x, y in points for dx in range(scale) for dy in range(scale)}


def write_cursor(name, points_at):
    """The pointer at 32 x 32 and, for screens with two pixels per pixel, at 64 x 64 ("@2x").
    points_at(scale) gives the figure's pixels at that scale; the hot spot stays (15, 15) in the
    small picture's pixels."""
    write_png(os.path.join(OUT, "cursors", name + ".png"), 32, 32, outlined(points_at(1)))
    write_png(os.path.join(OUT, "cursors", name + "@2x.png"), 64, 64, outlined(points_at(2), 2))


def capacitor_cursor():
    """Two vertical plates with horizontal leads; the hot spot (15, 15) lies in the gap."""
    pts = set()
    for x in range(3, 14):
        pts.add((x, 15))
    for x in range(17, 29):
        pts.add((x, 15))
    for y in range(7, 24):
        pts.add((13, y))
        pts.add((14, y))
        pts.add((17, y))
        pts.add((18, y))
    # Every stroke is upright or level: the large picture is the small one with each pixel doubled.
    write_cursor("capacitor", lambda scale: thick({(x * scale, y * scale) for x, y in pts}, scale))


def line(pts, x0, y0, x1, y1):
    dx, dy = abs(x1 - x0), -abs(y1 - y0)
    sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
    err = dx + dy
    while True:
        pts.add((x0, y0))
        if (x0, y0) == (x1, y1):
            break
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            x0 += sx
        if e2 <= dx:
            err += dx
            y0 += sy


def resistor_cursor():
    """A horizontal zig-zag resistor through the hot spot (15, 15)."""
    corners = [(2, 15), (7, 15), (9, 11), (12, 19), (15, 11), (18, 19), (21, 11), (23, 15), (29, 15)]

    def points_at(scale):
        # The zig-zag is drawn anew at each size, so its slopes step by the picture's own pixels.
        pts = set()
        for (x0, y0), (x1, y1) in zip(corners, corners[1:]):
            line(pts, x0 * scale, y0 * scale, x1 * scale, y1 * scale)
        return thick(pts, scale)

    write_cursor("resistor", points_at)


DIGIT5 = ["111", "100", "110", "001", "001", "110"]


def icon():
    """32 x 32 in two bands: red 555 on dark red above, a green square wave on dark green below."""
    dark_red, red = (128, 0, 0, 255), (255, 0, 0, 255)
    dark_green, green = (0, 100, 0, 255), (0, 255, 0, 255)
    img = [[dark_red if y < 16 else dark_green for x in range(32)] for y in range(32)]
    for n, left in enumerate((5, 13, 21)):
        for r, bits in enumerate(DIGIT5):
            for c, bit in enumerate(bits):
                if bit == "1":
                    for sx in range(2):
                        x, y = left + c * 2 + sx, 2 + r * 2
                        img[y][x] = red
                        img[y + 1][x] = red
    high, low = 19, 28
    x = 2
    level = low
    for edge in (4, 10, 16, 22, 28):
        for xx in range(x, edge):
            img[level][xx] = green
        for yy in range(high, low + 1):
            img[yy][edge] = green
        level = high if level == low else low
        x = edge
    for xx in range(x, 30):
        img[level][xx] = green
    write_png(os.path.join(OUT, "icons", "timer555.png"), 32, 32, img)


if __name__ == "__main__":
    arrows()
    capacitor_cursor()
    resistor_cursor()
    icon()
