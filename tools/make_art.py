#!/usr/bin/python3
"""Writes the door's sample screens: the five layout files AUGURY.CL1-CL5, the
screen AUGURY.SCR shown behind colour readings and the operator's help
AUGURY.HLP. All are code page 437 text with CR LF line ends.

    tools/make_art.py [output directory, default data/]

Screen geometry the files are drawn for (1-based rows and columns): the
question on row 1, the title box on row 2 centred over columns 1-51, the
layout picture in rows 3-17 and columns 2-50, the card panel in columns 52-76
from row 2, the weekday or month label on row 18 from column 3, the meaning
area in rows 19-22 and columns 2-49, the cursor waiting on row 23 column 2,
and the status lines on rows 24-25, which nothing here may touch.
"""

import math
import os
import sys

ESC = "\x1b"
RESET = ESC + "[0m"


def at(row, col):
    return f"{ESC}[{row};{col}H"


def sgr(*codes):
    return ESC + "[" + ";".join(str(c) for c in (0,) + codes) + "m"


# Code page 437 box-drawing and block characters (strings hold bytes as latin-1).
H, V = "\xc4", "\xb3"
TL, TR, BL, BR = "\xda", "\xbf", "\xc0", "\xd9"
T_DOWN, T_UP, T_RIGHT, T_LEFT, CROSS = "\xc2", "\xc1", "\xc3", "\xb4", "\xc5"
DH, DV = "\xcd", "\xba"
DTL, DTR, DBL, DBR = "\xc9", "\xbb", "\xc8", "\xbc"
UPPER, LOWER, FULL = "\xdf", "\xdc", "\xdb"
LIGHT, MEDIUM = "\xb0", "\xb1"
DOT, SMALL_DOT, SQUARE = "\xf9", "\xfa", "\xfe"

# Colours of the picture: a position's box in its normal, highlighted and placed
# states. The boxes carry no colour of their own, so the prefix decides.
GRID_PREFIX = sgr(36)            # cyan boxes, shaded fields before the deal
HIGHLIGHT_PREFIX = sgr(1, 33)    # bright yellow: the position being dealt
PLACED_PREFIX = sgr(1, 37)       # card pictures set their own colours
DECOR = sgr(33)                  # dark gold ornaments between the boxes

PICTURE_ROWS = range(3, 18)
PICTURE_COLS = range(2, 51)


def label3(text):
    """A position label centred in three columns for a box's top border."""
    return text.center(3) if len(text) < 3 else text[:3]


class Box:
    """A position's box, 7 columns by 3 rows, top-left at (row, col). Its label
    sits in the top border; the middle row holds a five-column field that the
    layout screen shades before the deal and a card picture fills afterwards."""

    def __init__(self, row, col, label, field="     ", joins=(False, False)):
        self.row, self.col, self.label, self.field = row, col, label, field
        self.join_left, self.join_right = joins

    def cells(self):
        return {(self.row + r, self.col + c) for r in range(3) for c in range(7)}

    def picture_line(self):
        left_top = T_DOWN if self.join_left else TL
        right_top = T_DOWN if self.join_right else TR
        left_bottom = T_UP if self.join_left else BL
        right_bottom = T_UP if self.join_right else BR
        top = left_top + H + label3(self.label) + H + right_top
        middle = V + self.field + V
        bottom = left_bottom + H * 5 + right_bottom
        return (at(self.row, self.col) + top + at(self.row + 1, self.col) + middle
                + at(self.row + 2, self.col) + bottom)

    def card(self, reversed_card):
        """The card picture: a small gold-and-blue card filling the field. The
        gold band lies at the top of an upright card and at the bottom of a
        reversed one; the marker in the middle points the same way."""
        start = at(self.row + 1, self.col + 1) + CARD_FACE
        if reversed_card:
            return start + LOWER * 2 + CARD_MARK + "v" + CARD_FACE + LOWER * 2
        return start + UPPER * 2 + CARD_MARK + "^" + CARD_FACE + UPPER * 2


CARD_FACE = sgr(1, 33, 44)      # a card: gold on blue
CARD_MARK = sgr(1, 37, 44)      # its white orientation marker


