#!/usr/bin/python3
"""Takes the user guide's pictures of the board from the real program (run by hand;
the pictures are committed): route 12 at zoom 2 with the default colours, the board's
context menu, the built-in plate lit from behind at OFF, ON1 and ON2, the strip and the
printing at zoom 3, the LED look and its dark plate at OFF, ON1 and ON2, names that mix
half-width and full-width characters, and the vertical forms off and on.

Runs build/bin/ruvano in a temporary copy beside the program's data, under its own
X server (xvfb-run) unless one is given in DISPLAY.

Usage: tools/board_screenshots.py [build folder] [output folder]
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
BOARD = "ルヴァノ - 型番:ruvano"
CONSOLE = "集中操作盤"
ZOOM = 2
# A route of names that mix half-width and full-width characters, then one with
# brackets and small kana for the vertical forms.
NAMES_ROUTE = "98"
MIXED_NAMES = ["ﾊﾞｽ停前", "ABC駅", "JR Sta. 3", "㈱ﾊﾞｽ車庫", "ｼﾐﾝﾋﾞｮｳｲﾝ"]
VERTICAL_NAME = "「ショップ」"
# The strip's frame at zoom 1, with a little of the plate round it.
STRIP = (28, 21, 45, 204)


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True).stdout.strip()


def wait_window(name, timeout=15.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        found = xdotool("search", "--onlyvisible", "--name", "^" + name + "$")
        if found:
            return found.split("\n")[0]
        time.sleep(0.1)
    sys.exit("no window " + name)


def origin(wid):
    out = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True).stdout
    values = dict(line.strip().split(":", 1) for line in out.splitlines() if ":" in line)
    return int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])


def shoot(out, name, *args):
    subprocess.run(["import", *args, os.path.join(out, name)], check=True)
    print("wrote", os.path.join(out, name))


def send(prog, work, *command):
    """A remote command to the running board, as a key binding would send it."""
    subprocess.run([os.path.join(prog, "ruvano"), "--send", *command], cwd=work, check=True,
                   capture_output=True, env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    time.sleep(0.8)


def menu_entry(board, index):
    """Picks the board menu's entry at index (0 the first) with the keyboard."""
    bx, by = origin(board)
    xdotool("mousemove", bx + 40, by + 420, "click", "3")
    time.sleep(0.8)
    for _ in range(index):
        xdotool("key", "Down")
    xdotool("key", "Return")
    time.sleep(1.0)


def names_route(path):
    """A fare file of one stop per name, 170 on ticket 1 throughout."""
    names = MIXED_NAMES + [VERTICAL_NAME]
    data = struct.pack("<h", len(names))
    for row, name in enumerate(names, start=1):
        encoded = name.encode("cp932")
        columns = [0] * 150
        columns[0] = 170
        data += struct.pack("<H", len(encoded)) + encoded + struct.pack("<h", row) + struct.pack("<150h", *columns)
    with open(path, "wb") as f:
        f.write(data)


def strip_shot(board, path):
    x, y, w, h = (v * ZOOM for v in STRIP)
    subprocess.run(["import", "-window", board, "-crop", "{}x{}+{}+{}".format(w, h, x, y), "+repage", path],
                   check=True)


def side_by_side(parts, path):
    subprocess.run(["convert", *parts, "-background", "white", "-splice", "8x0", "+append", "-chop", "8x0", path],
                   check=True)
    print("wrote", path)


def lit_states(board, prog, work, root, path):
    """The left of the board at OFF, ON1 and ON2 side by side."""
    parts = []
    for level in ["off", "on1", "on2"]:
        send(prog, work, "backlight", level)
        part = os.path.join(root, "lit-{}.png".format(level))
        subprocess.run(["import", "-window", board, "-crop", "400x488+0+0", part], check=True)
        parts.append(part)
    subprocess.run(["convert", *parts, "+append", path], check=True)
    print("wrote", path)
    send(prog, work, "backlight", "off")


