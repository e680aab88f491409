#!/usr/bin/env python3
"""Every file the built site ships is the program's own or covered by an entry of its notices.

  site_notices.py SITE_DIR SOURCE_DIR

The program's own files are those of the page's folder (web/page/, copied to the site's root)
and the ones the build makes from the program's own sources (OWN below). Every other file must
match a pattern of a "Files:" line of the site's NOTICES.txt; a file that matches neither fails
the test with its name, so a new third-party file cannot ship without its notice.
"""
import fnmatch
import json
import os
import re
import sys
import tempfile
import unittest

SITE, SOURCE = sys.argv[1], sys.argv[2]
NOTICES = "NOTICES.txt"

# Made by the build from the program's own sources: the service worker, the manifest, the icons
# and pointer pictures painted from the program's drawings, the notices.
OWN = (
    "sw.js",
    "manifest.webmanifest",
    NOTICES,
    "icons/*.png",
    "cursors/*.png",
)


def shipped_files(site):
    """The site's files as paths relative to its root, sorted."""
    files = []
    for root, _, names in os.walk(site):
        for name in names:
            files.append(os.path.relpath(os.path.join(root, name), site).replace(os.sep, "/"))
    return sorted(files)


def notice_entries(text):
    """[(pattern, the title of the entry whose Files: line names it)] from a notices text; the
    title is the first line after the entry's rule of "=" signs."""
    entries = []
    title = None
    lines = text.splitlines()
    for i, line in enumerate(lines):
        if re.fullmatch(r"=+", line) and i + 1 < len(lines):
            title = lines[i + 1]
        elif line.startswith("Files:"):
            if title is None:
                raise ValueError(f"a Files: line outside any entry: {line}")
            for pattern in line[len("Files:") :].split():
                entries.append((pattern, title))
    return entries


def page_files(source):
    """The page's own files, as the site's root holds them."""
    return sorted(os.listdir(os.path.join(source, "web", "page")))


def uncovered(files, own, entries):
    """The files that neither OWN nor any notice pattern covers."""
    patterns = list(own) + [pattern for pattern, _ in entries]
    return [f for f in files if not any(fnmatch.fnmatchcase(f, p) for p in patterns)]


class Notices(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(os.path.join(SITE, NOTICES), encoding="utf-8") as f:
            cls.text = f.read()
        cls.entries = notice_entries(cls.text)
        cls.own = list(OWN) + page_files(SOURCE)

    def test_every_shipped_file_is_own_or_noticed(self):
        files = shipped_files(SITE)
        self.assertIn("index.html", files)  # the walk found the built site
        self.assertEqual(uncovered(files, self.own, self.entries), [],
                         f"files the site ships that no notice in {NOTICES} covers")

    def test_the_third_party_files_have_their_entries(self):
        # The files of others the site ships today, each under the entries that name it.
        expected = {
            "engine/eecircuit-engine.mjs": {"eecircuit-engine", "emscripten"},
            "engine/spice.wasm": {"eecircuit-engine", "ngspice", "emscripten"},
            "fonts/ComicNeue-Regular.woff2": {"Fonts"},
            "fonts/osifont.woff2": {"Fonts"},
            "timer555.wasm": {"emscripten"},
            "timer555.mjs": {"emscripten"},
            "handoff/handoff.wasm": {"emscripten", "JSON"},
            "handoff/handoff.mjs": {"emscripten"},
        }
        for file, words in expected.items():
            with self.subTest(file=file):
                titles = " / ".join(t for p, t in self.entries if fnmatch.fnmatchcase(file, p))
                for word in words:
                    self.assertIn(word, titles)

    def test_the_simulator_entry_names_the_pinned_version(self):
        # A new version of the simulator's package must come with a look at its notice.
        with open(os.path.join(SOURCE, "web", "package-lock.json"), encoding="utf-8") as f:
            lock = json.load(f)
        version = lock["packages"]["node_modules/eecircuit-engine"]["version"]
        self.assertIn(f"eecircuit-engine {version} ", self.text)

    def test_a_new_unknown_file_fails_with_its_name(self):
        with tempfile.TemporaryDirectory() as site:
            for rel in ("index.html", "engine/eecircuit-engine.mjs", "engine/extra.wasm",
                        "vendor/chart.js", "icons/icon-192.png", "fonts/NewFace.woff2"):
                os.makedirs(os.path.dirname(os.path.join(site, rel)), exist_ok=True)
                open(os.path.join(site, rel), "w").close()
            self.assertEqual(uncovered(shipped_files(site), self.own, self.entries),
                             ["engine/extra.wasm", "fonts/NewFace.woff2", "vendor/chart.js"])

    def test_the_licence_texts_are_whole(self):
        # The build put in each longer licence's full text, and left no mark unreplaced.
        self.assertNotIn("@LICENSE-TEXT", self.text)
        for heading in ("SIL OPEN FONT LICENSE Version 1.1",
                        "GNU LIBRARY GENERAL PUBLIC LICENSE", "GNU LESSER GENERAL PUBLIC LICENSE",
                        "GNU GENERAL PUBLIC LICENSE\n                       Version 2, June 1991",
                        "Mozilla Public License Version 2.0", "Apache License\n"):
            with self.subTest(heading=heading.split("\n")[0]):
                self.assertIn(heading, self.text)

    def test_entries_outside_a_rule_are_refused(self):
        with self.assertRaises(ValueError):
            notice_entries("Files: x.js\n")
        self.assertEqual(notice_entries("===\n1. A\nFiles: a.js b/*\n===\n2. B\nFiles: a.js\n"),
                         [("a.js", "1. A"), ("b/*", "1. A"), ("a.js", "2. B")])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