class TallBox(Box):
    """The Celtic Cross's first place: a box of 7 columns by 7 rows, so that the
    crossing card laid over its middle leaves its top and bottom showing."""

    def cells(self):
        return {(self.row + r, self.col + c) for r in range(7) for c in range(7)}

    def picture_line(self):
        out = at(self.row, self.col) + TL + H + label3(self.label) + H + TR
        for r in range(1, 6):
            out += at(self.row + r, self.col) + V + self.field + V
        return out + at(self.row + 6, self.col) + BL + H * 5 + BR

    def card(self, reversed_card):
        rows = ["     "] * 5
        rows[2] = "  " + CARD_MARK + ("v" if reversed_card else "^") + CARD_FACE + "  "
        if reversed_card:
            rows[4] = LOWER * 5
        else:
            rows[0] = UPPER * 5
        out = CARD_FACE
        for r, text in enumerate(rows):
            out += at(self.row + 1 + r, self.col + 1) + text
        return out


class CrossingBox(Box):
    """The card that crosses the first: a box of 13 columns by 3 rows laid over
    the middle of the tall box whose sides stand at columns col+3 and col+9."""

    def cells(self):
        return {(self.row + r, self.col + c) for r in range(3) for c in range(13)}

    def picture_line(self):
        top = TL + H * 2 + T_UP + H + label3(self.label) + H + T_UP + H * 2 + TR
        bottom = BL + H * 2 + T_DOWN + H * 5 + T_DOWN + H * 2 + BR
        return (at(self.row, self.col) + top + at(self.row + 1, self.col) + V + " " * 11 + V
                + at(self.row + 2, self.col) + bottom)

    def card(self, reversed_card):
        """A card lying sideways: its gold end and marker point left when upright."""
        if reversed_card:
            face = " " * 4 + CARD_MARK + ">" + CARD_FACE + " " * 4 + "\xde" + FULL
        else:
            face = FULL + "\xdd" + " " * 4 + CARD_MARK + "<" + CARD_FACE + " " * 4
        return at(self.row + 1, self.col + 1) + CARD_FACE + face


class SignifierBox(Box):
    """The signifier's place: a double-lined box holding the signifier as an
    upright card marked S. The box takes the colour of its prefix (highlighted
    while the signifier is shown, normal afterwards); the card keeps its own
    colours, so it is drawn last. The line is shown only once the signifier is
    chosen, so the card may stand in it from the start."""

    def __init__(self, row, col):
        super().__init__(row, col, "S", field="  S  ")

    def picture_line(self):
        return (at(self.row, self.col) + DTL + DH * 5 + DTR
                + at(self.row + 1, self.col) + DV + self.field + DV
                + at(self.row + 2, self.col) + DBL + DH * 5 + DBR
                + at(self.row + 1, self.col + 1) + CARD_FACE + UPPER * 2 + CARD_MARK + "S"
                + CARD_FACE + UPPER * 2)


def signifier_box(row, col):
    return SignifierBox(row, col)


def decoration(cells, char=SMALL_DOT, colour=DECOR):
    """Ornament cells as one text: a colour, then runs of characters, each run
    placed by a cursor position. Sent last in a picture line so the line's own
    colour (its prefix) has done its work before."""
    out = colour
    for row in sorted({r for r, _ in cells}):
        cols = sorted(c for r, c in cells if r == row)
        start = prev = cols[0]
        for c in cols[1:] + [None]:
            if c is not None and c == prev + 1:
                prev = c
                continue
            out += at(row, start) + char * (prev - start + 1)
            if c is not None:
                start = prev = c
    return out if len(out) > len(colour) else ""


def line_cells(a, b):
    """Screen cells along a straight line between two (row, col) points."""
    (r0, c0), (r1, c1) = a, b
    cells = set()
    if abs(c1 - c0) >= 2 * abs(r1 - r0):
        # Shallow on screen: one cell per column.
        step = 1 if c1 >= c0 else -1
        for c in range(round(c0), round(c1) + step, step):
            t = (c - c0) / (c1 - c0) if c1 != c0 else 0
            cells.add((round(r0 + (r1 - r0) * t), c))
    else:
        step = 1 if r1 >= r0 else -1
        for r in range(round(r0), round(r1) + step, step):
            t = (r - r0) / (r1 - r0) if r1 != r0 else 0
            cells.add((r, round(c0 + (c1 - c0) * t)))
    return cells


