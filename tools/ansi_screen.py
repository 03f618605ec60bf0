"""An 80 x 25 PC text screen fed with code page 437 bytes and ANSI sequences,
drawn into a PNG. It behaves like the door's local console: a form feed clears
rows 1-23, a character written in column 80 wraps, and whenever the cursor
lands on row 24 or 25 it goes back to row 23 while rows 1-23 scroll up, so the
status lines never move. Problems that a real terminal would show (scrolling,
wrapping, writes on the status rows) are counted so that checks can report them.
"""

ROWS, COLS = 25, 80
WINDOW_ROWS = 23

# PC colour numbers 0-15 as RGB (the VGA palette).
PALETTE = [
    (0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170),
    (170, 0, 0), (170, 0, 170), (170, 85, 0), (170, 170, 170),
    (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255),
    (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255),
]
# ANSI colour 30-37 / 40-47 order to PC colour numbers.
ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]

ESC = "\x1b"


class Screen:
    def __init__(self):
        self.cells = [[(" ", 7) for _ in range(COLS)] for _ in range(ROWS)]
        self.row, self.col = 1, 1
        self.fore, self.back, self.bold, self.blink = 7, 0, False, False
        self.scrolls = 0
        self.wraps = 0
        self.status_writes = 0
        self.writes = []  # (row, col) of every character written, for checks
        self.record = False
        self._pending = ""

    # -- attributes -------------------------------------------------------
    def attribute(self):
        fg = self.fore + (8 if self.bold else 0)
        return fg + 16 * self.back + (128 if self.blink else 0)

    def _sgr(self, params):
        if not params:
            params = [0]
        for p in params:
            if p == 0:
                self.fore, self.back, self.bold, self.blink = 7, 0, False, False
            elif p == 1:
                self.bold = True
            elif p == 5:
                self.blink = True
            elif 30 <= p <= 37:
                self.fore = ANSI_TO_PC[p - 30]
            elif 40 <= p <= 47:
                self.back = ANSI_TO_PC[p - 40]

    # -- cursor and scrolling --------------------------------------------
    def _settle(self):
        while self.row > WINDOW_ROWS:
            self.row -= 1
            self.scrolls += 1
            attr = self.attribute()
            del self.cells[0]
            self.cells.insert(WINDOW_ROWS - 1, [(" ", attr) for _ in range(COLS)])

    def clear_window(self):
        attr = self.attribute()
        for r in range(WINDOW_ROWS):
            self.cells[r] = [(" ", attr) for _ in range(COLS)]
        self.row, self.col = 1, 1

    def put_direct(self, row, col, text, attr):
        """Writes straight into the screen, like the status-line writer."""
        for i, ch in enumerate(text):
            if col + i <= COLS:
                self.cells[row - 1][col + i - 1] = (ch, attr)

    # -- feeding bytes ----------------------------------------------------
    def feed(self, data):
        """data: a str whose characters are code page 437 bytes (latin-1 view)."""
        text = self._pending + data
        self._pending = ""
        i = 0
        while i < len(text):
            ch = text[i]
            if ch == ESC:
                if i + 1 >= len(text):
                    self._pending = text[i:]
                    return
                if text[i + 1] != "[":
                    i += 1
                    continue
                j = i + 2
                while j < len(text) and not ("@" <= text[j] <= "~"):
                    j += 1
                if j >= len(text):
                    self._pending = text[i:]
                    return
                self._csi(text[i + 2:j], text[j])
                i = j + 1
                continue
            code = ord(ch)
            if code == 12:
                self.clear_window()
            elif code == 13:
                self.col = 1
            elif code == 10:
                self.row += 1
                self._settle()
            elif code == 8:
                self.col = max(1, self.col - 1)
            elif code == 7:
                pass
            else:
                self._put(ch)
            i += 1

    def _csi(self, body, final):
        parts = [p for p in body.split(";")]
        nums = []
        for p in parts:
            try:
                nums.append(int(p))
            except ValueError:
                nums.append(0)
        if final == "m":
            self._sgr(nums if body else [])
        elif final in "Hf":
            row = nums[0] if len(nums) > 0 and nums[0] > 0 else 1
            col = nums[1] if len(nums) > 1 and nums[1] > 0 else 1
            self.row, self.col = min(row, ROWS), min(col, COLS)
            if self.row > WINDOW_ROWS:
                self.status_writes += 1
                self._settle()
        elif final == "D":
            self.col = max(1, self.col - (nums[0] if nums and nums[0] else 1))
        elif final == "C":
            self.col = min(COLS, self.col + (nums[0] if nums and nums[0] else 1))

    def _put(self, ch):
        if self.row > WINDOW_ROWS:
            self.status_writes += 1
        self.cells[self.row - 1][self.col - 1] = (ch, self.attribute())
        if self.record:
            self.writes.append((self.row, self.col))
        self.col += 1
        if self.col > COLS:
            self.wraps += 1
            self.col = 1
            self.row += 1
            self._settle()

    def text_row(self, row):
        return "".join(c for c, _ in self.cells[row - 1])


