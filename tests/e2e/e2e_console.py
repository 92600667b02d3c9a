#!/usr/bin/env python3
"""Runs the real program in a temporary folder under the X server of xvfb-run: sets
route 12 section 1 on the keypad with real clicks, checks the lamp test and the fares
on screen, steps forward, steps by Space after 深夜料金 and a click on the console's
background, answers the exit question with Yes and reads the settings
file the program wrote; then starts it three times more and checks that both windows
come back exactly where they were, also after the preview was folded out at the
screen's right edge. On the way it reads the console's window properties: minimise
and close offered, maximise not, folded in or out.

Arguments: the program, the companion library, the data folder to copy beside them,
and optionally "--wm openbox" to run everything under that window manager."""
import ctypes
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

SCREEN_W, SCREEN_H = 1280, 1024
CELL_LEFT = [129, 185, 242, 298, 355, 411, 467, 524]
CELL_TOP = [47, 86, 124, 163, 202]
CELL_SIZE = (52, 20)
LIT = (248, 210, 114)
CONSOLE = "集中操作盤"
BOARD = "ルヴァノ - 型番:ruvano"
QUESTION = "ルヴァノの終了確認"

# Fares of the fixture route: row r has fares in cells 1..(2r+1), nothing beyond.
ROWS = 4


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def fare_route(path):
    data = struct.pack("<h", ROWS)
    for r in range(1, ROWS + 1):
        name = "停留所{}".format(r).encode("cp932")
        columns = [0] * 150
        for k in range(1, 2 * r + 2):
            columns[k - 1] = 100 + 10 * k + r
        data += struct.pack("<H", len(name)) + name + struct.pack("<h", r)
        data += struct.pack("<150h", *columns)
    with open(path, "wb") as f:
        f.write(data)


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True).stdout.strip()


def wait_for(what, condition, timeout=15.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    fail("timed out waiting for " + what)


def window(name):
    # A sanitizer build on a busy machine takes its time to open its windows.
    return wait_for("window " + name, lambda: xdotool("search", "--name", "^" + name + "$").split("\n")[0], timeout=45.0)


def geometry(wid):
    """The client area on the screen: left, top, width, height (without any frame)."""
    out = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True).stdout
    values = {}
    for line in out.splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
            int(values["Width"]), int(values["Height"]))


def frame_extents(wid):
    """The frame a window manager put round the window (_NET_FRAME_EXTENTS: left,
    right, top, bottom); none without a window manager."""
    out = subprocess.run(["xprop", "-id", wid, "_NET_FRAME_EXTENTS"], capture_output=True, text=True).stdout
    if "=" not in out:
        return 0, 0, 0, 0
    return tuple(int(v) for v in out.split("=")[1].split(","))


# _MOTIF_WM_HINTS: its flags field says the functions field is set; in that field
# "all" turns the meaning of the other bits round (all but these).
MWM_HINTS_FUNCTIONS = 0x1
MWM_FUNC_ALL, MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE, MWM_FUNC_CLOSE = 0x1, 0x8, 0x10, 0x20


def window_properties(wid, *names):
    """The window's properties as xprop prints them, by name; absent ones left out."""
    out = subprocess.run(["xprop", "-id", wid, *names], capture_output=True, text=True).stdout
    found, name = {}, None
    for line in out.splitlines():
        if not line.startswith((" ", "\t")):
            name = line.split("(")[0].split(":")[0]
            if "not found" in line or "no such atom" in line:
                name = None
                continue
            found[name] = line.partition("=")[2].strip()
        elif name:
            found[name] += "\n" + line.strip()
    return found


def mwm_functions(value):
    """The functions the motif hints offer, as a set of "minimise", "maximise",
    "close"; every one when the hints do not limit them."""
    fields = [int(v, 16) for v in value.split(",")]
    offered = {"minimise", "maximise", "close"}
    if not fields[0] & MWM_HINTS_FUNCTIONS:
        return offered
    bits = {"minimise": MWM_FUNC_MINIMIZE, "maximise": MWM_FUNC_MAXIMIZE, "close": MWM_FUNC_CLOSE}
    inverted = bool(fields[1] & MWM_FUNC_ALL)
    return {name for name, bit in bits.items() if bool(fields[1] & bit) != inverted}


