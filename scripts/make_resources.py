#!/usr/bin/env python3
"""Draws the program's small pictures (pointers, arrow buttons, icon) as PNG files.

The pictures are described pixel by pixel, so they are written by this script rather than by
hand; run it again after changing one. It needs nothing beyond the standard library.
"""
import os
import re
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


# The icon is drawn on a 32-unit grid with every edge on an even unit, so it is crisp wherever one
# unit is half a pixel or more in whole or half steps: 16, 32, 48, 64, 128 and 256 pixels.
ICON_ID = "org.timer555.Timer555"
ICON_SIZES = (16, 32, 48, 64, 128, 256)
DIGIT5 = ["1111", "1000", "1110", "0001", "0001", "1110"]
DARK_RED, RED = "#800000", "#ff0000"
DARK_GREEN, GREEN = "#006400", "#00ff00"


def icon_rects():
    """(x, y, width, height, colour) in grid units, painted in order."""
    rects = [(0, 0, 32, 16, DARK_RED), (0, 16, 32, 16, DARK_GREEN)]
    # 555 in red on the upper band: three digits of 4 x 6 cells, a cell 2 units square.
    for left in (2, 12, 22):
        for r, bits in enumerate(DIGIT5):
            for c, bit in enumerate(bits):
                if bit == "1":
                    rects.append((left + 2 * c, 2 + 2 * r, 2, 2, RED))
    # A square wave on the lower band: low, then high, 2 units thick, edges every 6 units.
    high, low = 18, 28
    level, x = low, 2
    for edge in (6, 12, 18, 24):
        rects.append((x, level, edge + 2 - x, 2, GREEN))
        rects.append((edge, high, 2, low + 2 - high, GREEN))
        level = high if level == low else low
        x = edge
    rects.append((x, level, 30 - x, 2, GREEN))
    return rects


def write_icon_svg(path):
    body = "".join(
        f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{fill}"/>\n'
        for x, y, w, h, fill in icon_rects()
    )
    svg = (
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 32 32"'
        ' shape-rendering="crispEdges">\n'
        "  <title>Timer555</title>\n" + body + "</svg>\n"
    )
    with open(path, "w") as f:
        f.write(svg)


def read_svg_rects(path):
    """The rectangles of an SVG made only of filled <rect> elements, with its view box size."""
    with open(path) as f:
        text = f.read()
    view = [float(v) for v in re.search(r'viewBox="([^"]+)"', text).group(1).split()]
    rects = []
    for m in re.finditer(r"<rect ([^>]*)/>", text):
        attrs = dict(re.findall(r'(\w+)="([^"]*)"', m.group(1)))
        fill = attrs["fill"].lstrip("#")
        rgb = tuple(int(fill[i : i + 2], 16) for i in (0, 2, 4))
        rects.append(tuple(float(attrs[k]) for k in ("x", "y", "width", "height")) + (rgb,))
    return view[2], rects


def rasterise_svg(path, size):
    """Paints the rectangles at size x size pixels, each pixel by the share of it a rectangle
    covers (exact area coverage, so an edge on a pixel boundary stays sharp)."""
    extent, rects = read_svg_rects(path)
    scale = size / extent
    img = [[[0.0, 0.0, 0.0, 0.0] for _ in range(size)] for _ in range(size)]
    for x, y, w, h, rgb in rects:
        x0, y0, x1, y1 = x * scale, y * scale, (x + w) * scale, (y + h) * scale
        for py in range(max(0, int(y0)), min(size, int(-(-y1 // 1)))):
            cy = min(y1, py + 1) - max(y0, py)
            for px in range(max(0, int(x0)), min(size, int(-(-x1 // 1)))):
                a = cy * (min(x1, px + 1) - max(x0, px))
                if a <= 0:
                    continue
                p = img[py][px]
                out_a = a + p[3] * (1 - a)
                for i in range(3):
                    p[i] = (rgb[i] * a + p[i] * p[3] * (1 - a)) / out_a
                p[3] = out_a
    return [[tuple(round(v) for v in p[:3]) + (round(p[3] * 255),) for p in row] for row in img]


def icon():
    """The program icon in two bands: red 555 on dark red above, a green square wave on dark green
    below. The SVG is the source; the PNG sizes are painted from it."""
    base = os.path.join(OUT, "icons", "hicolor")
    svg = os.path.join(base, "scalable", "apps", ICON_ID + ".svg")
    os.makedirs(os.path.dirname(svg), exist_ok=True)
    write_icon_svg(svg)
    for size in ICON_SIZES:
        png = os.path.join(base, f"{size}x{size}", "apps", ICON_ID + ".png")
        os.makedirs(os.path.dirname(png), exist_ok=True)
        write_png(png, size, size, rasterise_svg(svg, size))


if __name__ == "__main__":
    arrows()
    capacitor_cursor()
    resistor_cursor()
    icon()
