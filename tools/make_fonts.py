#!/usr/bin/python3
"""Generates the board's faces into data/fonts (run by hand; the outputs are committed).

  Q_DegitA.ttf, Q_DegitB.ttf, Q_DegitC.ttf  seven-segment faces for the fare cells,
      drawn here from segment geometry: A classic pointed segments, slanted; B modern
      square segments, upright; C classic pointed segments, heavy.
  RapinaDigits.ttf  family "ラピナ数字平体": flat (wider than tall) full-width digits for
      the ticket-number labels, derived from DejaVu Sans Bold (Bitstream Vera licence,
      renamed as that licence asks; see LICENSE-DejaVu.txt).

Metrics of the segment faces. The em is 1200 units, so at the board's size class
(18 pt = 24 px) one pixel is 50 units, and the segments are laid on that pixel grid.
Every character has the advance of "8": 650 units, 13 px at 24 px, one cell
position. The ascent is 1000 units and the ink lies between 0 and 900 units above
the baseline: text drawn with its top one pixel above a cell puts the ink inside the
cell at every size class (13x20, 17x26, 19x29, 11x15 px per position).

Usage: tools/make_fonts.py [output folder]   (default: data/fonts beside this tool)
"""
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

DEJAVU_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
DEJAVU_COPYRIGHT = "/usr/share/doc/fonts-dejavu-core/copyright"

FIXED_TIMESTAMP = 3786912000  # 2024-01-01, in seconds since 1904 as the head table counts

PIXEL = 50  # font units per pixel at the board's size class
SEGMENT = {
    "upm": 1200,
    "advance": 13 * PIXEL,
    "ascent": 20 * PIXEL,
    "descent": 4 * PIXEL,
}

# Segment designs, in pixels of the board's size class; y runs up from the baseline.
# The ink box is x 1..12, y 0..18.
SEGMENT_FACES = {
    "Q_DegitA": {"shape": "pointed", "thickness": 2.0, "gap": 0.35, "middle": 9.0,
                 "left": 1.9, "right": 11.1, "slant": 0.10},
    "Q_DegitB": {"shape": "square", "thickness": 2.0, "gap": 0.5, "middle": 9.0,
                 "left": 1.0, "right": 12.0, "slant": 0.0},
    "Q_DegitC": {"shape": "pointed", "thickness": 3.0, "gap": 0.35, "middle": 9.5,
                 "left": 1.0, "right": 12.0, "slant": 0.0},
}
INK_HEIGHT = 18.0

# Lit segments of each character: a top, b upper right, c lower right, d bottom,
# e lower left, f upper left, g middle.
SEGMENTS_OF = {
    "0": "abcdef", "1": "bc", "2": "abdeg", "3": "abcdg", "4": "bcfg",
    "5": "acdfg", "6": "acdefg", "7": "abc", "8": "abcdefg", "9": "abcdfg",
    "-": "g",
}

LABEL = {
    "family": "ラピナ数字平体",
    "postscript": "RapinaSujiHeitai-Bold",
    "file": "RapinaDigits.ttf",
    "upm": 1000,
    "advance": 1000,         # full width
    "ascent": 800,
    "descent": 200,
    "ink": (90, 0, 910, 600),  # flat: 820 wide, 600 tall; centred in the line box
}


def segment_polygons(design, segments):
    """Polygons (lists of (x, y) in pixels) of the lit segments of one character."""
    t = design["thickness"]
    g = design["gap"]
    x_left = design["left"] + t / 2
    x_right = design["right"] - t / 2
    y_bottom = t / 2
    y_top = INK_HEIGHT - t / 2
    y_mid = design["middle"]
    bars = {
        "a": ("h", x_left, x_right, y_top), "g": ("h", x_left, x_right, y_mid),
        "d": ("h", x_left, x_right, y_bottom),
        "f": ("v", y_mid, y_top, x_left), "b": ("v", y_mid, y_top, x_right),
        "e": ("v", y_bottom, y_mid, x_left), "c": ("v", y_bottom, y_mid, x_right),
    }
    polygons = []
    for name in segments:
        axis, start, end, at = bars[name]
        outline = bar_outline(design["shape"], start, end, t, g)
        if axis == "h":
            polygons.append([(u, at + v) for u, v in outline])
        else:
            polygons.append([(at - v, u) for u, v in outline])
    return [slanted(p, design["slant"]) for p in polygons]


def bar_outline(shape, start, end, t, g):
    """One segment along the u axis from joint start to joint end, v across it."""
    h = t / 2
    if shape == "pointed":
        return [(start + g, 0), (start + g + h, h), (end - g - h, h), (end - g, 0),
                (end - g - h, -h), (start + g + h, -h)]
    return [(start + h + g, -h), (start + h + g, h), (end - h - g, h), (end - h - g, -h)]


def slanted(polygon, slant):
    centre = INK_HEIGHT / 2
    return [(x + (y - centre) * slant, y) for x, y in polygon]


def clockwise(polygon):
    area = sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]))
    return polygon if area < 0 else list(reversed(polygon))


def segment_glyph(design, segments):
    pen = TTGlyphPen(None)
    for polygon in segment_polygons(design, segments):
        points = [(round(x * PIXEL), round(y * PIXEL)) for x, y in clockwise(polygon)]
        pen.moveTo(points[0])
        for point in points[1:]:
            pen.lineTo(point)
        pen.closePath()
    return pen.glyph()


def glyph_bounds(glyph_set, name):
    pen = BoundsPen(glyph_set)
    glyph_set[name].draw(pen)
    return pen.bounds


