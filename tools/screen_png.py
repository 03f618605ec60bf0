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
