#!/usr/bin/env python3
"""The site's icons, painted from the desktop icon's SVG by the same rasteriser that paints the
desktop icon's PNG sizes.
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# The icon's sizes in the site: the favicon (crisp at twice its usual 32 pixels), the manifest's
# two sizes, and a maskable one whose picture keeps clear of the corners a launcher may cut away.
ICONS = (("favicon.png", 64), ("icon-192.png", 192), ("icon-512.png", 512))
MASKABLE = ("icon-maskable-512.png", 512)


def make_icons(svg, out_dir):
    sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
    import make_resources as res

    os.makedirs(out_dir, exist_ok=True)
    for name, size in ICONS:
        res.write_png(os.path.join(out_dir, name), size, size, res.rasterise_svg(svg, size))

    # Maskable: a launcher keeps only a centred circle of 80 % of the width. The picture, painted
    # at 10 pixels a grid unit (320 pixels, its lettering and wave within 2 units of its edge),
    # sits in the middle, and its two bands run on to the edges, so the circle holds all of its
    # lettering and wave and the cut-away parts are plain band colour.
    name, size = MASKABLE
    inner = 320
    picture = res.rasterise_svg(svg, inner)
    _, rects = res.read_svg_rects(svg)
    upper, lower = rects[0][4] + (255,), rects[1][4] + (255,)
    offset = (size - inner) // 2
    img = [[upper if y < size // 2 else lower for _ in range(size)] for y in range(size)]
    for y in range(inner):
        img[offset + y][offset : offset + inner] = picture[y]
    res.write_png(os.path.join(out_dir, name), size, size, img)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("svg", help="the program's scalable icon")
    parser.add_argument("out_dir", help="the site's icons/ folder")
    args = parser.parse_args()
    make_icons(args.svg, args.out_dir)


if __name__ == "__main__":
    main()
