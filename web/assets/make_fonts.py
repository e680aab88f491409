#!/usr/bin/env python3
"""The site's fonts: Debian's faces cut down to the characters the pages draw.

It runs under Debian's python3, whose fontTools does the cutting down (fontTools' subsetter, the
tool behind pyftsubset).
"""
import argparse
import os
import subprocess
import sys
import tempfile

# Every character a page may draw: printable ASCII, which holds all of the program's own texts,
# and the few signs that circuit values and tolerances are written with. A face that lacks one of
# the signs simply leaves it out; the fonts test holds every character of the program's texts
# against the cut faces.
SIGNS = "µΩ±°×·–—…"
CHARACTERS = "".join(chr(c) for c in range(0x20, 0x7F)) + SIGNS

# (file in fonts/, family, weight): the faces fonts.css declares.
FACES = (
    ("ComicNeue-Regular.woff2", "Comic Neue", 400),
    ("ComicNeue-Bold.woff2", "Comic Neue", 700),
    ("osifont.woff2", "osifont", 400),
)


def subset(source, target, flavor):
    """Cuts SOURCE down to CHARACTERS with fontTools' subsetter; FLAVOR "woff2" or None (sfnt)."""
    from fontTools import subset as ftsubset

    args = [
        source,
        "--text=" + CHARACTERS,
        "--output-file=" + target,
        "--layout-features=kern,liga",
        "--no-hinting",
        "--desubroutinize",
        "--name-IDs=1,2,3,4,6",
        "--notdef-outline",
        "--drop-tables+=FFTM",
    ]
    if flavor:
        args.append("--flavor=" + flavor)
    ftsubset.main(args)


def make_fonts(out_dir, comic_regular, comic_bold, osifont, woff2_compress):
    os.makedirs(out_dir, exist_ok=True)
    # Comic Neue comes as WOFF2 already.
    subset(comic_regular, os.path.join(out_dir, "ComicNeue-Regular.woff2"), "woff2")
    subset(comic_bold, os.path.join(out_dir, "ComicNeue-Bold.woff2"), "woff2")
    # osifont comes as TrueType: cut it, then compress it with the reference WOFF2 encoder, which
    # writes its output beside its input.
    with tempfile.TemporaryDirectory() as tmp:
        cut = os.path.join(tmp, "osifont.ttf")
        subset(osifont, cut, None)
        done = subprocess.run([woff2_compress, cut], capture_output=True, text=True)
        if done.returncode != 0:
            sys.exit(f"{woff2_compress} failed on {cut}:\n{done.stdout}{done.stderr}")
        os.replace(os.path.join(tmp, "osifont.woff2"), os.path.join(out_dir, "osifont.woff2"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("out_dir", help="the site's fonts/ folder")
    parser.add_argument("comic_regular", help="ComicNeue-Regular.woff2")
    parser.add_argument("comic_bold", help="ComicNeue-Bold.woff2")
    parser.add_argument("osifont", help="osifont.ttf")
    parser.add_argument("woff2_compress", help="the reference WOFF2 encoder")
    args = parser.parse_args()
    make_fonts(args.out_dir, args.comic_regular, args.comic_bold, args.osifont, args.woff2_compress)


if __name__ == "__main__":
    main()