class Layout:
    def __init__(self, title, boxes, signifier=None, extras=None):
        self.title = title
        self.boxes = boxes          # position 1..N in order
        self.signifier = signifier  # a Box or None
        self.extras = extras or {}  # position -> text appended to its line

    def lines(self):
        out = [self.title, GRID_PREFIX, HIGHLIGHT_PREFIX, PLACED_PREFIX, str(len(self.boxes))]
        out.append(self.signifier.picture_line() if self.signifier else "")
        for i, box in enumerate(self.boxes, start=1):
            out.append(box.picture_line() + self.extras.get(i, ""))
        for box in self.boxes:
            out.append(box.card(False))
            out.append(box.card(True))
        return out


def free_cells(cells, layout_boxes):
    taken = set()
    for box in layout_boxes:
        taken |= box.cells()
    return {(r, c) for r, c in cells
            if (r, c) not in taken and r in PICTURE_ROWS and c in PICTURE_COLS}


# -- the five layouts -------------------------------------------------------

def horse_shoe():
    boxes = []
    for k in range(7):
        theta = math.radians(180 - 30 * k)
        x = 26 + 21 * math.cos(theta)
        y = 4 + 12 * math.sin(theta)
        boxes.append(Box(round(y) - 1, round(x) - 3, str(k + 1)))
    # The shoe itself: a dotted arc through the boxes.
    arc = set()
    for i in range(0, 1801):
        theta = math.radians(180 - i / 10)
        arc.add((round(4 + 12 * math.sin(theta)), round(26 + 21 * math.cos(theta))))
    shoe = decoration(free_cells(arc, boxes), char=MEDIUM)
    return Layout("Horse Shoe Layout", boxes, extras={1: shoe})


def card_spread_21():
    boxes = []
    left = 5
    for p in range(21):
        row, column = divmod(p, 7)
        boxes.append(Box(7 + 4 * row, left + 6 * column, str(p + 1),
                         joins=(column > 0, column < 6)))
    headers = ["Now", "Home", "Hopes", "Await", "Twist", "Soon", "Later"]
    extras = {}
    for column, word in enumerate(headers):
        col = left + 6 * column + 1 + (5 - len(word)) // 2
        extras[column + 1] = DECOR + at(6, col) + word
    return Layout("21 Card Spread", boxes, signifier_box(3, 23), extras)


def seven_pointed_star():
    centre_row, centre_col = 10, 26
    points = []
    for k in range(7):
        theta = math.radians(-90 + k * 360 / 7)
        points.append((centre_row + 6.2 * math.sin(theta), centre_col + 21 * math.cos(theta)))
    boxes = [Box(round(r) - 1, round(c) - 3, str(k + 1)) for k, (r, c) in enumerate(points)]
    # The star: rays from the signifier in the middle to the seven points.
    cells = set()
    for k in range(7):
        cells |= line_cells((centre_row, centre_col), points[k])
    signifier = signifier_box(centre_row - 1, centre_col - 3)
    ornament = decoration(free_cells(cells, boxes + [signifier]), char=DOT)
    return Layout("7 Pointed Star", boxes, signifier, {1: ornament})


def circular_spread():
    centre_row, centre_col = 10, 26
    boxes = []
    for k in range(1, 13):
        theta = math.radians(30 * k)
        r = centre_row - 6 * math.cos(theta)
        c = centre_col + 21 * math.sin(theta)
        boxes.append(Box(round(r) - 1, round(c) - 3, str(k)))
    boxes.append(Box(centre_row - 1, centre_col + 1, "13"))
    signifier = signifier_box(centre_row - 1, centre_col - 7)
    # The wheel of the year: a dotted ring inside the twelve months.
    ring = set()
    for i in range(720):
        theta = math.radians(i / 2)
        ring.add((round(centre_row - 4 * math.cos(theta)), round(centre_col + 14 * math.sin(theta))))
    ornament = decoration(free_cells(ring, boxes + [signifier]), char=DOT)
    return Layout("Circular Spread", boxes, signifier, {1: ornament})


