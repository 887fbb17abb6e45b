"""What the end-to-end tests read and do through the desktop's accessibility
interface (AT-SPI), as a screen reader user would. Every wait is a condition
with a bound; on failure the reason goes to stderr and the exit status is 1.

  kit.py tree [--timeout S]                  every object, "role: name [disabled]",
                                             indented by depth
  kit.py shown [--timeout S] LINE...         waits until every LINE is in the tree
                                             (unindented), prints the last tree read
  kit.py text-shown TEXT [--timeout S]       waits until some object's line holds TEXT
  kit.py center ROLE NAME [--timeout S]      the screen point at an object's middle
  kit.py box ROLE NAME [--timeout S]         an object's place, "x y width height"
  kit.py text ROLE NAME [--timeout S] [--equals T | --contains T]
                                             an object's text; with a condition, read
                                             again until it holds
  kit.py focused ROLE NAME [--timeout S]     waits until that object has the keyboard
  kit.py press NAME [--timeout S]            presses the enabled button of that name
  kit.py state NAME [--timeout S]            "enabled" or "disabled"
  kit.py items NAME [--timeout S]            the names of the items of that list
  kit.py describe NAME [ROLE...]             an object's description
  kit.py inside NAME [--timeout S]           the parts of the dialog NAME that show,
                                             "role: name x y width height" a line,
                                             and the dialog's own place first; fails
                                             naming any part not wholly inside it
"""
import argparse
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

BUTTONS = ("push button", "toggle button")
LISTS = ("list", "list box")
POLL = 0.1


def app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        a = desktop.getChildAtIndex(i)
        if a is not None and a.name == "Wrenquill":
            return a
    return None


def find(acc, roles, name):
    try:
        if acc.name == name and acc.getRoleName() in roles:
            return acc
        for i in range(acc.childCount):
            hit = find(acc.getChildAtIndex(i), roles, name)
            if hit is not None:
                return hit
    except Exception:  # an object that went away while being read
        pass
    return None


def walk(acc, depth, out):
    try:
        flag = "" if acc.getState().contains(pyatspi.STATE_SENSITIVE) else " [disabled]"
        out.append("  " * depth + f"{acc.getRoleName()}: {acc.name}{flag}")
        for i in range(acc.childCount):
            walk(acc.getChildAtIndex(i), depth + 1, out)
    except Exception:
        pass


def until(limit, probe):
    """probe() until it gives something other than None, for up to limit seconds."""
    end = time.monotonic() + limit
    while True:
        got = probe()
        if got is not None or time.monotonic() >= end:
            return got
        time.sleep(POLL)


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def object_named(roles, name, limit):
    def probe():
        a = app()
        return find(a, roles, name) if a is not None else None

    acc = until(limit, probe)
    if acc is None:
        fail(f"no {'/'.join(roles)} named {name!r} within {limit:g}s")
    return acc


def read_tree():
    a = app()
    if a is None or not a.childCount:
        return None
    out = []
    walk(a, 0, out)
    return out


