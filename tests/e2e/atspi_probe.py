#!/usr/bin/python3
"""Reads the program's window over AT-SPI, as a screen reader does, and checks one thing.

Usage: atspi_probe.py PID CHECK [ARG...]; exit 0 when the check holds, 1 with a message when
it does not within its wait (every wait is bounded). Checks:
  start                the panes are named distinctly, the update area is not showing, and
                       the focused control is the transcription pane, showing, on screen
  note TEXT            the transcription pane's description carries TEXT
  announced TEXT       prints "listening", then waits for the transcription pane to announce
                       a description that carries TEXT (a change event, as Orca hears it)
  menu                 the first menu ("about") is open: its items are showing
  label_ink PREFIX [SCALE]
                       the ink of the label whose name starts with PREFIX, read from the
                       screen (ImageMagick's import), lies inside the label with a pixel to
                       spare on every side; prints where it lies. SCALE as for reach
  extents TEXT MIN_H   every character of TEXT in the transcription pane lies inside the
                       pane's on-screen rectangle, and is at least MIN_H pixels high
  reach PANE TEXT [SCALE]
                       turns the mouse wheel over the pane named PANE, a step at a time from
                       its top to its bottom, and prints how many characters of TEXT never
                       lay inside the pane's rectangle ("out of reach: N of M"); fails when
                       any did not. SCALE: the program's QT_SCALE_FACTOR (Qt gives AT-SPI
                       unscaled coordinates, the pointer moves in the screen's pixels)
"""
import os
import subprocess
import sys
import time

import pyatspi

WAIT_S = 10 * float(os.environ.get("E2E_SLOW", "1"))


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application that went away meanwhile
            continue
    return None


def walk(node, depth=0):
    if node is None or depth > 30:
        return
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i), depth + 1)


def objects(pid):
    app = application(pid)
    return list(walk(app)) if app is not None else []


def named(nodes, name):
    return [n for n in nodes if n.name == name]


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def inside(inner, outer):
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    return w > 0 and h > 0 and x >= ox and y >= oy and x + w <= ox + ow and y + h <= oy + oh


def until(check):
    """Runs check() until it gives None (held) or the wait ends; fails with its last word."""
    deadline = time.monotonic() + WAIT_S
    while True:
        problem = check()
        if problem is None:
            return
        if time.monotonic() > deadline:
            fail(problem)
        time.sleep(0.2)


def one(nodes, name):
    found = named(nodes, name)
    return found[0] if len(found) == 1 else None


def check_start(pid):
    def check():
        nodes = objects(pid)
        transcription, meaning = one(nodes, "音标"), one(nodes, "释义")
        if transcription is None or meaning is None:
            return "no single pane named 音标 and one named 释义: %s" % sorted(
                n.name for n in nodes if n.name)
        for pane in (transcription, meaning):
            if pane.getRoleName() != "text" or not showing(pane):
                return "pane %s: role %s, showing %s" % (pane.name, pane.getRoleName(),
                                                          showing(pane))
            if not pane.description:
                return "pane %s has no description" % pane.name
        if not any(n.name.startswith("复制的文字") for n in nodes):
            return "no control named after the copied text"
        for name in ("更新说明", "下载页面", "更新提示"):
            for n in named(nodes, name):
                if showing(n):
                    return "%s, below the window's edge, is reported as showing" % name
        focused = [n for n in nodes if n.getState().contains(pyatspi.STATE_FOCUSED)]
        if [n.name for n in focused] != ["音标"]:
            return "focused: %s, not the transcription pane alone" % [
                (n.name, n.getRoleName(), n.parent.name if n.parent else None) for n in focused]
        frames = [n for n in nodes if n.getRoleName() == "frame" and n.name == "TELLAVOX"]
        if not frames:
            return "no frame named TELLAVOX"
        if not showing(focused[0]) or not inside(extents(focused[0]), extents(frames[0])):
            return "the focused pane at %s is not inside the window at %s" % (
                extents(focused[0]), extents(frames[0]))
        return None
    until(check)


def check_note(pid, text):
    def check():
        pane = one(objects(pid), "音标")
        if pane is None:
            return "no transcription pane"
        return None if text in pane.description else "description: %r" % pane.description
    until(check)


def check_announced(pid, text):
    from gi.repository import GLib

    heard = []

    def on_change(event):
        try:
            source = event.source
            # The event carries the new description; the object's own may still be cached.
            said = str(event.any_data or "") + " " + (source.description or "")
            if source.name == "音标" and source.get_process_id() == pid and text in said:
                heard.append(said)
                pyatspi.Registry.stop()
        except Exception:  # an object that went away meanwhile
            pass

    def give_up():
        pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(on_change, "object:property-change:accessible-description")
    GLib.timeout_add(int(WAIT_S * 1000), give_up)
    GLib.idle_add(lambda: print("listening", flush=True) and False)
    pyatspi.Registry.start()
    if not heard:
        fail("no description change carrying %r was announced" % text)