def fit_transform(source_box, target_box):
    """The affine transform that maps the source box onto the target box."""
    sx0, sy0, sx1, sy1 = source_box
    tx0, ty0, tx1, ty1 = target_box
    xs = (tx1 - tx0) / (sx1 - sx0)
    ys = (ty1 - ty0) / (sy1 - sy0)
    return (xs, 0, 0, ys, tx0 - sx0 * xs, ty0 - sy0 * ys)


def transformed_glyph(glyph_set, name, transform):
    pen = TTGlyphPen(None)
    glyph_set[name].draw(TransformPen(pen, transform))
    return pen.glyph()


def empty_glyph():
    return TTGlyphPen(None).glyph()


def names(family, postscript, copyright_text, licence_text, licence_url):
    return {
        "copyright": copyright_text,
        "familyName": family,
        "styleName": "Bold",
        "uniqueFontIdentifier": postscript + " 1.0",
        "fullName": family + " Bold",
        "version": "Version 1.000",
        "psName": postscript,
        "licenseDescription": licence_text,
        **({"licenseInfoURL": licence_url} if licence_url else {}),
    }


def build_font(path, meta, glyphs, cmap, advances, name_table):
    order = [".notdef"] + [g for g in glyphs if g != ".notdef"]
    fb = FontBuilder(meta["upm"], isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(glyphs)
    metrics = {}
    for g in order:
        glyph = glyphs[g]
        glyph.recalcBounds(fb.font["glyf"])
        metrics[g] = (advances[g], getattr(glyph, "xMin", 0))
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=meta["ascent"], descent=-meta["descent"], lineGap=0)
    # fontBuilder writes Windows (and Mac Roman) names; a Japanese family also gets
    # a Japanese-language record so that every lookup finds the same family.
    fb.setupNameTable(name_table, windows=True, mac=False)
    for name_id in (1, 4):
        record = fb.font["name"].getName(name_id, 3, 1, 0x409)
        fb.font["name"].setName(record.toUnicode(), name_id, 3, 1, 0x411)
    fb.setupOS2(
        version=4,
        usWeightClass=700,
        fsSelection=0x20 | 0x80,  # bold, use typographic metrics
        sTypoAscender=meta["ascent"],
        sTypoDescender=-meta["descent"],
        sTypoLineGap=0,
        usWinAscent=meta["ascent"],
        usWinDescent=meta["descent"],
        achVendID="RUVA",
        fsType=0,
    )
    fb.setupPost()
    # Fixed timestamps keep the generated files identical from run to run.
    fb.setupHead(unitsPerEm=meta["upm"], macStyle=0x01, created=FIXED_TIMESTAMP,
                 modified=FIXED_TIMESTAMP)
    fb.font.recalcTimestamp = False
    fb.save(path)


def make_segment_face(out_dir, family, design):
    glyphs = {".notdef": empty_glyph(), "space": empty_glyph()}
    char_map = {ord(" "): "space"}
    for ch, segments in SEGMENTS_OF.items():
        name = "uni%04X" % ord(ch)
        glyphs[name] = segment_glyph(design, segments)
        char_map[ord(ch)] = name
    advances = {g: SEGMENT["advance"] for g in glyphs}
    table = names(family, family + "-Bold", "Copyright (c) ruvano developers.",
                  "Free to use, copy and modify with ruvano.", "")
    build_font(os.path.join(out_dir, family + ".ttf"), SEGMENT, glyphs, char_map, advances, table)


def make_label_face(out_dir):
    source = TTFont(DEJAVU_BOLD)
    glyph_set = source.getGlyphSet()
    cmap = source.getBestCmap()
    transform = fit_transform(glyph_bounds(glyph_set, cmap[ord("0")]), LABEL["ink"])

    glyphs = {".notdef": empty_glyph(), "space": empty_glyph(), "uni3000": empty_glyph()}
    char_map = {0x20: "space", 0x3000: "uni3000"}
    advances = {".notdef": LABEL["advance"], "space": LABEL["advance"] // 2,
                "uni3000": LABEL["advance"]}
    for digit in range(10):
        name = "uniFF%02X" % (0x10 + digit)
        glyphs[name] = transformed_glyph(glyph_set, cmap[ord("0") + digit], transform)
        char_map[0xFF10 + digit] = name
        advances[name] = LABEL["advance"]

    table = names(LABEL["family"], LABEL["postscript"],
                  "Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved. DejaVu changes "
                  "are in public domain. Modified for ruvano (flattened, renamed, subset).",
                  "Bitstream Vera Fonts licence; see LICENSE-DejaVu.txt",
                  "https://dejavu-fonts.github.io/License.html")
    build_font(os.path.join(out_dir, LABEL["file"]), LABEL, glyphs, char_map, advances, table)


def dejavu_licence():
    with open(DEJAVU_COPYRIGHT, encoding="utf-8") as f:
        return f.read()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "fonts")
    os.makedirs(out_dir, exist_ok=True)
    for family, design in SEGMENT_FACES.items():
        make_segment_face(out_dir, family, design)
    make_label_face(out_dir)
    with open(os.path.join(out_dir, "LICENSE-DejaVu.txt"), "w", encoding="utf-8") as f:
        f.write("RapinaDigits.ttf (family \"ラピナ数字平体\") is derived from DejaVu Sans Bold\n"
                "(Debian package fonts-dejavu-core) and renamed as its licence requires.\n"
                "The licence of DejaVu, as shipped by Debian:\n\n")
        f.write(dejavu_licence())


if __name__ == "__main__":
    main()
