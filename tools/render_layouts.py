#!/usr/bin/python3
"""Renders the layout screens of a colour reading into PNGs and checks the
layout files against the screen geometry.

    tools/render_layouts.py [data directory] [output directory]
    tools/render_layouts.py --real <build directory> [data directory] [output directory]

For each layout file it plays what the door sends: the screen file after a
clear, the question, the title box and the shaded positions, the signifier,
and the cards one by one in the layout's deal order (alternately upright and
reversed), with sample texts in the card panel, the meaning area and the
weekday or month label. It writes <n>-grid.png (ready to deal), <n>-signifier.png
(the signifier shown), <n>-middle.png (half the cards dealt, the next one
highlighted under its card) and <n>-dealt.png (every card placed), plus
screen.png (the screen file alone) and help-<page>.png (the help pages on the
local console), and prints every problem it finds. Exit code 1 on problems.

With --real it plays the readings through the door's own code instead (the
render_screen program of the build, on the scripted platform, with the real
card texts) and writes real-<n>-first.png, real-<n>-middle.png and
real-<n>-dealt.png.
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansi_screen import Screen, load_dump, render_png  # noqa: E402
import subprocess  # noqa: E402

ESC = "\x1b"
CRLF = "\r\n"
SHADE = "\xb0" * 5
MARKS = ["  S  "] + [f"  {d}  " for d in "1234567890"] + ["     "]


def ansi_color(attribute):
    fore = (attribute & 15) + 16 * (attribute // 128)
    back = (attribute // 16) & 7
    blink = bold = ""
    if fore > 15:
        blink, fore = ";5", fore - 16
    if fore > 7:
        bold, fore = ";1", fore - 8
    parts = ""
    if fore > 0 or back > 0:
        parts = ";" + "3034323631353337"[2 * fore:2 * fore + 2] + ";" + "4044424641454347"[2 * back:2 * back + 2]
    return ESC + "[0" + bold + blink + parts + "m"


def locate(row, col):
    return f"{ESC}[{row};{col}H"


class Door:
    """The door's output path, reduced to what the layout screen uses."""

    def __init__(self):
        self.screen = Screen()
        self.draw_status()

    def color_print(self, attribute, newline, text):
        self.screen.feed(ansi_color(attribute) + text + (CRLF if newline else ""))

    def at(self, row, col, colour):
        self.color_print(colour, 0, locate(row, col))

    def clear(self):
        self.screen.feed("\x0c")

    def draw_status(self):
        self.screen.put_direct(24, 1, " ALICE SAMPLE".ljust(40) + "Veilcard!  v1.1".rjust(40), 0x70)
        self.screen.put_direct(25, 1, " Time left: 57 min".ljust(40) + "F8 = end   ".rjust(40), 0x70)

    def press_any_key(self):
        prompt = "Press any key to continue: "
        self.color_print(7, 0, prompt)

    def after_key(self):
        prompt = "Press any key to continue: "
        self.color_print(7, 0, "\r" + " " * len(prompt) + "\r")


def read_lines(path):
    with open(path, "rb") as f:
        data = f.read().decode("latin-1")
    if "\x1a" in data:
        data = data[:data.index("\x1a")]
    problems = []
    if data and not data.endswith("\r\n"):
        problems.append(f"{path}: last line does not end with CR LF")
    bare = data.replace("\r\n", "")
    if "\r" in bare or "\n" in bare:
        problems.append(f"{path}: a line ends with a bare CR or LF")
    lines = data.split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    return lines, problems


class Layout:
    def __init__(self, lines):
        self.title, self.grid, self.highlight, self.placed = lines[0:4]
        self.count = int(lines[4])
        self.pictures = lines[5:6 + self.count]
        self.cards = [None] + [(lines[6 + self.count + 2 * i], lines[7 + self.count + 2 * i])
                               for i in range(self.count)]
        self.length_ok = len(lines) == 3 * self.count + 6


def wrap(text, width):
    text = text.strip()
    if len(text) <= width:
        return text.ljust(width), ""
    p = text[:width + 1].rfind(" ")
    return text[:p].rstrip().ljust(width), text[p + 1:]


SAMPLE_NAMES = ["The Wheel of Fortune", "Queen of Pentacles", "The Star", "Six of Cups",
                "The Hanged Man", "Knight of Swords", "Temperance"]
SAMPLE_DESCRIPTION = ("A woman kneels by a pool under a night sky, pouring water from two "
                      "jugs, one onto the land and one back into the pool. Above her "
                      "shine seven small stars around a great one. Hope, calm and "
                      "renewal after a hard time.")
