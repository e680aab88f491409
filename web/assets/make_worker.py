#!/usr/bin/env python3
"""The site's service worker: its template with every file of the site and a version made from
their names and contents.
"""
import argparse
import hashlib
import json
import os

# The simulator's folder: 20 MB the page's start does without, so the worker caches it once the
# window is up or when it is first asked for, in a cache of its own that outlives new builds of the
# rest.
ENGINE_DIR = "engine"


def all_files(site):
    """Every file of the site as a URL relative to its root, sorted; the worker is not one."""
    files = []
    for root, dirs, names in os.walk(site):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for name in names:
            rel = os.path.relpath(os.path.join(root, name), site).replace(os.sep, "/")
            if not name.startswith(".") and rel != "sw.js":
                files.append(rel)
    return sorted(files)


# The writer of the KiCad schematic and the BOMs, which the page fetches once its window is up or
# when a save first needs it: the worker keeps it in the build's cache then.
HANDOFF_DIR = "handoff"

# Files the page does not need to work, which a first visit should not pay for: the worker keeps
# them when they are first asked for.
ON_DEMAND = ("NOTICES.txt",)
# The first frame's pictures, of which a screen asks for one: the worker keeps the one the page
# showed from the browser's own cache, asking the server nothing, and the other on demand.
SHOWN = ("title.webp", "title@2x.webp")


def site_files(site):
    """The files the worker keeps from its install on: all but the simulator's, the hand-off
    module's and those kept on demand."""
    return [f for f in all_files(site)
            if not f.startswith((ENGINE_DIR + "/", HANDOFF_DIR + "/"))
            and f not in ON_DEMAND + SHOWN]


def files_digest(site, files, seed=b""):
    """16 hex digits from the names and contents of FILES (and SEED)."""
    digest = hashlib.sha256(seed)
    for rel in files:
        digest.update(rel.encode() + b"\0")
        with open(os.path.join(site, rel), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    return digest.hexdigest()[:16]


def make_worker(site, template):
    """Writes SITE/sw.js from TEMPLATE with the site's files and a version made from their names
    and contents; leaves it alone when nothing changed, so the browser keeps its cache."""
    files = site_files(site)
    engine = [f for f in all_files(site) if f.startswith(ENGINE_DIR + "/")]
    with open(template, encoding="utf-8") as f:
        text = f.read()
    # The page is asked for by its folder as well as by name.
    urls = (["./"] if "index.html" in files else []) + files
    handoff = [f for f in all_files(site) if f.startswith(HANDOFF_DIR + "/")]
    text = text.replace("@VERSION@", files_digest(site, files + handoff, text.encode()))
    text = text.replace("@ENGINE_VERSION@", files_digest(site, engine))
    text = text.replace("@FILES@", json.dumps(urls, indent=2))
    text = text.replace("@ON_DEMAND@", json.dumps([f for f in ON_DEMAND if f in all_files(site)]))
    text = text.replace("@SHOWN@", json.dumps([f for f in SHOWN if f in all_files(site)]))
    text = text.replace("@ENGINE_FILES@", json.dumps(engine))
    text = text.replace("@HANDOFF_FILES@", json.dumps(handoff))
    target = os.path.join(site, "sw.js")
    if os.path.exists(target):
        with open(target, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(target, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("site", help="the site's folder, which gets sw.js")
    parser.add_argument("template", help="the worker's template")
    args = parser.parse_args()
    make_worker(args.site, args.template)


if __name__ == "__main__":
    main()
