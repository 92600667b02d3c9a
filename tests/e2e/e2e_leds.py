#!/usr/bin/env python3
"""Runs the real program under the X server of xvfb-run (optionally under openbox) and
reads the stop strip back from the screen at every zoom that fits the screen and in
full screen: every LED of a name that lights the canvas's top row and right-hand column
is whole, its fully lit core shaped as every other and its soft edge covering its pixels
as an inner LED's does (read against the strip shown without a name), and centred on its
zoom-1 dot's centre times the scale.

Arguments: the program, the companion library, the data folder to copy beside them,
the screen's size as WIDTHxHEIGHT (the X server's), and optionally --wm to run under
openbox."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

import e2e_console as e2e

BOARD_W, BOARD_H = 596, 244
# The strip's frame on the board at zoom 1, and the canvas's place inside its border.
STRIP_X, STRIP_Y, STRIP_W, STRIP_H = 32, 25, 37, 196
CANVAS_X, CANVAS_Y, CANVAS_W, CANVAS_H = STRIP_X + 2, STRIP_Y + 2, 33, 192
# Six cells from the strip's top; ┼ reaches the top row, 【 and 】 the right-hand column.
NAME = "┼【市民】前"
BLANK = "\u3000"
# An LED's radius in zoom-1 pixels: most of the dots' 2-pixel pitch.
LED_RADIUS = 0.8
# How far the share of a pixel an LED covers may differ from that of an LED inside.
RIM_TOLERANCE = 0.15
# A pixel of an LED's fully lit core is the dot colour to within rounding.
CORE_TOLERANCE = 3
# How far an LED's centre may lie from where its dot is, in device pixels.
PLACE_TOLERANCE = 0.2


def fixture_route(path):
    """Route 12: a stop of that name, then one whose name lights nothing, then the name
    again."""
    data = struct.pack("<h", 3)
    for row, stop in enumerate((NAME, BLANK, NAME), start=1):
        name = stop.encode("cp932")
        columns = [0] * 150
        columns[0] = 170
        data += struct.pack("<H", len(name)) + name + struct.pack("<h", row) + struct.pack("<150h", *columns)
    with open(path, "wb") as f:
        f.write(data)


def send(prog_dir, work, *command):
    run = subprocess.run([os.path.join(prog_dir, "ruvano"), "--send", *command], cwd=work,
                         capture_output=True, text=True, timeout=30)
    if run.returncode != 0:
        e2e.fail("--send {} ended with {}: {}".format(" ".join(command), run.returncode, run.stderr))


class Area:
    """A rectangle of the screen read back as RGB triples."""

    def __init__(self, x, y, w, h):
        raw = subprocess.run(["import", "-window", "root", "-crop", "{}x{}+{}+{}".format(w, h, x, y),
                              "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
        if len(raw) != w * h * 3:
            e2e.fail("unexpected screenshot size")
        self.x, self.y, self.w, self.h, self.raw = x, y, w, h, raw

    def pixel(self, x, y):
        i = ((y - self.y) * self.w + (x - self.x)) * 3
        return tuple(self.raw[i:i + 3])


def settled(x, y, w, h, unlike=None):
    """The area once two readings a moment apart agree (and differ from unlike)."""
    last = [None]

    def same_twice():
        time.sleep(0.2)
        area = Area(x, y, w, h)
        stable = last[0] is not None and area.raw == last[0].raw and area.raw != unlike
        last[0] = area
        return area if stable else None
    return e2e.wait_for("the board to settle", same_twice)


def zoom_one_dots(board_x, board_y):
    """The lit dots of the canvas at zoom 1 (board pixels) and their colour."""
    def shown():
        area = settled(board_x + CANVAS_X, board_y + CANVAS_Y, CANVAS_W, CANVAS_H)
        colours = {}
        for y in range(area.y, area.y + area.h):
            for x in range(area.x, area.x + area.w):
                colours.setdefault(area.pixel(x, y), []).append((x - board_x, y - board_y))
        if len(colours) != 2:
            return None
        background, lit = sorted(colours.values(), key=len, reverse=True)
        return lit
    dots = e2e.wait_for("the name on the strip", shown, timeout=30.0)
    if not any(y == CANVAS_Y for _, y in dots) or not any(x == CANVAS_X + CANVAS_W - 1 for x, _ in dots):
        e2e.fail("the name does not light the canvas's top row and right-hand column")
    return dots


def cores(area, colour):
    """The fully lit cores of the LEDs in an area: each a set of screen pixels, joined
    at their sides."""
    lit = {(x, y) for y in range(area.y, area.y + area.h) for x in range(area.x, area.x + area.w)
           if all(abs(a - b) <= CORE_TOLERANCE for a, b in zip(area.pixel(x, y), colour))}
    found = []
    while lit:
        todo = [lit.pop()]
        core = set(todo)
        while todo:
            x, y = todo.pop()
            for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if n in lit:
                    lit.remove(n)
                    core.add(n)
                    todo.append(n)
        found.append(core)
    return found


def rim(shown, under, colour, centre, scale):
    """The share of each pixel an LED covers, by the pixel's place from the LED's
    centre, for the pixels that only this LED can reach; read against the strip shown
    without the name."""
    reach = LED_RADIUS * scale + 0.5
    cx, cy = centre
    shares = {}
    for y in range(int(cy - reach) - 1, int(cy + reach) + 2):
        for x in range(int(cx - reach) - 1, int(cx + reach) + 2):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            if dx * dx + dy * dy > reach * reach:
                continue
            seen, below = shown.pixel(x, y), under.pixel(x, y)
            c = max(range(3), key=lambda i: abs(colour[i] - below[i]))
            shares[(round(dx * 2), round(dy * 2))] = (seen[c] - below[c]) / (colour[c] - below[c])
    return shares


def check_leds(what, origin, scale, dots, colour, step):
    """The strip at a scale, the board's corner at origin on the screen; step(word)
    steps the console."""
    ox, oy = origin
    margin = int(scale) + 2
    place = (ox + int(STRIP_X * scale) - margin, oy + int(STRIP_Y * scale) - margin,
             int(STRIP_W * scale) + 2 * margin, int(STRIP_H * scale) + 2 * margin)
    area = settled(*place)
    step("next")
    under = settled(*place, unlike=area.raw)
    step("back")
    if settled(*place, unlike=under.raw).raw != area.raw:
        e2e.fail("{}: the name came back otherwise".format(what))
    found = cores(area, colour)
    if len(found) != len(dots):
        e2e.fail("{}: {} LEDs for {} dots".format(what, len(found), len(dots)))
    shapes = set()
    expected = {(ox + (x + 0.5) * scale, oy + (y + 0.5) * scale) for x, y in dots}
    for core in found:
        left, top = min(x for x, _ in core), min(y for _, y in core)
        shapes.add(frozenset((x - left, y - top) for x, y in core))
        centre = (sum(x + 0.5 for x, _ in core) / len(core), sum(y + 0.5 for _, y in core) / len(core))
        nearest = min(expected, key=lambda c: abs(c[0] - centre[0]) + abs(c[1] - centre[1]))
        if max(abs(nearest[0] - centre[0]), abs(nearest[1] - centre[1])) > PLACE_TOLERANCE:
            e2e.fail("{}: an LED at {} where its dot is at {}".format(what, centre, nearest))
        expected.remove(nearest)
    if len(shapes) != 1:
        e2e.fail("{}: LEDs of {} different shapes (a cut one among them)".format(what, len(shapes)))
    # Whole to their soft edges: each LED covers its pixels as the LED of the dot
    # farthest from the canvas's edges does.
    inner = max(dots, key=lambda d: min(d[0] - CANVAS_X, CANVAS_X + CANVAS_W - 1 - d[0], d[1] - CANVAS_Y))
    centre_of = lambda d: (ox + (d[0] + 0.5) * scale, oy + (d[1] + 0.5) * scale)
    reference = rim(area, under, colour, centre_of(inner), scale)
    largest = 0
    for dot in dots:
        shares = rim(area, under, colour, centre_of(dot), scale)
        worst = max(abs(shares[k] - reference[k]) for k in reference)
        if worst > RIM_TOLERANCE:
            e2e.fail("{}: the LED of dot {} differs from an inner one by {:.2f} of a pixel".format(what, dot, worst))
        largest = max(largest, worst)
    print("{}: {} LEDs whole, each a core of {} pixels, edges within {:.2f} of an inner LED's".format(
        what, len(found), len(next(iter(shapes))), largest))


def drive(prog_dir, work, screen):
    width, height = screen
    board = e2e.window(e2e.BOARD)
    console = e2e.window(e2e.CONSOLE)
    # Beside the largest board, clear of the strip whatever the zoom.
    e2e.xdotool("windowmove", "--sync", console, width - 700, 60)
    send(prog_dir, work, "route", "12-1")

    def step(word):
        send(prog_dir, work, word)
    bx, by, _, _ = e2e.settled_geometry(board)
    dots = zoom_one_dots(bx, by)
    colour = Area(bx + dots[0][0], by + dots[0][1], 1, 1).pixel(bx + dots[0][0], by + dots[0][1])
    zooms = [n for n in range(1, 5) if BOARD_W * n <= width and BOARD_H * n <= height - 100]
    for zoom in zooms:
        send(prog_dir, work, "zoom", str(zoom))
        placed = e2e.wait_for("the board at zoom {}".format(zoom),
                              lambda: (lambda g: g if g[2:] == (BOARD_W * zoom, BOARD_H * zoom) else None)(e2e.geometry(board)))
        check_leds("zoom {}".format(zoom), placed[:2], zoom, dots, colour, step)
    send(prog_dir, work, "fullscreen", "on")
    e2e.wait_for("the board in full screen", lambda: e2e.geometry(board) == (0, 0, width, height))
    scale = min(width // BOARD_W, height // BOARD_H)
    origin = ((width - BOARD_W * scale) // 2, (height - BOARD_H * scale) // 2)
    check_leds("full screen on {}x{}".format(width, height), origin, scale, dots, colour, step)


def main():
    program, library, data, size = sys.argv[1:5]
    screen = tuple(int(v) for v in size.split("x"))
    with_wm = "--wm" in sys.argv[5:]
    e2e.SCREEN_W, e2e.SCREEN_H = screen
    root = tempfile.mkdtemp(prefix="ruvano-e2e-leds-")
    wm = e2e.start_window_manager("openbox") if with_wm else None
    try:
        prog_dir, work = e2e.prepare(root, program, library, data)
        fixture_route(os.path.join(work, "12.hy3"))
        proc = subprocess.Popen([os.path.join(prog_dir, "ruvano")], cwd=work)
        try:
            drive(prog_dir, work, screen)
        finally:
            proc.kill()
            proc.wait()
    finally:
        if wm:
            wm.kill()
            wm.wait()
        shutil.rmtree(root, ignore_errors=True)
    print("PASS")


if __name__ == "__main__":
    main()
