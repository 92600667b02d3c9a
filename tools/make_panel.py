#!/usr/bin/python3
"""Draws the built-in board pictures (run by hand; the output is committed) into
data/panel: BuiltInPanel.gif, the light plate, and BuiltInPanelDark.gif, the dark plate
of the LED look, each as it looks with the backlight off and lit from behind at the
two backlight levels (BuiltInPanelOFF.gif, BuiltInPanelON1.gif, BuiltInPanelON2.gif,
BuiltInPanelDarkON1.gif, ...). Every picture is also drawn at the larger scales the
board is shown at (BuiltInPanel@3x.png, ...), so that its printing is as crisp there
as the digits.

A 596 x 244, 256-colour picture of the printed front plate of the fare board: a
bevelled frame around the plate, the dark window behind the stop-name strip, the
printed words 整理券, 運, 賃 and まで, and the windows of the forty fare cells (which the
cells cover exactly), with the ticket-number rows between them.

Usage: tools/make_panel.py [output folder]
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

WIDTH, HEIGHT = 596, 244
GOTHIC = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
PGOTHIC = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"

LIGHT = {
    "FRAME": (206, 206, 204),
    "FRAME_LIGHT": (236, 236, 234),
    "FRAME_SHADOW": (160, 160, 158),
    "FRAME_EDGE": (122, 122, 120),
    "PLATE": (255, 255, 255),
    "PLATE_EDGE": (150, 150, 148),
    "STRIP": (62, 62, 64),
    "STRIP_EDGE": (36, 36, 38),
    "WINDOW": (128, 128, 128),
    "WINDOW_EDGE": (104, 104, 104),
    "INK": (28, 28, 30),
}
# The LED look: a black plate in a dark frame, printed in white.
DARK = {
    "FRAME": (64, 64, 66),
    "FRAME_LIGHT": (96, 96, 98),
    "FRAME_SHADOW": (34, 34, 36),
    "FRAME_EDGE": (20, 20, 22),
    "PLATE": (14, 14, 16),
    "PLATE_EDGE": (44, 44, 46),
    "STRIP": (6, 6, 8),
    "STRIP_EDGE": (52, 52, 54),
    "WINDOW": (24, 24, 24),
    "WINDOW_EDGE": (40, 40, 40),
    "INK": (200, 200, 196),
}

# How far each picture's colours are lifted towards white (or, below zero, dimmed
# towards black), for the face and for the printing, so that a lit plate and its
# printing look lit from behind, more for each backlight level. The light plate is
# white already: unlit it is dimmed, and at ON2 it is white again.
PICTURES = [
    ("BuiltInPanel", LIGHT, 0.0, 0.0),
    ("BuiltInPanelOFF", LIGHT, -0.12, 0.0), ("BuiltInPanelON1", LIGHT, -0.06, 0.06), ("BuiltInPanelON2", LIGHT, 0.0, 0.12),
    ("BuiltInPanelDark", DARK, 0.0, 0.0), ("BuiltInPanelDarkON1", DARK, 0.08, 0.55), ("BuiltInPanelDarkON2", DARK, 0.16, 1.0),
]
# The larger scales every picture is drawn at besides the board's own; a scale between
# them is made from the next one up.
SCALES = [2, 3, 4, 6]

# Inclusive pixel ranges of the fare-cell windows and of the strip's window. Each
# window lies inside its 52 x 20 cell (from one pixel right of the cell's left edge
# to its right edge), so that no part of it shows beside a cell; its darker edge is
# drawn only where the cell covers it, alike on every row.
CELL_LEFT = [129, 185, 242, 298, 355, 411, 467, 524]
CELL_TOP = [47, 86, 124, 163, 202]
CELL_W, CELL_H = 52, 20
WINDOW_X = [(left + 1, left + 51) for left in CELL_LEFT]
WINDOW_Y = [(47, 66), (86, 104), (125, 143), (164, 182), (203, 221)]
STRIP_BOX = (32, 27, 66, 219)
PLATE_BOX = (7, 7, WIDTH - 8, HEIGHT - 8)


class Canvas:
    """Drawing in board pixels onto a picture of scale device pixels each."""

    def __init__(self, scale):
        self.scale = scale
        self.image = Image.new("RGB", (WIDTH * scale, HEIGHT * scale))
        self.draw = ImageDraw.Draw(self.image)

    def fill(self, box, colour):
        """The board pixels x0..x1, y0..y1 (inclusive) in one colour."""
        x0, y0, x1, y1 = box
        s = self.scale
        self.draw.rectangle([x0 * s, y0 * s, (x1 + 1) * s - 1, (y1 + 1) * s - 1], fill=colour)

    def outline(self, box, colour):
        x0, y0, x1, y1 = box
        self.fill((x0, y0, x1, y0), colour)
        self.fill((x0, y1, x1, y1), colour)
        self.fill((x0, y0, x0, y1), colour)
        self.fill((x1, y0, x1, y1), colour)

    def text(self, text, face, size, centre_x, top, colour):
        """text of the face at size board pixels, centred on centre_x, its ink from top."""
        s = self.scale
        font = ImageFont.truetype(face, size * s)
        box = self.draw.textbbox((0, 0), text, font=font)
        width = box[2] - box[0]
        self.draw.text((centre_x * s - width / 2 - box[0], top * s - box[1]), text, font=font, fill=colour)


def bevel(canvas, box, light, shadow, width):
    """A raised edge: light along the top and left, shadow along the bottom and right."""
    x0, y0, x1, y1 = box
    for i in range(width):
        canvas.fill((x0 + i, y0 + i, x0 + i, y1 - i), light)
        canvas.fill((x0 + i, y0 + i, x1 - i, y0 + i), light)
        canvas.fill((x0 + i + 1, y1 - i, x1 - i, y1 - i), shadow)
        canvas.fill((x1 - i, y0 + i + 1, x1 - i, y1 - i), shadow)


def lifted(colours, face_lift, ink_lift):
    """The colours lifted towards white, the face by face_lift and the ink by ink_lift
    (a part of the way to white, or below zero a part of the way to black)."""
    def lift(colour, by):
        if by < 0:
            return tuple(round(v * (1 + by)) for v in colour)
        return tuple(round(v + (255 - v) * by) for v in colour)
    return {name: lift(colour, ink_lift if name == "INK" else face_lift) for name, colour in colours.items()}


def draw_frame(canvas, c):
    canvas.fill((0, 0, WIDTH - 1, HEIGHT - 1), c["FRAME"])
    canvas.outline((0, 0, WIDTH - 1, HEIGHT - 1), c["FRAME_EDGE"])
    bevel(canvas, (1, 1, WIDTH - 2, HEIGHT - 2), c["FRAME_LIGHT"], c["FRAME_SHADOW"], 2)
    # The plate sits a little lower than the frame: shadow above and left, light below.
    x0, y0, x1, y1 = PLATE_BOX
    bevel(canvas, (x0 - 2, y0 - 2, x1 + 2, y1 + 2), c["FRAME_SHADOW"], c["FRAME_LIGHT"], 1)
    canvas.outline((x0 - 1, y0 - 1, x1 + 1, y1 + 1), c["PLATE_EDGE"])
    canvas.fill(PLATE_BOX, c["PLATE"])


def draw_windows(canvas, c):
    canvas.fill(STRIP_BOX, c["STRIP"])
    canvas.outline(STRIP_BOX, c["STRIP_EDGE"])
    for (top, bottom), cell_top in zip(WINDOW_Y, CELL_TOP):
        for (left, right), cell_left in zip(WINDOW_X, CELL_LEFT):
            canvas.fill((left, top, right, bottom), c["WINDOW"])
            # The edge along the window's top and left, kept inside the cell.
            edge_top = max(top - 1, cell_top)
            edge_bottom = min(bottom + 1, cell_top + CELL_H - 1)
            edge_right = min(right + 1, cell_left + CELL_W - 1)
            canvas.fill((left - 1, edge_top, left - 1, edge_bottom), c["WINDOW_EDGE"])
            canvas.fill((left - 1, edge_top, edge_right, edge_top), c["WINDOW_EDGE"])


def draw_words(canvas, ink):
    column = 98  # centre of the space between the strip and the grid
    canvas.text("整理券", PGOTHIC, 14, column, 31, ink)
    canvas.text("運", GOTHIC, 42, column, 66, ink)
    canvas.text("賃", GOTHIC, 42, column, 128, ink)
    canvas.text("まで", PGOTHIC, 17, column, 201, ink)
    # A thin printed rule between the words and the grid.
    canvas.fill((column - 22, 54, column + 22, 54), ink)


def to_palette(image):
    """The picture with at most 256 colours, exactly when it has that few."""
    colours = image.getcolors(256)
    if colours is None:
        return image.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    palette = [c for _, c in colours]
    index = {c: i for i, c in enumerate(palette)}
    result = Image.new("P", image.size)
    result.putpalette([v for c in palette for v in c])
    result.putdata([index[p] for p in image.getdata()])
    return result


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "panel")
    os.makedirs(folder, exist_ok=True)
    for stem, face, face_lift, ink_lift in PICTURES:
        colours = lifted(face, face_lift, ink_lift)
        for scale in [1] + SCALES:
            canvas = Canvas(scale)
            draw_frame(canvas, colours)
            draw_windows(canvas, colours)
            draw_words(canvas, colours["INK"])
            picture = to_palette(canvas.image)
            if scale == 1:
                picture.save(os.path.join(folder, stem + ".gif"), format="GIF")
            else:
                picture.save(os.path.join(folder, "{}@{}x.png".format(stem, scale)), format="PNG", optimize=True)


if __name__ == "__main__":
    main()