def check_menu(pid):
    def check():
        nodes = objects(pid)
        items = [n for n in named(nodes, "update") if n.getRoleName() == "menu item"]
        if not items or not showing(items[0]):
            return "the first menu's item update is not showing"
        others = [n for n in named(nodes, "重启软件") if showing(n)]
        return "the second menu is open too" if others else None
    until(check)


def check_extents(pid, text, min_height):
    def check():
        pane = one(objects(pid), "音标")
        if pane is None:
            return "no transcription pane"
        content = pane.queryText()
        whole = content.getText(0, -1)
        start = whole.find(text)
        if start < 0:
            return "the pane holds %r, not %r" % (whole, text)
        box = extents(pane)
        for i in range(start, start + len(text)):
            x, y, w, h = content.getCharacterExtents(i, pyatspi.DESKTOP_COORDS)
            if h < min_height:
                return "character %r is %d px high, below %d: the font did not grow" % (
                    whole[i], h, min_height)
            if not inside((x, y, max(w, 1), h), box):
                return "character %r at %s lies outside the pane at %s" % (whole[i],
                                                                           (x, y, w, h), box)
        return None
    until(check)


def check_label_ink(pid, prefix, scale):
    def check():
        labels = [n for n in objects(pid) if n.name.startswith(prefix) and showing(n)]
        if len(labels) != 1:
            return "no single label named %s…: %s" % (prefix, [n.name for n in labels])
        x, y, w, h = (int(round(v * scale)) for v in extents(labels[0]))
        raw = subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y),
                              "-depth", "8", "gray:-"], capture_output=True, check=True).stdout
        if len(raw) != w * h:
            return "the screen gave %d pixels for %dx%d" % (len(raw), w, h)
        background = raw[0]
        ink = [(i % w, i // w) for i, v in enumerate(raw) if v < background - 96]
        if not ink:
            return "%s shows no ink" % labels[0].name
        left, right = min(p[0] for p in ink), max(p[0] for p in ink)
        top, bottom = min(p[1] for p in ink), max(p[1] for p in ink)
        where = "ink of %r at x %d-%d, y %d-%d in %dx%d" % (labels[0].name, left, right, top,
                                                            bottom, w, h)
        if left < 1 or top < 1 or right > w - 2 or bottom > h - 2:
            return "cut by the label's edge: " + where
        print(where)
        return None
    until(check)


WHEEL_STEPS = 6


def check_reach(pid, pane_name, text, scale):
    pane = None
    for _ in range(int(WAIT_S * 5)):
        pane = one(objects(pid), pane_name)
        if pane is not None and text in pane.queryText().getText(0, -1):
            break
        time.sleep(0.2)
    else:
        fail("no pane %r holding %r" % (pane_name, text))
    content = pane.queryText()
    start = content.getText(0, -1).find(text)
    box = extents(pane)
    wheel = ["xdotool", "mousemove", str(int((box[0] + box[2] / 2) * scale)),
             str(int((box[1] + box[3] / 2) * scale))]
    subprocess.run(wheel + ["click", "--repeat", str(WHEEL_STEPS), "4"], check=True)
    seen = set()
    for step in range(WHEEL_STEPS + 1):
        time.sleep(0.3)
        for i in range(start, start + len(text)):
            x, y, w, h = content.getCharacterExtents(i, pyatspi.DESKTOP_COORDS)
            if inside((x, y, max(w, 1), max(h, 1)), box):
                seen.add(i)
        if step < WHEEL_STEPS:
            subprocess.run(wheel + ["click", "5"], check=True)
    missing = len(text) - len(seen)
    print("out of reach: %d of %d" % (missing, len(text)))
    if missing:
        fail("%s: %s out of reach" % (pane_name, "".join(
            text[i - start] for i in range(start, start + len(text)) if i not in seen)))


def main():
    pid, what, args = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    if what == "start":
        check_start(pid)
    elif what == "note":
        check_note(pid, args[0])
    elif what == "announced":
        check_announced(pid, args[0])
    elif what == "menu":
        check_menu(pid)
    elif what == "label_ink":
        check_label_ink(pid, args[0], float(args[1]) if len(args) > 1 else 1.0)
    elif what == "extents":
        check_extents(pid, args[0], int(args[1]))
    elif what == "reach":
        check_reach(pid, args[0], args[1], float(args[2]) if len(args) > 2 else 1.0)
    else:
        fail("unknown check " + what)


if __name__ == "__main__":
    main()