def celtic_cross():
    c = 15  # left column of the cross's middle
    boxes = [
        TallBox(7, c, "1"),         # covers you
        CrossingBox(9, c - 3, "2"), # crosses you
        Box(3, c, "3"),             # crowns you
        Box(15, c, "4"),            # beneath you
        Box(9, c - 11, "5"),        # behind you
        Box(9, c + 11, "6"),        # before you
        Box(15, 42, "7"),           # yourself
        Box(11, 42, "8"),           # your house
        Box(7, 42, "9"),            # hopes and fears
        Box(3, 42, "10"),           # what will come
    ]
    return Layout("Celtic Cross", boxes, signifier_box(3, c - 11))


LAYOUTS = [horse_shoe, card_spread_21, seven_pointed_star, circular_spread, celtic_cross]


# -- the screen behind colour readings -------------------------------------

def screen_lines():
    """The frame behind a colour reading: double sides and single rules, in the
    red of the title box and the weekday label, around the picture (columns
    2-50, rows 3-17), the card panel (columns 52-76) and the meaning area
    (rows 19-22), with the door's emblem under the panel. Row 1 stays empty
    for the question, and the screen ends on row 22 so that its last line end
    never scrolls."""
    frame = sgr(31)
    lines = [""]
    lines.append(frame + "\xd6" + H * 49 + T_DOWN + H * 25 + "\xb7")
    for _ in range(3, 18):
        lines.append(frame + DV + " " * 49 + V + " " * 25 + DV)
    lines.append(frame + "\xc7" + H * 49 + CROSS + H * 25 + "\xb6")
    stars = sgr(34) + "    " + SMALL_DOT + "   \xf8   " + DOT + "   \xf8   " + SMALL_DOT + "    "
    emblem = [
        stars,
        sgr(1, 35) + "     V E I L C A R D     ",
        sgr(35) + "   the cards are dealt   ",
        stars,
    ]
    for text in emblem:
        assert len(strip_ansi(text)) == 25, strip_ansi(text)
        lines.append(frame + DV + " " * 49 + V + text + frame + DV)
    return lines


def strip_ansi(text):
    out, i = "", 0
    while i < len(text):
        if text[i] == ESC:
            j = i + 2
            while j < len(text) and not ("@" <= text[j] <= "~"):
                j += 1
            i = j + 1
        else:
            out += text[i]
            i += 1
    return out


def help_lines():
    """The help's pages, each filled to the 23 lines the help screen shows at
    a time, so that every page starts at the top. Each page begins with a
    blank line, which is the one that scrolls away when the console keeps its
    bottom rows for status lines; the last page leaves room for the question
    that follows it."""
    lines = []
    for number, page in enumerate(HELP_PAGES, start=1):
        page_lines = [""] + page.strip("\n").split("\n")
        room = 23 if number < len(HELP_PAGES) else 21
        assert len(page_lines) <= room, f"help page {number} has {len(page_lines)} lines"
        assert all(len(line) <= 79 for line in page_lines)
        if number < len(HELP_PAGES):
            page_lines += [""] * (23 - len(page_lines))
        lines += page_lines
    return lines


