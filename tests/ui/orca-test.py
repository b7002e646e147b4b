#!/usr/bin/env python3
"""The bench as a blind student hears it: the real program under Xvfb, driven
from the keyboard (xdotool), heard through Orca as Debian ships it, with
speech-dispatcher speaking through a silent module. What Orca says is read
from its debug file ("SPEECH OUTPUT: '...'" lines).

Run inside a D-Bus session of its own (dbus-run-session); it starts Xvfb,
the accessibility bus, speech-dispatcher and Orca itself. Orca allows one
instance per user: never run two of these at once.
Usage: orca-test.py PROGRAM
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

failures = []
STEP_TIMEOUT = 12.0  # seconds to wait for one utterance on a busy machine


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


# Orca opens its debug file block-buffered; this entry point makes it
# line-buffered, so an utterance is in the file as soon as it is spoken.
ORCA_ENTRY = r"""
import builtins, runpy, sys
debug_file = sys.argv[1]
plain_open = builtins.open
def line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    if file == debug_file and "w" in mode:
        buffering = 1
    return plain_open(file, mode, buffering, *args, **kwargs)
builtins.open = line_buffered
sys.argv = ["orca", "--replace", "-u", sys.argv[2], "--debug-file", debug_file]
runpy.run_path("/usr/bin/orca", run_name="__main__")
"""

SPEECHD_CONF = """AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "silent" "sd_generic" "silent.conf"
DefaultModule "silent"
LanguageDefaultModule "ru" "silent"
LanguageDefaultModule "en" "silent"
"""

SILENT_MODULE = """GenericExecuteSynth "true"
AddVoice "ru" "MALE1" "silent"
AddVoice "en" "MALE1" "silent"
DefaultVoice "silent"
"""

class Stop(Exception):
    """A step the rest depends on failed: the keyboard is lost."""


SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?:\{.*\})?$")


class Ear:
    """The utterances of Orca's debug file, in order; `since` marks a step."""

    def __init__(self, path):
        self.path = path
        self.mark = 0

    def all(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                lines = f.read().splitlines()
        except FileNotFoundError:
            return []
        return [m.group(1) for m in map(SPOKEN.search, lines) if m]

    def since(self):
        return self.all()[self.mark:]

    def next_step(self):
        self.mark = len(self.all())

    def wait_for(self, predicate, timeout=STEP_TIMEOUT, settle=0.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if any(predicate(u) for u in self.since()):
                time.sleep(settle)
                return True
            time.sleep(0.1)
        return False


def run(command, **kwargs):
    return subprocess.run(command, check=False, capture_output=True, text=True, **kwargs)


def main():
    program = os.path.abspath(sys.argv[1])
    for tool in ("Xvfb", "xdotool", "orca", "speech-dispatcher"):
        if shutil.which(tool) is None:
            print("%s is not installed" % tool)
            return 1
    work = tempfile.TemporaryDirectory()
    root = work.name
    if os.environ.get("ORCA_TEST_KEEP"):  # a folder to keep the logs in
        root = os.environ["ORCA_TEST_KEEP"]
        os.makedirs(root, exist_ok=True)
    os.chmod(root, 0o700)
    children = []
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.PIPE)
    children.append(xvfb)
    display = ":" + xvfb.stdout.readline().decode().strip()
    env = dict(os.environ, DISPLAY=display, HOME=root, XDG_RUNTIME_DIR=root, LANG="C.UTF-8", LC_ALL="C.UTF-8",
               LANGUAGE="", NO_AT_BRIDGE="0", GTK_MODULES="", XDG_CONFIG_HOME=os.path.join(root, "config"),
               XDG_DATA_HOME=os.path.join(root, "data"), XDG_CACHE_HOME=os.path.join(root, "cache"),
               GSETTINGS_BACKEND="memory")
    env.pop("QT_QPA_PLATFORMTHEME", None)
    try:
        launcher = next((p for p in ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")
                         if os.path.exists(p)))
        children.append(subprocess.Popen([launcher, "--launch-immediately"], env=env))

        speechd = os.path.join(root, "speechd")
        os.makedirs(os.path.join(speechd, "modules"))
        with open(os.path.join(speechd, "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF)
        with open(os.path.join(speechd, "modules", "silent.conf"), "w") as f:
            f.write(SILENT_MODULE)
        socket = os.path.join(root, "speechd.sock")
        children.append(subprocess.Popen(["speech-dispatcher", "-s", "-t", "0", "-C", speechd, "-S", socket,
                                          "-c", "unix_socket", "-L", root], env=env,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        env["SPEECHD_ADDRESS"] = "unix_socket:" + socket

        prefs = os.path.join(root, "orca")
        os.makedirs(prefs)
        debug_file = os.path.join(root, "orca-debug.out")
        orca_log = open(os.path.join(root, "orca-stderr.txt"), "w")
        orca = subprocess.Popen(["/usr/bin/python3", "-c", ORCA_ENTRY, debug_file, prefs], env=env,
                                stdout=orca_log, stderr=subprocess.STDOUT)
        children.append(orca)
        ear = Ear(debug_file)
        end = time.monotonic() + 20
        while time.monotonic() < end and not os.path.exists(debug_file):
            time.sleep(0.1)
        time.sleep(2.0)  # Orca registers its listeners after the file opens

        variant = os.path.join(root, "ivanov.twoport-variant")
        with open(variant, "w", encoding="utf-8") as f:
            f.write("twoport-variant 1\nstudent = Иванов Иван\ngroup = ЭТ-21\nvariant = 7\nseed = 2024\n"
                    "R1 = 17\nL1 = 0.37\nR = 47\nC1 = 90\nvalues = shown\n")
        bench_env = dict(env, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        bench = subprocess.Popen([program], env=bench_env, cwd=root)
        children.append(bench)
        try:
            exercise(ear, env, bench, root, variant)
        except Stop:
            check(False, "the exercise stopped: the keyboard reaches no control")
        if failures:
            with open(os.path.join(root, "orca-stderr.txt")) as f:
                print("--- Orca's own output:\n" + f.read()[-3000:])
            print("--- what Orca said:")
            for utterance in ear.all():
                print("  " + utterance)
    finally:
        for child in reversed(children):
            child.terminate()
        for child in reversed(children):
            try:
                child.wait(timeout=5)
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait()
    if failures:
        print("%d failed: %s" % (len(failures), "; ".join(failures)))
        return 1
    print("all passed")
    return 0


def exercise(ear, env, bench, root, variant):
    def xdo(*args):
        return run(["xdotool"] + list(args), env=env)

    found = xdo("search", "--sync", "--onlyvisible", "--pid", str(bench.pid), "--name", "четырехполюсника")
    windows = found.stdout.split()
    check(bool(windows), "the bench window is shown")
    if not windows:
        return
    xdo("windowfocus", "--sync", windows[0])

    def keys(*names, delay=120):
        xdo("key", "--delay", str(delay), *names)

    def typed(text):
        xdo("type", "--delay", "60", text)

    # Tab (or `key`) one control at a time until Orca names `name`.
    def focus_on(name, key="Tab", most=16):
        for _ in range(most):
            ear.next_step()
            keys(key)
            if ear.wait_for(lambda u: u.startswith(name), timeout=3):
                return True
        check(False, "%s reached with %s: heard %r" % (name, key, ear.since()[-6:]))
        raise Stop()

    def heard(what, predicate, timeout=STEP_TIMEOUT, essential=False):
        ok = ear.wait_for(predicate, timeout)
        check(ok, "%s: heard %r" % (what, ear.since()[-6:]))
        if essential and not ok:
            raise Stop()
        return ok

    # The first focus: Orca speaks the window and its first control.
    heard("the bench window's first control", lambda u: "Короткое замыкание Rн" in u, timeout=20, essential=True)

    # «Открыть вариант…»: the file dialog, the path typed, then the bench
    # window has the keyboard again and Tab moves in it.
    ear.next_step()
    keys("ctrl+o")
    heard("the file dialog opens", lambda u: "Открыть вариант" in u)
    time.sleep(0.5)
    typed(variant)
    ear.next_step()
    keys("Return")
    heard("the window that opened the dialog speaks again", lambda u: "Иванов Иван, вариант 7" in u
          or "Короткое замыкание Rн" in u)
    ear.next_step()
    keys("Tab")
    heard("Tab after Open moves to the load switch", lambda u: "Нагрузка" in u, essential=True)

    # ON at 0 V.
    focus_on("Включить источник", "shift+Tab")
    ear.next_step()
    keys("space")
    heard("ON at 0 V is said", lambda u: "Источник включён" in u and "U1, В: 0;" in u)

    # The voltage slider: five quick steps, then the readings once.
    focus_on("Напряжение ЛАТР")
    ear.next_step()
    keys("Next", "Next", "Next", "Next", "Next", delay=40)
    heard("the readings after the slider settles", lambda u: u.startswith("U1, В: 10;"))
    time.sleep(1.5)
    readings = [u for u in ear.since() if "U1, В: " in u]
    check(len(readings) == 1, "the readings are said once after five steps: %r" % readings)

    # Typing the voltage: a digit on the slider opens the entry.
    ear.next_step()
    keys("1")
    heard("a digit on the slider opens the voltage entry", lambda u: "Напряжение ЛАТР, В" in u)
    typed("00")
    ear.next_step()
    keys("Return")
    heard("the readings at 100 V, typed", lambda u: u.startswith("U1, В: 100;"))

    # Record: the row, its test, connection and C0.
    ear.next_step()
    keys("ctrl+r")
    heard("the recorded row is said", lambda u: "Записана строка 1: 1хх, прямое включение, без C0" in u)

    # A bad number: R1 "abc", ON: the error box as an alert, the stale note,
    # then the keyboard back on R1.
    focus_on("R1 text")
    keys("ctrl+a")
    typed("abc")
    focus_on("Включить источник")
    ear.next_step()
    keys("space")
    heard("the error box is spoken", lambda u: "'abc' is not a valid floating point value." in u)
    heard("the readings are said stale", lambda u: "Показания не текущие" in u)
    ear.next_step()
    keys("Return")
    heard("after the box, the keyboard is on R1", lambda u: u.startswith("R1 text"))
    keys("ctrl+a")
    typed("17")

    # Save from the protocol window: the file dialog, then the protocol
    # window has the keyboard and the save is said.
    ear.next_step()
    keys("ctrl+m")
    heard("the protocol window opens", lambda u: "Протокол" in u)
    ear.next_step()
    keys("ctrl+shift+s")
    heard("the save dialog opens", lambda u: "Сохранить протокол" in u)
    time.sleep(0.5)
    protocol = os.path.join(root, "ivanov.csv")
    typed(protocol)
    ear.next_step()
    keys("Return")
    heard("the save is said", lambda u: "Протокол сохранён" in u)
    check(os.path.exists(protocol), "the protocol file is written")

    # A file that is no protocol, opened from the protocol window: the box,
    # then the protocol window has the keyboard, so Ctrl+O opens its own
    # dialog again, not the bench's.
    ear.next_step()
    keys("ctrl+o")
    heard("the protocol's open dialog", lambda u: "Открыть протокол dialog" in u)
    time.sleep(0.5)
    typed(variant)
    ear.next_step()
    keys("Return")
    heard("the failed open is spoken as an alert", lambda u: u.startswith("alert "))
    time.sleep(0.5)
    ear.next_step()
    keys("Return")
    heard("after the box, the protocol window speaks", lambda u: u.startswith("Протокол измерений"))
    ear.next_step()
    keys("ctrl+o")
    heard("Ctrl+O opens the protocol's dialog again", lambda u: "Открыть протокол dialog" in u)
    keys("Escape")


if __name__ == "__main__":
    sys.exit(main())
