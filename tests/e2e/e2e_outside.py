#!/usr/bin/env python3
"""Runs the real program under the X server of xvfb-run with inputs a careless or hostile
user gives it from outside, once without and once with a window manager (openbox):

- the settings file is a FIFO: the program still starts (the FIFO is reported as a file
  that cannot be read), and at the exit the FIFO is left alone (code 75);
- a close request on the board asks the exit question instead of hiding the board;
- a file-size limit (ulimit -f) makes the save fail with its message (code 57) instead
  of killing the program; the editor's save fails with its message too, and the editor
  keeps running with its unsaved edits;
- SIGTERM, SIGINT and SIGHUP end it, the settings saved, with the audio device open.

Arguments: the program, the companion library, the data folder to copy beside them, the
editor."""
import os
import resource
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_console import BOARD, CONSOLE, QUESTION, fail, send_close, wait_for, window, xdotool  # noqa: E402

PROGRAM_TITLE = "ruvano"  # the title of the program's message boxes


def install(root, program, library, data):
    prog_dir = os.path.join(root, "prog")
    os.makedirs(prog_dir)
    shutil.copy2(program, os.path.join(prog_dir, "ruvano"))
    shutil.copy2(library, prog_dir)
    shutil.copytree(data, os.path.join(prog_dir, "data"))
    return prog_dir


def visible(title):
    """The id of a shown window with that title, or None."""
    return xdotool("search", "--onlyvisible", "--name", "^" + title + "$").split("\n")[0] or None


def answer(title, key="Return"):
    """Answers the shown box of that title with a key, and waits until it is gone."""
    box = wait_for("a box " + title, lambda: visible(title))
    xdotool("windowfocus", "--sync", box)
    xdotool("key", key)
    wait_for("the box " + title + " to close",
             lambda: box not in xdotool("search", "--onlyvisible", "--name", "^" + title + "$").split("\n"))


def wait_end(proc, what):
    try:
        return proc.wait(timeout=15)
    except subprocess.TimeoutExpired:
        fail("the program did not end " + what)


def fifo_settings(root, program, library, data):
    prog_dir = install(os.path.join(root, "fifo"), program, library, data)
    settings = os.path.join(prog_dir, "ruvano.in4")
    os.mkfifo(settings)
    proc = subprocess.Popen([os.path.join(prog_dir, "ruvano")], cwd=prog_dir)
    try:
        answer(PROGRAM_TITLE)  # "エラー Code:75" of the load
        board = window(BOARD)
        window(CONSOLE)
        send_close(board)
        wait_for("the exit question", lambda: visible(QUESTION))
        if not visible(BOARD):
            fail("the board was hidden by its close request")
        answer(QUESTION)  # Yes
        answer(PROGRAM_TITLE)  # "エラー Code:75" of the save
        code = wait_end(proc, "after the save was refused")
        if code != 0:
            fail("exit code {} with a FIFO as the settings file".format(code))
        if not stat.S_ISFIFO(os.lstat(settings).st_mode):
            fail("the FIFO was replaced by the save")
    finally:
        if proc.poll() is None:
            proc.kill()


def file_size_limit(root, program, library, data):
    prog_dir = install(os.path.join(root, "ulimit"), program, library, data)

    def limit():
        resource.setrlimit(resource.RLIMIT_FSIZE, (100, resource.RLIM_INFINITY))

    proc = subprocess.Popen([os.path.join(prog_dir, "ruvano")], cwd=prog_dir, preexec_fn=limit)
    try:
        console = window(CONSOLE)
        send_close(console)
        answer(QUESTION)  # Yes
        answer(PROGRAM_TITLE)  # "エラー Code:57"
        code = wait_end(proc, "after the failed save")
        if code != 0:
            fail("exit code {} under a file-size limit (SIGXFSZ is {})".format(code, -25))
        leftovers = [n for n in os.listdir(prog_dir) if n.startswith("ruvano.in4")]
        if leftovers:
            fail("the failed save left {}".format(leftovers))
    finally:
        if proc.poll() is None:
            proc.kill()


def editor_file_size_limit(root, editor, data):
    """Ctrl+I then Ctrl+S under a file-size limit: the save is refused with the system's
    reason, the route file and its folder are as they were, and the edit is still there:
    the title keeps its mark and closing asks about the unsaved change."""
    folder = os.path.join(root, "editor-ulimit")
    os.makedirs(folder)
    route = os.path.join(folder, "12.hy3")
    shutil.copy2(os.path.join(data, "samples", "12.hy3"), route)
    with open(route, "rb") as f:
        before = f.read()

    def limit():
        resource.setrlimit(resource.RLIMIT_FSIZE, (100, resource.RLIM_INFINITY))

    proc = subprocess.Popen([editor, route], cwd=folder, preexec_fn=limit)
    try:
        wid = window("12.hy3 - 運賃データエディタ")
        xdotool("windowfocus", "--sync", wid)
        xdotool("key", "--clearmodifiers", "ctrl+i")
        window("12.hy3\\* - 運賃データエディタ")
        xdotool("key", "--clearmodifiers", "ctrl+s")
        answer("ruvano-editor")  # the save's failure, with its reason
        if proc.poll() is not None:
            fail("the editor ended ({}) at a save over the file-size limit".format(proc.returncode))
        window("12.hy3\\* - 運賃データエディタ")
        with open(route, "rb") as f:
            if f.read() != before:
                fail("the failed save changed the route")
        if sorted(os.listdir(folder)) != ["12.hy3"]:
            fail("the failed save left {}".format(sorted(os.listdir(folder))))
        send_close(wid)
        box = wait_for("the question about the unsaved edit", lambda: visible("運賃データエディタ"))
        xdotool("windowfocus", "--sync", box)
        xdotool("key", "--clearmodifiers", "alt+n")  # 保存しない
        code = wait_end(proc, "after its close")
        if code != 0:
            fail("editor exit code {} under a file-size limit".format(code))
    finally:
        if proc.poll() is None:
            proc.kill()


def termination_signal(root, program, library, data, number):
    """SIGTERM, SIGINT or SIGHUP with the audio device open ends the program as the exit
    question's "はい" would, without the question, and the settings are saved."""
    prog_dir = install(os.path.join(root, "signal-{}".format(number)), program, library, data)
    settings = os.path.join(prog_dir, "ruvano.in4")
    proc = subprocess.Popen([os.path.join(prog_dir, "ruvano")], cwd=prog_dir)
    try:
        window(CONSOLE)
        window(BOARD)
        proc.send_signal(number)
        code = wait_end(proc, "after signal {}".format(number))
        if code != 0:
            fail("exit code {} after signal {}".format(code, number))
        if not os.path.isfile(settings):
            fail("the settings were not saved at signal {}".format(number))
    finally:
        if proc.poll() is None:
            proc.kill()


def main():
    program, library, data, editor = sys.argv[1:5]
    for manager in (None, "openbox"):
        root = tempfile.mkdtemp(prefix="ruvano-e2e-outside-")
        wm = subprocess.Popen([manager], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) if manager else None
        try:
            if wm:
                time.sleep(1.0)
            fifo_settings(root, program, library, data)
            file_size_limit(root, program, library, data)
            editor_file_size_limit(root, editor, data)
            for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
                termination_signal(root, program, library, data, number)
        finally:
            if wm:
                wm.terminate()
                wm.wait(timeout=5)
            shutil.rmtree(root, ignore_errors=True)
        print("PASS", manager or "no window manager")


if __name__ == "__main__":
    main()
