#!/usr/bin/env python3
"""The site's third-party notices, with the full texts of the longer licences.
"""
import argparse
import os
import re
import sys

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


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("source", help="the notices with @LICENSE-TEXT NAME@ lines")
    parser.add_argument("target", help="the site's NOTICES.txt")
    parser.add_argument("licenses", nargs="?", default="/usr/share/common-licenses",
                        help="the folder of the licences' texts")
    args = parser.parse_args()
    make_notices(args.source, args.target, args.licenses)


if __name__ == "__main__":
    main()