def load_dump(path):
    """A screen saved by tools/render_screen: 25 x 80 pairs of byte and attribute."""
    with open(path, "rb") as f:
        data = f.read()
    screen = Screen()
    for i in range(ROWS * COLS):
        r, c = divmod(i, COLS)
        screen.cells[r][c] = (chr(data[2 * i]), data[2 * i + 1])
    return screen


# -- drawing ----------------------------------------------------------------
CELL_W, CELL_H = 10, 20

# Box-drawing bytes as line weights (up, down, left, right): 1 single, 2 double.
BOX = {
    0xB3: (1, 1, 0, 0), 0xB4: (1, 1, 1, 0), 0xB5: (1, 1, 2, 0), 0xB6: (2, 2, 1, 0),
    0xB7: (0, 2, 1, 0), 0xB8: (0, 1, 2, 0), 0xB9: (2, 2, 2, 0), 0xBA: (2, 2, 0, 0),
    0xBB: (0, 2, 2, 0), 0xBC: (2, 0, 2, 0), 0xBD: (2, 0, 1, 0), 0xBE: (1, 0, 2, 0),
    0xBF: (0, 1, 1, 0), 0xC0: (1, 0, 0, 1), 0xC1: (1, 0, 1, 1), 0xC2: (0, 1, 1, 1),
    0xC3: (1, 1, 0, 1), 0xC4: (0, 0, 1, 1), 0xC5: (1, 1, 1, 1), 0xC6: (1, 1, 0, 2),
    0xC7: (2, 2, 0, 1), 0xC8: (2, 0, 0, 2), 0xC9: (0, 2, 0, 2), 0xCA: (2, 0, 2, 2),
    0xCB: (0, 2, 2, 2), 0xCC: (2, 2, 0, 2), 0xCD: (0, 0, 2, 2), 0xCE: (2, 2, 2, 2),
    0xCF: (1, 0, 2, 2), 0xD0: (2, 0, 1, 1), 0xD1: (0, 1, 2, 2), 0xD2: (0, 2, 1, 1),
    0xD3: (2, 0, 0, 1), 0xD4: (1, 0, 0, 2), 0xD5: (0, 1, 0, 2), 0xD6: (0, 2, 0, 1),
    0xD7: (2, 2, 1, 1), 0xD8: (1, 1, 2, 2), 0xD9: (1, 0, 1, 0), 0xDA: (0, 1, 0, 1),
}

_CONTROL_GLYPHS = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def glyph(byte):
    if byte < 32:
        return _CONTROL_GLYPHS[byte]
    if byte == 127:
        return "⌂"
    return bytes([byte]).decode("cp437")