def check_window_buttons(wid, when):
    """The console offers minimise and close and no maximise: in its motif hints, in
    its size hints (a fixed size) and, under a window manager, in the actions the
    manager allows it."""
    props = window_properties(wid, "_MOTIF_WM_HINTS", "WM_NORMAL_HINTS", "_NET_WM_ALLOWED_ACTIONS")
    problems = []
    if "_MOTIF_WM_HINTS" not in props:
        problems.append("no motif hints")
    else:
        functions = mwm_functions(props["_MOTIF_WM_HINTS"])
        if "maximise" in functions:
            problems.append("motif hints offer maximise")
        if not {"minimise", "close"} <= functions:
            problems.append("motif hints offer only {}".format(sorted(functions)))
    hints = props.get("WM_NORMAL_HINTS", "")
    sizes = [line.partition(":")[2].strip() for line in hints.splitlines()
             if line.startswith(("program specified minimum size", "program specified maximum size"))]
    if len(sizes) != 2 or sizes[0] != sizes[1]:
        problems.append("not a fixed size: {}".format(sizes))
    if MANAGED:
        allowed = props.get("_NET_WM_ALLOWED_ACTIONS", "")
        if "MAXIMIZE" in allowed:
            problems.append("the window manager allows maximise")
        for action in ("_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE"):
            if action not in allowed:
                problems.append("the window manager does not allow " + action)
    if problems:
        fail("console {}: {}".format(when, "; ".join(problems)))


def outer_corner(wid):
    """The top-left corner of the window with its frame."""
    x, y, _, _ = geometry(wid)
    left, _, top, _ = frame_extents(wid)
    return x - left, y - top


def settled_geometry(wid):
    """The client area once it has stopped moving (a window manager may still be
    placing the window when it first appears)."""
    last = [None]

    def same_twice():
        time.sleep(0.2)
        now = geometry(wid)
        stable = now == last[0]
        last[0] = now
        return now if stable else None
    return wait_for("window {} to settle".format(wid), same_twice)


def start_window_manager(name):
    """Starts the window manager on the display and waits until it owns the screen."""
    def start():
        return subprocess.Popen([name], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    manager = [start()]

    # On a busy machine a window manager can give up before the server answers it:
    # one that has ended is started again.
    def owns_screen():
        if manager[0].poll() is not None:
            manager[0] = start()
            return False
        out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                             capture_output=True, text=True).stdout
        return "window id" in out
    wait_for(name + " to own the screen", owns_screen, timeout=45.0)
    return manager[0]


class Shot:
    def __init__(self):
        raw = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"],
                             capture_output=True, check=True).stdout
        if len(raw) != SCREEN_W * SCREEN_H * 3:
            fail("unexpected screenshot size")
        self.raw = raw

    def pixel(self, x, y):
        i = (y * SCREEN_W + x) * 3
        return tuple(self.raw[i:i + 3])

    def count(self, rect, colour, tolerance=40):
        x0, y0, w, h = rect
        n = 0
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                if all(abs(a - b) <= tolerance for a, b in zip(self.pixel(x, y), colour)):
                    n += 1
        return n

    def region(self, rect):
        x0, y0, w, h = rect
        return [self.pixel(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)]


