#!/usr/bin/env python3
"""Installs the build into a temporary prefix and uses the installed program as a user
would under the X server of xvfb-run: started from a fresh home folder with the
program's folder read-only, it opens on the bundled samples, obeys `--send`, keeps a
second start from opening a second board, saves in the configuration folder on exit
and restores from there at the next start, leaving no speech folder behind; with the
board menu's 前回の系統と区間で始める the next start is where the ride was; without
XDG_RUNTIME_DIR or a sound device it prints nothing of Qt's or ALSA's.

Arguments: the build folder, then --wm to run it under openbox."""
import json
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from e2e_console import BOARD, fail, geometry, send_close, wait_for, window, xdotool  # noqa: E402

CONSOLE = "集中操作盤"
QUESTION = "ルヴァノの終了確認"
# Under the sanitizers, with the whole suite running beside it, a start or an exit (with
# its leak check) can take tens of seconds; a program that never answers or never ends
# still fails.
START_TIMEOUT = 60
EXIT_TIMEOUT = 60


class User:
    """Who runs the installed program. Root may write anywhere, so a root test run
    uses the unprivileged account 'nobody' to make the program's folder read-only."""

    def __init__(self, home, as_root=False):
        self.home = home
        self.runtime = os.path.join(home, "run")
        os.makedirs(self.runtime)
        self.prefix = []
        self.started = []
        if os.geteuid() == 0 and not as_root:
            nobody = pwd.getpwnam("nobody")
            for root, dirs, files in os.walk(home):
                for name in dirs + files + [""]:
                    os.chown(os.path.join(root, name), nobody.pw_uid, nobody.pw_gid)
            self.prefix = ["setpriv", "--reuid=%d" % nobody.pw_uid, "--regid=%d" % nobody.pw_gid,
                           "--clear-groups", "--"]
        os.chmod(self.runtime, 0o700)
        self.env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
        self.env.update(HOME=home, XDG_RUNTIME_DIR=self.runtime, SDL_AUDIODRIVER="dummy", LANG="C.UTF-8")

    def start(self, program):
        proc = subprocess.Popen(self.prefix + [program], cwd=self.home, env=self.env)
        self.started.append(proc)
        return proc

    def send(self, program, *words):
        return subprocess.run(self.prefix + [program, "--send", *words], cwd=self.home, env=self.env,
                              capture_output=True, text=True, timeout=30)


def status(user, program):
    result = user.send(program, "status")
    if result.returncode != 0:
        fail("status refused: " + result.stderr)
    return json.loads(result.stdout)


def wait_running(user, program):
    wait_for("the program's channel", lambda: user.send(program, "status").returncode == 0,
             timeout=START_TIMEOUT)
    return window(CONSOLE)


def close(proc, console):
    send_close(console)
    box = window(QUESTION)
    xdotool("windowfocus", "--sync", box)
    xdotool("key", "Return")
    try:
        if proc.wait(timeout=EXIT_TIMEOUT) != 0:
            fail("exit code {}".format(proc.returncode))
    except subprocess.TimeoutExpired:
        fail("the program did not end after Yes")


def viewable(wid):
    out = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True).stdout
    return "IsViewable" in out


def check_refusal_by_a_box(user, program):
    """A command whose work ends in a message box is answered with the box's text at once,
    and while the box is open status still answers and other commands are refused."""
    started = time.monotonic()
    refused = user.send(program, "route", "99-1")
    if refused.returncode != 1 or not refused.stderr.strip() or time.monotonic() - started > 10:
        fail("route 99-1: {} after {:.1f} s: {}".format(refused.returncode, time.monotonic() - started,
                                                        refused.stderr))
    box = window("ruvano")
    started = time.monotonic()
    if user.send(program, "status").returncode != 0 or time.monotonic() - started > 5:
        fail("status did not answer at once while the box was open")
    busy = user.send(program, "next")
    if busy.returncode != 1 or "ダイアログ" not in busy.stderr:
        fail("next while the box was open: {} {}".format(busy.returncode, busy.stderr))
    xdotool("windowfocus", "--sync", box)
    xdotool("key", "Return")
    wait_for("the box closed", lambda: "ダイアログ" not in user.send(program, "late-night", "on").stderr)


