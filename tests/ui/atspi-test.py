#!/usr/bin/env python3
"""The bench as a screen reader meets it: the real program under Xvfb, driven
and heard through AT-SPI alone.

Run inside a D-Bus session of its own (dbus-run-session); it starts Xvfb and
the accessibility bus itself. Usage: atspi-test.py PROGRAM
"""
import os
import subprocess
import sys
import tempfile
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

warnings.filterwarnings("ignore", category=DeprecationWarning)
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.get_child_count()):
        yield from walk(node.get_child_at_index(i), depth + 1)


def find(root, role=None, name=None, timeout=10.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for node in walk(root):
            try:
                if (role is None or node.get_role() == role) and (name is None or node.get_name() == name):
                    return node
            except GLib.Error:
                continue
        pump(0.1)
    return None


def application(pid, timeout=20.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except GLib.Error:
                pass
        pump(0.2)
    return None


def press(node):
    action = node.get_action_iface()
    for i in range(action.get_n_actions()):
        if action.get_action_name(i) in ("press", "Press", "click", "activate"):
            return action.do_action(i)
    return action.do_action(0)


def main():
    program = sys.argv[1]
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.PIPE)
    display = xvfb.stdout.readline().decode().strip()
    launcher = next((p for p in ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")
                     if os.path.exists(p)), None)
    bus = subprocess.Popen([launcher, "--launch-immediately"], env=dict(os.environ, DISPLAY=":" + display))
    home = tempfile.TemporaryDirectory()
    env = dict(os.environ, DISPLAY=":" + display, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LC_ALL="C", LANGUAGE="", HOME=home.name,
               XDG_RUNTIME_DIR=home.name, NO_AT_BRIDGE="0")
    env.pop("QT_QPA_PLATFORMTHEME", None)
    bench = subprocess.Popen([program], env=env)
    try:
        pump(1.0)
        Atspi.init()
        run(bench.pid)
    finally:
        bench.kill()
        bench.wait()
        bus.terminate()
        xvfb.terminate()
        bus.wait()
        xvfb.wait()
    if failures:
        print("%d failed: %s" % (len(failures), "; ".join(failures)))
        return 1
    print("all passed")
    return 0


def run(pid):
    app = application(pid)
    check(app is not None, "the bench is on the accessibility bus")
    if app is None:
        return
    announcer = find(app, role=Atspi.Role.STATUS_BAR)
    check(announcer is not None, "the bench window has its announcer (a status bar)")

    heard = []  # (role, name) of every accessible-name change

    def on_name(event):
        try:
            heard.append((event.source.get_role(), event.source.get_name()))
        except GLib.Error:
            pass

    listener = Atspi.EventListener.new(on_name)
    listener.register("object:property-change:accessible-name")

    everything = []  # (type, role, name) of every object event

    def on_any(event):
        try:
            everything.append((event.type, event.source.get_role(), event.source.get_name()))
        except GLib.Error:
            pass

    any_listener = Atspi.EventListener.new(on_any)
    for kind in ("object:state-changed", "object:text-changed", "object:property-change", "object:value-changed"):
        any_listener.register(kind)

    def said():
        return [name for role, name in heard if role == Atspi.Role.STATUS_BAR]

    # An event may come late on a busy machine: where one is awaited, wait
    # for it (up to 10 s), then a while longer for any that should not come.
    def step(what, act, settle=0.6, awaited=None):
        heard.clear()
        everything.clear()
        act()
        end = time.monotonic() + 10
        while awaited is not None and not awaited() and time.monotonic() < end:
            pump(0.05)
        pump(settle)
        return list(heard)

    slider = find(app, role=Atspi.Role.SLIDER, name="Напряжение ЛАТР")
    on = find(app, role=Atspi.Role.PUSH_BUTTON, name="Включить источник")
    check(slider is not None and on is not None, "the voltage slider and ON are found by name")

    events = step("slider, source off", lambda: slider.get_value_iface().set_current_value(50))
    check(events == [], "a slider step with the source off sends no name event (heard %d)" % len(events))

    step("ON", lambda: press(on), awaited=lambda: said())
    check(len(said()) == 1 and said()[0].startswith("Источник включён. U1, В: 50;"),
          "ON at 50 V announces the source on and the new readings once: %r" % said())
    readings_heard = [e for e in everything if e[1] != Atspi.Role.STATUS_BAR and e[2] and e[2].split(":")[0] in
                      ("U1, В", "I1, А", "U2, В", "I2, А", "P, Вт")
                      and (e[0].startswith("object:text-changed") or e[0].endswith("accessible-name"))]
    check(readings_heard == [], "the reading labels send no event of their own: %r" % readings_heard)
    u1 = None
    for node in walk(app):
        try:
            if node.get_role() != Atspi.Role.STATUS_BAR and node.get_name().startswith("U1, В: "):
                u1 = node
        except GLib.Error:
            pass
    check(u1 is not None and u1.get_name() == "U1, В: 50",
          "the U1 label reads its current text on demand: %r" % (u1.get_name() if u1 else None))

    events = step("slider, same position", lambda: slider.get_value_iface().set_current_value(50))
    check(said() == [], "the same position again announces nothing: %r" % said())

    record = find(app, role=Atspi.Role.MENU_ITEM, name="Записать показания")
    step("Ctrl+R", lambda: press(record), awaited=lambda: said())
    check(said() == ["Записана строка 1: 1хх, прямое включение, без C0"], "recording announces the row: %r" % said())

    # The about window: the call returns at once, the dialog opens after it.
    about_item = find(app, role=Atspi.Role.MENU_ITEM, name="Об авторах")
    started = time.monotonic()
    press(about_item)
    took = time.monotonic() - started
    check(took < 1.0, "«Об авторах» returns at once (%.3f s)" % took)
    about = find(app, role=Atspi.Role.DIALOG, name="Об авторах")
    check(about is not None, "the about window opens as a dialog")
    if about is not None:
        check(about.get_state_set().contains(Atspi.StateType.MODAL), "the about window is modal")
        close = find(about, role=Atspi.Role.PUSH_BUTTON, name="Закрыть", timeout=2)
        check(close is not None and close.get_state_set().contains(Atspi.StateType.FOCUSED),
              "its Close button has the focus")
        pump(0.3)
        Atspi.generate_keyboard_event(9, None, Atspi.KeySynthType.PRESSRELEASE)  # Escape
        gone = False
        end = time.monotonic() + 5
        while time.monotonic() < end and not gone:
            pump(0.1)
            gone = find(app, role=Atspi.Role.DIALOG, name="Об авторах", timeout=0.01) is None
        check(gone, "Escape closes the about window")

    # The protocol's «Сохранить протокол как…»: the file dialog opens after the reply.
    press(find(app, role=Atspi.Role.MENU_ITEM, name="Протокол измерений…"))
    save_as = find(app, role=Atspi.Role.MENU_ITEM, name="Сохранить протокол как…")
    check(save_as is not None, "the protocol window's «Сохранить протокол как…» is found")
    if save_as is not None:
        started = time.monotonic()
        press(save_as)
        took = time.monotonic() - started
        check(took < 1.0, "«Сохранить протокол как…» returns at once (%.3f s)" % took)
        dialog = find(app, role=Atspi.Role.DIALOG, name=None, timeout=10)
        check(dialog is not None, "the file dialog opens after it")
        cancel = find(dialog, role=Atspi.Role.PUSH_BUTTON, name="Cancel", timeout=3) if dialog else None
        if cancel is None and dialog is not None:
            cancel = find(dialog, role=Atspi.Role.PUSH_BUTTON, name="Отмена", timeout=1)
        if cancel is not None:
            press(cancel)
        pump(0.5)

    # A failed recalculation: the box is modal and the readings are said stale.
    r1 = find(app, role=Atspi.Role.TEXT, name="R1, Ом")
    r1.get_editable_text_iface().set_text_contents("abc")
    step("ON with a bad R1", lambda: press(on), settle=1.5, awaited=lambda: said())
    check(said().count("Показания не текущие: последний пересчёт завершился ошибкой.") == 1,
          "a failed recalculation says once that the readings are not current: %r" % said())
    box = None
    for node in walk(app):
        try:
            if node.get_role() in (Atspi.Role.DIALOG, Atspi.Role.ALERT) and \
                    node.get_state_set().contains(Atspi.StateType.MODAL):
                box = node
        except GLib.Error:
            pass
    check(box is not None, "the error box carries the modal state")
    if box is not None:
        # Behind the box every action of an assistive tool is refused, silently.
        c0 = find(app, role=Atspi.Role.CHECK_BOX, name="Ключ C0", timeout=2)
        l1 = find(app, role=Atspi.Role.TEXT, name="L1, Гн", timeout=2)
        everything.clear()
        press(c0)
        slider.get_value_iface().set_current_value(70)
        l1.get_editable_text_iface().set_text_contents("0,5")
        pump(1.0)
        refused = [e for e in everything if e[2] in ("Ключ C0", "Напряжение ЛАТР", "L1, Гн")]
        check(refused == [], "refused actions behind the box send no event: %r" % refused)
        check(not c0.get_state_set().contains(Atspi.StateType.CHECKED)
              and slider.get_value_iface().get_current_value() == 50
              and l1.get_text_iface().get_text(0, -1) != "0,5",
              "the box, the slider and the field keep their state")
        ok = find(box, role=Atspi.Role.PUSH_BUTTON, name="OK", timeout=2)
        if ok is not None:
            press(ok)
    listener.deregister("object:property-change:accessible-name")
    for kind in ("object:state-changed", "object:text-changed", "object:property-change", "object:value-changed"):
        any_listener.deregister(kind)


if __name__ == "__main__":
    sys.exit(main())