def cell_rect(k):
    return (CELL_LEFT[(k - 1) % 8], CELL_TOP[(k - 1) // 8], *CELL_SIZE)


def lit_cells(shot):
    return [k for k in range(1, 41) if shot.count(cell_rect(k), LIT) > 12]


def send_close(wid):
    """A close request (WM_DELETE_WINDOW), as the window manager's close box sends."""
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    display = x11.XOpenDisplay(None)

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                    ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                    ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]

    event = ClientMessage()
    event.type = 33  # ClientMessage
    event.window = int(wid)
    event.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.format = 32
    event.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XSendEvent(display, int(wid), 0, 0, ctypes.byref(event))
    x11.XFlush(ctypes.c_void_p(display))
    x11.XCloseDisplay(ctypes.c_void_p(display))


def read_console_record(path):
    """The console's record (EntryPaneIndex, sliders, switches, left, top) and the
    file's size less its fixed part."""
    data = open(path, "rb").read()
    pos = 0
    text_bytes = 0

    def take(kind):
        nonlocal pos, text_bytes
        if kind == "s":
            (n,) = struct.unpack_from("<H", data, pos)
            pos += 2 + n
            text_bytes += n
            return None
        size = {"h": 2, "i": 4}[kind]
        (v,) = struct.unpack_from("<" + kind, data, pos)
        pos += size
        return v

    layout = ("ss" + "h" + "iii" + "hh" + "h" * 8 + "sss"     # folders, panel
              + "iii" + "h" * 10 + "ii" + "hh"                  # digits, strip
              + "ss" + "hhhh" + "s" + "h" + "sss" + "hhhh" + "ssss"  # sounds
              + "h" + "s" + "hhh" + "s")                       # preview
    for kind in layout:
        take(kind)
    record = [take(k) for k in "hiihhii"]
    return record, len(data) - text_bytes


MANAGED = False


def main():
    global MANAGED
    program, library, data = sys.argv[1:4]
    manager = None
    if sys.argv[4:6] and sys.argv[4] == "--wm":
        manager = start_window_manager(sys.argv[5])
        MANAGED = True
    root = tempfile.mkdtemp(prefix="ruvano-e2e-")
    try:
        run(root, program, library, data)
    finally:
        shutil.rmtree(root, ignore_errors=True)
        if manager:
            manager.terminate()
            manager.wait()
    print("PASS")


def prepare(root, program, library, data):
    """A program folder of its own under root (the program, the companion library and
    the data beside it) and a working folder holding route 12: (program folder, work)."""
    prog_dir = os.path.join(root, "prog")
    work = os.path.join(root, "work")
    os.makedirs(prog_dir)
    os.makedirs(work)
    shutil.copy2(program, os.path.join(prog_dir, "ruvano"))
    shutil.copy2(library, prog_dir)
    shutil.copytree(data, os.path.join(prog_dir, "data"))
    fare_route(os.path.join(work, "12.hy3"))
    return prog_dir, work


def run(root, program, library, data):
    prog_dir, work = prepare(root, program, library, data)

    places = session(prog_dir, work, lambda proc: drive(proc, prog_dir))
    restarts(prog_dir, work, places)


def session(prog_dir, work, body):
    proc = subprocess.Popen([os.path.join(prog_dir, "ruvano")], cwd=work)
    try:
        return body(proc)
    finally:
        if proc.poll() is None:
            proc.kill()


def answer_exit(proc, console):
    send_close(console)
    box = window(QUESTION)
    xdotool("windowfocus", "--sync", box)
    xdotool("key", "Return")
    try:
        code = proc.wait(timeout=15)
    except subprocess.TimeoutExpired:
        fail("the program did not end after Yes")
    if code != 0:
        fail("exit code {}".format(code))


def restarts(prog_dir, work, places):
    """Three more runs: each brings both windows back where the last one left them.
    The second folds the preview out at the screen's right edge and ends so; the
    third folds it in again, which gives the console back its corner."""
    console_place, board_place = places
    fold = (340, 13)  # ">>" / "<<"

    def check(name, got, expected):
        if got != expected:
            fail("{} at {} after a restart, expected {}".format(name, got, expected))

    def one_run(proc, n):
        console = window(CONSOLE)
        board = window(BOARD)
        got = settled_geometry(console)
        check("board", settled_geometry(board), board_place)
        if n == 1:
            check("console", got, console_place)
            xdotool("mousemove", got[0] + fold[0], got[1] + fold[1], "click", "1")
            opened = wait_for("the preview to fold out",
                              lambda: (lambda g: g if g[2] > console_place[2] else None)(geometry(console)))
            if opened[0] + opened[2] + frame_extents(console)[1] != SCREEN_W:
                fail("the folded-out console does not end at the screen edge: {}".format(opened))
            check_window_buttons(console, "folded out")
            places.append(settled_geometry(console))
        elif n == 2:
            check("folded-out console", got, places[2])
            xdotool("mousemove", got[0] + fold[0], got[1] + fold[1], "click", "1")
            wait_for("the preview to fold in",
                     lambda: (lambda g: g if g[2] == console_place[2] else None)(geometry(console)))
            check("folded-in console", settled_geometry(console), console_place)
            check_window_buttons(console, "folded in again")
        else:
            check("console", got, console_place)
        answer_exit(proc, console)

    places = list(places)
    for n in range(1, 4):
        session(prog_dir, work, lambda proc: one_run(proc, n))


def viewable(wid):
    out = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True).stdout
    return "IsViewable" in out