def check_route_and_full_screen(user, program):
    """A route without a section is section 1; fullscreen without on/off turns full screen
    over, and a second start with --fullscreen hands it to the running board."""
    if user.send(program, "route", "12").returncode != 0:
        fail("route 12 refused")
    state = status(user, program)
    if (state["route"], state["section"], state["row"]) != ("12", 1, 1):
        fail("route 12 is not section 1: {}".format(state))
    board = window(BOARD)
    normal = geometry(board)[2:]
    screen = (1280, 1024)
    for expected in (screen, normal):
        if user.send(program, "fullscreen").returncode != 0:
            fail("fullscreen refused")
        wait_for("the board at {}".format(expected), lambda: geometry(board)[2:] == expected)
    second = subprocess.run(user.prefix + [program, "--fullscreen"], cwd=user.home, env=user.env, timeout=30,
                            capture_output=True, text=True)
    if second.returncode != 0 or "fullscreen on" not in second.stdout:
        fail("a second start with --fullscreen: {} {}".format(second.returncode, second.stdout + second.stderr))
    wait_for("the board in full screen", lambda: geometry(board)[2:] == screen)
    if user.send(program, "fullscreen", "off").returncode != 0:
        fail("fullscreen off refused")
    wait_for("the board back at its size", lambda: geometry(board)[2:] == normal)


def check_second_start(user, program, first_pid, console, wm):
    """A second start ends at once and brings the running program to the front."""
    if wm:
        # Out of sight first: minimised by the window manager.
        xdotool("windowminimize", "--sync", console)
        wait_for("the console minimised", lambda: not viewable(console))
    board = window(BOARD)
    width = geometry(board)[2]
    started = time.monotonic()
    second = subprocess.run(user.prefix + [program, "--zoom", "2"], cwd=user.home, env=user.env, timeout=30,
                            capture_output=True, text=True)
    if second.returncode != 0:
        fail("second start ended with {}: {}".format(second.returncode, second.stderr))
    if "zoom 2" not in second.stdout:
        fail("the second start did not say that it handed --zoom over: " + second.stdout)
    wait_for("the board at zoom 2", lambda: geometry(board)[2] == 2 * width)
    if time.monotonic() - started > 10:
        fail("second start took too long")
    consoles = xdotool("search", "--name", "^" + CONSOLE + "$").split()
    if len(consoles) != 1:
        fail("{} consoles after a second start".format(len(consoles)))
    if wm:
        wait_for("the console shown again", lambda: viewable(console))
        wait_for("a window of the first program active",
                 lambda: xdotool("getwindowpid", xdotool("getactivewindow")) == str(first_pid))


def turn_on_resume(user):
    """The board's context menu, 前回の系統と区間で始める, chosen by the keys."""
    x, y, _, _ = geometry(window(BOARD))
    xdotool("mousemove", x + 8, y + 120, "click", "3")
    time.sleep(0.5)
    # 表示倍率, 全画面表示, 常に手前に表示, LED風, 点灯時, 縦書き, then this one.
    xdotool("key", *["Down"] * 7, "Return")
    view = os.path.join(user.home, ".config", "ruvano", "ruvano.view.ini")
    wait_for("the view file to keep the choice",
             lambda: os.path.isfile(view) and "ResumeLastRide=true" in open(view).read())


def check_quiet_start(user, program):
    """Without XDG_RUNTIME_DIR (a console login, a container) and with a sound device that
    cannot be opened, neither the program nor --send prints Qt's or ALSA's lines: the
    console says itself that there is no sound output."""
    tmp = os.path.join(user.home, "tmp")
    os.makedirs(tmp, exist_ok=True)
    home = os.stat(user.home)
    os.chown(tmp, home.st_uid, home.st_gid)
    env = {k: v for k, v in user.env.items() if k != "XDG_RUNTIME_DIR"}
    env.update(TMPDIR=tmp, SDL_AUDIODRIVER="alsa", AUDIODEV="ruvano-no-such-device")

    def send(*words):
        return subprocess.run(user.prefix + [program, "--send", *words], cwd=user.home, env=env,
                              capture_output=True, text=True, timeout=30)

    proc = subprocess.Popen(user.prefix + [program], cwd=user.home, env=env, stderr=subprocess.PIPE, text=True)
    user.started.append(proc)
    wait_for("the program's channel", lambda: send("status").returncode == 0, timeout=START_TIMEOUT)
    said = send("status").stderr
    close(proc, window(CONSOLE))
    said += proc.stderr.read()
    for noise in ("XDG_RUNTIME_DIR", "ALSA lib"):
        if noise in said:
            fail("the program printed {}: {}".format(noise, said))


