#!/usr/bin/env python3
"""The page's simulator: the npm package's script with its embedded WebAssembly written beside it
as a file, without the model cards the page never reads and with the changes of ENGINE_CHANGES.
"""
import argparse
import base64
import os
import re
import sys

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
# Changes to the package's script, each made where its text is found exactly once: (text,
# replacement, reason).
ENGINE_CHANGES = (
    ("this.results = i(this.dataRaw), this.results = i(this.dataRaw)",
     "this.results = i(this.dataRaw)",
     "Its loop reads each run's raw file twice over, the second reading the same as the first: "
     "the site's copy reads it once."),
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
\t}""",
     "The process clock (clock_gettime), which ngspice reads some twenty times a time step for its "
     "account of the time each part of a run takes: 24,000 calls into JavaScript for a run of the "
     "page's deck, each asking the browser for the time (performance.now) and building a BigInt. "
     "The site's copy asks the browser once in 32 readings and gives the last time in between, so "
     "the clock still moves on and never goes back; it writes the nanoseconds as two 32-bit "
     "halves. The wall clock (id 0) is read each time as before."),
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
    for old, new, reason in ENGINE_CHANGES:
        if text.count(old) != 1:
            sys.exit(f"{source}: expected once, found {text.count(old)} times:\n{old}\nlook at "
                     f"the package again (the change: {reason})")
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


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("package_mjs", help="the package's dist/eecircuit-engine.mjs")
    parser.add_argument("out_dir", help="the site's engine/ folder")
    args = parser.parse_args()
    make_engine(args.package_mjs, args.out_dir)


if __name__ == "__main__":
    main()