def text_of(acc):
    t = acc.queryText()
    return t.getText(0, t.characterCount)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    p.add_argument("what")
    p.add_argument("args", nargs="*")
    p.add_argument("--timeout", type=float, default=15)
    p.add_argument("--equals")
    p.add_argument("--contains")
    o = p.parse_intermixed_args()
    limit = o.timeout

    if o.what == "tree":
        tree = until(limit, read_tree)
        if tree is None:
            fail("no Wrenquill application on the accessibility bus")
        print("\n".join(tree))
    elif o.what == "shown":
        # A window tells screen readers its parts a moment after it appears.
        last = []
        missing = []

        def probe():
            nonlocal last, missing
            last = read_tree() or []
            lines = {line.lstrip() for line in last}
            missing = [w for w in o.args if w not in lines]
            return True if not missing else None

        ok = until(limit, probe)
        print("\n".join(last))
        if not ok:
            fail(f"not shown to screen readers within {limit:g}s: {missing[0]}")
    elif o.what == "text-shown":
        # Any object's line in the tree holding the text: labels, message texts.
        (want,) = o.args
        last = []

        def probe():
            nonlocal last
            last = read_tree() or []
            return True if any(want in line for line in last) else None

        if until(limit, probe) is None:
            fail(f"{want!r} not shown to screen readers within {limit:g}s")
    elif o.what == "center":
        role, name = o.args
        box = object_named((role,), name, limit).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(box.x + box.width // 2, box.y + box.height // 2)
    elif o.what == "box":
        role, name = o.args
        box = object_named((role,), name, limit).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(box.x, box.y, box.width, box.height)
    elif o.what == "text":
        role, name = o.args
        acc = object_named((role,), name, limit)
        if o.equals is None and o.contains is None:
            print(text_of(acc))
            return 0
        last = None

        def probe():
            nonlocal last
            try:
                last = text_of(acc)
            except Exception:
                return None
            if o.equals is not None and last == o.equals:
                return last
            if o.contains is not None and o.contains in last:
                return last
            return None

        got = until(limit, probe)
        print(last if last is not None else "")
        if got is None:
            want = o.equals if o.equals is not None else o.contains
            fail(f"the {role} {name!r} shows {last!r}, not {want!r}, within {limit:g}s")
    elif o.what == "focused":
        role, name = o.args
        acc = object_named((role,), name, limit)

        def probe():
            try:
                return True if acc.getState().contains(pyatspi.STATE_FOCUSED) else None
            except Exception:
                return None

        if until(limit, probe) is None:
            fail(f"the {role} {name!r} did not take the keyboard within {limit:g}s")
    elif o.what == "press":
        (name,) = o.args
        button = object_named(BUTTONS, name, limit)
        if not button.getState().contains(pyatspi.STATE_SENSITIVE):
            fail(f"{name} is disabled")
        action = button.queryAction()
        index = 0
        for i in range(action.nActions):
            if action.getName(i).lower() in ("press", "click"):
                index = i
        # A button that opens a modal dialog answers only when the dialog
        # closes; the press has happened by then, so no answer is awaited.
        Atspi.set_timeout(800, -1)
        try:
            action.doAction(index)
        except GLib.GError:
            pass
    elif o.what == "state":
        (name,) = o.args
        button = object_named(BUTTONS, name, limit)
        print("enabled" if button.getState().contains(pyatspi.STATE_SENSITIVE) else "disabled")
    elif o.what == "items":
        (name,) = o.args
        lst = object_named(LISTS, name, limit)
        for i in range(lst.childCount):
            print(lst.getChildAtIndex(i).name)
    elif o.what == "inside":
        (name,) = o.args
        dialog = object_named(("dialog",), name, limit)

        def parts():
            try:
                out = []
                for i in range(dialog.childCount):
                    child = dialog.getChildAtIndex(i)
                    if child is None or not child.getState().contains(pyatspi.STATE_SHOWING):
                        continue
                    box = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    out.append((f"{child.getRoleName()}: {child.name}", box))
                return out
            except Exception:  # a part that went away while being read
                return None

        # A dialog tells its parts a moment after it shows: read until two
        # readings agree.
        last = None

        def settled():
            nonlocal last
            now = parts()
            if now and last and [p for p, _ in now] == [p for p, _ in last]:
                return now
            last = now
            return None

        got = until(limit, settled)
        if not got:
            fail(f"the dialog {name!r} told no parts within {limit:g}s")
        outer = dialog.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(f"dialog: {name} {outer.x} {outer.y} {outer.width} {outer.height}")
        out = []
        for part, b in got:
            print(f"{part} {b.x} {b.y} {b.width} {b.height}")
            if (b.x < outer.x or b.y < outer.y or b.x + b.width > outer.x + outer.width
                    or b.y + b.height > outer.y + outer.height):
                out.append(part)
        if out:
            fail(f"not wholly inside {name!r}: {', '.join(out)}")
    elif o.what == "describe":
        name, roles = o.args[0], tuple(o.args[1:]) or ("filler", "panel", "unknown")
        print(object_named(roles, name, limit).description)
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


sys.exit(main())