HELP_PAGES = [
"""
 VEILCARD - tarot readings for your callers
 ==========================================

 Veilcard is a door: the board starts it for one caller, it talks to the
 caller over the board's line while mirroring everything on this screen, and
 it hands the line back with an exit code. Callers type a question about the
 future, choose one of five layouts (Horse Shoe, 21 Card Spread, 7 Pointed
 Star, Circular Spread, Celtic Cross), watch the cards being dealt with their
 meanings, and get a one-line answer. Typed as a question, LIST shows the
 players, STATS the statistics of every reading given, HELP the rules again,
 and QUIT ends the visit.

 Starting the door (the command line)
 ------------------------------------
   veilcard              local start: the first *.CFG file here is read and
   veilcard LOCAL        you type the name of the player at the keyboard
   veilcard NONE         local start logged in as the operator (SYSOPF= and
                         SYSOPL=), no name asked
   veilcard ?            this help, then a local start if you answer Y
   veilcard NODE1.CFG    board start: that configuration file is read, its
                         DOORFILE= names the drop file with the caller
   --check, --watch      test a start; watch a running door (man veilcard)
""",
"""
 The configuration file (KEY=value, key in column 1, in upper case)
 -------------------------------------------------------------------
   SYSOPF=  SYSOPL=   the operator's first and last name
   DOORFILE=          the board's drop file: PCBOARD.SYS, DORINFOn.DEF,
                      CALLINFO.BBS, DOOR.SYS, CHAIN.TXT, UBBS.SYS,
                      SFDOORS.DAT or DOOR32.SYS, with its directory; DIRECT
                      examines the port itself; empty: the player logs in
                      at the keyboard
   MAXTIME=           longest session in minutes (caps the drop file's time)
   KBTIME=            minutes without a key before the call ends (5)
   COMPORT=           port number 1-99, replaces the drop file's port
   COM1= .. COM99=    device of each port number: a path such as /dev/ttyS0,
                      /dev/ttyUSB0 or /dev/pts/3, or STDIO for a caller on
                      the door's standard input and output (the default
                      for a port without its key)
   TELNET=            AUTO (telnet on a TCP socket handed over), YES or NO
   CHARSET=           AUTO (the drop file's set, else the terminal is asked),
                      CP437, UTF8 or ASCII (7-bit stand-ins for any terminal)
   CONSOLE=           AUTO, or NO: no local console even in a terminal
   IRQ=               accepted for old boards, not used
   EXTRA=             one line shown centred on the opening screen
 Every other line is a comment. VEILCARD.CFG shows every key.
""",
"""
 Exit codes (for the board's batch file or script)
 -------------------------------------------------
   0  normal end, F8, or help answered with N
   1  a file or the line's device could not be opened (missing, no
      permission, or held by another program through ten tries); the line
      of --socket or --connect could not be had; a bad option
   2  the drop file is missing, or a DOOR32.SYS is short or damaged
   3  time limit or keyboard inactivity limit reached
   4  the configuration file is missing
   5  this help file (AUGURY.HLP) is missing
   7  the caller's carrier was lost, or the board sent SIGHUP or SIGTERM
   8  a display file is missing
   9  a reading data file is missing or damaged (AUGURY.OVL, AUGURY.CLn,
      AUGURY.STS)
  10  the statistics file could not be created or written
  11  a fault the door did not expect (a program error, memory ran out)
 AUGURY.ERR keeps each problem as the screen showed it; only a lost carrier
 and a time limit are stamped with the time and date. Problems also go to
 standard error when there is no local console or the log cannot be written.
""",
"""
 Files in the door's directory
 -----------------------------
   AUGURY.OVL  card texts          AUGURY.CL1-5  the five layouts
   AUGURY.SCR  colour screen       AUGURY.STS    statistics and players
   AUGURY.Q&A  questions asked     AUGURY.ERR    error log

 Keys for the operator
 ---------------------
   F8   ends the session at once and returns to the board (exit code 0)

 For boards that pass the caller's line on the command line
 ----------------------------------------------------------
   veilcard NODE1.CFG --socket N           the caller is on the inherited
                                           socket descriptor N
   veilcard NODE1.CFG --connect HOST:PORT  the door connects to the port
                                           the board opened for it
"""
]


def write_lines(path, lines):
    data = "".join(line + "\r\n" for line in lines)
    with open(path, "wb") as f:
        f.write(data.encode("latin-1"))


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    os.makedirs(out_dir, exist_ok=True)
    for number, make in enumerate(LAYOUTS, start=1):
        write_lines(os.path.join(out_dir, f"AUGURY.CL{number}"), make().lines())
    write_lines(os.path.join(out_dir, "AUGURY.SCR"), screen_lines())
    write_lines(os.path.join(out_dir, "AUGURY.HLP"), help_lines())


if __name__ == "__main__":
    main()