def take(build, out):
    root = tempfile.mkdtemp(prefix="ruvano-shots-")
    try:
        prog = os.path.join(root, "prog")
        work = os.path.join(root, "work")
        os.makedirs(prog)
        shutil.copytree(os.path.join(ROOT, "data", "samples"), work)
        names_route(os.path.join(work, NAMES_ROUTE + ".hy3"))
        for name in os.listdir(os.path.join(build, "bin")):
            if name == "ruvano" or name.startswith("libLVP4Res"):
                shutil.copy2(os.path.join(build, "bin", name), prog)
        shutil.copytree(os.path.join(build, "bin", "data"), os.path.join(prog, "data"))
        program = subprocess.Popen([os.path.join(prog, "ruvano"), "--zoom", str(ZOOM)], cwd=work,
                                   env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        try:
            board = wait_window(BOARD)
            console = wait_window(CONSOLE)
            xdotool("windowmove", "--sync", console, 80, 560)
            xdotool("windowactivate", "--sync", console)
            time.sleep(0.5)
            cx, cy = origin(console)
            # Route 12, section 1 on the keypad, リセット, then one step on.
            for x, y in [(71, 130), (39, 102), (71, 102), (103, 130), (39, 102), (70, 156)]:
                xdotool("mousemove", cx + x, cy + y, "click", "1")
                time.sleep(0.2)
            time.sleep(4.5)
            xdotool("mousemove", cx + 205, cy + 58, "click", "1")
            time.sleep(1.5)
            shoot(out, "board-zoom2.png", "-window", board)
            bx, by = origin(board)
            xdotool("mousemove", bx + 40, by + 420, "click", "3")
            time.sleep(0.8)
            shoot(out, "board-menu.png", "-window", "root", "-crop", "420x300+{}+{}".format(bx + 20, by + 400))
            xdotool("key", "Escape")
            time.sleep(0.5)
            # 点灯時は盤面を明るくする: the left of the board at OFF, ON1 and ON2 side by side.
            menu_entry(board, 5)
            lit_states(board, prog, work, root, os.path.join(out, "board-lit.png"))
            menu_entry(board, 5)
            # The strip and the printing at zoom 3, the console out of the way.
            xdotool("windowmove", "--sync", console, 1300, 800)
            send(prog, work, "zoom", "3")
            shoot(out, "board-zoom3-detail.png", "-window", board, "-crop", "600x732+0+0")
            send(prog, work, "zoom", str(ZOOM))
            xdotool("windowmove", "--sync", console, 80, 560)
            time.sleep(0.5)
            menu_entry(board, 4)
            shoot(out, "board-led.png", "-window", board)
            # The dark plate lit from behind, then the LED look off again.
            menu_entry(board, 5)
            lit_states(board, prog, work, root, os.path.join(out, "board-led-lit.png"))
            menu_entry(board, 5)
            menu_entry(board, 4)
            # Mixed names, one strip each, and the vertical forms off and on.
            send(prog, work, "route", NAMES_ROUTE + "-1")
            time.sleep(4.5)
            parts = []
            for i, _ in enumerate(MIXED_NAMES):
                part = os.path.join(root, "name-{}.png".format(i))
                strip_shot(board, part)
                parts.append(part)
                send(prog, work, "next")
            side_by_side(parts, os.path.join(out, "board-names.png"))
            plain = os.path.join(root, "vertical-off.png")
            strip_shot(board, plain)
            # The strip draws the shown name again at once.
            menu_entry(board, 6)
            turned = os.path.join(root, "vertical-on.png")
            strip_shot(board, turned)
            menu_entry(board, 6)
            side_by_side([plain, turned], os.path.join(out, "board-vertical.png"))
        finally:
            program.kill()
            program.wait()
    finally:
        shutil.rmtree(root, ignore_errors=True)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "docs", "images")
    if not os.environ.get("DISPLAY"):
        sys.exit(subprocess.call(["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24", sys.executable,
                                  os.path.abspath(__file__), build, out]))
    os.makedirs(out, exist_ok=True)
    take(os.path.abspath(build), os.path.abspath(out))


if __name__ == "__main__":
    main()