def board_mouse(board, console):
    """A tap on the board's background leaves the board where it is; a drag moves it
    with the pointer; under a window manager a click on the board brings back a
    minimised console."""
    bx, by, _, _ = settled_geometry(board)
    spot = (bx + 8, by + 120)  # the picture's frame, left of the strip
    xdotool("mousemove", *spot, "mousedown", "1", "mouseup", "1")
    xdotool("mousemove", spot[0] + 150, spot[1] + 100)
    time.sleep(0.5)
    if geometry(board)[:2] != (bx, by):
        fail("a tap made the board follow the pointer: {}".format(geometry(board)))
    xdotool("mousemove", *spot, "mousedown", "1")
    for step in range(1, 6):
        xdotool("mousemove", spot[0] + 10 * step, spot[1] + 8 * step)
        time.sleep(0.05)
    xdotool("mouseup", "1")
    moved = wait_for("the board to follow the drag",
                     lambda: (lambda g: g if g[:2] == (bx + 50, by + 40) else None)(geometry(board)))
    if MANAGED:
        xdotool("windowminimize", console)
        wait_for("the console to be minimised", lambda: not viewable(console))
        xdotool("mousemove", moved[0] + 8, moved[1] + 120, "click", "1")
        wait_for("a click on the board to bring the console back", lambda: viewable(console))


def options_dialog_closes(click):
    """設定... opens the options dialog; its close box (a close request) and Esc each close
    it, as キャンセル does."""
    for how in ("a close request", "Esc"):
        click(258, 160)  # 設定...
        dialog = window("オプション")
        wait_for("the options dialog shown", lambda: viewable(dialog))
        if how == "Esc":
            xdotool("windowfocus", "--sync", dialog)
            xdotool("key", "Escape")
        else:
            send_close(dialog)
        wait_for("the options dialog closed by " + how, lambda: not viewable(dialog))


def drive(proc, prog_dir):
    console = window(CONSOLE)
    board = window(BOARD)
    cx, cy, cw, ch = settled_geometry(console)
    if (cx + cw, cy + ch) != (SCREEN_W, SCREEN_H):
        fail("console not at the bottom-right corner: {}".format((cx, cy, cw, ch)))
    check_window_buttons(console, "as first shown")

    def click(x, y):
        xdotool("mousemove", cx + x, cy + y, "click", "1")
        time.sleep(0.15)

    # Keypad pane at (2, -4); keys 30 x 26 at columns 22, 54, 86 and rows 38, 65, 93, 121.
    key = {1: (39, 102), 2: (71, 102), "route": (71, 130), "section": (103, 130)}
    for k in ("route", 1, 2, "section", 1):
        click(*key[k])
    click(70, 156)  # リセット
    lamp = wait_for("the lamp test", lambda: (lambda s: s if lit_cells(s) == list(range(1, 41)) else None)(Shot()))

    first = wait_for("the first row", lambda: (lambda s: s if lit_cells(s) == [1, 2, 3] else None)(Shot()))
    if first.count((cx + 190, cy + 40, 30, 10), (255, 255, 0), 60) < 200:
        fail("data forward is not yellow")
    if first.pixel(cx + 346, cy + 160) != (0, 0, 0):
        fail("the console is not black")

    click(205, 58)  # データ送り
    step = wait_for("the second row", lambda: (lambda s: s if lit_cells(s) == [1, 2, 3, 4, 5] else None)(Shot()))
    strip = (32, 25, 37, 196)
    if step.region(strip) == lamp.region(strip):
        fail("the strip still shows the lamp-test text")

    # 深夜料金 keeps the focus after its click, so Space would switch it off again; a
    # click on the console's black background takes the keys back and Space steps.
    click(287, 136)  # 深夜料金
    click(346, 160)  # the console's background
    xdotool("key", "space")
    wait_for("Space to step after a click on the background",
             lambda: (lambda s: s if lit_cells(s) == list(range(1, 8)) else None)(Shot()))
    click(287, 136)  # 深夜料金 off again, as the settings file below expects
    options_dialog_closes(click)

    board_mouse(board, console)
    board_place = settled_geometry(board)
    frame_left, frame_top = outer_corner(console)
    answer_exit(proc, console)

    settings = os.path.join(prog_dir, "ruvano.in4")
    if not os.path.exists(settings):
        fail("no settings file written")
    record, fixed = read_console_record(settings)
    if fixed != 478:
        fail("settings file has {} fixed bytes".format(fixed))
    # The saved place is the window's outer corner, its frame included.
    expected = [0, 5, 1500, 0, 0, frame_left * 15, frame_top * 15]
    if record != expected:
        fail("console record {} != {}".format(record, expected))
    return (cx, cy, cw, ch), board_place


if __name__ == "__main__":
    main()