SAMPLE_MEANINGS = [
    "Hope returns and the way ahead grows clear; trust the quiet help that is offered.",
    "Old worries fade. A patient word from a friend opens a door you thought was closed, "
    "and the season turns in your favour.",
    "Doubt clouds a plain choice. Wait for the light before you act on it.",
]


def deal_order(number, count):
    if number == 2:
        return [c + 7 * r for c in range(1, 8) for r in range(3) if c + 7 * r <= 21]
    if number == 4:
        return [13] + list(range(1, 13))
    return list(range(1, count + 1))


def labels(number, position):
    if number == 3:
        days = ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"]
        return days[(position + 5) % 7]  # today a Saturday: position 1 is Sunday
    if number == 4 and position != 13:
        months = ["January", "February", "March", "April", "May", "June", "July",
                  "August", "September", "October", "November", "December"]
        return f"{months[(position + 11) % 12]} 2027"
    return ""


def show_layout_screen(door, layout, question, shade=True):
    door.clear()
    door.at(1, 1, 0)
    for line in SCREEN_LINES:
        door.color_print(7, 1, line)
    door.at(1, 1, 0)
    door.color_print(14, 1, question.upper())
    box_title = "\xbd " + layout.title + " \xd3"
    column = (52 - len(box_title)) // 2
    door.at(2, column, 0)
    door.color_print(12, 0, "\xbd ")
    door.color_print(15, 0, layout.title)
    door.color_print(12, 0, " \xd3")
    if "Celtic" not in layout.title:
        for i in range(1, layout.count + 1):
            copy = layout.pictures[i]
            for mark in MARKS:
                copy = copy.replace(mark, SHADE)
            door.color_print(0, 1, layout.grid + copy + ESC + "[0m")


def panel(door, name, text, colour_rule, colour_box, left, right, box_bottom):
    door.at(2, 52, 12 if colour_rule == 4 else 7)
    door.color_print(colour_rule, 1, "\xc4" * 25)
    g = (27 - (len(name) + 4)) // 2
    door.at(2, 51 + g, colour_box)
    door.color_print(colour_box, 0, left)
    door.color_print(15, 0, name)
    door.color_print(colour_box, 0, right)
    row = 3
    while text:
        line, text = wrap(text, 25)
        door.at(row, 52, 14)
        row += 1
        door.color_print(14, 1, line)
    if box_bottom[0] == 0:
        box_bottom[0] = row
    if box_bottom[0] > row:
        for r in range(row, box_bottom[0]):
            door.at(r, 52, 14)
            door.color_print(14, 1, " " * 25)
    box_bottom[0] = row


def show_signifier(door, layout, box_bottom):
    door.color_print(0, 1, layout.highlight + layout.pictures[0] + ESC + "[0m")
    name = "Queen of Cups"
    door.at(2, 52, 12)
    door.color_print(4, 1, "\xc4" * 25)
    g = (27 - (len(name) + 4)) // 2
    door.at(2, 51 + g, 4)
    door.color_print(4, 0, "\xbd ")
    door.color_print(15, 0, name)
    door.color_print(4, 0, " \xd3")
    text = ("A fair woman sits on a throne at the edge of the sea, holding a closed "
            "cup. A loving, dreamy and gentle nature.")
    row = 3
    while text:
        line, text = wrap(text, 25)
        door.at(row, 52, 14)
        row += 1
        door.color_print(14, 1, line)
    if box_bottom[0] == 0:
        box_bottom[0] = row
    door.at(23, 2, 7)
    door.color_print(14, 0, "")
    door.press_any_key()


def deal_card(door, layout, position, orientation, k, box_bottom):
    name = SAMPLE_NAMES[k % len(SAMPLE_NAMES)]
    door.at(2, 52, 7)
    door.color_print(14, 1, "\xc4" * 25)
    g = (27 - (len(name) + 4)) // 2
    door.at(2, 51 + g, 14)
    door.color_print(14, 0, "\xb7 ")
    door.color_print(15, 0, name)
    door.color_print(14, 0, " \xd6")
    text = SAMPLE_DESCRIPTION[: 120 + 60 * (k % 3)]
    row = 3
    while text:
        line, text = wrap(text, 25)
        door.at(row, 52, 14)
        row += 1
        door.color_print(14, 1, line)
    if box_bottom[0] == 0:
        box_bottom[0] = row
    if box_bottom[0] > row:
        for r in range(row, box_bottom[0]):
            door.at(r, 52, 14)
            door.color_print(14, 1, " " * 25)
    box_bottom[0] = row
    picture = layout.cards[position][orientation - 1]
    if picture:
        door.color_print(0, 0, layout.placed + picture + ESC + "[0m")
    meaning = SAMPLE_MEANINGS[k % 3]
    row = 19
    while meaning:
        line, meaning = wrap(meaning, 48)
        door.at(row, 2, 7)
        row += 1
        door.color_print(15, 1, line)
    if row == 21:
        door.at(21, 2, 7)
        door.color_print(7, 1, " " * 48)
    elif row == 22:
        door.at(22, 2, 7)
        door.color_print(9, 1, "\xc4" * 48)
    door.at(23, 2, 7)
    door.color_print(14, 0, "")
    door.press_any_key()


