#!/usr/bin/env python3
"""Runs the real program under the X server of xvfb-run with inputs a careless or hostile
user gives it from outside, once without and once with a window manager (openbox):

- the settings file is a FIFO: the program still starts (the FIFO is reported as a file
  that cannot be read), and at the exit the FIFO is left alone (code 75);
- a close request on the board asks the exit question instead of hiding the board;
- a file-size limit (ulimit -f) makes the save fail with its message (code 57) instead
  of killing the program;
- SIGTERM, SIGINT and SIGHUP end it, the settings saved, with the audio device open.

Arguments: the program, the companion library, the data folder to copy beside them."""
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
    program, library, data = sys.argv[1:4]
    for manager in (None, "openbox"):
        root = tempfile.mkdtemp(prefix="ruvano-e2e-outside-")
        wm = subprocess.Popen([manager], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) if manager else None
        try:
            if wm:
                time.sleep(1.0)
            fifo_settings(root, program, library, data)
            file_size_limit(root, program, library, data)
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
