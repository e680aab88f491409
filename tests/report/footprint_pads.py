# Prints the pad numbers of each footprint named on the command line ("Library:Name"), one line
# each: the name, then its pads' numbers. Run by Debian's own python3, which has KiCad's module.
import sys

import pcbnew

ROOT = "/usr/share/kicad/footprints"

for name in sys.argv[1:]:
    library, footprint = name.split(":", 1)
    loaded = pcbnew.FootprintLoad(f"{ROOT}/{library}.pretty", footprint)
    if loaded is None:
        print(name, "MISSING")
        continue
    numbers = sorted({pad.GetNumber() for pad in loaded.Pads() if pad.GetNumber()})
    print(name, " ".join(numbers))
