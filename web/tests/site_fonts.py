#!/usr/bin/env python3
"""The site's cut-down fonts hold every character the Qt-free core can draw.

  site_fonts.py SITE_DIR SOURCE_DIR

Every text the core paints is built from the string and character literals of its sources (the
numbers it writes are ASCII digits, points, signs and unit letters), so each character of those
literals must be in each cut face: a character left out would be drawn in some other face.
"""
import os
import re
import sys
import unittest

from fontTools.ttLib import TTFont

SITE, SOURCE = sys.argv[1], sys.argv[2]
# The libraries whose texts reach a page: everything but the Qt shell and the command-line tool.
CORE_DIRS = ("core", "data", "draw", "raster", "sim", "window")
# Texts of the core that the shells show in their own widgets (the desktop's labels, the page's
# HTML), in the system's faces: the core never paints them.
SHELL_TEXTS = {os.path.join("src", "sim", "SimulationTexts.cpp"),
               os.path.join("src", "sim", "SimulationTexts.h")}
FACES = ("ComicNeue-Regular.woff2", "ComicNeue-Bold.woff2", "osifont.woff2")

SIMPLE_ESCAPES = {"n": 10, "t": 9, "r": 13, "a": 7, "b": 8, "f": 12, "v": 11, "0": 0}


def unescape(body):
    """The bytes of a C++ literal's body (UTF-8 source, escapes decoded)."""
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode()
            i += 1
            continue
        e = body[i + 1]
        if e == "x":
            m = re.match(r"[0-9A-Fa-f]+", body[i + 2 :])
            out.append(int(m.group(0), 16))
            i += 2 + len(m.group(0))
        elif e in "uU":
            n = 4 if e == "u" else 8
            out += chr(int(body[i + 2 : i + 2 + n], 16)).encode()
            i += 2 + n
        elif e in "01234567":
            m = re.match(r"[0-7]{1,3}", body[i + 1 :])
            out.append(int(m.group(0), 8))
            i += 1 + len(m.group(0))
        else:
            out.append(SIMPLE_ESCAPES.get(e, ord(e)))
            i += 2
    return bytes(out)


TOKEN = re.compile(
    r"""//[^\n]*|/\*.*?\*/"""  # comments
    r"""|(?:u8|u|U|L)?R"([^(\s]*)\((.*?)\)\1\""""  # raw strings
    r"""|(?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)\""""  # strings
    r"""|(?:u8|u|U|L)?'((?:[^'\\\n]|\\.)+)'""",  # characters
    re.S,
)


def literal_texts(text):
    """The decoded string and character literals of one C++ source."""
    for m in TOKEN.finditer(text):
        if m.group(2) is not None:
            yield m.group(2)
        elif m.group(3) is not None:
            yield unescape(m.group(3)).decode("utf-8")
        elif m.group(4) is not None:
            yield unescape(m.group(4)).decode("utf-8", errors="replace")


def core_characters():
    """Each printable character of the core's literals, with one place it comes from."""
    seen = {}
    for d in CORE_DIRS:
        for root, _, files in os.walk(os.path.join(SOURCE, "src", d)):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(root, name)
                if os.path.relpath(path, SOURCE) in SHELL_TEXTS:
                    continue
                with open(path, encoding="utf-8") as f:
                    for literal in literal_texts(f.read()):
                        for ch in literal:
                            if ch.isprintable():
                                seen.setdefault(ch, os.path.relpath(path, SOURCE))
    return seen


class CutFonts(unittest.TestCase):
    def test_literal_reader(self):
        # The reader must see through comments and escapes, or it would miss characters.
        src = (
            'x = "a\\"b"; // don\'t "c"\n/* "d" */ y = u8"\\u00b5\\xC2\\xB1"; '
            "z = '\\''; w = R\"(q\"r)\";"
        )
        self.assertEqual(list(literal_texts(src)), ['a"b', "µ±", "'", 'q"r'])

    def test_core_characters_are_in_every_face(self):
        chars = core_characters()
        self.assertIn("5", chars)  # the scan found the core's texts
        for face in FACES:
            with self.subTest(face=face):
                cmap = TTFont(os.path.join(SITE, "fonts", face)).getBestCmap()
                missing = {ch: where for ch, where in chars.items() if ord(ch) not in cmap}
                self.assertEqual(missing, {}, f"characters the core draws, missing from {face}")

    def test_faces_are_cut_down(self):
        # Cut to the pages' characters, each face is a small part of what Debian ships.
        for face in FACES:
            with self.subTest(face=face):
                font = TTFont(os.path.join(SITE, "fonts", face))
                self.assertEqual(font.flavor, "woff2")
                self.assertLess(len(font.getBestCmap()), 120)
                self.assertLess(os.path.getsize(os.path.join(SITE, "fonts", face)), 16 * 1024)

    def test_stylesheet_names_every_face(self):
        # The faces are declared in the page itself, where the build writes the stylesheets.
        with open(os.path.join(SITE, "index.html"), encoding="utf-8") as f:
            css = f.read()
        rules = re.findall(r"@font-face\s*{([^}]*)}", css)
        declared = {
            re.search(r'url\("([^"]+)"\)', r).group(1): (
                re.search(r'font-family:\s*"([^"]+)"', r).group(1),
                re.search(r"font-weight:\s*(\d+)", r).group(1),
                re.search(r"font-display:\s*(\w+)", r).group(1),
            )
            for r in rules
        }
        # The families the core's face table names are those the stylesheet declares.
        with open(os.path.join(SOURCE, "src", "raster", "Faces.cpp"), encoding="utf-8") as f:
            fallbacks = set(re.findall(r'\{"[^"]+", "([^"]+)", \d+\}', f.read()))
        self.assertEqual(fallbacks, {family for family, _, _ in declared.values()})
        self.assertEqual(
            declared,
            {
                "fonts/ComicNeue-Regular.woff2": ("Comic Neue", "400", "block"),
                "fonts/ComicNeue-Bold.woff2": ("Comic Neue", "700", "block"),
                "fonts/osifont.woff2": ("osifont", "400", "block"),
            },
        )


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
