#!/usr/bin/python3
"""Draws the built-in board pictures (run by hand; the output is committed):
data/panel/BuiltInPanel.gif, and BuiltInPanelON1.gif and BuiltInPanelON2.gif, the
same face lit from behind for the two backlight levels.

A 596 x 244, 256-colour picture of the printed front plate of the fare board: a light
grey bevelled frame around a white plate, the dark window behind the stop-name strip,
the printed words 整理券, 運, 賃 and まで, and the grey windows of the forty fare cells
(which the cells cover exactly), with the ticket-number rows between them.

Usage: tools/make_panel.py [output folder]
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

WIDTH, HEIGHT = 596, 244
GOTHIC = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
PGOTHIC = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"

FACE = {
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
}
INK = (28, 28, 30)

# How far each picture's face is lifted towards white (the printed ink stays dark):
# none for the unlit picture, more for each backlight level.
PICTURES = [("BuiltInPanel.gif", 0.0), ("BuiltInPanelON1.gif", 0.3), ("BuiltInPanelON2.gif", 0.55)]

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


def bevel(draw, box, light, shadow, width):
    """A raised edge: light along the top and left, shadow along the bottom and right."""
    x0, y0, x1, y1 = box
    for i in range(width):
        draw.line([(x0 + i, y1 - i), (x0 + i, y0 + i), (x1 - i, y0 + i)], fill=light)
        draw.line([(x0 + i + 1, y1 - i), (x1 - i, y1 - i), (x1 - i, y0 + i + 1)], fill=shadow)


def lifted(lift):
    """The face colours lifted towards white by the fraction lift."""
    return {name: tuple(round(v + (255 - v) * lift) for v in colour) for name, colour in FACE.items()}


def draw_frame(draw, c):
    FRAME, FRAME_LIGHT, FRAME_SHADOW = c["FRAME"], c["FRAME_LIGHT"], c["FRAME_SHADOW"]
    FRAME_EDGE, PLATE, PLATE_EDGE = c["FRAME_EDGE"], c["PLATE"], c["PLATE_EDGE"]
    draw.rectangle([0, 0, WIDTH - 1, HEIGHT - 1], fill=FRAME)
    draw.rectangle([0, 0, WIDTH - 1, HEIGHT - 1], outline=FRAME_EDGE)
    bevel(draw, (1, 1, WIDTH - 2, HEIGHT - 2), FRAME_LIGHT, FRAME_SHADOW, 2)
    # The plate sits a little lower than the frame: shadow above and left, light below.
    x0, y0, x1, y1 = PLATE_BOX
    bevel(draw, (x0 - 2, y0 - 2, x1 + 2, y1 + 2), FRAME_SHADOW, FRAME_LIGHT, 1)
    draw.rectangle([x0 - 1, y0 - 1, x1 + 1, y1 + 1], outline=PLATE_EDGE)
    draw.rectangle(PLATE_BOX, fill=PLATE)


def draw_windows(draw, c):
    x0, y0, x1, y1 = STRIP_BOX
    draw.rectangle([x0, y0, x1, y1], fill=c["STRIP"])
    draw.rectangle([x0, y0, x1, y1], outline=c["STRIP_EDGE"])
    for (top, bottom), cell_top in zip(WINDOW_Y, CELL_TOP):
        for (left, right), cell_left in zip(WINDOW_X, CELL_LEFT):
            draw.rectangle([left, top, right, bottom], fill=c["WINDOW"])
            # The edge along the window's top and left, kept inside the cell.
            edge_top = max(top - 1, cell_top)
            edge_bottom = min(bottom + 1, cell_top + CELL_H - 1)
            edge_right = min(right + 1, cell_left + CELL_W - 1)
            draw.line([(left - 1, edge_bottom), (left - 1, edge_top), (edge_right, edge_top)],
                      fill=c["WINDOW_EDGE"])


def centred(draw, text, font, centre_x, top, stroke=0):
    box = draw.textbbox((0, 0), text, font=font, stroke_width=stroke)
    width = box[2] - box[0]
    draw.text((centre_x - width / 2 - box[0], top - box[1]), text, font=font, fill=INK,
              stroke_width=stroke, stroke_fill=INK)


def draw_words(draw):
    small = ImageFont.truetype(PGOTHIC, 14)
    large = ImageFont.truetype(GOTHIC, 42)
    middle = ImageFont.truetype(PGOTHIC, 17)
    column = 98  # centre of the space between the strip and the grid
    centred(draw, "整理券", small, column, 31)
    centred(draw, "運", large, column, 66)
    centred(draw, "賃", large, column, 128)
    centred(draw, "まで", middle, column, 201)
    # A thin printed rule between the words and the grid.
    draw.line([(column - 22, 54), (column + 22, 54)], fill=INK)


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
    for name, lift in PICTURES:
        colours = lifted(lift)
        image = Image.new("RGB", (WIDTH, HEIGHT))
        draw = ImageDraw.Draw(image)
        draw_frame(draw, colours)
        draw_windows(draw, colours)
        draw_words(draw)
        to_palette(image).save(os.path.join(folder, name), format="GIF")


if __name__ == "__main__":
    main()
