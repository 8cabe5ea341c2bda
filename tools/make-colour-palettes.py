#!/usr/bin/env python3
"""Writes data/colours/palettes.xml: the colour tables that images without
one of their own take their colours from (2, 4, 16 and 256 entries). Run from
the repository root; the file is committed."""
import os
import sys


def palettes():
    mono = [(0, 0, 0), (255, 255, 255)]
    four = [(0, 0, 0), (0, 255, 255), (255, 0, 255), (255, 255, 255)]
    sixteen = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
               (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
               (255, 0, 255), (0, 255, 255), (255, 255, 255)]
    # A 6x6x6 colour cube followed by 40 greys between its black and white.
    full = [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
    full += [(round(255 * (i + 1) / 41),) * 3 for i in range(40)]
    return [("Mono", mono), ("Four Colours", four), ("Sixteen Colours", sixteen), ("Full Colour", full)]


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join("data", "colours", "palettes.xml")
    lines = ['<?xml version="1.0" encoding="UTF-8" standalone="no" ?>', "<show>", "    <libraries>"]
    for label, colours in palettes():
        assert len(colours) in (2, 4, 16, 256)
        lines.append('        <library label="%s" palette="true">' % label)
        for index, (r, g, b) in enumerate(colours):
            lines.append('            <colour label="Entry %03i">#%02X%02X%02X</colour>' % (index, r, g, b))
        lines.append("        </library>")
    lines += ["    </libraries>", "</show>", ""]
    with open(path, "w", newline="\n") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    main()