def check_root_keeps_bin_clean(root, program, bindir):
    """Root may write into <prefix>/bin, yet an installed program keeps its settings in
    root's configuration folder, where removing the package does not leave them."""
    os.chmod(bindir, 0o755)
    admin = User(os.path.join(root, "root-home"), as_root=True)
    try:
        proc = admin.start(program)
        close(proc, wait_running(admin, program))
    finally:
        for started in admin.started:
            if started.poll() is None:
                started.kill()
                started.wait()
    if os.path.exists(os.path.join(bindir, "ruvano.in4")):
        fail("root's settings written into the installed program's folder")
    if not os.path.isfile(os.path.join(admin.home, ".config", "ruvano", "ruvano.in4")):
        fail("root's settings not in its configuration folder")


def main():
    build = os.path.abspath(sys.argv[1])
    wm = "--wm" in sys.argv[2:]
    root = tempfile.mkdtemp(prefix="ruvano-install-")
    os.chmod(root, 0o755)
    openbox = None
    user = None
    try:
        prefix = os.path.join(root, "prefix")
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True, stdout=subprocess.DEVNULL)
        program = os.path.join(prefix, "bin", "ruvano")
        bindir = os.path.dirname(program)
        os.chmod(bindir, 0o555)
        user = User(os.path.join(root, "home"))
        if wm:
            openbox = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(0.5)

        result = user.send(program, "status")
        if result.returncode != 2 or "ありません" not in result.stderr:
            fail("--send without a program: {} {}".format(result.returncode, result.stderr))

        proc = user.start(program)
        console = wait_running(user, program)
        check_route_and_full_screen(user, program)
        if user.send(program, "route", "12-2").returncode != 0:
            fail("route setting refused")
        state = status(user, program)
        if state["route"] != "12" or state["row"] != 2 or not state["stop"]:
            fail("the samples did not load: {}".format(state))
        refused = user.send(program, "zoom", "9")
        if refused.returncode != 1 or not refused.stderr.strip():
            fail("a bad command was not refused with a reason")
        if user.send(program, "late-night", "on").returncode != 0:
            fail("late-night refused")
        check_refusal_by_a_box(user, program)
        check_second_start(user, program, proc.pid, console, wm)
        turn_on_resume(user)
        if user.send(program, "next").returncode != 0:
            fail("next refused")
        close(proc, console)

        if os.listdir(user.runtime):
            fail("the channel left files behind: {}".format(os.listdir(user.runtime)))
        if os.path.exists(os.path.join(bindir, "ruvano.in4")):
            fail("settings written beside a read-only program")
        settings = os.path.join(user.home, ".config", "ruvano", "ruvano.in4")
        if not os.path.isfile(settings) or os.path.getsize(settings) < 478:
            fail("no settings file in the configuration folder")
        samples = os.path.join(prefix, "share", "ruvano", "samples").encode()
        if samples not in open(settings, "rb").read():
            fail("the sample folders were not saved as settings")
        speech = os.path.join(user.home, ".cache", "ruvano", "speech")
        if os.path.isdir(speech) and any(n.startswith("run-") for n in os.listdir(speech)):
            fail("a speech folder was left behind: {}".format(os.listdir(speech)))

        proc = user.start(program)
        console = wait_running(user, program)
        if not status(user, program)["lateNight"]:
            fail("the next start did not restore the settings")
        wait_for("the ride where it was (route 12, section 2, row 3)",
                 lambda: tuple(status(user, program)[k] for k in ("route", "section", "row")) == ("12", 2, 3))
        close(proc, console)
        check_quiet_start(user, program)
        if os.geteuid() == 0:
            check_root_keeps_bin_clean(root, program, bindir)
        print("installed program: samples, --send, one instance, settings in ~/.config: ok")
    finally:
        for proc in user.started if user else []:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        if openbox:
            openbox.terminate()
            openbox.wait()
        subprocess.run(["chmod", "-R", "u+w", root])
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