def finish_card(door, layout, position, orientation):
    door.color_print(0, 0, layout.grid + layout.pictures[position] + ESC + "[0m")
    picture = layout.cards[position][orientation - 1]
    if picture:
        door.color_print(0, 0, layout.placed + picture + ESC + "[0m")


def show_label(door, label):
    door.at(18, 3, 7)
    door.color_print(4, 0, "\xb7 ")
    door.color_print(15, 0, label)
    door.color_print(4, 0, " \xd6" + "\xc4" * 3)


def footprint(text):
    """Cells a picture text writes into, on an empty screen, with their characters."""
    screen = Screen()
    screen.row, screen.col = 23, 1
    screen.record = True
    screen.feed(text)
    cells = {(r, c): screen.cells[r - 1][c - 1][0] for r, c in screen.writes}
    return cells, screen


# Positions whose boxes are meant to overlap: the Celtic Cross's second card
# lies across the first.
CROSSING = {5: {(1, 2)}}


def check_layout(number, layout, problems):
    name = f"AUGURY.CL{number}"
    expected = {1: 7, 2: 21, 3: 7, 4: 13, 5: 10}[number]
    if layout.count != expected:
        problems.append(f"{name}: {layout.count} positions, the deal needs {expected}")
    if not layout.length_ok:
        problems.append(f"{name}: line count is not 3N+6")
    if (number == 1) != (layout.pictures[0] == ""):
        problems.append(f"{name}: signifier line {'present' if number == 1 else 'missing'}")
    if number == 5 and "Celtic" not in layout.title:
        problems.append(f"{name}: title lacks Celtic")
    if number != 5 and "Celtic" in layout.title:
        problems.append(f"{name}: title contains Celtic")
    boxes = {}
    for i, line in enumerate(layout.pictures):
        if i == 0 and not line:
            continue
        cells, screen = footprint(line)
        boxes[i] = cells
        for (r, c) in cells:
            if not (3 <= r <= 17 and 1 <= c <= 51):
                problems.append(f"{name}: picture line {i} writes at row {r} column {c}")
                break
        if screen.wraps or screen.scrolls:
            problems.append(f"{name}: picture line {i} wraps or scrolls")
        if "\x1a" in line or any(ord(ch) < 32 and ch != ESC for ch in line):
            problems.append(f"{name}: picture line {i} holds a control character")
    for i in boxes:
        for j in boxes:
            if i >= j or (i, j) in CROSSING.get(number, set()):
                continue
            clash = [cell for cell in boxes[i].keys() & boxes[j].keys() if boxes[i][cell] != boxes[j][cell]]
            if clash:
                problems.append(f"{name}: lines {i} and {j} overlap at {sorted(clash)[:3]}")
    for i in range(1, layout.count + 1):
        for o, picture in enumerate(layout.cards[i]):
            cells, _ = footprint(picture)
            outside = cells.keys() - boxes.get(i, {}).keys()
            if outside:
                problems.append(f"{name}: card picture {i}/{o + 1} leaves its box: {sorted(outside)[:3]}")
        if layout.cards[i][0] == layout.cards[i][1]:
            problems.append(f"{name}: upright and reversed pictures of {i} are the same")


