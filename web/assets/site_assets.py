#!/usr/bin/env python3
"""Makes the served site's fonts, icons and offline files from Debian's fonts and the desktop icon.

  site_assets.py fonts OUT_DIR COMIC_REGULAR COMIC_BOLD OSIFONT WOFF2_COMPRESS
  site_assets.py icons SVG OUT_DIR
  site_assets.py worker SITE_DIR TEMPLATE
  site_assets.py notices SOURCE TARGET [LICENSES_DIR]
  site_assets.py engine PACKAGE_MJS OUT_DIR
  site_assets.py page SOURCE TARGET HREF=STYLESHEET...

It runs under Debian's python3, whose fontTools does the cutting down (fontTools' subsetter, the
tool behind pyftsubset); the icon is painted by the same rasteriser that paints the desktop
icon's PNG sizes.
"""
import base64
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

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


# Files the page does not need to work, which a first visit should not pay for: the worker keeps
# them when they are first asked for.
ON_DEMAND = ("NOTICES.txt",)
# The first frame's pictures, of which a screen asks for one: the worker keeps the one the page
# showed from the browser's own cache, asking the server nothing, and the other on demand.
SHOWN = ("title.webp", "title@2x.webp")


def site_files(site):
    """The files the worker keeps from its install on: all but the simulator's and those kept on
    demand."""
    return [f for f in all_files(site)
            if not f.startswith(ENGINE_DIR + "/") and f not in ON_DEMAND + SHOWN]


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
    text = text.replace("@VERSION@", files_digest(site, files, text.encode()))
    text = text.replace("@ENGINE_VERSION@", files_digest(site, engine))
    text = text.replace("@FILES@", json.dumps(urls, indent=2))
    text = text.replace("@ON_DEMAND@", json.dumps([f for f in ON_DEMAND if f in all_files(site)]))
    text = text.replace("@SHOWN@", json.dumps([f for f in SHOWN if f in all_files(site)]))
    text = text.replace("@ENGINE_FILES@", json.dumps(engine))
    target = os.path.join(site, "sw.js")
    if os.path.exists(target):
        with open(target, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(target, "w", encoding="utf-8") as f:
        f.write(text)


def make_notices(source, target, licenses="/usr/share/common-licenses"):
    """Writes TARGET from SOURCE with each line `@LICENSE-TEXT NAME@` replaced by the full text
    of the licence NAME from LICENSES (Debian's common licences)."""
    with open(source, encoding="utf-8") as f:
        lines = f.read().splitlines()
    out = []
    for line in lines:
        m = re.fullmatch(r"@LICENSE-TEXT (\S+)@", line)
        if not m:
            out.append(line)
            continue
        path = os.path.join(licenses, m.group(1))
        if not os.path.isfile(path):
            sys.exit(f"{source}: no text of the licence {m.group(1)} in {licenses}")
        with open(path, encoding="utf-8") as f:
            text = f.read().strip("\n")
        out += ["-" * 98, f"{m.group(1)}: the full text", "-" * 98, "", text]
    os.makedirs(os.path.dirname(target) or ".", exist_ok=True)
    with open(target, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


# The simulator's WebAssembly as the package embeds it: a base64 data URL, in two identical copies
# (one for browsers, one for node).
ENGINE_WASM_URL = re.compile(r"data:application/wasm;base64,([A-Za-z0-9+/=]+)")
ENGINE_WASM = "spice.wasm"


# The model cards the package writes into ngspice's file system at start (MOS transistors of
# integrated-circuit processes, 4 MB of its script): the page's decks carry their own models and
# include no file, so the site's copy of the script leaves these writes out. Each is
# `r.FS?.writeFile(NAME, CONTENT)` in the list of writes after the start of the module, CONTENT a
# string literal, or the GF180 library's text (the variable `a`) alone or followed by a literal.
ENGINE_MODEL_CARDS = frozenset(
    ["/modelcard." + name for name in (
        "FreePDK45", "PDK15", "ptmLP", "ptmHP", "ptm", "skywater", "CMOS90", "GF180",
        "GF180.typical", "GF180.ff", "GF180.ss", "GF180.fs", "GF180.sf", "GF180.statistical")]
    + ["/sm141064.ngspice"])
JS_STRING = r'"[^"\\\n]*(?:\\.[^"\\\n]*)*"'
ENGINE_CARD_WRITE = re.compile(
    r', r\.FS\?\.writeFile\("(/[^"]+)", (?:' + JS_STRING + r'|a(?: \+ ' + JS_STRING + r')?)\)')
# The GF180 library's text, only ever written into those files.
ENGINE_GF180_TEXT = re.compile(r'(//#region src/models/gf180/gf180\.ts\nvar a = )' + JS_STRING)
# Changes to the package's script, each made where its text is found exactly once:
ENGINE_CHANGES = (
    # Its loop reads each run's raw file twice over, the second reading the same as the first:
    # the site's copy reads it once.
    ("this.results = i(this.dataRaw), this.results = i(this.dataRaw)",
     "this.results = i(this.dataRaw)"),
    # The process clock (clock_gettime), which ngspice reads some twenty times a time step for
    # its account of the time each part of a run takes: 24,000 calls into JavaScript for a run
    # of the page's deck, each asking the browser for the time (performance.now) and building a
    # BigInt. The site's copy asks the browser once in 32 readings and gives the last time in
    # between, so the clock still moves on and never goes back; it writes the nanoseconds as two
    # 32-bit halves. The wall clock (id 0) is read each time as before.
    ("""\tfunction St(e, t, n) {
\t\tif (t = U(t), !xt(e)) return 28;
\t\tvar r;
\t\tif (e === 0) r = yt();
\t\telse if (bt) r = vt();
\t\telse return 52;
\t\tvar i = Math.round(r * 1e3 * 1e3);
\t\treturn I[n >> 3] = BigInt(i), 0;
\t}""",
     """\tvar St_reads = 0, St_last = 0;
\tfunction St(e, t, n) {
\t\tif (!xt(e)) return 28;
\t\tvar r;
\t\tif (e === 0) r = yt();
\t\telse if (bt) r = St_reads++ % 32 ? St_last : St_last = vt();
\t\telse return 52;
\t\tvar i = Math.round(r * 1e3 * 1e3);
\t\treturn F[n >> 2] = i % 4294967296, F[n + 4 >> 2] = Math.floor(i / 4294967296), 0;
\t}"""),
)


def trim_engine(text, source):
    """TEXT, the package's script, without the model cards and with ENGINE_CHANGES; exits naming
    SOURCE when the script is not the one these changes were made for."""
    dropped = []

    def drop(write):
        if write.group(1) not in ENGINE_MODEL_CARDS:
            return write.group(0)
        dropped.append(write.group(1))
        return ""

    text = ENGINE_CARD_WRITE.sub(drop, text)
    if sorted(dropped) != sorted(ENGINE_MODEL_CARDS):
        sys.exit(f"{source}: expected the writes of the model cards {sorted(ENGINE_MODEL_CARDS)}, "
                 f"found {sorted(dropped)}; look at the package again")
    text, gf180 = ENGINE_GF180_TEXT.subn(r'\1""', text)
    if gf180 != 1 or "sm141064" in text or "modelcard" in text:
        sys.exit(f"{source}: expected the GF180 library's text once ({gf180}) and no model card "
                 "left after the writes; look at the package again")
    for old, new in ENGINE_CHANGES:
        if text.count(old) != 1:
            sys.exit(f"{source}: expected once, found {text.count(old)} times:\n{old}\nlook at "
                     "the package again")
        text = text.replace(old, new)
    return text


def make_engine(package_mjs, out_dir):
    """Writes OUT_DIR/eecircuit-engine.mjs and OUT_DIR/spice.wasm from the package's module: the
    same script with its embedded WebAssembly as a file beside it, which the script's own loader
    then fetches (a relative URL is what its loader resolves against the module's address). A
    browser compiles the binary while it arrives and keeps the compiled code, where the data
    URL costs it the decoding of 8 MB of base64 and a compile without streaming, twice as long."""
    with open(package_mjs, encoding="utf-8") as f:
        text = f.read()
    payloads = {m.group(1) for m in ENGINE_WASM_URL.finditer(text)}
    copies = len(ENGINE_WASM_URL.findall(text))
    if copies != 2 or len(payloads) != 1:
        sys.exit(f"{package_mjs}: expected two identical embedded WebAssembly binaries, found "
                 f"{copies} copies of {len(payloads)} different ones; look at the package again")

    binary = base64.b64decode(payloads.pop(), validate=True)
    if binary[:4] != b"\0asm":
        sys.exit(f"{package_mjs}: the embedded data is not WebAssembly")
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, ENGINE_WASM), "wb") as f:
        f.write(binary)
    with open(os.path.join(out_dir, os.path.basename(package_mjs)), "w", encoding="utf-8") as f:
        f.write(trim_engine(ENGINE_WASM_URL.sub(ENGINE_WASM, text), package_mjs))


