#!/usr/bin/env python3
"""Runs the real program with --zoom 3 under the X server of xvfb-run (optionally
with the openbox window manager): the board window is 1788 x 732, the lamp test and
the first row's fares light the cells at three times their places, and the right
button opens the board's menu. Also checks that --help lists the options.

Arguments: the program, the companion library, the data folder to copy beside them,
and optionally --wm to run under openbox."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import e2e_console as e2e

e2e.SCREEN_W, e2e.SCREEN_H = 1920, 1080
ZOOM = 3


def cell_rect(k):
    x, y, w, h = e2e.cell_rect(k)
    return (x * ZOOM, y * ZOOM, w * ZOOM, h * ZOOM)


def lit_cells(shot):
    return [k for k in range(1, 41) if shot.count(cell_rect(k), e2e.LIT) > 12 * ZOOM * ZOOM]


def check_help(program, bindir):
    # --help and --version need no display, for each of the three programs.
    headless = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    for path in (program, os.path.join(bindir, "ruvano-editor"), os.path.join(bindir, "ruvano-data")):
        name = os.path.basename(path)
        for option in ("--help", "--version"):
            run = subprocess.run([path, option], capture_output=True, text=True, timeout=30,
                                 env=headless)
            if run.returncode != 0 or not run.stdout.strip():
                e2e.fail("{} {} without a display ended with {}: {}".format(name, option, run.returncode, run.stderr))
            if option == "--version" and "1." not in run.stdout:
                e2e.fail("{} --version printed {!r}".format(name, run.stdout))
    out = subprocess.run([program, "--help"], capture_output=True, text=True, timeout=30)
    if out.returncode != 0:
        e2e.fail("--help ended with {}".format(out.returncode))
    for option in ("--zoom <N>", "--fullscreen", "--help"):
        if option not in out.stdout:
            e2e.fail("--help does not list " + option)
    bad = subprocess.run([program, "--zoom", "9"], capture_output=True, text=True, timeout=30)
    if bad.returncode == 0 or "--zoom" not in bad.stderr:
        e2e.fail("--zoom 9 was not refused")


def visible_board():
    def find():
        out = e2e.xdotool("search", "--onlyvisible", "--name", "^" + e2e.BOARD + "$")
        return out.split("\n")[0] if out else None
    return e2e.wait_for("the board window", find)


def drive(prog_dir):
    board = visible_board()
    placed = e2e.wait_for("the zoomed size",
                            lambda: (lambda g: g if g[2:] == (596 * ZOOM, 244 * ZOOM) else None)(e2e.geometry(board)))
    if placed[:2] != (0, 0):
        e2e.fail("board not at the top-left corner: {}".format(placed))
    console = e2e.window(e2e.CONSOLE)
    # Below the board, clear of the screen's edges whatever frame a window manager adds.
    e2e.xdotool("windowmove", "--sync", console, 100, 800)
    cx, cy, _, _ = e2e.wait_for("the console moved", lambda: (lambda g: g if g[1] >= 780 else None)(e2e.geometry(console)))
    e2e.xdotool("windowactivate", "--sync", console)
    time.sleep(0.3)

    def click(x, y):
        e2e.xdotool("mousemove", cx + x, cy + y, "click", "1")
        time.sleep(0.15)

    key = {1: (39, 102), 2: (71, 102), "route": (71, 130), "section": (103, 130)}
    for k in ("route", 1, 2, "section", 1):
        click(*key[k])
    click(70, 156)  # リセット
    e2e.wait_for("the lamp test at zoom 3", lambda: lit_cells(e2e.Shot()) == list(range(1, 41)))
    e2e.wait_for("the first row at zoom 3", lambda: lit_cells(e2e.Shot()) == [1, 2, 3])

    # The right button on the board's background opens its menu over the board.
    before = e2e.Shot().region((20 * ZOOM, 228 * ZOOM, 150, 60))
    e2e.xdotool("mousemove", 20 * ZOOM, 228 * ZOOM, "click", "3")
    e2e.wait_for("the board's menu", lambda: e2e.Shot().region((20 * ZOOM, 228 * ZOOM, 150, 60)) != before)
    e2e.xdotool("key", "Escape")


def main():
    program, library, data = sys.argv[1:4]
    with_wm = "--wm" in sys.argv[4:]
    root = tempfile.mkdtemp(prefix="ruvano-e2e-zoom-")
    wm = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) if with_wm else None
    try:
        prog_dir, work = e2e.prepare(root, program, library, data)
        check_help(os.path.join(prog_dir, "ruvano"), os.path.dirname(os.path.abspath(program)))
        proc = subprocess.Popen([os.path.join(prog_dir, "ruvano"), "--zoom", str(ZOOM)], cwd=work)
        try:
            drive(prog_dir)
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