def render_layout(number, layout, out_dir, problems):
    question = "Will I find a new job before the summer?"

    def fresh():
        door = Door()
        show_layout_screen(door, layout, question)
        return door

    door = fresh()
    render_png(door.screen, os.path.join(out_dir, f"{number}-grid.png"))
    order = deal_order(number, layout.count)
    stops = {"middle": len(order) // 2, "dealt": len(order)}
    for stage, stop in stops.items():
        door = fresh()
        box_bottom = [0]
        if layout.pictures[0]:
            show_signifier(door, layout, box_bottom)
            if stage == "middle":
                render_png(door.screen, os.path.join(out_dir, f"{number}-signifier.png"))
            door.after_key()
            door.color_print(0, 1, layout.grid + layout.pictures[0] + ESC + "[0m")
        for k, position in enumerate(order):
            orientation = 1 + (k % 2)
            label = labels(number, position)
            if label:
                show_label(door, label)
            door.color_print(0, 0, layout.highlight + layout.pictures[position] + ESC + "[0m")
            deal_card(door, layout, position, orientation, k, box_bottom)
            if k + 1 == stop and stage == "middle":
                break
            door.after_key()
            finish_card(door, layout, position, orientation)
            if k + 1 == stop:
                break
        if door.screen.scrolls or door.screen.wraps or door.screen.status_writes:
            problems.append(f"AUGURY.CL{number}: the {stage} screen scrolled {door.screen.scrolls}, "
                            f"wrapped {door.screen.wraps}, touched status rows {door.screen.status_writes}")
        render_png(door.screen, os.path.join(out_dir, f"{number}-{stage}.png"))
    door = Door()
    door.clear()
    for line in SCREEN_LINES:
        door.color_print(7, 1, line)
    render_png(door.screen, os.path.join(out_dir, "screen.png"))


def check_screen(problems):
    if len(SCREEN_LINES) > 22:
        problems.append("AUGURY.SCR: more than 22 lines; the last line end would scroll the screen")
    door = Door()
    door.clear()
    door.screen.record = True
    for line in SCREEN_LINES:
        door.color_print(7, 1, line)
    s = door.screen
    if s.scrolls or s.wraps or s.status_writes:
        problems.append(f"AUGURY.SCR scrolls {s.scrolls}, wraps {s.wraps}, touches status rows {s.status_writes}")


def render_help(out_dir, problems):
    lines, more = read_lines(os.path.join(DATA, "AUGURY.HLP"))
    problems += more
    for i, line in enumerate(lines, start=1):
        if len(line) > 79:
            problems.append(f"AUGURY.HLP line {i} is {len(line)} columns long")
        if any(ord(ch) < 32 or ord(ch) > 126 for ch in line):
            problems.append(f"AUGURY.HLP line {i} holds a character outside plain text")
    pages = [lines[i:i + 23] for i in range(0, len(lines), 23)]
    for n, page in enumerate(pages, start=1):
        screen = Screen()
        screen.feed("".join(line + CRLF for line in page))
        if n == len(pages):
            screen.feed(CRLF + "Would you like to enter program in LOCAL mode? (y/N): N")
        else:
            screen.feed("Press any key to continue: ")
        render_png(screen, os.path.join(out_dir, f"help-{n}.png"))


def render_real(build_dir, data_dir, out_dir):
    program = os.path.join(build_dir, "render_screen")
    failures = 0
    for number in range(1, 6):
        lines, _ = read_lines(os.path.join(data_dir, f"AUGURY.CL{number}"))
        pauses = int(lines[4]) + (1 if lines[5] else 0)
        for stage, keys in (("first", 0), ("middle", pauses // 2), ("dealt", pauses)):
            dump = os.path.join(out_dir, f"real-{number}-{stage}.cells")
            result = subprocess.run([program, os.path.abspath(data_dir), str(number), str(keys), dump])
            failures += result.returncode != 0
            render_png(load_dump(dump), os.path.join(out_dir, f"real-{number}-{stage}.png"))
            os.remove(dump)
    print(f"{failures} failed runs; pictures in {out_dir}")
    return 1 if failures else 0


def main():
    global DATA, SCREEN_LINES
    here = os.path.dirname(os.path.abspath(__file__))
    if len(sys.argv) > 2 and sys.argv[1] == "--real":
        data_dir = sys.argv[3] if len(sys.argv) > 3 else os.path.join(here, "..", "data")
        out_dir = sys.argv[4] if len(sys.argv) > 4 else os.path.join(here, "..", "build", "art")
        os.makedirs(out_dir, exist_ok=True)
        return render_real(sys.argv[2], data_dir, out_dir)
    DATA = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data")
    out_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "build", "art")
    os.makedirs(out_dir, exist_ok=True)
    problems = []
    SCREEN_LINES, more = read_lines(os.path.join(DATA, "AUGURY.SCR"))
    problems += more
    check_screen(problems)
    for number in range(1, 6):
        lines, more = read_lines(os.path.join(DATA, f"AUGURY.CL{number}"))
        problems += more
        layout = Layout(lines)
        check_layout(number, layout, problems)
        render_layout(number, layout, out_dir, problems)
    render_help(out_dir, problems)
    for p in problems:
        print(p)
    print(f"{len(problems)} problems; pictures in {out_dir}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
