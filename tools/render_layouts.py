#!/usr/bin/python3
"""Renders the colour reading of every layout into PNGs through the door's own
code: the render_screen program of a build plays each reading on the scripted
platform with the real card texts, and this draws the screens it leaves.

    tools/render_layouts.py <build directory> [data directory] [output directory]

For each layout file n it writes n-first.png (the first pause), n-middle.png
(half the pauses passed) and n-dealt.png (every card placed). Needs Pillow
and the DejaVu fonts: scripts/install-deps --tools installs them.
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from screen_png import load_dump, render_png  # noqa: E402


def pauses(layout_path):
    """Key presses a reading of the layout waits for: one per position, and one
    for the signifier when the layout has its picture line."""
    with open(layout_path, "rb") as f:
        lines = f.read().decode("latin-1").split("\r\n")
    return int(lines[4]) + (1 if lines[5] else 0)


def main():
    args = [a for a in sys.argv[1:] if a != "--real"]  # the old spelling still works
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    here = os.path.dirname(os.path.abspath(__file__))
    program = os.path.join(args[0], "render_screen")
    data_dir = args[1] if len(args) > 1 else os.path.join(here, "..", "data")
    out_dir = args[2] if len(args) > 2 else os.path.join(here, "..", "build", "art")
    os.makedirs(out_dir, exist_ok=True)
    failures = 0
    for number in range(1, 6):
        keys = pauses(os.path.join(data_dir, f"AUGURY.CL{number}"))
        for stage, passed in (("first", 0), ("middle", keys // 2), ("dealt", keys)):
            dump = os.path.join(out_dir, f"{number}-{stage}.cells")
            result = subprocess.run([program, os.path.abspath(data_dir), str(number), str(passed), dump])
            failures += result.returncode != 0
            if os.path.exists(dump):
                render_png(load_dump(dump), os.path.join(out_dir, f"{number}-{stage}.png"))
                os.remove(dump)
    print(f"{failures} failed runs; pictures in {out_dir}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