def _draw_box(draw, x, y, weights, colour):
    up, down, left, right = weights
    cx, cy = x + CELL_W // 2, y + CELL_H // 2
    d = 2  # half the gap between the strokes of a double line
    x1, y1 = x + CELL_W - 1, y + CELL_H - 1

    def vline(px, ya, yb):
        draw.line([(px, ya), (px, yb)], fill=colour)

    def hline(py, xa, xb):
        draw.line([(xa, py), (xb, py)], fill=colour)

    vert_through = up and down
    horiz_through = left and right
    # Single strokes.
    if up == 1:
        end = cy
        if left == 2 or right == 2:
            end = cy - d if horiz_through else cy + d
        vline(cx, y, end)
    if down == 1:
        start = cy
        if left == 2 or right == 2:
            start = cy + d if horiz_through else cy - d
        vline(cx, start, y1)
    if left == 1:
        end = cx
        if up == 2 or down == 2:
            end = cx - d if vert_through else cx + d
        hline(cy, x, end)
    if right == 1:
        start = cx
        if up == 2 or down == 2:
            start = cx + d if vert_through else cx - d
        hline(cy, start, x1)
    # Double strokes: the stroke on the side of a double crossing line stops at
    # its near stroke, the other one runs on to the far stroke.
    for s in (-1, 1):
        px = cx + s * d
        side, other = (left, right) if s < 0 else (right, left)
        if up == 2:
            if side == 2:
                end = cy - d
            elif other == 2:
                end = cy + d
            elif side or other:
                end = cy - d if horiz_through else cy
            else:
                end = cy if not down else y1
            vline(px, y, end)
        if down == 2:
            if side == 2:
                start = cy + d
            elif other == 2:
                start = cy - d
            elif side or other:
                start = cy + d if horiz_through else cy
            else:
                start = cy
            vline(px, start, y1)
        py = cy + s * d
        side, other = (up, down) if s < 0 else (down, up)
        if left == 2:
            if side == 2:
                end = cx - d
            elif other == 2:
                end = cx + d
            elif side or other:
                end = cx - d if vert_through else cx
            else:
                end = cx if not right else x1
            hline(py, x, end)
        if right == 2:
            if side == 2:
                start = cx + d
            elif other == 2:
                start = cx - d
            elif side or other:
                start = cx + d if vert_through else cx
            else:
                start = cx
            hline(py, start, x1)


def render_png(screen, path, scale=1):
    from PIL import Image, ImageDraw, ImageFont

    font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 16)
    image = Image.new("RGB", (COLS * CELL_W, ROWS * CELL_H), PALETTE[0])
    draw = ImageDraw.Draw(image)
    for r in range(ROWS):
        for c in range(COLS):
            ch, attr = screen.cells[r][c]
            fg, bg = PALETTE[attr & 15], PALETTE[(attr >> 4) & 7]
            x, y = c * CELL_W, r * CELL_H
            draw.rectangle([x, y, x + CELL_W - 1, y + CELL_H - 1], fill=bg)
            byte = ord(ch)
            if byte in BOX:
                _draw_box(draw, x, y, BOX[byte], fg)
            elif byte == 0xDB:
                draw.rectangle([x, y, x + CELL_W - 1, y + CELL_H - 1], fill=fg)
            elif byte == 0xDC:
                draw.rectangle([x, y + CELL_H // 2, x + CELL_W - 1, y + CELL_H - 1], fill=fg)
            elif byte == 0xDF:
                draw.rectangle([x, y, x + CELL_W - 1, y + CELL_H // 2 - 1], fill=fg)
            elif byte == 0xDD:
                draw.rectangle([x, y, x + CELL_W // 2 - 1, y + CELL_H - 1], fill=fg)
            elif byte == 0xDE:
                draw.rectangle([x + CELL_W // 2, y, x + CELL_W - 1, y + CELL_H - 1], fill=fg)
            elif byte in (0xB0, 0xB1, 0xB2):
                for py in range(CELL_H):
                    for px in range(CELL_W):
                        if byte == 0xB1:
                            on = (px + py) % 2 == 0
                        else:
                            sparse = py % 2 == 0 and (px + (py // 2) * 2) % 4 == 0
                            on = sparse if byte == 0xB0 else not sparse
                        if on:
                            draw.point((x + px, y + py), fill=fg)
            elif ch != " ":
                draw.text((x, y + 1), glyph(byte), font=font, fill=fg)
    if scale != 1:
        image = image.resize((image.width * scale, image.height * scale), Image.NEAREST)
    image.save(path)
