#!/usr/bin/python3
"""Draws the built-in board picture data/panel/BuiltInPanel.gif (run by hand; the
output is committed).

A 596 x 244, 256-colour picture of the printed front plate of the fare board: a light
grey bevelled frame around a white plate, the dark window behind the stop-name strip,
the printed words 整理券, 運, 賃 and まで, and the grey windows of the forty fare cells
(which the cells cover exactly), with the ticket-number rows between them.

Usage: tools/make_panel.py [output file]
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

WIDTH, HEIGHT = 596, 244
GOTHIC = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
PGOTHIC = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"

FRAME = (206, 206, 204)
FRAME_LIGHT = (236, 236, 234)
FRAME_SHADOW = (160, 160, 158)
FRAME_EDGE = (122, 122, 120)
PLATE = (255, 255, 255)
PLATE_EDGE = (150, 150, 148)
INK = (28, 28, 30)
STRIP = (62, 62, 64)
STRIP_EDGE = (36, 36, 38)
WINDOW = (128, 128, 128)
WINDOW_EDGE = (104, 104, 104)

# Inclusive pixel ranges of the fare-cell windows and of the strip's window. Each
# window lies inside its 52-pixel cell (from one pixel right of the cell's left edge
# to its right edge), so that no part of it shows beside a cell.
CELL_LEFT = [129, 185, 242, 298, 355, 411, 467, 524]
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


def draw_frame(draw):
    draw.rectangle([0, 0, WIDTH - 1, HEIGHT - 1], fill=FRAME)
    draw.rectangle([0, 0, WIDTH - 1, HEIGHT - 1], outline=FRAME_EDGE)
    bevel(draw, (1, 1, WIDTH - 2, HEIGHT - 2), FRAME_LIGHT, FRAME_SHADOW, 2)
    # The plate sits a little lower than the frame: shadow above and left, light below.
    x0, y0, x1, y1 = PLATE_BOX
    bevel(draw, (x0 - 2, y0 - 2, x1 + 2, y1 + 2), FRAME_SHADOW, FRAME_LIGHT, 1)
    draw.rectangle([x0 - 1, y0 - 1, x1 + 1, y1 + 1], outline=PLATE_EDGE)
    draw.rectangle(PLATE_BOX, fill=PLATE)


def draw_windows(draw):
    x0, y0, x1, y1 = STRIP_BOX
    draw.rectangle([x0, y0, x1, y1], fill=STRIP)
    draw.rectangle([x0, y0, x1, y1], outline=STRIP_EDGE)
    for top, bottom in WINDOW_Y:
        for left, right in WINDOW_X:
            draw.rectangle([left, top, right, bottom], fill=WINDOW)
            draw.line([(left - 1, bottom + 1), (left - 1, top - 1), (right + 1, top - 1)],
                      fill=WINDOW_EDGE)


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
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "panel",
                                                             "BuiltInPanel.gif")
    image = Image.new("RGB", (WIDTH, HEIGHT))
    draw = ImageDraw.Draw(image)
    draw_frame(draw)
    draw_windows(draw)
    draw_words(draw)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    to_palette(image).save(out, format="GIF")


if __name__ == "__main__":
    main()