# A stylesheet the page links in its head: `<link rel="stylesheet" href="HREF">` on a line of its
# own.
STYLESHEET_LINK = '<link rel="stylesheet" href="{}">\n'
CSS_URL = re.compile(r'url\("([^":/]+)"\)')


def make_page(source, target, *stylesheets):
    """Writes the page TARGET from SOURCE with each stylesheet it links (HREF=FILE, FILE the
    stylesheet HREF names) written into the page itself: a linked stylesheet is a request that the
    page's first frame waits for. The stylesheet's own relative addresses are made relative to the
    page."""
    with open(source, encoding="utf-8") as f:
        text = f.read()
    for pair in stylesheets:
        href, _, file = pair.partition("=")
        link = STYLESHEET_LINK.format(href)
        if text.count(link) != 1:
            sys.exit(f"{source} links {href} {text.count(link)} times, not once")
        with open(file, encoding="utf-8") as f:
            css = f.read()
        folder = os.path.dirname(href)
        if folder:
            css = CSS_URL.sub(lambda m: f'url("{folder}/{m.group(1)}")', css)
        text = text.replace(link, f"<style>\n{css}</style>\n")
    with open(target, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    if len(argv) == 7 and argv[1] == "fonts":
        make_fonts(*argv[2:])
    elif len(argv) == 4 and argv[1] == "icons":
        make_icons(*argv[2:])
    elif len(argv) == 4 and argv[1] == "worker":
        make_worker(*argv[2:])
    elif len(argv) in (4, 5) and argv[1] == "notices":
        make_notices(*argv[2:])
    elif len(argv) == 4 and argv[1] == "engine":
        make_engine(*argv[2:])
    elif len(argv) >= 4 and argv[1] == "page":
        make_page(*argv[2:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
