"""An 80 x 25 PC text screen as the door's scripted console leaves it (one code
page 437 byte and one attribute per cell), drawn into a PNG with Pillow.
"""

ROWS, COLS = 25, 80

# PC colour numbers 0-15 as RGB (the VGA palette).
PALETTE = [
    (0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170),
    (170, 0, 0), (170, 0, 170), (170, 85, 0), (170, 170, 170),
    (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255),
    (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255),
]


class Screen:
    """Rows of (character, attribute) cells."""

    def __init__(self):
        self.cells = [[(" ", 7) for _ in range(COLS)] for _ in range(ROWS)]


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


def _axis_strokes(line, near, far, sides, c, across, lo, hi, d):
    """Draws the strokes of a box character along one axis: near and far are
    the weights (0 none, 1 single, 2 double) towards lo and hi, sides the
    weights of the crossing axis, c the cell's centre on this axis and across
    its centre on the other; line(at, a, b) draws from a to b at position at
    across the axis."""
    through = sides[0] and sides[1]
    crossed_double = 2 in sides
    # Single strokes.
    if near == 1:
        end = c
        if crossed_double:
            end = c - d if through else c + d
        line(across, lo, end)
    if far == 1:
        start = c
        if crossed_double:
            start = c + d if through else c - d
        line(across, start, hi)
    # Double strokes: the stroke on the side of a double crossing line stops at
    # its near stroke, the other one runs on to the far stroke.
    for s in (-1, 1):
        at = across + s * d
        side, other = sides if s < 0 else sides[::-1]
        if near == 2:
            if side == 2:
                end = c - d
            elif other == 2:
                end = c + d
            elif side or other:
                end = c - d if through else c
            else:
                end = c if not far else hi
            line(at, lo, end)
        if far == 2:
            if side == 2:
                start = c + d
            elif other == 2:
                start = c - d
            elif side or other:
                start = c + d if through else c
            else:
                start = c
            line(at, start, hi)


def _draw_box(draw, x, y, weights, colour):
    up, down, left, right = weights
    cx, cy = x + CELL_W // 2, y + CELL_H // 2
    d = 2  # half the gap between the strokes of a double line
    x1, y1 = x + CELL_W - 1, y + CELL_H - 1

    def vline(px, ya, yb):
        draw.line([(px, ya), (px, yb)], fill=colour)

    def hline(py, xa, xb):
        draw.line([(xa, py), (xb, py)], fill=colour)

    _axis_strokes(vline, up, down, (left, right), cy, cx, y, y1, d)
    _axis_strokes(hline, left, right, (up, down), cx, cy, x, x1, d)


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
